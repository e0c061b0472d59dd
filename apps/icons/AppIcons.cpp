// Draws the game's icon for the browser build's web app manifest, at build time:
//   app-icons SPRITE.json MANIFEST OUTDIR
// SPRITE.json is a square sprite of the assets; every icon the manifest lists ("src" and
// "sizes" such as "192x192") is written under OUTDIR as PNG, with the manifest beside them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/LoadContext.h"
#include "platform/render/Picture.h"
#include "platform/render/Sprite.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so the text holds the file's exact bytes, which Run relies on when it writes the
// manifest back out.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Adds the file name to parse errors, which lack it. ReadFile's own error is not a JSON exception,
// so it passes through unchanged, already naming the file.
nlohmann::json ReadJson(const fs::path& file) {
    try {
        return nlohmann::json::parse(ReadFile(file));
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

void WriteFile(const fs::path& file, const void* bytes, size_t size) {
    // Icons may sit in subfolders, so "out/icons/a.png" needs "out/icons" first; folders that
    // already exist are left as they are.
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // A stream that did not open fails the write as well, so one test here also catches a failed
    // open.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// "192x192": the one side of a square icon.
int SquareSide(const std::string& sizes, engine::LoadContext& ctx) {
    int width = 0, height = 0;
    char x = 0, rest = 0;
    // The last %c must find nothing: "192x192" converts three items, while "192x192 512x512"
    // converts a fourth, the space, and is refused, as is "192", which converts only one.
    if (std::sscanf(sizes.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' ||
        width != height || width < 16 || width > engine::Sprite::kMaxSize)
        ctx.Fail("sizes must be one square size such as \"192x192\"");
    return width;
}

// A path below the output folder, never outside it.
fs::path IconPath(const fs::path& folder, const std::string& src, engine::LoadContext& ctx) {
    // Normalising first folds inner ".." steps, so testing the first element is enough:
    // "icons/../../a.png" becomes "../a.png" and is refused, while "icons/../a.png" becomes
    // "a.png". The empty test must precede begin(), as an empty path has no first element.
    fs::path relative = fs::path(src).lexically_normal();
    if (src.empty() || relative.is_absolute() || *relative.begin() == ".." ||
        relative.extension() != ".png")
        ctx.Fail("src must be a .png path inside the build's folder");
    return folder / relative;
}

void DrawIcon(const nlohmann::json& sprite, const std::string& spriteFile, int side,
              const fs::path& file) {
    engine::LoadContext ctx(spriteFile, nullptr);
    // The order matters: a const JSON object must not be indexed by a key it lacks. Since both
    // entries are equal, checking that the first is a number covers the second.
    if (!sprite.is_object() || !sprite.contains("size") || !sprite["size"].is_array() ||
        sprite["size"].size() != 2 || sprite["size"][0] != sprite["size"][1] ||
        !sprite["size"][0].is_number())
        ctx.Fail("an icon's sprite must be square");
    // A side of 192 from a sprite of size 512 gives a scale of 0.375.
    float scale = static_cast<float>(side) / sprite["size"][0].get<float>();
    auto drawn = engine::Sprite::LoadScaled(sprite, ctx, scale);
    engine::Picture picture(drawn->Width(), drawn->Height(), engine::Picture::Format::Argb32);
    picture.Pixels() = drawn->Pixels();
    std::vector<uint8_t> png = picture.EncodeToPng();
    WriteFile(file, png.data(), png.size());
}

void Run(const fs::path& spriteFile, const fs::path& manifestFile, const fs::path& folder) {
    const nlohmann::json sprite = ReadJson(spriteFile);
    // The raw text is kept beside the parsed form so that the copy matches the source byte for
    // byte, with its key order and spacing.
    const std::string manifestText = ReadFile(manifestFile);
    const nlohmann::json manifest = ReadJson(manifestFile);
    engine::LoadContext ctx(manifestFile.string(), nullptr);
    engine::ScopedPath iconsAt(ctx, "icons");
    if (!manifest.is_object() || !manifest.contains("icons") || !manifest["icons"].is_array() ||
        manifest["icons"].empty())
        ctx.Fail("the manifest needs a list of icons");
    for (size_t i = 0; i < manifest["icons"].size(); ++i) {
        engine::ScopedPath at(ctx, i);
        const nlohmann::json& icon = manifest["icons"][i];
        // A missing key yields a null value, which is no string, so absent and mistyped entries
        // fail the same test. value() throws on anything but an object, hence is_object() first.
        if (!icon.is_object() || !icon.value("src", nlohmann::json()).is_string() ||
            !icon.value("sizes", nlohmann::json()).is_string())
            ctx.Fail("an icon is {\"src\": \"icons/NAME.png\", \"sizes\": \"WxH\", ...}");
        DrawIcon(sprite, spriteFile.string(), SquareSide(icon["sizes"], ctx),
                 IconPath(folder, icon["src"], ctx));
    }
    // Written last, so an exception while drawing leaves no new manifest, though icons already
    // drawn stay. Only the file name is kept: "web/app.json" goes to "app.json" in the folder.
    WriteFile(folder / manifestFile.filename(), manifestText.data(), manifestText.size());
}

}  // namespace

int main(int argc, char** argv) {
    // The program's name plus three arguments; wrong usage exits with 2, a failed run with 1.
    if (argc != 4) {
        std::fprintf(stderr, "usage: app-icons SPRITE.json MANIFEST OUTDIR\n");
        return 2;
    }
    try {
        Run(argv[1], argv[2], argv[3]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "app-icons: %s\n", error.what());
        return 1;
    }
    return 0;
}
