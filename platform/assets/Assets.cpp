/*
 * Finds asset files under one root and reads them into memory. ReadJson tries the plain parser
 * first and the full one after it, and reports a missing or malformed file as a LoadError naming
 * the relative path.
 */
#include "platform/assets/Assets.h"

#include <cstdlib>
#include <fstream>

#include "platform/assets/PlainJson.h"

namespace engine {

Assets::Assets(std::filesystem::path root) : m_root(std::move(root)) {}
Assets::~Assets() = default;

std::filesystem::path Assets::DefaultRoot() {
    if (const char* env = std::getenv("ENGINE_ASSET_ROOT"); env && *env) return env;
    return ENGINE_ASSET_ROOT;
}

std::filesystem::path Assets::ResourceFile(std::string_view resourcePath) const {
    // Appends the extension instead of replacing one, so a name with a dot keeps it: "Hero/v1.2"
    // gives "resources/Hero/v1.2.json".
    return m_root / "resources" / (std::string(resourcePath) + ".json");
}

bool Assets::Exists(std::string_view resourcePath) const {
    if (resourcePath.empty() || resourcePath.find("..") != std::string_view::npos) return false;
    // A path recorded in m_read counts as existing without a look at the disk.
    if (m_read.contains("resources/" + std::string(resourcePath) + ".json")) return true;
    std::error_code ec;
    // With the error code, a failing file query gives false instead of throwing.
    return std::filesystem::is_regular_file(ResourceFile(resourcePath), ec);
}

std::string Assets::PathOf(const void* asset) const {
    auto it = m_paths.find(asset);
    return it == m_paths.end() ? std::string() : it->second;
}

std::optional<std::string> Assets::ReadWhole(const std::filesystem::path& file) {
    // Opened at the end so that tellg gives the size; the seek back to 0 must come before the
    // read.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

nlohmann::json Assets::ReadJson(const std::filesystem::path& relative) const {
    std::optional<std::string> text = ReadWhole(m_root / relative);
    if (!text) throw LoadError(relative.string() + ": missing file");
    if (std::optional<nlohmann::json> plain = ParsePlainJson(*text)) return std::move(*plain);
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        throw LoadError(relative.string() + ": " + e.what());
    }
}

}  // namespace engine
