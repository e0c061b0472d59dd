#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Ray.h"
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

// Two colliders that came into contact in the last step, with the speed at which they met
// (along the contact normal). Pairs that were already touching are not reported again, so a
// cube landing clinks once, not while it lies there.
struct Impact {
    Vec3 point;
    float speed = 0;
    int layers[2] = {0, 0};  // of the two colliders' nodes; the first belongs to a rigid body
};

// The physics of the scene, stepped once per fixed step after the fixed-step callbacks.
//
// Bodies move and turn under gravity and contacts, about their node's position, with the
// inertia of their colliders as solid shapes sharing the mass. Boxes meeting face to face
// touch at four points spanning their overlap, so a cube lies flat on a face, and one
// landing on an edge or half over another turns and falls beside it; friction acts at the
// middle of each patch, sliding and twisting. Each step starts from the impulses of the
// last, so resting stacks hold still. Contacts are speculative, so a body cannot pass
// through a thin wall within a step; overlaps are pushed apart by moving positions only, so
// a body placed inside a collider comes out without gaining speed. A body that stays slow
// for half a second sleeps until it is moved, struck, switched, or what it rests on moves or
// goes. Tolerances suit objects of a few centimetres and up in world units of metres.
// Limits: no gyroscopic terms (fine for cubes, not for spinning tops); a sleeping body holds
// as if static under others until struck; a kinematic body pushes by its movement, not by
// its turning; centimetre cubes need the 14 solver passes to stack (fewer let them rock).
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

    // The contacts the last step began, in a fixed order. Read in a fixed-step callback (it
    // runs before the next step), every impact is seen once.
    const std::vector<Impact>& Impacts() const { return m_impacts; }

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
        Quat startRotation;
        Vec3 velocity;
        Vec3 angular;  // radians per second, world axes
        Vec3 move;     // of the step so far
        Vec3 turn;     // rotation vector of the step so far
        float inverseMass = 0;
        collision::Mat3 inertia;  // unit mass, about the node, summed over the colliders
        int colliders = 0;
        collision::Mat3 inverseInertia;
        float reach = 0;     // from the node to the furthest point of its colliders
        bool awake = false;  // a dynamic body that is not sleeping
        bool kinematic = false;
    };
    // One row of a contact: along `direction`, the turn each body's velocity gives it
    // (r x d) and the turn an impulse along it gives each body (I^-1 (r x d)).
    struct Row {
        Vec3 direction;
        Vec3 armA;
        Vec3 armB;
        Vec3 spinA;
        Vec3 spinB;
        float mass = 0;  // effective: impulse per unit of velocity
        float impulse = 0;
    };
    struct ContactPair {
        int a;
        int b;  // -1: static
        Vec3 normal;
        float friction;
        float bounce = 0;
        int first;  // of its points in m_points
        int count;
        uint64_t key;  // the colliders' pair key
        int layers[2];
        // Friction acts at the middle of the points: sliding both ways and twisting about the
        // normal, up to `radius` (the points' mean distance from the middle) times the push.
        Row sliding[3];  // two ways across the normal, then twisting about it
        float radius = 0;
    };
    struct ContactPoint {
        Vec3 ra;  // from each body's node to the point
        Vec3 rb;
        Row normal;
        float depth;
        float target;
        float approach;  // relative normal velocity before the solve
    };
    struct Candidate {
        size_t a;
        size_t b;
    };
    // A pair's impulses at the end of the last step, to start the next one from, with
    // where each point was on body a.
    struct Cached {
        uint64_t key;
        Vec3 normal;
        int count;
        Vec3 ra[collision::kMaxContactPoints];
        float impulses[collision::kMaxContactPoints];
        float sliding[3];
        float approach[collision::kMaxContactPoints];  // of a point stopped short of touching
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
    void AddPoints(ContactPair& pair, const collision::ContactPoint* points, int count, float dt);
    void AddFriction(ContactPair& pair);
    static Row MakeRow(const BodyState& a, const BodyState& b, Vec3 direction, Vec3 armA,
                       Vec3 armB);
    void Rebound();
    void FinishInertia();
    void NoteImpacts();
    void WarmStart(ContactPair& pair);
    void KeepImpulses();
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
    std::vector<ContactPoint> m_points;
    std::vector<uint64_t> m_contactKeys;  // pairs in contact after the last step, sorted
    std::vector<uint64_t> m_newKeys;
    std::vector<Cached> m_cache;  // sorted by key
    std::vector<Impact> m_impacts;
    std::vector<Candidate> m_triggerCandidates;
    std::vector<uint64_t> m_touching;  // trigger pairs overlapping after the last step
    std::vector<uint64_t> m_overlaps;
    std::vector<uint64_t> m_entered;
};

}  // namespace engine
