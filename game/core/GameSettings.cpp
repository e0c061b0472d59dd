/*
 * Keeps the three on/off settings as a small JSON object and switches audio and haptics to them.
 * Load passes the file's text through Decode and falls back to the defaults when either the read
 * or the decoding fails; Save writes the text that Encode builds. Both directions use the same key
 * constants, so Decode finds what Encode wrote. Loading and saving change no sound or vibration by
 * themselves: that takes a call to Apply.
 */
#include "game/core/GameSettings.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/Audio.h"
#include "platform/files/DataFolders.h"
#include "platform/files/Files.h"
#include "platform/haptics/Haptics.h"

namespace game {
namespace {

constexpr const char* kSoundEffects = "soundEffects";
constexpr const char* kMusic = "music";
constexpr const char* kVibration = "vibration";

// A key that is there must be true or false; a missing one keeps its default.
bool ReadFlag(const nlohmann::json& json, const char* key, bool& out, std::string& reason) {
    if (!json.contains(key)) return true;
    // get<bool> throws on a value of another type, so 1 or "true" is turned down here with a
    // reason instead.
    if (!json[key].is_boolean()) {
        reason = std::string("\"") + key + "\" is not true or false";
        return false;
    }
    out = json[key].get<bool>();
    return true;
}

// Files refuses a FIFO or a device at the path without blocking on it.
std::optional<std::string> ReadSettingsFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string reason;
    // The reason is dropped, since Load answers every failed read in the same way.
    if (engine::Files::ReadAllBytes(path, GameSettings::kMaxBytes, bytes, reason) !=
        engine::Files::ReadStatus::Read)
        return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::string GameSettings::SettingsPath() {
    return engine::DataFolders::PersistentDataPath() + "/" + kFileName;
}

GameSettings GameSettings::Load() {
    const std::optional<std::string> text = ReadSettingsFile(SettingsPath());
    std::string reason;
    std::optional<GameSettings> settings = text ? Decode(*text, reason) : std::nullopt;
    return settings.value_or(GameSettings{});
}

bool GameSettings::Save(const GameSettings& settings) {
    const std::string text = Encode(settings);
    return engine::Files::AtomicWrite(SettingsPath(),
                                      {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

std::string GameSettings::Encode(const GameSettings& settings) {
    auto line = [](const char* key, bool on) {
        return std::string("  \"") + key + "\": " + (on ? "true" : "false");
    };
    return "{\n" + line(kSoundEffects, settings.soundEffects) + ",\n" +
           line(kMusic, settings.music) + ",\n" + line(kVibration, settings.vibration) + "\n}\n";
}

std::optional<GameSettings> GameSettings::Decode(std::string_view text, std::string& reason) {
    // The false argument turns exceptions off: malformed text comes back as a discarded value.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        reason = "not JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        reason = "not a JSON object";
        return std::nullopt;
    }
    // One wrongly typed key rejects the whole object: {"music": false, "vibration": 1} gives
    // nullopt, so Load returns the defaults and the music is on again. Unknown keys are ignored.
    GameSettings settings;
    if (ReadFlag(json, kSoundEffects, settings.soundEffects, reason) &&
        ReadFlag(json, kMusic, settings.music, reason) &&
        ReadFlag(json, kVibration, settings.vibration, reason))
        return settings;
    return std::nullopt;
}

void GameSettings::Apply(engine::Engine& engine) const {
    engine::Audio& audio = engine::Audio::Of(engine);
    audio.SetChannelOn(engine::SoundChannel::Effects, soundEffects);
    audio.SetChannelOn(engine::SoundChannel::Music, music);
    engine::Haptics::Of(engine).SetEnabled(vibration);
}

}  // namespace game
