#pragma once

#include <string>

namespace engine {

// Where the application keeps its files, in two folders kept apart: the private folder of
// saved progress and the data folder of the files it gives the user (screenshots). On the
// desktop the private folder is $XDG_DATA_HOME/<private name> (or ~/.local/share/<private
// name>) and the data folder <data name> in the pictures folder (XDG_PICTURES_DIR of
// user-dirs.dirs, or ~/Pictures); the application names both. Hosts override them here and
// nowhere else: the web host with its IndexedDB-backed folder, tests and tools with
// --data-dir. The folders are created when the first file is written into them.
class DataFolders {
public:
    // The application's folder names, e.g. "app" and "App"; until it gives them, a desktop
    // folder that is not overridden is a logic_error.
    static void SetFolderNames(const std::string& privateName, const std::string& dataName);
    // The private folder of saved progress, without a trailing slash.
    static std::string PersistentDataPath();
    // The folder of other files the application writes (screenshots), without a trailing slash.
    static std::string DataPath();

    static void SetPersistentDataPath(const std::string& path);
    static void SetDataPath(const std::string& path);
    // Applies "--data-dir DIR": the run keeps its files below DIR, the private folder in
    // DIR/save and the data folder in DIR/data. False when the option lacks its folder.
    static bool ApplyCommandLine(int argc, const char* const* argv);
    // Forgets the overrides, not the names (for tests).
    static void UseDefaults();

private:
    static std::string DesktopPersistentFolder();
    static std::string DesktopDataFolder();
};

}  // namespace engine
