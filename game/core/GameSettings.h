#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// The player's settings: sound effects, music and vibration on or off. Kept in their own
// readable file beside the save, never in the save record. A missing, damaged, oversized or
// wrongly typed file means the defaults (everything on); the next change rewrites it.
struct GameSettings {
    static constexpr const char* kFileName = "Settings.json";
    // Far above the few keys the file holds; bounds the work that a hostile file can cause.
    static constexpr size_t kMaxBytes = 4096;

    bool soundEffects = true;
    bool music = true;
    bool vibration = true;

    // The persistent data folder followed by "/Settings.json".
    static std::string SettingsPath();
    static GameSettings Load();
    // Replaces the file in one step; false when it could not be written.
    static bool Save(const GameSettings& settings);

    static std::string Encode(const GameSettings& settings);
    static std::optional<GameSettings> Decode(std::string_view text, std::string& reason);

    // Switches the sound channels and the vibration to these settings.
    void Apply(engine::Engine& engine) const;

    bool operator==(const GameSettings&) const = default;
};

}  // namespace game
