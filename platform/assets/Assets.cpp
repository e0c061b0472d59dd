#include "platform/assets/Assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

Assets::Assets(std::filesystem::path root) : m_root(std::move(root)) {}
Assets::~Assets() = default;

std::filesystem::path Assets::DefaultRoot() {
    if (const char* env = std::getenv("BARTENDER_ASSETS"); env && *env) return env;
    return BARTENDER_ASSETS_DIR;
}

std::filesystem::path Assets::ResourceFile(std::string_view resourcePath) const {
    return m_root / "resources" / (std::string(resourcePath) + ".json");
}

bool Assets::Exists(std::string_view resourcePath) const {
    if (resourcePath.empty() || resourcePath.find("..") != std::string_view::npos) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(ResourceFile(resourcePath), ec);
}

std::string Assets::PathOf(const void* asset) const {
    auto it = m_paths.find(asset);
    return it == m_paths.end() ? std::string() : it->second;
}

nlohmann::json Assets::ReadJson(const std::filesystem::path& relative) const {
    std::ifstream in(m_root / relative, std::ios::binary);
    if (!in) throw LoadError(relative.string() + ": missing file");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw LoadError(relative.string() + ": " + e.what());
    }
}

}  // namespace engine
