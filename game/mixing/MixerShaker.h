#pragma once

#include "platform/core/ActionList.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace game {

class MixerDrainer;

// The shake of a three-shot drink: after a second's wait the mixer follows the pointer; once
// it has travelled far enough up and down it glides back to its place and is handed to the
// tilt control for pouring out. Lives with MixerDrainer on the shaker control (canvas child
// 7), which is shown only while one of them works.
class MixerShaker : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    MixerDrainer* drainer = nullptr;
    // The three-shot station's mixer (its child 2); set on the first frame.
    engine::Node* mixer = nullptr;
    // Where the mixer glides back to: its own x and z, 1.5 high.
    engine::Vec3 startpos;
    // Authored: how far in front of the camera the pointer holds the mixer.
    float camDepth = 0;
    // Vertical distance travelled in this shake, in world units.
    float shakeAmount = 0;
    float previousPosY = 0;
    // Authored: the fraction of the remaining way the glide covers per second.
    float go_Back_Speed = 0;
    engine::Camera* mainCam = nullptr;
    bool m_MoveAble = false;
    bool m_GoBack = false;
    engine::ActionList<MixerShaker> InputAction;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnActivate() override;
    void OnFrame() override;

private:
    void GetInputPC();
    void GetInputMobile();
    void FollowPointer(engine::Vec2 screenPoint);
    void Shake();
    void Rattle(float rise);
    void GoBack();
    void HandOverToTilt();
    engine::Sequence StartTimeDelay();

    float m_lastRise = 0;     // the mixer's last vertical move
    float m_sinceRattle = 0;  // distance travelled since the ice last rattled
};

}  // namespace game
