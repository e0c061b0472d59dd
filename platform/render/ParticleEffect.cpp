/*
 * Fills and advances the list of live particles that a ParticleSettings asset describes. Play
 * starts a run and fires its burst; OnFrame then hands the frame time to Simulate, which ages,
 * moves and removes particles before adding new ones. Both create them through Emit, which relies
 * on its callers having checked that effect is set. Positions are in world space, so moving the
 * node shifts where later particles start and leaves those in flight alone.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSettings.h"

namespace engine {
namespace {

// An empty or reversed range gives range.x without drawing from the generator.
float Between(Random& random, Vec2 range) {
    return range.y > range.x ? random.Range(range.x, range.y) : range.x;
}

// A direction within `spread` degrees of +Y, uniform over the cap of the sphere.
Vec3 ConeDirection(Random& random, float spread) {
    // Even steps in y cover equal areas of the sphere; even steps in angle would crowd the axis.
    // For 30 degrees y runs from about 0.866 to 1.
    float cosMax = std::cos(std::clamp(spread, 0.0f, 180.0f) * kDegToRad);
    float y = cosMax < 1 ? random.Range(cosMax, 1.0f) : 1.0f;
    float around = random.Range(0.0f, 2 * kPi);
    float r = std::sqrt(std::max(0.0f, 1 - y * y));
    return {r * std::cos(around), y, r * std::sin(around)};
}

}  // namespace

void ParticleEffect::Describe(TypeInfo& t) {
    t.Field("effect", &ParticleEffect::effect);
    t.Field("playOnAwake", &ParticleEffect::playOnAwake);
}

void ParticleEffect::OnActivate() {
    if (playOnAwake) Play();
}

// Particles left from an earlier run stay and count towards maxParticles.
void ParticleEffect::Play() {
    if (!effect) return;
    m_random.Seed(Random::Shared().NextUint());
    m_emitting = true;
    m_elapsed = 0;
    m_rateCarry = 0;
    Emit(effect->burst);
}

void ParticleEffect::Stop() {
    m_emitting = false;
}

void ParticleEffect::Clear() {
    m_particles.clear();
}

void ParticleEffect::OnFrame() {
    Simulate(GetEngine().Clock().FrameTime());
}

Rgba ParticleEffect::TintColor() const {
    Node* parent = GetNode().Parent();
    const MeshRenderer* mesh = parent ? parent->GetComponent<MeshRenderer>() : nullptr;
    return mesh ? mesh->GetMaterial().MainColor() : Rgba{1, 1, 1, 1};
}

void ParticleEffect::Emit(int count) {
    const ParticleSettings& s = *effect;
    const Node& node = GetNode();
    Vec3 origin = node.WorldPosition();
    Quat rotation = node.WorldRotation();
    Rgba tint = s.parentColor ? TintColor() : Rgba{1, 1, 1, 1};
    // With 250 alive and a limit of 256, a burst of 20 adds 6 and drops the rest.
    for (int i = 0; i < count && static_cast<int32_t>(m_particles.size()) < s.maxParticles; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = rotation * ConeDirection(m_random, s.spread) * Between(m_random, s.speed);
        p.lifetime = Between(m_random, s.lifetime);
        p.size = Between(m_random, s.size);
        p.rotation = m_random.Range(0.0f, 360.0f);
        p.spin = Between(m_random, s.spin);
        Rgba c =
            s.colors[static_cast<size_t>(m_random.Range(0, static_cast<int>(s.colors.size())))];
        p.color = Rgba::FromVec4(c.ToVec4() * tint.ToVec4());
        m_particles.push_back(p);
    }
}

void ParticleEffect::Simulate(float seconds) {
    if (!effect || seconds <= 0) return;
    const ParticleSettings& s = *effect;
    // Clamped so a long step stops a particle instead of reversing it: drag 2 over 0.6 s would
    // give -0.2.
    float keep = std::max(0.0f, 1 - s.drag * seconds);
    for (Particle& p : m_particles) {
        p.age += seconds;
        p.velocity.y -= s.gravity * seconds;
        p.velocity *= keep;
        p.position += p.velocity * seconds;
        p.rotation += p.spin * seconds;
    }
    // Done before emitting, so the dead free their places under maxParticles.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!m_emitting) return;
    m_elapsed += seconds;
    // The fraction carries over: at rate 50 and 1/60 s, steps bring 0.83 (none due), then 1.67
    // (one due, 0.67 kept).
    m_rateCarry += s.rate * seconds;
    int due = static_cast<int>(m_rateCarry);
    m_rateCarry -= static_cast<float>(due);
    Emit(due);
    if (m_elapsed < s.duration) return;
    if (s.loop) {
        // Keeps the overshoot, so loops don't drift: 0.52 of 0.5 s restarts at 0.02.
        m_elapsed = std::fmod(m_elapsed, s.duration);
        Emit(s.burst);
    } else {
        m_emitting = false;
    }
}

}  // namespace engine
