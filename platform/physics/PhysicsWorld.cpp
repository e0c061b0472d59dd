/*
 * Advances the rigid bodies by one fixed step per physics phase and answers ray casts on demand. A
 * step copies each body into a BodyState, refreshes the collider shapes, gathers contact pairs and
 * solves velocities, then leftover overlap, on those copies. FinishBodies writes the results to
 * nodes and bodies, and trigger callbacks run last, since they may change the world. Within a
 * step, bodies and colliders are joined by index; across steps, sorted pair keys made from
 * collider ids carry impulses, contacts and trigger overlaps.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace engine {
namespace {

constexpr float kMaxSpeed = 100.0f;       // units per second
constexpr float kMaxSpin = 60.0f;         // radians per second
constexpr float kContactMargin = 0.004f;  // gap under which a contact is tracked
constexpr float kSlop = 0.0001f;          // overlap left alone, so resting contacts persist
constexpr float kSamePoint = 0.002f;      // a contact point that moved less is the same one
constexpr float kPushFraction = 0.4f;     // share of an overlap removed per iteration
constexpr float kMaxPush = 0.2f;          // per step: a buried body comes out gently
constexpr float kBounceSpeed = 0.5f;      // slower impacts do not bounce
constexpr float kImpactSpeed = 0.05f;     // slower meetings are no impact
// Both speeds must stay under their limits for kSleepTime without a break before a body falls
// asleep.
constexpr float kSleepSpeed = 0.02f;
constexpr float kSleepSpin = 0.15f;  // radians per second
constexpr float kSleepTime = 0.5f;
constexpr int kVelocityIterations = 14;
// Four passes that each remove 0.4 of a shallow, lone overlap leave about 0.6^4 = 13% of it to
// later steps.
constexpr int kPositionIterations = 4;

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The division happens only when the length exceeds max, so a zero vector comes back as it is.
Vec3 ClampLength(Vec3 v, float max) {
    float length = Length(v);
    return length > max ? v * (max / length) : v;
}

collision::Aabb Merge(collision::Aabb a, collision::Aabb b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

collision::Aabb Grown(collision::Aabb box, float by) {
    Vec3 d{by, by, by};
    return {box.min - d, box.max + d};
}

// Hashes the addresses of the node and its ancestors, so reparenting anywhere up the chain changes
// the key, barring a collision. The lowest bit is forced on, which keeps the result apart from the
// zero that ForgetOwners stores for "search again".
uint64_t ChainKey(const Node& node) {
    uint64_t h = 1469598103934665603ull;
    for (const Node* n = &node; n; n = n->Parent())
        h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(n))) * 1099511628211ull;
    return h | 1;
}

// The first live body in component order wins. Dead ones are passed over, so Owner goes on to the
// parent.
RigidBody* LiveBodyOn(const Node& node) {
    for (const auto& component : node.Components())
        if (auto* body = dynamic_cast<RigidBody*>(component.get()); body && body->IsLive())
            return body;
    return nullptr;
}

// The smaller id takes the high half, so (7, 3) and (3, 7) both give 3 * 2^32 + 7 and the order in
// which a pair was met does not matter. Dispatch splits the key again.
uint64_t PairKey(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

// Whether the ray passes the collider's bounding sphere within `best`: a few multiplications
// that spare most colliders the exact test.
bool MayHit(const Collider& collider, Vec3 origin, Vec3 direction, float best) {
    Vec3 local;
    float radius = 0;
    collider.LocalBounds(local, radius);
    const Mat4& m = collider.GetNode().WorldMatrix();
    // The longest of the three node axes stretches the radius, so uneven scale makes the sphere
    // too large rather than too small. Lengths stay squared to put off the square root.
    float scaleSq = std::max({m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2],
                              m.m[4] * m.m[4] + m.m[5] * m.m[5] + m.m[6] * m.m[6],
                              m.m[8] * m.m[8] + m.m[9] * m.m[9] + m.m[10] * m.m[10]});
    float reachSq = radius * radius * scaleSq;
    Vec3 toCenter = m.TransformPoint(local) - origin;
    float along = Dot(toCenter, direction);
    // By Pythagoras the left side is the squared distance from the sphere's centre to the ray's
    // line. This holds only for a unit direction, which Raycast provides.
    if (Dot(toCenter, toCenter) - along * along > reachSq) return false;
    float reach = std::sqrt(reachSq);
    // The sphere covers along - reach to along + reach on the ray. With its centre 5 ahead, radius
    // 1 and best 3, it starts at 4 and is rejected; a sphere around the origin passes.
    return along + reach >= 0 && along - reach <= best;
}

using collision::Mat3;

Mat3 Outer(Vec3 a, Vec3 b, float scale) {
    return {{a.x * b.x * scale, a.x * b.y * scale, a.x * b.z * scale, a.y * b.x * scale,
             a.y * b.y * scale, a.y * b.z * scale, a.z * b.x * scale, a.z * b.y * scale,
             a.z * b.z * scale}};
}

void AddTo(Mat3& to, const Mat3& m) {
    for (int i = 0; i < 9; ++i)
        to.m[i] += m.m[i];
}

// The inverse, or zero when the matrix is (nearly) singular: such a body does not turn.
Mat3 Inverse(const Mat3& a) {
    const float* m = a.m;
    // These are the cofactors, already transposed, so dividing by the determinant completes the
    // inverse.
    Mat3 c{{m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
            m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
            m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]}};
    float det = m[0] * c.m[0] + m[1] * c.m[3] + m[2] * c.m[6];
    float scale = std::max({std::fabs(m[0]), std::fabs(m[4]), std::fabs(m[8])});
    // A determinant grows with the cube of the entries, so the threshold does too, and a light
    // body's tiny inertia is not taken for singular. The negated comparison also sends NaN to the
    // zero result.
    if (!(std::fabs(det) > 1e-9f * scale * scale * scale) || !std::isfinite(det)) return {};
    for (float& v : c.m)
        v /= det;
    return c;
}

// Unit-mass inertia of a solid shape about `pivot`: its own along its axes, plus the shift.
Mat3 ShapeInertia(const collision::Shape& shape, Vec3 pivot) {
    Vec3 h = shape.half + Vec3{shape.radius, shape.radius, shape.radius};
    // A capsule counts as the box around it, with its long axis first.
    if (shape.kind == collision::ShapeKind::Capsule)
        h = {shape.half.x + shape.radius, shape.radius, shape.radius};
    // A solid box of unit mass has (h.y^2 + h.z^2) / 3 about its x axis, with h as half extents:
    // 0.5 on each side gives 1/6.
    float own[3] = {(h.y * h.y + h.z * h.z) / 3, (h.x * h.x + h.z * h.z) / 3,
                    (h.x * h.x + h.y * h.y) / 3};
    if (shape.kind == collision::ShapeKind::Sphere)
        own[0] = own[1] = own[2] = 0.4f * shape.radius * shape.radius;
    Mat3 inertia;
    // Summing axis times axis, weighted by the inertia about that axis, turns the three own values
    // into a world-space matrix.
    for (int k = 0; k < 3; ++k)
        AddTo(inertia, Outer(shape.axis[k], shape.axis[k], own[k]));
    // Parallel axis theorem: the squared distance goes on the diagonal, less the outer product. A
    // centre 2 units from the pivot along x adds 4 about y and z and nothing about x.
    Vec3 d = shape.center - pivot;
    AddTo(inertia, Outer(d, d, -1));
    float dd = Dot(d, d);
    inertia.m[0] += dd;
    inertia.m[4] += dd;
    inertia.m[8] += dd;
    return inertia;
}

// Takes a rotation vector, its direction the axis and its length the angle in radians. An angle
// near zero has no usable axis to divide out, so it yields the default quaternion.
Quat TurnBy(Vec3 rotation) {
    float angle = Length(rotation);
    if (!(angle > 1e-9f)) return {};
    return Quat::AngleAxis(angle * kRadToDeg, rotation / angle);
}

// Two unit directions across the normal.
void Tangents(Vec3 normal, Vec3 (&tangent)[2]) {
    // X serves as the helper unless the normal lies within about 26 degrees of it, where the cross
    // product would shrink towards zero; Y takes over there. The same normal gives the same
    // tangents each time, which warm starting relies on.
    tangent[0] =
        Normalized(Cross(normal, std::fabs(normal.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0}));
    tangent[1] = Cross(normal, tangent[0]);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) {
    // The hook keeps the addresses of this world and the engine, so both must be alive and in
    // place whenever the phase runs.
    engine.AddHook(FramePhase::Physics, [this, &engine] { Step(engine.Clock().FixedStepTime()); });
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    // A non-finite gravity is ignored whole and the old one stays in force.
    if (!Finite(gravity)) return;
    m_gravity = gravity;
    // Sleepers skip gravity in PrepareBodies, so without waking they would not respond to the new
    // value.
    for (RigidBody* body : m_bodies)
        body->WakeUp();
}

// ---- registration ----

void PhysicsWorld::Add(Collider& collider) {
    // Ids are handed out in rising order and entries are appended, so m_colliders stays sorted by
    // id. Find searches it by halves and depends on that order.
    collider.m_id = m_nextId++;
    ColliderEntry entry{&collider, collider.m_id};
    m_colliders.push_back(entry);
    m_listsDirty = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    auto it = std::find_if(m_colliders.begin(), m_colliders.end(),
                           [&](const ColliderEntry& e) { return e.collider == &collider; });
    if (it == m_colliders.end()) return;
    // Whatever rested on it must notice that it is gone.
    for (RigidBody* body : m_bodies)
        body->WakeUp();
    // Erasing keeps the id order but shifts the later entries, so the index lists are stale until
    // SyncColliders rebuilds them.
    m_colliders.erase(it);
    collider.m_id = 0;
    m_listsDirty = true;
}

void PhysicsWorld::Add(RigidBody& body) {
    m_bodies.push_back(&body);
    // The new body may be nearer to some collider than its present owner. ChainKey cannot show
    // that, because it hashes nodes and not their components.
    ForgetOwners();
}

void PhysicsWorld::Remove(RigidBody& body) {
    auto it = std::find(m_bodies.begin(), m_bodies.end(), &body);
    if (it == m_bodies.end()) return;
    m_bodies.erase(it);
    // The pointer is dropped at once so that no entry keeps a body that has left. The next Owner
    // call then looks for another one up the chain.
    for (ColliderEntry& e : m_colliders)
        if (e.body == &body) e.body = nullptr;
    ForgetOwners();
}

void PhysicsWorld::ForgetOwners() {
    for (ColliderEntry& e : m_colliders)
        e.chain = 0;
    m_listsDirty = true;
}

// The result points into m_colliders, so it holds only until a collider is added or removed. An id
// that is not registered gives null.
PhysicsWorld::ColliderEntry* PhysicsWorld::Find(uint32_t id) {
    auto it = std::lower_bound(m_colliders.begin(), m_colliders.end(), id,
                               [](const ColliderEntry& e, uint32_t v) { return e.id < v; });
    return it != m_colliders.end() && it->id == id ? &*it : nullptr;
}

RigidBody* PhysicsWorld::Owner(ColliderEntry& entry) {
    const Node& node = entry.collider->GetNode();
    uint64_t chain = ChainKey(node);
    // An unchanged chain means an unchanged owner only because adding or removing a body clears
    // the stored chain of each entry.
    if (chain == entry.chain) return entry.body;
    RigidBody* body = nullptr;
    for (const Node* n = &node; n && !body; n = n->Parent())
        body = LiveBodyOn(*n);
    // The collider may have changed between static and body-owned, and the two kinds are kept in
    // separate lists.
    if (body != entry.body) m_listsDirty = true;
    entry.body = body;
    entry.chain = chain;
    return body;
}

// Null means either a static collider or one that is not registered.
RigidBody* PhysicsWorld::BodyOf(const Collider& collider) {
    ColliderEntry* entry = Find(collider.m_id);
    return entry ? Owner(*entry) : nullptr;
}

// ---- the step ----

void PhysicsWorld::Step(float seconds) {
    // A zero, negative or non-finite step is dropped whole, as later stages divide by it.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    PrepareBodies(seconds);
    SyncColliders(seconds);
    // Has to follow SyncColliders, which sums the inertia and counts the solid colliders, and
    // precede FindPairs, whose rows use the inverse inertia.
    FinishInertia();
    FindPairs(seconds);
    NoteImpacts();
    SolveVelocities();
    Rebound();
    // Comes after Rebound, so the impulses kept for the next step include the bounce.
    KeepImpulses();
    WakeTouchedSleepers(seconds);
    // Displacements must exist before SolvePositions, which measures the overlap left after them.
    IntegratePositions(seconds);
    SolvePositions();
    FinishBodies(seconds);
    UpdateTriggers();
    // Callbacks run from a local list, so one that reaches back into this world cannot change the
    // list being walked.
    std::vector<uint64_t> entered;
    entered.swap(m_entered);
    for (uint64_t pair : entered)
        Dispatch(pair);
}

void PhysicsWorld::PrepareBodies(float dt) {
    // State i belongs to body i for the whole step. Sleeping and kinematic bodies keep the default
    // inverse mass and inertia, as static colliders do, so contacts do not move them.
    m_states.assign(m_bodies.size(), BodyState{});
    for (size_t i = 0; i < m_bodies.size(); ++i) {
        RigidBody& rb = *m_bodies[i];
        BodyState& s = m_states[i];
        rb.m_index = i;
        Node& node = rb.GetNode();
        Vec3 at = node.WorldPosition();
        Quat rotation = node.WorldRotation();
        if (!Finite(rb.velocity)) rb.velocity = {};
        if (!Finite(rb.angularVelocity)) rb.angularVelocity = {};
        // Moved or turned from outside.
        if (rb.m_placed && (at != rb.m_placedAt || rotation != rb.m_placedRotation)) rb.WakeUp();
        if (rb.useGravity != rb.m_seenGravity) rb.WakeUp();
        // FinishBodies zeroes both velocities when a body falls asleep, so a nonzero one on a
        // sleeper was set from outside.
        if (rb.m_sleeping && (rb.velocity != Vec3{} || rb.angularVelocity != Vec3{})) rb.WakeUp();
        rb.m_seenGravity = rb.useGravity;
        s.kinematic = rb.isKinematic;
        s.awake = !s.kinematic && !rb.m_sleeping;
        // A kinematic body's velocity field is not used for motion; it moves through a pending
        // move target.
        s.velocity = s.kinematic ? Vec3{} : rb.velocity;
        s.angular = s.kinematic || rb.freezeRotation ? Vec3{} : rb.angularVelocity;
        if (rb.m_hasMove) {
            rb.m_hasMove = false;
            // A kinematic body gets the speed that covers the distance in this one step, so
            // contacts feel it coming: 0.1 units in 0.02 s is 5 units per second. Other bodies are
            // placed at the target at once, and the position is read back for the step's start.
            if (s.kinematic) {
                s.velocity = (rb.m_moveTarget - at) / dt;
            } else {
                node.SetWorldPosition(rb.m_moveTarget);
                at = node.WorldPosition();
            }
        }
        s.start = at;
        s.startRotation = rotation;
        if (!s.awake) continue;
        if (rb.useGravity) s.velocity += m_gravity * dt;
        // The clamp keeps strong drag from reversing the motion: drag 100 over 0.02 s would give a
        // factor of -1 and is held at 0.
        s.velocity *= std::clamp(1.0f - rb.drag * dt, 0.0f, 1.0f);
        s.velocity = ClampLength(s.velocity, kMaxSpeed);
        float angularDrag = std::isfinite(rb.angularDrag) ? rb.angularDrag : 0.0f;
        s.angular *= std::clamp(1.0f - angularDrag * dt, 0.0f, 1.0f);
        s.angular = ClampLength(s.angular, kMaxSpin);
        // Zero and negative masses count as 0.0001, which keeps the division below finite; a
        // non-finite mass counts as 1.
        float mass = std::isfinite(rb.mass) ? std::max(rb.mass, 1e-4f) : 1.0f;
        s.inverseMass = 1.0f / mass;
    }
}

void PhysicsWorld::SyncColliders(float dt) {
    m_movedStatics.clear();
    for (ColliderEntry& e : m_colliders) {
        RigidBody* body = Owner(e);
        e.bodyIndex = body ? static_cast<int>(body->m_index) : -1;
        collision::Shape shape = e.collider->WorldShape();
        bool valid = collision::IsFinite(shape);
        if (valid != e.valid) m_listsDirty = true;
        // Old and new bounds are merged, so WakeOnMovedStatics finds sleepers that lost their
        // support as well as those now pushed into. A collider whose shape was or is invalid is
        // left out.
        if (!body && e.valid && valid && !(shape == e.shape))
            m_movedStatics.push_back(Merge(e.bounds, collision::Bounds(shape)));
        e.shape = shape;
        e.valid = valid;
        if (!valid) continue;
        e.bounds = collision::Bounds(e.shape);
        e.swept = e.bounds;
        if (!body) continue;
        BodyState& s = m_states[body->m_index];
        // Half the diagonal of the bounds covers the shape from its centre. Added to the centre's
        // distance from the body it gives the farthest point that spin can swing; the body keeps
        // the largest over its colliders.
        Vec3 corner = e.bounds.max - e.shape.center;
        s.reach = std::max(s.reach, Length(e.shape.center - s.start) + Length(corner));
        // Triggers take no share of the mass and do not affect how the body turns.
        if (s.awake && !e.collider->isTrigger) {
            AddTo(s.inertia, ShapeInertia(e.shape, s.start));
            ++s.colliders;
        }
        Vec3 motion = s.velocity * dt;
        collision::Aabb moved{e.bounds.min + motion, e.bounds.max + motion};
        // Spin can carry a point by at most angle times reach in any direction: 2 radians per
        // second for 0.02 s at reach 1 adds 0.04. This collider is already counted in s.reach,
        // which is enough for its own box.
        e.swept = Grown(Merge(e.bounds, moved), kContactMargin + Length(s.angular) * dt * s.reach);
    }
    // The lists hold indices and are refilled only when membership, ownership or validity changed.
    // Otherwise the order from the last sort is kept, which makes the next sort cheap. Invalid
    // shapes go in neither list and so form no pairs.
    if (m_listsDirty) {
        m_statics.clear();
        m_bodyColliders.clear();
        for (size_t i = 0; i < m_colliders.size(); ++i) {
            if (!m_colliders[i].valid) continue;
            (m_colliders[i].body ? m_bodyColliders : m_statics).push_back(i);
        }
        m_listsDirty = false;
    }
    SortStatics();
    WakeOnMovedStatics();
}

// The colliders share the body's mass; a body without solid colliders, or frozen, does not
// turn.
void PhysicsWorld::FinishInertia() {
    for (size_t i = 0; i < m_states.size(); ++i) {
        BodyState& s = m_states[i];
        if (!s.awake || s.colliders == 0 || m_bodies[i]->freezeRotation) continue;
        Mat3 inertia;
        // Dividing by inverse mass times count multiplies by mass / count, so each solid collider
        // weighs the same whatever its size: mass 6 over three colliders gives each 2.
        for (int k = 0; k < 9; ++k)
            inertia.m[k] = s.inertia.m[k] / (s.inverseMass * static_cast<float>(s.colliders));
        s.inverseInertia = Inverse(inertia);
    }
}

// A static collider that moved may have left a sleeper in the air or pushed into it.
// Sleepers near it wake; they move from the next step on.
void PhysicsWorld::WakeOnMovedStatics() {
    for (const collision::Aabb& moved : m_movedStatics)
        for (size_t i : m_bodyColliders) {
            // SyncColliders has just brought this list up to date, so each entry in it has a body
            // and the pointer needs no test.
            ColliderEntry& e = m_colliders[i];
            if (!e.body->Sleeping() || !collision::Overlaps(Grown(moved, kContactMargin), e.bounds))
                continue;
            e.body->WakeUp();
        }
}

// Insertion sort: the order barely changes from one step to the next.
void PhysicsWorld::SortStatics() {
    auto minX = [this](size_t i) { return m_colliders[i].bounds.min.x; };
    for (size_t i = 1; i < m_statics.size(); ++i) {
        size_t moving = m_statics[i];
        size_t j = i;
        // The strict comparison stops at once on equal edges, so an already sorted list costs one
        // comparison per entry.
        for (; j > 0 && minX(m_statics[j - 1]) > minX(moving); --j)
            m_statics[j] = m_statics[j - 1];
        m_statics[j] = moving;
    }
    // FindPairs searches these left edges by halves. The widest box tells it how far left of a
    // query an overlapping static can begin.
    m_staticMinX.resize(m_statics.size());
    m_staticWidth = 0;
    for (size_t i = 0; i < m_statics.size(); ++i) {
        const collision::Aabb& b = m_colliders[m_statics[i]].bounds;
        m_staticMinX[i] = b.min.x;
        m_staticWidth = std::max(m_staticWidth, b.max.x - b.min.x);
    }
}

void PhysicsWorld::FindPairs(float dt) {
    m_contacts.clear();
    m_points.clear();
    m_triggerCandidates.clear();
    for (size_t k = 0; k < m_bodyColliders.size(); ++k) {
        size_t e = m_bodyColliders[k];
        const collision::Aabb& swept = m_colliders[e].swept;
        // A static that reaches into the swept box cannot start more than the greatest width
        // before it. With a swept minimum of 10 and a widest static of 4, the scan starts at 6 and
        // ends past the swept maximum.
        auto first =
            std::lower_bound(m_staticMinX.begin(), m_staticMinX.end(), swept.min.x - m_staticWidth);
        for (auto it = first; it != m_staticMinX.end() && *it <= swept.max.x; ++it) {
            size_t s = m_statics[static_cast<size_t>(it - m_staticMinX.begin())];
            if (collision::Overlaps(swept, m_colliders[s].bounds)) Consider(e, s, dt);
        }
        // Body colliders are tested against one another directly, from k + 1 so that each pair
        // comes once. The cost grows with the square of their number.
        for (size_t j = k + 1; j < m_bodyColliders.size(); ++j) {
            size_t f = m_bodyColliders[j];
            // Parts of one compound body do not collide with each other.
            if (m_colliders[e].bodyIndex == m_colliders[f].bodyIndex) continue;
            if (collision::Overlaps(swept, m_colliders[f].swept)) Consider(e, f, dt);
        }
    }
}

void PhysicsWorld::Consider(size_t e, size_t f, float dt) {
    const ColliderEntry& a = m_colliders[e];
    const ColliderEntry& b = m_colliders[f];
    // Triggers make no contacts; UpdateTriggers tests them once the bodies have moved. This comes
    // before the sleep test, so an overlap between resting bodies stays listed and is not reported
    // as entered again.
    if (a.collider->isTrigger || b.collider->isTrigger) {
        m_triggerCandidates.push_back({e, f});
        return;
    }
    // Stands for a static partner. Only b can be static, because FindPairs passes a body's
    // collider first.
    BodyState none;
    const BodyState& sa = m_states[static_cast<size_t>(a.bodyIndex)];
    const BodyState& sb = b.bodyIndex >= 0 ? m_states[static_cast<size_t>(b.bodyIndex)] : none;
    if (!sa.awake && !sb.awake) {
        // A kinematic body driving into a sleeping one wakes it for the next step.
        if (sa.kinematic && sa.velocity != Vec3{} && b.body) b.body->WakeUp();
        if (sb.kinematic && sb.velocity != Vec3{}) a.body->WakeUp();
        return;
    }
    // No two points of the pair can approach faster than this: relative speed plus each body's
    // spin times its reach. Times dt, it is the gap that may close in the step. At 10 units per
    // second and 0.02 s, gaps up to 0.204 are tracked, so a fast body is stopped before it passes
    // through. A negative depth is such a gap.
    float closing = Length(sa.velocity - sb.velocity) + Length(sa.angular) * sa.reach +
                    Length(sb.angular) * sb.reach;
    float allowance = closing * dt + kContactMargin;
    collision::Contact c = collision::Collide(a.shape, b.shape);
    if (c.depth < -allowance) return;
    collision::ContactPoint points[collision::kMaxContactPoints];
    int count = collision::ContactPoints(a.shape, b.shape, c, allowance, points);
    if (count == 0) return;
    float friction = std::max(0.5f * (a.collider->friction + b.collider->friction), 0.0f);
    float bounce = std::max(a.collider->bounciness, b.collider->bounciness);
    // The index of the first point is taken before AddPoints appends, so the pair's points lie in
    // one run of m_points. An index stays valid when that vector grows; a pointer would not.
    ContactPair pair{a.bodyIndex,
                     b.bodyIndex,
                     c.normal,
                     std::isfinite(friction) ? friction : 0.0f,
                     std::isfinite(bounce) ? std::clamp(bounce, 0.0f, 1.0f) : 0.0f,
                     static_cast<int>(m_points.size()),
                     0,
                     PairKey(a.id, b.id),
                     {a.collider->GetNode().Layer(), b.collider->GetNode().Layer()}};
    AddPoints(pair, points, count, dt);
    // Needs the points from AddPoints to match against, and must finish before the pair is copied
    // into m_contacts.
    WarmStart(pair);
    m_contacts.push_back(pair);
}

// A pair touching the same way as in the last step starts each point from the impulses of
// the point it had there, so resting stacks hold still instead of settling afresh each step.
void PhysicsWorld::WarmStart(ContactPair& pair) {
    auto it = std::lower_bound(m_cache.begin(), m_cache.end(), pair.key,
                               [](const Cached& c, uint64_t key) { return c.key < key; });
    // Below a cosine of 0.99, about 8 degrees, the surfaces have turned too far for the old
    // impulses to point the right way, and the pair starts from zero.
    if (it == m_cache.end() || it->key != pair.key || Dot(it->normal, pair.normal) < 0.99f) return;
    for (int k = 0; k < 3; ++k)
        pair.sliding[k].impulse = it->sliding[k];
    bool used[collision::kMaxContactPoints] = {};
    int fresh[collision::kMaxContactPoints];
    int freshCount = 0;
    for (int i = 0; i < pair.count; ++i) {
        ContactPoint& p = m_points[static_cast<size_t>(pair.first + i)];
        int match = -1;
        // The first old point within kSamePoint is taken. Marking it as used keeps two new points
        // from both claiming its impulse.
        for (int j = 0; j < it->count && match < 0; ++j) {
            Vec3 apart = it->ra[j] - p.ra;  // across the normal: a closing gap is no move
            apart -= pair.normal * Dot(apart, pair.normal);
            if (!used[j] && Dot(apart, apart) <= kSamePoint * kSamePoint) match = j;
        }
        if (match < 0) {
            fresh[freshCount++] = i;
            continue;
        }
        used[match] = true;
        p.normal.impulse = it->impulses[match];
        // Approach is negative while closing, so the minimum keeps the faster meeting. A point
        // stopped short last step after coming in at -5 still has -5 for Rebound.
        p.approach = std::min(p.approach, it->approach[match]);
    }
    // A face contact may trade a corner for another from one step to the next; the new
    // corners share what the dropped ones held, so a resting stack keeps its support.
    float dropped = 0;
    for (int j = 0; j < it->count; ++j)
        if (!used[j]) dropped += it->impulses[j];
    // With 6 dropped and two new corners, each starts with 3. Without new corners the loop does
    // not run, so nothing is divided by zero.
    for (int k = 0; k < freshCount; ++k)
        m_points[static_cast<size_t>(pair.first + fresh[k])].normal.impulse =
            dropped / static_cast<float>(freshCount);
}

void PhysicsWorld::KeepImpulses() {
    // Only this step's pairs are kept, so a pair that parts for one step starts from zero when it
    // meets again.
    m_cache.clear();
    for (const ContactPair& c : m_contacts) {
        Cached kept{c.key, c.normal, c.count, {}, {}, {}, {}};
        for (int k = 0; k < 3; ++k)
            kept.sliding[k] = c.sliding[k].impulse;
        for (int i = 0; i < c.count; ++i) {
            const ContactPoint& p = m_points[static_cast<size_t>(c.first + i)];
            kept.ra[i] = p.ra;
            kept.impulses[i] = p.normal.impulse;
            // Stopped at the surface: it meets it next step at the speed it came with.
            kept.approach[i] = p.depth < 0 && p.normal.impulse > 0 ? p.approach : 0.0f;
        }
        m_cache.push_back(kept);
    }
    // WarmStart looks pairs up by halving, which needs this order.
    std::sort(m_cache.begin(), m_cache.end(),
              [](const Cached& a, const Cached& b) { return a.key < b.key; });
}

void PhysicsWorld::AddPoints(ContactPair& pair, const collision::ContactPoint* points, int count,
                             float dt) {
    BodyState none;
    const BodyState& a = m_states[static_cast<size_t>(pair.a)];
    const BodyState& b = pair.b >= 0 ? m_states[static_cast<size_t>(pair.b)] : none;
    for (int i = 0; i < count; ++i) {
        ContactPoint p{};
        // Arms run from the body's position at the start of the step, the point it turns about. A
        // static partner has none, so its spin terms vanish.
        p.ra = points[i].position - a.start;
        p.rb = pair.b >= 0 ? points[i].position - b.start : Vec3{};
        p.depth = points[i].depth;
        p.normal = MakeRow(a, b, pair.normal, Cross(p.ra, pair.normal), Cross(p.rb, pair.normal));
        // The velocity of a's point as seen from b. The normal points from b towards a, so a
        // negative approach means the surfaces are closing.
        Vec3 relative = a.velocity + Cross(a.angular, p.ra) - b.velocity - Cross(b.angular, p.rb);
        p.approach = Dot(relative, pair.normal);
        // A gap of 0.1 with dt 0.02 gives a target of -5: the solver leaves closing speeds up to 5
        // alone and takes off only the excess.
        if (p.depth < 0) p.target = p.depth / dt;  // may close the gap, no more
        m_points.push_back(p);
        ++pair.count;
    }
    AddFriction(pair);
}

// A row is one direction in which an impulse acts, with the spin that a unit impulse gives each
// body worked out beforehand for the solver's many passes.
PhysicsWorld::Row PhysicsWorld::MakeRow(const BodyState& a, const BodyState& b, Vec3 direction,
                                        Vec3 armA, Vec3 armB) {
    Row row;
    row.direction = direction;
    row.armA = armA;
    row.armB = armB;
    row.spinA = a.inverseInertia * armA;
    row.spinB = b.inverseInertia * armB;
    // This is the relative speed that a unit impulse adds along the row; its inverse turns a speed
    // error into an impulse. Two bodies of mass 1 without spin give 2, so a row mass of 0.5. A
    // zero direction marks a purely turning row and leaves the linear part out. If nothing can
    // move, the row mass is 0 and the solver adds nothing.
    float w = (direction == Vec3{} ? 0.0f : a.inverseMass + b.inverseMass) + Dot(row.spinA, armA) +
              Dot(row.spinB, armB);
    row.mass = w > 0 ? 1 / w : 0.0f;
    return row;
}

void PhysicsWorld::AddFriction(ContactPair& pair) {
    BodyState none;
    const BodyState& a = m_states[static_cast<size_t>(pair.a)];
    const BodyState& b = pair.b >= 0 ? m_states[static_cast<size_t>(pair.b)] : none;
    const ContactPoint* points = &m_points[static_cast<size_t>(pair.first)];
    // Friction acts once per pair, at the mean of its points, instead of at each point. Consider
    // has already dropped pairs without points, so the count is at least 1.
    Vec3 middle;
    for (int i = 0; i < pair.count; ++i)
        middle += points[i].ra;
    middle /= static_cast<float>(pair.count);
    // The mean distance of the points from the middle, measured across the normal, is the lever
    // for the twist limit. The corners of a unit square give 0.71; a single point gives 0 and so
    // no resistance to twisting.
    pair.radius = 0;
    for (int i = 0; i < pair.count; ++i) {
        Vec3 off = points[i].ra - middle;
        pair.radius += Length(off - pair.normal * Dot(off, pair.normal));
    }
    pair.radius /= static_cast<float>(pair.count);
    Vec3 ra = middle;
    // The same world point, measured from b's start instead of a's.
    Vec3 rb = pair.b >= 0 ? middle + a.start - b.start : Vec3{};
    Vec3 tangents[2];
    Tangents(pair.normal, tangents);
    for (int k = 0; k < 2; ++k)
        pair.sliding[k] =
            MakeRow(a, b, tangents[k], Cross(ra, tangents[k]), Cross(rb, tangents[k]));
    // The twist about the normal: the zero direction makes it a row that only turns the bodies.
    pair.sliding[2] = MakeRow(a, b, {}, pair.normal, pair.normal);
}

// A pair that was not in contact after the last step and meets now is an impact.
void PhysicsWorld::NoteImpacts() {
    // Impacts last until the next step clears them, so they have to be read before then.
    m_impacts.clear();
    m_newKeys.clear();
    for (const ContactPair& c : m_contacts) {
        m_newKeys.push_back(c.key);
        // The keys of the last step include pairs tracked across a small gap, so such a pair is
        // not new when it finally touches. The search needs them sorted, as the end of this
        // function leaves them.
        if (std::binary_search(m_contactKeys.begin(), m_contactKeys.end(), c.key)) continue;
        const ContactPoint* fastest = nullptr;
        // The fastest point has the most negative approach.
        for (int i = c.first; i < c.first + c.count; ++i)
            if (!fastest || m_points[static_cast<size_t>(i)].approach < fastest->approach)
                fastest = &m_points[static_cast<size_t>(i)];
        if (!fastest || -fastest->approach < kImpactSpeed) continue;
        Vec3 point = m_states[static_cast<size_t>(c.a)].start + fastest->ra;
        m_impacts.push_back({point, -fastest->approach, {c.layers[0], c.layers[1]}});
    }
    std::sort(m_newKeys.begin(), m_newKeys.end());
    m_contactKeys.swap(m_newKeys);
}

namespace {

// One pair's rows: the normal impulses never pull; friction at the middle stays within the
// cone of their sum, the twist within that times the radius. The bodies' velocities stay in
// locals for the whole pair; with `Fixed`, b is static.
template <bool Fixed, typename State, typename Pair, typename Point>
void SolvePair(State& a, State& b, Pair& pair, Point* points) {
    Vec3 va = a.velocity, wa = a.angular, vb = b.velocity, wb = b.angular;
    const float ima = a.inverseMass, imb = b.inverseMass;
    auto speed = [&](const auto& row) {
        float v = Dot(va, row.direction) + Dot(wa, row.armA);
        if constexpr (!Fixed) v -= Dot(vb, row.direction) + Dot(wb, row.armB);
        return v;
    };
    // Takes the new total, not the increment, and applies the difference. Limits thus hold for the
    // whole impulse of the step, and a later pass can take back what an earlier one gave too much.
    auto push = [&](auto& row, float total) {
        float impulse = total - row.impulse;
        row.impulse = total;
        va += row.direction * (impulse * ima);
        wa += row.spinA * impulse;
        if constexpr (!Fixed) {
            vb -= row.direction * (impulse * imb);
            wb -= row.spinB * impulse;
        }
    };
    float pressed = 0;
    for (int i = 0; i < pair.count; ++i) {
        auto& normal = points[i].normal;
        // Closing at 2 with target 0 and row mass 1 raises the impulse by 2. Holding the total at
        // 0 or more lets a pass weaken the push but not turn it into a pull.
        push(normal,
             std::max(normal.impulse + (points[i].target - speed(normal)) * normal.mass, 0.0f));
        pressed += normal.impulse;
    }
    auto& t0 = pair.sliding[0];
    auto& t1 = pair.sliding[1];
    // Both tangent impulses are worked out before either is applied, so they can be limited
    // together as one vector.
    float f0 = t0.impulse - speed(t0) * t0.mass;
    float f1 = t1.impulse - speed(t1) * t1.mass;
    float limit = pair.friction * pressed;
    float lengthSq = f0 * f0 + f1 * f1;
    // Scaling keeps the direction of the friction. With friction 0.5 and a pressed sum of 10 the
    // limit is 5, so (6, 8), of length 10, becomes (3, 4). The length exceeds a limit of at least
    // 0 here, so the division holds.
    if (lengthSq > limit * limit) {
        float scale = limit / std::sqrt(lengthSq);
        f0 *= scale;
        f1 *= scale;
    }
    push(t0, f0);
    push(t1, f1);
    auto& twist = pair.sliding[2];
    float turnLimit = limit * pair.radius;
    // The two bounds are in order because Consider keeps friction at 0 or above and the normal
    // impulses are never negative.
    push(twist, std::clamp(twist.impulse - speed(twist) * twist.mass, -turnLimit, turnLimit));
    a.velocity = va;
    a.angular = wa;
    if constexpr (!Fixed) {
        b.velocity = vb;
        b.angular = wb;
    }
}

}  // namespace

void PhysicsWorld::SolveVelocities() {
    // Shared by all static partners. Its inverse mass and inertia are those of an immovable body,
    // so impulses leave it unchanged.
    BodyState fixed;
    auto state = [&](int i) -> BodyState& {
        return i >= 0 ? m_states[static_cast<size_t>(i)] : fixed;
    };
    // The last step's impulses first.
    auto apply = [](BodyState& a, BodyState& b, const Row& row) {
        a.velocity += row.direction * (row.impulse * a.inverseMass);
        a.angular += row.spinA * row.impulse;
        b.velocity -= row.direction * (row.impulse * b.inverseMass);
        b.angular -= row.spinB * row.impulse;
    };
    // The rows already hold the warm-start impulses as their totals, so the velocities must
    // receive them before the first pass. Later pushes apply differences only.
    for (const ContactPair& c : m_contacts) {
        for (const Row& row : c.sliding)
            apply(state(c.a), state(c.b), row);
        for (int i = c.first; i < c.first + c.count; ++i)
            apply(state(c.a), state(c.b), m_points[static_cast<size_t>(i)].normal);
    }
    // Each pair works on the velocities the pair before it left, so one pass settles a contact but
    // disturbs its neighbours. Repeating spreads the load through a stack.
    for (int iteration = 0; iteration < kVelocityIterations; ++iteration) {
        for (ContactPair& c : m_contacts) {
            BodyState& a = state(c.a);
            BodyState& b = state(c.b);
            // Inverse mass alone does not decide: a moving kinematic body has none, yet its
            // velocity must count. A motionless sleeper as b takes the shorter path too.
            bool fixedB = b.inverseMass == 0 && b.velocity == Vec3{} && b.angular == Vec3{};
            ContactPoint* points = &m_points[static_cast<size_t>(c.first)];
            if (fixedB)
                SolvePair<true>(a, b, c, points);
            else
                SolvePair<false>(a, b, c, points);
        }
    }
}

// Restitution, once the contacts hold: a touching point that met faster than kBounceSpeed
// and pushed leaves at `bounce` times the speed it came with. A point stopped short of the
// surface by a speculative contact bounces in the next step, when it touches, at the speed
// it had before it was stopped.
void PhysicsWorld::Rebound() {
    BodyState fixed;
    auto state = [&](int i) -> BodyState& {
        return i >= 0 ? m_states[static_cast<size_t>(i)] : fixed;
    };
    for (const ContactPair& c : m_contacts) {
        if (c.bounce <= 0) continue;
        BodyState& a = state(c.a);
        BodyState& b = state(c.b);
        for (int i = c.first; i < c.first + c.count; ++i) {
            ContactPoint& p = m_points[static_cast<size_t>(i)];
            Row& row = p.normal;
            if (p.approach > -kBounceSpeed || row.impulse <= 0 || p.depth < -kSlop) continue;
            // Measured afresh at each point, since the bounce of an earlier point has already
            // changed both bodies.
            float vn = Dot(a.velocity - b.velocity, row.direction) + Dot(a.angular, row.armA) -
                       Dot(b.angular, row.armB);
            // Coming in at -4 with bounce 0.5, row mass 1 and a present speed of 0, the impulse
            // grows by 2 and the bodies part at 2.
            float total = std::max(row.impulse - (vn + c.bounce * p.approach) * row.mass, 0.0f);
            float impulse = total - row.impulse;
            row.impulse = total;
            a.velocity += row.direction * (impulse * a.inverseMass);
            a.angular += row.spinA * impulse;
            b.velocity -= row.direction * (impulse * b.inverseMass);
            b.angular -= row.spinB * impulse;
        }
    }
}

// A sleeper holds still while others lean on it; one that is struck harder than resting
// under gravity takes, or slid along, wakes for the next step.
void PhysicsWorld::WakeTouchedSleepers(float dt) {
    // Gravity adds |g| * dt of speed per step, and a resting body's contact takes that away again.
    // With gravity 10 and dt 0.02 the threshold is 1.5 * 0.2 + 0.02 = 0.32.
    const float restingImpact = 1.5f * Length(m_gravity) * dt + kSleepSpeed;
    for (const ContactPair& c : m_contacts) {
        if (c.a < 0 || c.b < 0) continue;
        BodyState& a = m_states[static_cast<size_t>(c.a)];
        BodyState& b = m_states[static_cast<size_t>(c.b)];
        // Only a pair with one body awake matters; the other is then asleep or kinematic, and
        // kinematic ones are passed over below.
        if (a.awake == b.awake) continue;
        BodyState& mover = a.awake ? a : b;
        RigidBody& sleeper = *m_bodies[static_cast<size_t>(a.awake ? c.b : c.a)];
        if (sleeper.isKinematic) continue;
        float impulse = 0;
        bool sliding = false;
        for (int i = c.first; i < c.first + c.count; ++i) {
            const ContactPoint& p = m_points[static_cast<size_t>(i)];
            impulse += p.normal.impulse;
            Vec3 relative =
                a.velocity + Cross(a.angular, p.ra) - b.velocity - Cross(b.angular, p.rb);
            sliding = sliding || Length(relative) > kSleepSpeed;
        }
        // Impulse times inverse mass is the speed the contact took from the mover, so heavy and
        // light movers are judged alike. The sleeper's state stays as it is, and it acts as
        // immovable for the rest of this step.
        if (impulse * mover.inverseMass > restingImpact || sliding) sleeper.WakeUp();
    }
}

void PhysicsWorld::IntegratePositions(float dt) {
    for (BodyState& s : m_states) {
        if (!s.awake && !s.kinematic) continue;
        // Contacts may have raised the speeds past the limits again. Kinematic bodies are exempt,
        // so that they arrive at their move target.
        if (s.awake) {
            s.velocity = ClampLength(s.velocity, kMaxSpeed);
            s.angular = ClampLength(s.angular, kMaxSpin);
        }
        // Held as displacements and not yet written to the nodes, so SolvePositions can adjust
        // them without touching the velocities.
        s.move = s.velocity * dt;
        s.turn = s.angular * dt;
    }
}

// Removes what overlap is left by moving and turning bodies, not by changing their
// velocities: no energy is added. Depths follow the step's motion to first order.
void PhysicsWorld::SolvePositions() {
    BodyState fixed;
    auto state = [&](int i) -> BodyState& {
        return i >= 0 ? m_states[static_cast<size_t>(i)] : fixed;
    };
    for (int iteration = 0; iteration < kPositionIterations; ++iteration) {
        for (ContactPair& c : m_contacts) {
            BodyState& a = state(c.a);
            BodyState& b = state(c.b);
            for (int i = c.first; i < c.first + c.count; ++i) {
                const ContactPoint& p = m_points[static_cast<size_t>(i)];
                Vec3 moved = a.move + Cross(a.turn, p.ra) - b.move - Cross(b.turn, p.rb);
                // The overlap at the end of the step is estimated from the depth at its start,
                // without a new collision test: depth 0.02 with 0.005 of separation leaves 0.015.
                // Gaps take part too, as the motion may have closed them.
                float depth = p.depth - Dot(moved, c.normal);
                if (depth <= kSlop) continue;
                // The row mass and the inverse masses below share the push out, so the lighter
                // body gives way more. A depth of 0.1001 asks for 0.4 * 0.1 = 0.04 of separation
                // in this pass.
                Vec3 push = c.normal *
                            (std::min(kPushFraction * (depth - kSlop), kMaxPush) * p.normal.mass);
                a.move += push * a.inverseMass;
                a.turn += a.inverseInertia * Cross(p.ra, push);
                b.move -= push * b.inverseMass;
                b.turn -= b.inverseInertia * Cross(p.rb, push);
            }
        }
    }
}

void PhysicsWorld::FinishBodies(float dt) {
    for (size_t i = 0; i < m_bodies.size(); ++i) {
        RigidBody& rb = *m_bodies[i];
        BodyState& s = m_states[i];
        Node& node = rb.GetNode();
        if (s.move != Vec3{}) node.SetWorldPosition(s.start + s.move);
        // The turn is in world axes and therefore goes on the left of the starting rotation.
        // Normalising keeps rounding errors from building up over many steps.
        if (s.turn != Vec3{}) node.SetWorldRotation(Normalized(TurnBy(s.turn) * s.startRotation));
        // Read back from the node instead of taken from the state, because the node may round what
        // it was given. PrepareBodies compares exactly, and a difference in the last bit would
        // wake the body each step.
        rb.m_placedAt = node.WorldPosition();
        rb.m_placedRotation = node.WorldRotation();
        rb.m_placed = true;
        if (!s.awake) continue;
        rb.velocity = s.velocity;
        rb.angularVelocity = s.angular;
        bool slow = Length(s.velocity) < kSleepSpeed && Length(s.angular) < kSleepSpin;
        // A single faster step starts the count again. At dt 0.02 a body needs about 25 slow steps
        // in a row to fall asleep.
        rb.m_slowTime = slow ? rb.m_slowTime + dt : 0.0f;
        if (rb.m_slowTime >= kSleepTime) {
            rb.m_sleeping = true;
            rb.velocity = {};
            rb.angularVelocity = {};
        }
    }
}

// ---- triggers ----

collision::Shape PhysicsWorld::CurrentShape(const ColliderEntry& entry) const {
    // The stored shapes date from the start of the step, so those of bodies are carried along by
    // the solved motion. Static ones are current as they are.
    if (entry.bodyIndex < 0) return entry.shape;
    const BodyState& s = m_states[static_cast<size_t>(entry.bodyIndex)];
    if (s.turn == Vec3{}) return collision::Translated(entry.shape, s.move);
    collision::Shape shape = entry.shape;
    Quat turn = TurnBy(s.turn);
    // The shape turns about the body's position, not its own centre, so a collider set off from
    // its body swings round with it.
    shape.center = s.start + s.move + turn * (shape.center - s.start);
    for (Vec3& axis : shape.axis)
        axis = turn * axis;
    return shape;
}

void PhysicsWorld::UpdateTriggers() {
    m_overlaps.clear();
    for (const Candidate& c : m_triggerCandidates) {
        const ColliderEntry& a = m_colliders[c.a];
        const ColliderEntry& b = m_colliders[c.b];
        // Surfaces that merely touch, at depth 0, do not count as overlapping.
        if (collision::Collide(CurrentShape(a), CurrentShape(b)).depth > 0)
            m_overlaps.push_back(PairKey(a.id, b.id));
    }
    std::sort(m_overlaps.begin(), m_overlaps.end());
    m_overlaps.erase(std::unique(m_overlaps.begin(), m_overlaps.end()), m_overlaps.end());
    m_entered.clear();
    // Entered means overlapping now but not after the last step: {A, B, C} against {A, B} leaves
    // C. Both lists must be sorted.
    std::set_difference(m_overlaps.begin(), m_overlaps.end(), m_touching.begin(), m_touching.end(),
                        std::back_inserter(m_entered));
    // The present overlaps become the next step's baseline. A pair that parted is no longer in it,
    // so meeting again is reported again.
    m_touching.swap(m_overlaps);
}

// Both colliders are told of each other, the one with the lower id first.
void PhysicsWorld::Dispatch(uint64_t pair) {
    auto low = static_cast<uint32_t>(pair >> 32);
    auto high = static_cast<uint32_t>(pair & 0xffffffffu);
    Deliver(low, high);
    Deliver(high, low);
}

// Callbacks may deactivate, move or reparent anything: colliders are looked up by id before
// every call, so one that left the world in the meantime is not reported.
void PhysicsWorld::Deliver(uint32_t receiverId, uint32_t otherId) {
    ColliderEntry* receiver = Find(receiverId);
    if (!receiver) return;
    Node* own = &receiver->collider->GetNode();
    RigidBody* body = Owner(*receiver);
    // Null when the body sits on the collider's own node, which would otherwise be told twice.
    Node* bodyNode = body && &body->GetNode() != own ? &body->GetNode() : nullptr;
    for (Node* node : {own, bodyNode}) {
        if (!node) continue;
        // The list is indexed and its size read on each turn, because a callback may add or remove
        // components and so invalidate an iterator.
        for (size_t i = 0; i < node->Components().size(); ++i) {
            Component* component = node->Components()[i].get();
            // Live since the fixed step began: its first-frame step comes first.
            if (!component->GetEngine().ReadyForCall(*component)) continue;
            ColliderEntry* other = Find(otherId);
            // Once either collider is gone the whole delivery ends, including what was still due
            // to the body's node.
            if (!other || !Find(receiverId)) return;
            component->OnTriggerEnter(*other->collider);
        }
    }
}

// ---- rays ----

bool PhysicsWorld::Raycast(Ray ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                           bool hitTriggers) {
    float length = Length(ray.direction);
    // The negated comparisons reject NaN as well as zero or negative values. An infinite
    // maxDistance is accepted and means no limit.
    if (!(length > 0) || !std::isfinite(length) || !Finite(ray.origin) || !(maxDistance >= 0))
        return false;
    Vec3 direction = ray.direction / length;
    // Colliders on this layer are skipped even when the caller's mask asks for them.
    layerMask &= ~(1u << kIgnoreRaycastLayer);
    // Shrinks with each hit, so MayHit and the exact test reject more of the colliders that
    // follow.
    float best = maxDistance;
    ColliderEntry* nearest = nullptr;
    collision::RayHit nearestHit;
    for (ColliderEntry& e : m_colliders) {
        int layer = e.collider->GetNode().Layer();
        // Shifting a 32-bit value by a negative amount or by 32 and more is undefined, so the
        // range is checked first.
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
        if (!hitTriggers && e.collider->isTrigger) continue;
        if (!MayHit(*e.collider, ray.origin, direction, best)) continue;
        // Built from the node's present placement, not the shape stored by the last step, so the
        // ray sees moves made since then.
        collision::Shape shape = e.collider->WorldShape();
        collision::RayHit h;
        if (!collision::IsFinite(shape) ||
            !collision::RayShape(shape, ray.origin, direction, best, h))
            continue;
        // On equal distances the collider registered earlier stays. The first hit is accepted even
        // at exactly maxDistance.
        if (nearest && h.distance >= best) continue;
        best = h.distance;
        nearest = &e;
        nearestHit = h;
    }
    if (!nearest) return false;
    // From here on the ray has hit; on a miss the caller's `hit` is left untouched.
    RigidBody* body = Owner(*nearest);
    hit.collider = nearest->collider;
    hit.node = &nearest->collider->GetNode();
    hit.rigidBodyNode = body ? &body->GetNode() : nullptr;
    hit.distance = nearestHit.distance;
    // The direction was normalised, so the distance is in world units whatever length the caller's
    // direction had.
    hit.point = ray.origin + direction * nearestHit.distance;
    hit.normal = nearestHit.normal;
    return true;
}

}  // namespace engine
