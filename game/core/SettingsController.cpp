/*
 * Keeps one copy of the settings in memory and shows it on three switches. Creation loads, applies
 * and draws it; each switch button passes its flag to Change, which flips, applies, saves and
 * redraws. Opening or closing the panel touches only its visibility.
 */
#include "game/core/SettingsController.h"

#include "platform/assets/TypeInfo.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

const engine::Rgba kOnColor{0.25f, 0.75f, 0.37f, 1};
const engine::Rgba kOffColor{0.55f, 0.5f, 0.47f, 1};

// Image and label are checked separately, so a switch authored with only one of them still shows
// its state.
void ShowSwitch(engine::Image* image, engine::Text* state, bool on) {
    if (image) image->color = on ? kOnColor : kOffColor;
    if (state) state->text = on ? "ON" : "OFF";
}

}  // namespace

void SettingsController::Describe(engine::TypeInfo& t) {
    t.Field("settingsPanel", &SettingsController::settingsPanel);
    t.Field("soundEffectsSwitch", &SettingsController::soundEffectsSwitch);
    t.Field("soundEffectsState", &SettingsController::soundEffectsState);
    t.Field("musicSwitch", &SettingsController::musicSwitch);
    t.Field("musicState", &SettingsController::musicState);
    t.Field("vibrationSwitch", &SettingsController::vibrationSwitch);
    t.Field("vibrationState", &SettingsController::vibrationState);
    t.Operation("OpenSettings", &SettingsController::OpenSettings);
    t.Operation("CloseSettings", &SettingsController::CloseSettings);
    t.Operation("SoundEffectsButton", &SettingsController::SoundEffectsButton);
    t.Operation("MusicButton", &SettingsController::MusicButton);
    t.Operation("VibrationButton", &SettingsController::VibrationButton);
}

void SettingsController::OnCreate() {
    m_settings = GameSettings::Load();
    // Applying at creation makes the stored choices count even if the panel is never opened.
    m_settings.Apply(GetEngine());
    ShowSettings();
}

void SettingsController::OpenSettings() {
    if (settingsPanel) settingsPanel->SetActive(true);
}

void SettingsController::CloseSettings() {
    if (settingsPanel) settingsPanel->SetActive(false);
}

void SettingsController::SoundEffectsButton() {
    Change(&GameSettings::soundEffects);
}

void SettingsController::MusicButton() {
    Change(&GameSettings::music);
}

void SettingsController::VibrationButton() {
    Change(&GameSettings::vibration);
}

// The pointer to member lets the three buttons share one path. Given &GameSettings::music while
// music is true, music becomes false, the other two flags keep their values, and the whole record
// is saved.
void SettingsController::Change(bool GameSettings::*flag) {
    m_settings.*flag = !(m_settings.*flag);
    m_settings.Apply(GetEngine());
    GameSettings::Save(m_settings);
    ShowSettings();
}

void SettingsController::ShowSettings() {
    ShowSwitch(soundEffectsSwitch, soundEffectsState, m_settings.soundEffects);
    ShowSwitch(musicSwitch, musicState, m_settings.music);
    ShowSwitch(vibrationSwitch, vibrationState, m_settings.vibration);
}

}  // namespace game
