#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {
class Camera;
class Node;
class RigidBody;
class Template;
}  // namespace engine

namespace game {

// The ice control: a full-screen control of the ice step. A press takes a new cube from the
// ice source (layer 11) or a cube already in the scene (layer 8); the held cube follows the
// pointer at the station's drag depth until the release lets it fall.
class IceCubeRaycaster : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    // Presses reach this far from the camera.
    static constexpr float kPickDistance = 10.0f;
    static constexpr int kIceLayer = 8;
    static constexpr int kIceSourceLayer = 11;

    static inline IceCubeRaycaster* Instance = nullptr;
    // The order's glass: cubes that land in it become its children.
    static inline engine::Node* glass = nullptr;
    // A cube is being dragged.
    static inline bool m_IceSelected = false;

    // Authored.
    engine::Camera* mainCam = nullptr;
    const engine::Template* iceCubePrefab = nullptr;
    // The held cube, or nullptr.
    engine::RigidBody* ice = nullptr;
    // Drag depth in front of the camera: the order's station's.
    float cameraDepth = 0;
    // Where the held cube was sent last frame, in world space.
    engine::Vec3 positionFromCam;

    static void ResetRunState();

    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

private:
    // The cube a press at `screenPoint` takes, or nullptr.
    engine::RigidBody* PickIce(engine::Vec2 screenPoint);
    engine::RigidBody* TakeNewCube(engine::Node& iceSource);
};

}  // namespace game
