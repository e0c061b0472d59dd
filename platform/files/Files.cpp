/*
 * Reads whole files under a size limit and replaces files by way of a temporary. AtomicWrite keeps
 * a fixed order: clear the temporary name, write and flush the temporary, rename it, flush the
 * folder, then tell the listener. ReadAllBytes checks the path, opens it, checks the descriptor
 * and reads in chunks. System errors come back as a status or flag, in several cases with a text
 * built from errno. The listener is the only state kept between calls.
 */
#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine {
namespace {

namespace fs = std::filesystem;

// write may take only part of the buffer, so the loop resumes after the bytes accepted: of 10 with
// 4 taken, the next call offers 6. A call interrupted by a signal (EINTR) is retried, and an empty
// span succeeds without a call.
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
    // A bare file name has an empty parent, meaning the working folder. Failures are ignored,
    // since the rename has already happened.
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

std::string Reason(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

// A temporary left by an earlier run (even a folder) would block every later save.
bool ClearStale(const std::string& temporary, std::string& error) {
    std::error_code failure;
    // symlink_status looks at the name itself, so a dangling link counts as present; remove_all
    // then deletes the link, not its target.
    if (fs::symlink_status(temporary, failure).type() == fs::file_type::not_found) return true;
    if (!failure) fs::remove_all(temporary, failure);
    if (!failure) return true;
    error = Reason("cannot clear", temporary, failure.value());
    return false;
}

// Created afresh (O_EXCL): never writes through whatever else may appear at that name.
bool WriteTemporary(const std::string& temporary, std::span<const uint8_t> bytes,
                    std::string& error) {
    const int fd =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason("cannot create", temporary, errno);
        return false;
    }
    // The flush must come before the caller's rename, or a crash could leave the final name with
    // content that never reached the disk.
    bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    if (!written) error = Reason("cannot write", temporary, errno);
    // close can report a late write error; a reason found earlier is kept rather than overwritten.
    if (close(fd) != 0 && written) {
        error = Reason("cannot write", temporary, errno);
        written = false;
    }
    if (!written) std::remove(temporary.c_str());
    return written;
}

// Reads an open regular file to its end, or fails with the reason.
Files::ReadStatus ReadOpen(int fd, const std::string& path, size_t maxBytes,
                           std::vector<uint8_t>& bytes, std::string& error) {
    uint8_t chunk[16384];
    for (;;) {
        const ssize_t count = read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            error = Reason("cannot read", path, errno);
            return Files::ReadStatus::Unreadable;
        }
        if (count == 0) return Files::ReadStatus::Read;
        // Tested before the chunk is added, so a file of exactly maxBytes passes and bytes never
        // grows beyond it. With a limit of 20000, a first chunk of 16384 fits and a second of 4000
        // is refused.
        if (bytes.size() + static_cast<size_t>(count) > maxBytes) {
            error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
            return Files::ReadStatus::TooLarge;
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
}

Files::ReadStatus OpenFailure(const std::string& path, int failure, std::string& error) {
    error = Reason("cannot open", path, failure);
    // With a file where a folder of the path should be, no file can be at the path either.
    const bool missing = failure == ENOENT || failure == ENOTDIR;
    return missing ? Files::ReadStatus::Missing : Files::ReadStatus::Unreadable;
}

bool IsRegular(const struct stat& status, const std::string& path, std::string& error) {
    if (S_ISREG(status.st_mode)) return true;
    error = path + " is not a regular file";
    return false;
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

// Checked before opening, so a FIFO or a device is never opened at all, and again on the
// open descriptor, in case the path changed in between.
Files::ReadStatus Files::ReadAllBytes(const std::string& path, size_t maxBytes,
                                      std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return OpenFailure(path, errno, error);
    if (!IsRegular(status, path, error)) return ReadStatus::Unreadable;
    // O_NONBLOCK keeps open from waiting if a FIFO has taken the path since the check.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return OpenFailure(path, errno, error);
    ReadStatus result = ReadStatus::Unreadable;
    if (fstat(fd, &status) != 0)
        error = Reason("cannot open", path, errno);
    else if (IsRegular(status, path, error))
        result = ReadOpen(fd, path, maxBytes, bytes, error);
    close(fd);
    return result;
}

bool Files::AtomicWrite(const std::string& path, std::span<const uint8_t> bytes,
                        std::string* error) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ignored;
    // The result can be ignored: if the folder is still missing, creating the temporary fails and
    // gives the reason.
    if (!folder.empty()) fs::create_directories(folder, ignored);
    const std::string temporary = path + ".tmp";
    std::string reason;
    if (!ClearStale(temporary, reason) || !WriteTemporary(temporary, bytes, reason)) {
        if (error) *error = reason;
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        if (error) *error = Reason("cannot replace", path, errno);
        std::remove(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    // The listener runs inside this call, once the new file is in place; a failed write does not
    // reach it.
    if (Listener()) Listener()(path, bytes);
    return true;
}

std::optional<std::string> Files::MoveAside(const std::string& path, std::string_view label) {
    const std::string stem = path + "." + std::string(label) + "-" + UtcStamp();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string target = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        // rename would replace an existing file, so taken names are skipped: the plain stem first,
        // then "-2" up to "-100". A failed rename ends the search at once.
        if (Exists(target)) continue;
        if (std::rename(path.c_str(), target.c_str()) != 0) return std::nullopt;
        return target;
    }
    return std::nullopt;
}

}  // namespace engine
