#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ray.h"
#include "platform/physics/Shape.h"

namespace engine {

class Collider;
class RigidBody;

struct RaycastHit {
    Collider* collider = nullptr;
    Node* node = nullptr;           // the collider's node
    Node* rigidBodyNode = nullptr;  // the node of the collider's rigid body, or nullptr
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

// The physics of the scene, stepped once per fixed step after the fixed-step callbacks.
//
// Bodies translate under gravity and contacts (rotation stays the node's); one whose centre
// hangs over the edge of what it rests on slides off as if it tipped. Contacts are
// speculative, so a body cannot pass through a thin wall within a step, and overlaps are
// pushed apart by moving positions only, so a body placed inside a collider comes out
// without gaining speed. A body that stays slow for half a second sleeps until it is moved,
// struck, switched, or what it rests on moves or goes. Tolerances suit objects of a few
// centimetres and up in world units of metres.
//
// Triggers: when a collider starts to overlap a trigger, both sides hear of it once, through
// OnTriggerEnter(the other collider), on the live components of the collider's node and of its
// rigid body's node (when that is another node). It is heard again only after the pair
// parted. A pair reports only when at least one side belongs to a rigid body (kinematic
// included); two static colliders never do. Callbacks run after the step, in a fixed order.
class PhysicsWorld : public Service {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    // Never hit by rays, whatever the mask.
    static constexpr int kIgnoreRaycastLayer = 2;

    explicit PhysicsWorld(Engine& engine);

    Vec3 Gravity() const { return m_gravity; }
    void SetGravity(Vec3 gravity);

    void Step(float seconds);

    // The nearest collider on the layers of `layerMask` (bit n = layer n) hit by the ray
    // within maxDistance, from the colliders' current placement. Colliders that contain the
    // origin are not hit. Triggers are hit unless hitTriggers is false.
    bool Raycast(Ray ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                 bool hitTriggers = true);

    // The rigid body a registered collider belongs to, or nullptr.
    RigidBody* BodyOf(const Collider& collider);

private:
    friend class Collider;
    friend class RigidBody;

    struct ColliderEntry {
        Collider* collider;
        uint32_t id;
        RigidBody* body = nullptr;
        uint64_t chain = 0;  // fingerprint of the node's ancestors when `body` was found
        int bodyIndex = -1;
        bool valid = false;
        collision::Shape shape;
        collision::Aabb bounds;
        collision::Aabb swept;  // bounds over the step's motion
    };
    struct BodyState {
        Vec3 start;
        Vec3 position;
        Vec3 velocity;
        float inverseMass = 0;
        bool awake = false;  // a dynamic body that is not sleeping
        bool kinematic = false;
        int supports = 0;  // contacts it rests on
        int steady = 0;    // of those, the ones its centre is over
        Vec3 overhang;     // sum of the directions its centre sticks out beyond the others
        bool tipping = false;
    };
    struct ContactPair {
        int a;
        int b;  // -1: static
        Vec3 normal;
        float depth;
        float friction;
        float target = 0;
        int top = -1;  // the body resting on the other, when it is a support
        float normalImpulse = 0;
        Vec3 tangentImpulse;
    };
    struct Candidate {
        size_t a;
        size_t b;
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    ColliderEntry* Find(uint32_t id);
    RigidBody* Owner(ColliderEntry& entry);
    void ForgetOwners();

    void PrepareBodies(float dt);
    void SyncColliders(float dt);
    void SortStatics();
    void WakeOnMovedStatics();
    void FindPairs(float dt);
    void Consider(size_t e, size_t f, float dt);
    void NoteSupport(ContactPair& pair, const ColliderEntry& a, const ColliderEntry& b);
    void TipOverhangs(float dt);
    void SolveVelocities();
    void WakeTouchedSleepers(float dt);
    void IntegratePositions(float dt);
    void SolvePositions();
    void FinishBodies(float dt);
    void UpdateTriggers();
    collision::Shape CurrentShape(const ColliderEntry& entry) const;
    void Dispatch(uint64_t pair);
    void Deliver(uint32_t receiverId, uint32_t otherId);

    Vec3 m_gravity{0, -9.81f, 0};
    uint32_t m_nextId = 1;
    std::vector<ColliderEntry> m_colliders;  // in order of registration (ids ascending)
    std::vector<RigidBody*> m_bodies;
    bool m_listsDirty = true;
    std::vector<size_t> m_statics;  // static colliders by bounds.min.x
    std::vector<float> m_staticMinX;
    float m_staticWidth = 0;  // widest static collider along x
    std::vector<size_t> m_bodyColliders;
    std::vector<collision::Aabb> m_movedStatics;  // old and new bounds of this step
    std::vector<BodyState> m_states;
    std::vector<ContactPair> m_contacts;
    std::vector<Candidate> m_triggerCandidates;
    std::vector<uint64_t> m_touching;  // trigger pairs overlapping after the last step
    std::vector<uint64_t> m_overlaps;
    std::vector<uint64_t> m_entered;
};

}  // namespace engine
