#include "platform/files/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine {
namespace {

namespace fs = std::filesystem;

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        written += static_cast<size_t>(count);
    }
    return true;
}

// Makes a rename inside the folder durable.
void SyncFolder(const fs::path& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool WriteTemporary(const std::string& temporary, std::span<const uint8_t> bytes) {
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    return close(fd) == 0 && written;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

Files::WriteListener& Listener() {
    static Files::WriteListener listener;
    return listener;
}

}  // namespace

void Files::SetWriteListener(WriteListener listener) {
    Listener() = std::move(listener);
}

bool Files::Exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool Files::Delete(const std::string& path) {
    return std::remove(path.c_str()) == 0;
}

bool Files::ReadAllBytes(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                         std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    bytes.clear();
    uint8_t chunk[16384];
    bool ok = true;
    for (;;) {
        const ssize_t count = read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            ok = false;
        } else if (bytes.size() + static_cast<size_t>(count) > maxBytes) {
            error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
            ok = false;
        }
        if (!ok || count == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    close(fd);
    return ok;
}

bool Files::AtomicWrite(const std::string& path, std::span<const uint8_t> bytes) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code error;
    if (!folder.empty()) fs::create_directories(folder, error);
    const std::string temporary = path + ".tmp";
    if (!WriteTemporary(temporary, bytes) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    if (Listener()) Listener()(path, bytes);
    return true;
}

std::optional<std::string> Files::MoveAside(const std::string& path, std::string_view label) {
    const std::string stem = path + "." + std::string(label) + "-" + UtcStamp();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string target = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        if (Exists(target)) continue;
        if (std::rename(path.c_str(), target.c_str()) != 0) return std::nullopt;
        return target;
    }
    return std::nullopt;
}

}  // namespace engine
