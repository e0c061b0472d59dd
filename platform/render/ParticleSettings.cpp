/*
 * Reads particle effect settings from JSON and checks the values that emission, simulation and
 * drawing depend on. LoadAsset starts from a default-constructed object, fills it through the
 * fields named in Describe, and only then checks the result, so defaults and loaded values pass
 * the same tests.
 */
#include "platform/render/ParticleSettings.h"

#include <nlohmann/json.hpp>

#include "platform/assets/TypeInfo.h"

namespace engine {
namespace {

// Equal ends pass and give a fixed value, such as [2, 2]; [2, 1] fails.
void CheckRange(Vec2 range, const char* name, float minimum, LoadContext& ctx) {
    if (range.x < minimum || range.y < range.x) {
        ScopedPath at(ctx, name);
        ctx.Fail("expected [min, max] with " + std::to_string(minimum) + " <= min <= max");
    }
}

}  // namespace

void ParticleSettings::Describe(TypeInfo& t) {
    t.Field("duration", &ParticleSettings::duration);
    t.Field("loop", &ParticleSettings::loop);
    t.Field("burst", &ParticleSettings::burst);
    t.Field("rate", &ParticleSettings::rate);
    t.Field("maxParticles", &ParticleSettings::maxParticles);
    t.Field("lifetime", &ParticleSettings::lifetime);
    t.Field("speed", &ParticleSettings::speed);
    t.Field("size", &ParticleSettings::size);
    t.Field("spread", &ParticleSettings::spread);
    t.Field("gravity", &ParticleSettings::gravity);
    t.Field("drag", &ParticleSettings::drag);
    t.Field("spin", &ParticleSettings::spin);
    t.Field("colors", &ParticleSettings::colors);
    t.Field("parentColor", &ParticleSettings::parentColor);
    t.Field("square", &ParticleSettings::square);
    t.Field("fadeOut", &ParticleSettings::fadeOut);
}

std::unique_ptr<ParticleSettings> ParticleSettings::LoadAsset(const nlohmann::json& json,
                                                              LoadContext& ctx) {
    auto settings = std::make_unique<ParticleSettings>();
    if (!json.is_object()) ctx.Fail("a particle effect is an object of settings");
    TypeInfo::Of<ParticleSettings>().ReadObject(settings.get(), json, ctx);
    if (settings->maxParticles < 1 || settings->maxParticles > 10000) {
        ScopedPath at(ctx, "maxParticles");
        ctx.Fail("must be within 1..10000");
    }
    // A negative drag would make Simulate's `keep` exceed 1 and speed particles up, and a negative
    // rate would drive its carry below zero. Zero is valid for all four.
    if (settings->burst < 0 || settings->rate < 0 || settings->duration < 0 || settings->drag < 0)
        ctx.Fail("burst, rate, duration and drag must not be negative");
    // Simulate takes the elapsed time modulo the duration, and fmod by 0 is NaN. Without looping,
    // 0 is allowed and emission ends in the first step after Play.
    if (settings->loop && settings->duration <= 0) {
        ScopedPath at(ctx, "duration");
        ctx.Fail("a looping effect needs a duration above 0");
    }
    // Emit picks an index below the list's size, so an empty list would leave it nothing to pick.
    if (settings->colors.empty()) {
        ScopedPath at(ctx, "colors");
        ctx.Fail("needs at least one colour");
    }
    // The minimum is above 0 because the renderer divides a particle's age by its lifetime to fade
    // it.
    CheckRange(settings->lifetime, "lifetime", 0.001f, ctx);
    CheckRange(settings->speed, "speed", 0, ctx);
    CheckRange(settings->size, "size", 0, ctx);
    // Spin has no lower limit, since a negative value turns the other way; only the order of the
    // ends is checked, so CheckRange doesn't fit.
    if (settings->spin.y < settings->spin.x) {
        ScopedPath at(ctx, "spin");
        ctx.Fail("expected [min, max] with min <= max");
    }
    return settings;
}

}  // namespace engine
