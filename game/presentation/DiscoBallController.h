#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Image;
}

namespace game {

// Turns the disco ball: cycles its image through eight frames, one every animTime seconds.
class DiscoBallController : public engine::Component {
public:
    static constexpr int32_t kLastFrame = 7;

    static void Describe(engine::TypeInfo& t);

    // Authored.
    std::vector<std::string> allSprites;  // frames 0 to 7, by sprite name
    float animTime = 0.0f;                // seconds per frame
    // Run state.
    engine::Image* render = nullptr;
    float timer = 0.0f;
    int32_t index = 0;

    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;

private:
    void Show(int32_t frame);
};

}  // namespace game
