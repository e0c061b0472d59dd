#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
public:
    static bool Exists(const std::string& path);
    static bool Delete(const std::string& path);
    // What reading a whole file came to. Missing: nothing is at the path. Unreadable covers every
    // failure to open or read an existing path (EIO, EACCES, EMFILE, ENOMEM...) and anything that
    // is not a regular file (a folder, a FIFO, a device), which is refused without being opened for
    // blocking reads.
    enum class ReadStatus { Read, Missing, Unreadable, TooLarge };
    // The whole file in bytes when Read; otherwise the reason in error.
    static ReadStatus ReadAllBytes(const std::string& path, size_t maxBytes,
                                   std::vector<uint8_t>& bytes, std::string& error);
    // Replaces the file in one step: the bytes go to a fresh temporary file beside it (a
    // stale one, file or folder, is cleared first), are flushed to the disk, and the
    // temporary file is renamed over the old one. On failure the old file is left as it was
    // and error, when given, says why. Creates the missing folders of the path.
    static bool AtomicWrite(const std::string& path, std::span<const uint8_t> bytes,
                            std::string* error = nullptr);
    // Told of each file AtomicWrite has replaced (the browser host keeps the save folder in
    // IndexedDB and offers screenshots as downloads); one listener, nullptr for none.
    using WriteListener =
        std::function<void(const std::string& path, std::span<const uint8_t> bytes)>;
    static void SetWriteListener(WriteListener listener);
    // Renames the file to "<path>.<label>-<UTC time>" in the same folder, so that it is
    // kept but no longer found at its path. Returns the new path.
    static std::optional<std::string> MoveAside(const std::string& path, std::string_view label);
};

}  // namespace engine
