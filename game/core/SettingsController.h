#pragma once

#include "game/core/GameSettings.h"
#include "platform/core/Component.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

// The settings panel behind the top bar's gear: sound effects, music and vibration on or
// off. Reads the settings file when the bar is created and applies it; each switch applies
// at once and rewrites the file.
class SettingsController : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    // Authored.
    engine::Node* settingsPanel = nullptr;
    engine::Image* soundEffectsSwitch = nullptr;
    engine::Text* soundEffectsState = nullptr;
    engine::Image* musicSwitch = nullptr;
    engine::Text* musicState = nullptr;
    engine::Image* vibrationSwitch = nullptr;
    engine::Text* vibrationState = nullptr;

    void OpenSettings();
    void CloseSettings();
    void SoundEffectsButton();
    void MusicButton();
    void VibrationButton();

    void OnCreate() override;

private:
    void Change(bool GameSettings::*flag);
    void ShowSettings();

    GameSettings m_settings;
};

}  // namespace game
