#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Math.h"

namespace engine {

class LoadContext;
class TypeInfo;

// How a particle effect emits and moves its particles (resource "Effects/...").
struct ParticleSettings {
    float duration = 0.5f;  // seconds of emission after Play
    bool loop = false;
    int32_t burst = 20;  // particles emitted at once by Play
    float rate = 0;      // further particles per second while emitting
    int32_t maxParticles = 256;
    Vec2 lifetime{0.5f, 1.0f};  // seconds, [min, max)
    Vec2 speed{1, 2};
    Vec2 size{0.05f, 0.1f};                  // world units
    float spread = 30;                       // cone half-angle about the node's up axis, degrees
    float gravity = 9.81f;                   // downwards, units per second squared
    float drag = 0;                          // fraction of speed lost per second
    Vec2 spin{0, 0};                         // degrees per second
    std::vector<Rgba> colors{{1, 1, 1, 1}};  // each particle takes one at random
    bool parentColor = false;                // tint with the colour of the parent's mesh (a splash)
    bool square = false;                     // paper squares instead of soft drops
    bool fadeOut = true;

    static void Describe(TypeInfo& t);
    static std::unique_ptr<ParticleSettings> LoadAsset(const nlohmann::json& json,
                                                       LoadContext& ctx);
};

}  // namespace engine
