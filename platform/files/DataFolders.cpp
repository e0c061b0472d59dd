/*
 * Works out two folders, one below the XDG data folder and one below the user's pictures folder.
 * An override, set directly or from the command line, wins; otherwise the path is derived anew
 * from the environment on each request. Overrides and names are shared by the whole process, and
 * SetFolderNames must come before the first request for a default path.
 */
#include "platform/files/DataFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace engine {
namespace {

struct Overrides {
    std::optional<std::string> persistent;
    std::optional<std::string> data;
};

Overrides& CurrentOverrides() {
    static Overrides overrides;
    return overrides;
}

struct FolderNames {
    std::string persistent;
    std::string data;
};

FolderNames& Names() {
    static FolderNames names;
    return names;
}

// Reached only for default paths, so an overridden folder works without a name.
const std::string& Named(const std::string& name) {
    if (name.empty()) throw std::logic_error("the application has not named its data folders");
    return name;
}

std::string WithoutTrailingSlash(std::string path) {
    // Stops at one character so that the root folder survives: "/data//" becomes "/data", while
    // "/" stays.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// An empty HOME counts as unset; the user database comes next, then the current folder.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : ".";
}

// An XDG base folder from the environment; XDG asks to ignore a relative one.
std::optional<std::string> XdgFolder(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return WithoutTrailingSlash(value);
}

// XDG_PICTURES_DIR from user-dirs.dirs: "$HOME/Pictures" or an absolute path, quoted.
std::optional<std::string> UserPicturesFolder(const std::string& home) {
    const std::string config = XdgFolder("XDG_CONFIG_HOME").value_or(home + "/.config");
    std::ifstream dirs(config + "/user-dirs.dirs");
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(dirs, line);) {
        // The length test rejects a line that is just the key, whose opening quote would otherwise
        // pass for the closing one.
        if (line.rfind(kKey, 0) != 0 || line.size() < kKey.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        // Dropping the five characters of "$HOME" turns "$HOME/Pictures" into "/home/u/Pictures"
        // for home "/home/u". A value like "$HOMEPAGE" is left alone and then refused as relative.
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) value = home + value.substr(5);
        if (value.empty() || value[0] != '/') return std::nullopt;
        return WithoutTrailingSlash(value);
    }
    return std::nullopt;
}

}  // namespace

void DataFolders::SetFolderNames(const std::string& privateName, const std::string& dataName) {
    Names() = {privateName, dataName};
}

std::string DataFolders::PersistentDataPath() {
    const std::optional<std::string>& chosen = CurrentOverrides().persistent;
    return chosen ? *chosen : DesktopPersistentFolder();
}

std::string DataFolders::DataPath() {
    const std::optional<std::string>& chosen = CurrentOverrides().data;
    return chosen ? *chosen : DesktopDataFolder();
}

void DataFolders::SetPersistentDataPath(const std::string& path) {
    CurrentOverrides().persistent = WithoutTrailingSlash(path);
}

void DataFolders::SetDataPath(const std::string& path) {
    CurrentOverrides().data = WithoutTrailingSlash(path);
}

// Other arguments are skipped, and the last --data-dir wins. "--data-dir /tmp/run/" gives
// "/tmp/run/save" and "/tmp/run/data"; false means the option had no value.
bool DataFolders::ApplyCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) != "--data-dir") continue;
        if (i + 1 >= argc || argv[i + 1][0] == '\0') return false;
        const std::string root = WithoutTrailingSlash(argv[i + 1]);
        SetPersistentDataPath(root + "/save");
        SetDataPath(root + "/data");
    }
    return true;
}

// Clears both overrides but keeps the folder names.
void DataFolders::UseDefaults() {
    CurrentOverrides() = Overrides{};
}

std::string DataFolders::DesktopPersistentFolder() {
    return XdgFolder("XDG_DATA_HOME").value_or(HomeFolder() + "/.local/share") + "/" +
           Named(Names().persistent);
}

std::string DataFolders::DesktopDataFolder() {
    const std::string home = HomeFolder();
    return UserPicturesFolder(home).value_or(home + "/Pictures") + "/" + Named(Names().data);
}

}  // namespace engine
