/*
 * Times two physics queries on crowded worlds: a ray cast through a block of mixed colliders, and
 * a fixed step over stacked cubes. Both worlds come from a shared helper that places named nodes,
 * and colliders are then added to these. Positions, turns and random targets are the same on every
 * run, so runs measure the same work.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using engine::Vec3;

engine::Node* Place(engine::Engine& e, const std::string& name, Vec3 at, engine::Quat turn = {}) {
    engine::Node* node = e.CreateNode(name);
    node->SetLocalPosition(at);
    node->SetLocalRotation(turn);
    return node;
}

// 500 colliders in a 10 x 10 x 5 block: boxes (some turned), spheres and capsules on
// several layers, as a bar full of bottles, glasses and props would have.
void FillBlock(engine::Engine& e) {
    int n = 0;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 5; ++y)
            for (int z = 0; z < 10; ++z, ++n) {
                Vec3 at{x * 1.5f - 7, y * 1.5f, z * 1.5f + 5};
                engine::Node* node =
                    Place(e, "c" + std::to_string(n), at, engine::Quat::Euler(0, 17.0f * n, 0));
                // The divisors 3 and 5 share no factor, so every shape occurs on every layer: n =
                // 3 is a sphere on layer 8, n = 4 a capsule on layer 11, n = 5 a box on layer 0.
                node->SetLayer(n % 3 == 0 ? 8 : (n % 3 == 1 ? 11 : 0));
                if (n % 5 < 3) {
                    node->AddComponent<engine::BoxCollider>()->size = {0.6f, 0.9f, 0.6f};
                } else if (n % 5 == 3) {
                    node->AddComponent<engine::SphereCollider>()->radius = 0.4f;
                } else {
                    auto* capsule = node->AddComponent<engine::CapsuleCollider>();
                    capsule->radius = 0.25f;
                    capsule->height = 1.2f;
                }
            }
}

// A ray against 500 colliders, from a camera in front of the block through varying points.
void Raycast(benchmark::State& state) {
    engine::Engine e;
    FillBlock(e);
    auto& world = e.GetService<engine::PhysicsWorld>();
    std::vector<engine::Ray> rays;
    engine::Random random(7);
    for (int i = 0; i < 64; ++i) {
        // The ranges span the block. The farthest possible target, (7, 6, 19), is about 22.3 from
        // the origin, so a cast of 30 reaches past it.
        Vec3 target{random.Range(-7.0f, 7.0f), random.Range(0.0f, 6.0f), random.Range(5.0f, 19.0f)};
        Vec3 origin{0, 3, -2};
        rays.push_back({origin, target - origin});
    }
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        // The mask leaves out layer 11, so 167 of the 500 colliders must be passed over. The index
        // wraps round the 64 rays made beforehand.
        hits += world.Raycast(rays[i++ % rays.size()], 30, ~(1u << 11), hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(Raycast);

// One fixed step: 50 cubes in ten stacks of five on a floor of 400 tiles among 100 props,
// all kept awake so that every contact is solved.
void PhysicsStep(benchmark::State& state) {
    engine::Engine e;
    int n = 0;
    // Tiles are 0.2 thick and centred at y = -0.1, which puts the floor's top at y = 0.
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 20; ++z)
            Place(e, "tile" + std::to_string(n++), {x - 9.5f, -0.1f, z - 9.5f})
                ->AddComponent<engine::BoxCollider>()
                ->size = {1, 0.2f, 1};
    for (int k = 0; k < 100; ++k) {
        engine::Node* prop =
            Place(e, "prop" + std::to_string(k), {(k % 10) * 2 - 9.0f, 0.5f, (k / 10) * 2 - 9.0f},
                  engine::Quat::Euler(0, 11.0f * k, 0));
        if (k % 2)
            prop->AddComponent<engine::BoxCollider>()->size = {0.3f, 1, 0.3f};
        else
            prop->AddComponent<engine::CapsuleCollider>()->radius = 0.15f;
    }
    std::vector<engine::RigidBody*> bodies;
    for (int s = 0; s < 10; ++s)
        for (int level = 0; level < 5; ++level) {
            engine::Node* cube =
                Place(e, "cube", {(s % 5) * 2 - 4.0f, 0.13f + level * 0.26f, (s / 5) * 2 - 7.0f});
            // The lowest cube starts with its underside at 0.13 - 0.125 = 0.005, and the cubes
            // above it have gaps of 0.01, so nothing overlaps at the start. Stacks stand where
            // four tiles meet, so a bottom cube rests on several colliders.
            cube->AddComponent<engine::BoxCollider>()->size = {0.25f, 0.25f, 0.25f};
            bodies.push_back(cube->AddComponent<engine::RigidBody>());
        }
    auto& world = e.GetService<engine::PhysicsWorld>();
    // Two simulated seconds let the stacks close their gaps before timing starts.
    for (int settle = 0; settle < 100; ++settle)
        world.Step(0.02f);
    for (auto _ : state) {
        // Waking has to be repeated before every step, since resting bodies may fall asleep again;
        // its small cost is part of the timing.
        for (engine::RigidBody* body : bodies)
            body->WakeUp();
        world.Step(0.02f);
    }
}
BENCHMARK(PhysicsStep);

}  // namespace
