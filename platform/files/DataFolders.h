#pragma once

#include <string>

namespace engine {

// Where the game keeps its files. On the desktop both folders default to
// $XDG_DATA_HOME/bartender (or ~/.local/share/bartender). Hosts override them here and
// nowhere else: the web host with its IndexedDB-backed folder, tests and tools with
// --data-dir. The folders are created when the first file is written into them.
class DataFolders {
public:
    // The private folder of saved progress, without a trailing slash.
    static std::string PersistentDataPath();
    // The folder of other files the game writes (screenshots), without a trailing slash.
    static std::string DataPath();

    static void SetPersistentDataPath(const std::string& path);
    static void SetDataPath(const std::string& path);
    // Applies "--data-dir DIR" to both folders; false when the option lacks its folder.
    static bool ApplyCommandLine(int argc, const char* const* argv);
    // Forgets the overrides (for tests).
    static void UseDefaults();

private:
    static std::string DesktopDefault();
};

}  // namespace engine
