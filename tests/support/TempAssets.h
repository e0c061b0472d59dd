#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// A throw-away asset folder for tests that author their own small scenes and templates.
class TempAssets {
public:
    TempAssets() {
        std::random_device rd;
        m_root =
            std::filesystem::temp_directory_path() / ("bartender-assets-" + std::to_string(rd()));
        std::filesystem::create_directories(m_root);
    }
    ~TempAssets() {
        // Taking an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& Root() const { return m_root; }

    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = m_root / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes as this statement ends, so the text is flushed before Write
        // returns.
        std::ofstream(file) << text;
    }

    // Copies a folder in, such as the game's shaders for a test that draws with them.
    void CopyFolder(const std::filesystem::path& from, const std::string& relative) const {
        std::filesystem::copy(from, m_root / relative, std::filesystem::copy_options::recursive);
    }

private:
    std::filesystem::path m_root;
};
