#include "platform/files/DataFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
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

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : ".";
}

}  // namespace

std::string DataFolders::PersistentDataPath() {
    return CurrentOverrides().persistent.value_or(DesktopDefault());
}

std::string DataFolders::DataPath() {
    return CurrentOverrides().data.value_or(DesktopDefault());
}

void DataFolders::SetPersistentDataPath(const std::string& path) {
    CurrentOverrides().persistent = WithoutTrailingSlash(path);
}

void DataFolders::SetDataPath(const std::string& path) {
    CurrentOverrides().data = WithoutTrailingSlash(path);
}

bool DataFolders::ApplyCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) != "--data-dir") continue;
        if (i + 1 >= argc || argv[i + 1][0] == '\0') return false;
        SetPersistentDataPath(argv[i + 1]);
        SetDataPath(argv[i + 1]);
    }
    return true;
}

void DataFolders::UseDefaults() {
    CurrentOverrides() = Overrides{};
}

// XDG asks to ignore a relative XDG_DATA_HOME.
std::string DataFolders::DesktopDefault() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return WithoutTrailingSlash(xdg) + "/bartender";
    return HomeFolder() + "/.local/share/bartender";
}

}  // namespace engine
