#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/math/Random.h"

namespace engine {

struct ParticleSettings;

struct Particle {
    Vec3 position;  // world
    Vec3 velocity;
    float age = 0, lifetime = 1;
    float size = 0.1f;
    float rotation = 0, spin = 0;  // degrees, degrees per second
    Rgba color{1, 1, 1, 1};
};

// A burst of particles placed where its node is and played on demand (a splash, confetti).
// Simulated on the CPU each frame; a run is reproducible, since each Play seeds the effect's
// own generator with one draw of the shared random source.
class ParticleEffect : public Component {
public:
    static void Describe(TypeInfo& t);

    const ParticleSettings* effect = nullptr;
    bool playOnAwake = false;

    // Starts emitting from the node's current world placement.
    void Play();
    // Stops emitting; particles in flight finish their lives.
    void Stop();
    // Removes every particle.
    void Clear();
    // True from Play until emission ends (never, for a looping effect, until Stop).
    bool IsPlaying() const { return m_emitting; }
    bool IsAlive() const { return m_emitting || !m_particles.empty(); }
    const std::vector<Particle>& Particles() const { return m_particles; }

    void OnActivate() override;
    void OnFrame() override;
    // Advances the simulation; the per-frame step calls it with the frame time.
    void Simulate(float seconds);

private:
    void Emit(int count);
    Rgba TintColor() const;

    std::vector<Particle> m_particles;
    Random m_random;
    bool m_emitting = false;
    float m_elapsed = 0;
    float m_rateCarry = 0;
};

}  // namespace engine
