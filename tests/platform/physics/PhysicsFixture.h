/*
 * Builds physics scenes in code on a real engine and steps them, as the base of the glass,
 * simulation and ray tests. Place creates a node, AddBox gives it a collider or trigger, and Cube
 * adds a RigidBody so that it moves. MakeGlass assembles a container from these pieces and puts a
 * TriggerLog on its detector, which tests read after RunSeconds has let the physics report
 * entries. InsideGlass measures with the same constants MakeGlass builds from, so the two must
 * change together.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TempAssets.h"

// Records the colliders reported to its node.
class TriggerLog : public engine::Component {
public:
    static void Describe(engine::TypeInfo&) {}
    // In the order of the reports; a collider that leaves and enters again is listed twice.
    std::vector<engine::Collider*> entered;
    void OnTriggerEnter(engine::Collider& other) override { entered.push_back(&other); }
};

inline bool IsFinite(engine::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A real engine with nodes authored in code, driven at 60 frames per second.
class PhysicsFixture : public ::testing::Test {
protected:
    TempAssets assets;
    // Declared after assets: members are built in order, so assets.Root() is ready here, and the
    // engine is destroyed first.
    engine::Engine engine{engine::EngineOptions{.assetRoot = assets.Root()}};

    engine::PhysicsWorld& World() { return engine.GetService<engine::PhysicsWorld>(); }

    void RunSeconds(float seconds) {
        // Rounded, since truncation could lose a frame when the float product falls just under a
        // whole number. 0.5 s gives 30 frames.
        for (int i = 0, frames = static_cast<int>(std::lround(seconds * 60)); i < frames; ++i)
            engine.RunFrame(1.0f / 60);
    }

    engine::Node* Place(const char* name, engine::Vec3 position, engine::Node* parent = nullptr,
                        engine::Quat rotation = {}, engine::Vec3 scale = {1, 1, 1}) {
        engine::Node* node = engine.CreateNode(name, parent);
        node->SetLocalPosition(position);
        node->SetLocalRotation(rotation);
        node->SetLocalScale(scale);
        return node;
    }

    engine::BoxCollider* AddBox(engine::Node* node, engine::Vec3 size, bool trigger = false) {
        auto* box = node->AddComponent<engine::BoxCollider>();
        // In the node's own space, so the node's scale multiplies it.
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }

    engine::Node* StaticBox(const char* name, engine::Vec3 position, engine::Vec3 size,
                            engine::Node* parent = nullptr, engine::Quat rotation = {}) {
        engine::Node* node = Place(name, position, parent, rotation);
        AddBox(node, size);
        return node;
    }

    // An ice cube: a dynamic body with one box collider.
    engine::RigidBody* Cube(const char* name, engine::Vec3 position, float size = 0.25f) {
        engine::Node* node = Place(name, position);
        // The glass test's trigger callback filters on this layer and the impact test expects it.
        node->SetLayer(8);
        AddBox(node, {size, size, size});
        return node->AddComponent<engine::RigidBody>();
    }

    // An open glass standing on y = 0: a bottom plate and eight walls around an inner radius
    // of 0.4, 1.2 high, with round rims and an ice detector trigger inside; all lengths
    // times `scale`.
    struct Glass {
        engine::Node* root;
        engine::Node* detector;
        TriggerLog* log;
    };
    static constexpr float kGlassInner = 0.4f;
    static constexpr float kGlassBottom = 0.1f;  // top of the bottom plate
    static constexpr float kGlassHeight = 1.2f;

    // Only the lengths are multiplied by `scale`; `at` is used as given, so callers scale it
    // themselves. The root keeps scale 1.
    Glass MakeGlass(engine::Vec3 at = {0, 0, 0}, float scale = 1) {
        Glass g{};
        g.root = Place("Glass", at);
        StaticBox("Bottom", engine::Vec3{0, kGlassBottom / 2, 0} * scale,
                  engine::Vec3{1.0f, kGlassBottom, 1.0f} * scale, g.root);
        const float thickness = 0.05f;
        // Distance from the axis to the middle of a wall, 0.425, which puts the inner face at 0.4.
        const float apothem = kGlassInner + thickness / 2;
        // A side of the octagon at that distance is 2 * 0.425 * tan 22.5 = 0.352 long; the added
        // thickness makes neighbouring walls overlap at the corners.
        const float width = 2 * apothem * std::tan(engine::kPi / 8) + thickness;
        const float wall = kGlassHeight - thickness / 2;  // the rim rounds off the rest
        for (int k = 0; k < 8; ++k) {
            engine::Quat turn = engine::Quat::Euler(0, 45.0f * k, 0);
            engine::Vec3 out = turn * engine::Vec3{0, 0, apothem};
            engine::Node* node =
                StaticBox("Wall", engine::Vec3{out.x, wall / 2, out.z} * scale,
                          engine::Vec3{width, wall, thickness} * scale, g.root, turn);
            auto* rim = node->AddComponent<engine::CapsuleCollider>();
            rim->direction = engine::CapsuleCollider::Direction::X;
            // Relative to the wall's node, which sits at half its height: the rim's centre is at y
            // 1.175 and its radius of 0.025 brings the top to 1.2.
            rim->center = engine::Vec3{0, wall / 2, 0} * scale;
            rim->radius = thickness / 2 * scale;
            rim->height = width * scale;
        }
        g.detector = Place("IceDetector", engine::Vec3{0, 0.45f, 0} * scale, g.root);
        // Spans y 0.2 to 0.7 before scaling, so a cube resting on the plate with its centre at
        // 0.225 is still in it.
        AddBox(g.detector, engine::Vec3{0.6f, 0.5f, 0.6f} * scale, true);
        g.log = g.detector->AddComponent<TriggerLog>();
        return g;
    }

    static bool InsideGlass(engine::Vec3 p, engine::Vec3 glassAt = {}, float scale = 1) {
        engine::Vec3 d = (p - glassAt) / scale;
        // Judges the point alone, against the circle touching the inner faces; the octagon's
        // corners beyond it count as outside.
        return std::hypot(d.x, d.z) < kGlassInner && d.y > kGlassBottom && d.y < kGlassHeight;
    }
};
