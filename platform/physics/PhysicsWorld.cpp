#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace engine {
namespace {

constexpr float kMaxSpeed = 100.0f;       // units per second
constexpr float kContactMargin = 0.004f;  // gap under which a contact is tracked
constexpr float kSlop = 0.0001f;          // overlap left alone, so resting contacts persist
constexpr float kPushFraction = 0.8f;     // share of an overlap removed per iteration
constexpr float kMaxPush = 0.2f;          // per step: a buried body comes out gently
constexpr float kBounceSpeed = 0.5f;      // slower impacts do not bounce
constexpr float kSleepSpeed = 0.02f;
constexpr float kSleepTime = 0.5f;
constexpr float kSupportCos = 0.7f;       // contacts facing up at most 45 degrees off
constexpr float kSupportGap = 0.0005f;    // a support touches, give or take this
constexpr float kOverhang = 0.0003f;      // a centre this far beyond its support tips
constexpr float kTipAcceleration = 0.5f;  // share of gravity sliding a tipping body off
constexpr float kTipInset = 0.4f;         // of its smallest half size: how far a support is probed
constexpr int kVelocityIterations = 20;
constexpr int kPositionIterations = 4;

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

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

uint64_t ChainKey(const Node& node) {
    uint64_t h = 1469598103934665603ull;
    for (const Node* n = &node; n; n = n->Parent())
        h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(n))) * 1099511628211ull;
    return h | 1;
}

RigidBody* LiveBodyOn(const Node& node) {
    for (const auto& component : node.Components())
        if (auto* body = dynamic_cast<RigidBody*>(component.get()); body && body->IsLive())
            return body;
    return nullptr;
}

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
    float scaleSq = std::max({m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2],
                              m.m[4] * m.m[4] + m.m[5] * m.m[5] + m.m[6] * m.m[6],
                              m.m[8] * m.m[8] + m.m[9] * m.m[9] + m.m[10] * m.m[10]});
    float reachSq = radius * radius * scaleSq;
    Vec3 toCenter = m.TransformPoint(local) - origin;
    float along = Dot(toCenter, direction);
    if (Dot(toCenter, toCenter) - along * along > reachSq) return false;
    float reach = std::sqrt(reachSq);
    return along + reach >= 0 && along - reach <= best;
}

// How far, across the support normal, the top's centre sticks out beyond the base. The centre
// is probed a little to each side as well, so a body balanced on a rim narrower than that
// tips off towards the nearer edge.
Vec3 Overhang(const collision::Shape& top, const collision::Shape& base, Vec3 normal) {
    Vec3 side =
        Normalized(Cross(normal, std::fabs(normal.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0}));
    Vec3 other = Cross(normal, side);
    float inset = kTipInset * (top.kind == collision::ShapeKind::Box
                                   ? std::min({top.half.x, top.half.y, top.half.z})
                                   : top.radius);
    Vec3 worst;
    for (Vec3 probe : {Vec3{}, side, -side, other, -other}) {
        Vec3 at = top.center + probe * inset;
        Vec3 offset = at - collision::ClosestPoint(base, at);
        Vec3 across = offset - normal * Dot(offset, normal);
        if (Dot(across, across) > Dot(worst, worst)) worst = across;
    }
    return worst;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) {
    engine.AddHook(FramePhase::Physics, [this, &engine] { Step(engine.Clock().FixedStepTime()); });
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    if (!Finite(gravity)) return;
    m_gravity = gravity;
    for (RigidBody* body : m_bodies)
        body->WakeUp();
}

// ---- registration ----

void PhysicsWorld::Add(Collider& collider) {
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
    m_colliders.erase(it);
    collider.m_id = 0;
    m_listsDirty = true;
}

void PhysicsWorld::Add(RigidBody& body) {
    m_bodies.push_back(&body);
    ForgetOwners();
}

void PhysicsWorld::Remove(RigidBody& body) {
    auto it = std::find(m_bodies.begin(), m_bodies.end(), &body);
    if (it == m_bodies.end()) return;
    m_bodies.erase(it);
    for (ColliderEntry& e : m_colliders)
        if (e.body == &body) e.body = nullptr;
    ForgetOwners();
}

void PhysicsWorld::ForgetOwners() {
    for (ColliderEntry& e : m_colliders)
        e.chain = 0;
    m_listsDirty = true;
}

PhysicsWorld::ColliderEntry* PhysicsWorld::Find(uint32_t id) {
    auto it = std::lower_bound(m_colliders.begin(), m_colliders.end(), id,
                               [](const ColliderEntry& e, uint32_t v) { return e.id < v; });
    return it != m_colliders.end() && it->id == id ? &*it : nullptr;
}

RigidBody* PhysicsWorld::Owner(ColliderEntry& entry) {
    const Node& node = entry.collider->GetNode();
    uint64_t chain = ChainKey(node);
    if (chain == entry.chain) return entry.body;
    RigidBody* body = nullptr;
    for (const Node* n = &node; n && !body; n = n->Parent())
        body = LiveBodyOn(*n);
    if (body != entry.body) m_listsDirty = true;
    entry.body = body;
    entry.chain = chain;
    return body;
}

RigidBody* PhysicsWorld::BodyOf(const Collider& collider) {
    ColliderEntry* entry = Find(collider.m_id);
    return entry ? Owner(*entry) : nullptr;
}

// ---- the step ----

void PhysicsWorld::Step(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    PrepareBodies(seconds);
    SyncColliders(seconds);
    FindPairs(seconds);
    TipOverhangs(seconds);
    SolveVelocities();
    WakeTouchedSleepers(seconds);
    IntegratePositions(seconds);
    SolvePositions();
    FinishBodies(seconds);
    UpdateTriggers();
    std::vector<uint64_t> entered;
    entered.swap(m_entered);
    for (uint64_t pair : entered)
        Dispatch(pair);
}

void PhysicsWorld::PrepareBodies(float dt) {
    m_states.assign(m_bodies.size(), BodyState{});
    for (size_t i = 0; i < m_bodies.size(); ++i) {
        RigidBody& rb = *m_bodies[i];
        BodyState& s = m_states[i];
        rb.m_index = i;
        Node& node = rb.GetNode();
        Vec3 at = node.WorldPosition();
        if (!Finite(rb.velocity)) rb.velocity = {};
        if (rb.m_placed && at != rb.m_placedAt) rb.WakeUp();  // moved from outside
        if (rb.useGravity != rb.m_seenGravity) rb.WakeUp();
        if (rb.m_sleeping && rb.velocity != Vec3{}) rb.WakeUp();
        rb.m_seenGravity = rb.useGravity;
        s.kinematic = rb.isKinematic;
        s.awake = !s.kinematic && !rb.m_sleeping;
        s.velocity = s.kinematic ? Vec3{} : rb.velocity;
        if (rb.m_hasMove) {
            rb.m_hasMove = false;
            if (s.kinematic) {
                s.velocity = (rb.m_moveTarget - at) / dt;
            } else {
                node.SetWorldPosition(rb.m_moveTarget);
                at = node.WorldPosition();
            }
        }
        s.start = s.position = at;
        if (!s.awake) continue;
        if (rb.useGravity) s.velocity += m_gravity * dt;
        s.velocity *= std::clamp(1.0f - rb.drag * dt, 0.0f, 1.0f);
        s.velocity = ClampLength(s.velocity, kMaxSpeed);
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
        if (!body && e.valid && valid && !(shape == e.shape))
            m_movedStatics.push_back(Merge(e.bounds, collision::Bounds(shape)));
        e.shape = shape;
        e.valid = valid;
        if (!valid) continue;
        e.bounds = collision::Bounds(e.shape);
        e.swept = e.bounds;
        if (!body) continue;
        Vec3 motion = m_states[body->m_index].velocity * dt;
        collision::Aabb moved{e.bounds.min + motion, e.bounds.max + motion};
        e.swept = Grown(Merge(e.bounds, moved), kContactMargin);
    }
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

// A static collider that moved may have left a sleeper in the air or pushed into it.
// Sleepers near it wake; they move from the next step on.
void PhysicsWorld::WakeOnMovedStatics() {
    for (const collision::Aabb& moved : m_movedStatics)
        for (size_t i : m_bodyColliders) {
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
        for (; j > 0 && minX(m_statics[j - 1]) > minX(moving); --j)
            m_statics[j] = m_statics[j - 1];
        m_statics[j] = moving;
    }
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
    m_triggerCandidates.clear();
    for (size_t k = 0; k < m_bodyColliders.size(); ++k) {
        size_t e = m_bodyColliders[k];
        const collision::Aabb& swept = m_colliders[e].swept;
        auto first =
            std::lower_bound(m_staticMinX.begin(), m_staticMinX.end(), swept.min.x - m_staticWidth);
        for (auto it = first; it != m_staticMinX.end() && *it <= swept.max.x; ++it) {
            size_t s = m_statics[static_cast<size_t>(it - m_staticMinX.begin())];
            if (collision::Overlaps(swept, m_colliders[s].bounds)) Consider(e, s, dt);
        }
        for (size_t j = k + 1; j < m_bodyColliders.size(); ++j) {
            size_t f = m_bodyColliders[j];
            if (m_colliders[e].bodyIndex == m_colliders[f].bodyIndex) continue;
            if (collision::Overlaps(swept, m_colliders[f].swept)) Consider(e, f, dt);
        }
    }
}

void PhysicsWorld::Consider(size_t e, size_t f, float dt) {
    const ColliderEntry& a = m_colliders[e];
    const ColliderEntry& b = m_colliders[f];
    if (a.collider->isTrigger || b.collider->isTrigger) {
        m_triggerCandidates.push_back({e, f});
        return;
    }
    BodyState none;
    const BodyState& sa = m_states[static_cast<size_t>(a.bodyIndex)];
    const BodyState& sb = b.bodyIndex >= 0 ? m_states[static_cast<size_t>(b.bodyIndex)] : none;
    if (!sa.awake && !sb.awake) {
        // A kinematic body driving into a sleeping one wakes it for the next step.
        if (sa.kinematic && sa.velocity != Vec3{} && b.body) b.body->WakeUp();
        if (sb.kinematic && sb.velocity != Vec3{}) a.body->WakeUp();
        return;
    }
    Vec3 relative = sa.velocity - sb.velocity;
    collision::Contact c = collision::Collide(a.shape, b.shape);
    if (c.depth < -(Length(relative) * dt + kContactMargin)) return;
    float friction = 0.5f * (a.collider->friction + b.collider->friction);
    float bounce = std::clamp(std::max(a.collider->bounciness, b.collider->bounciness), 0.0f, 1.0f);
    ContactPair pair{a.bodyIndex, b.bodyIndex, c.normal, c.depth, std::max(friction, 0.0f)};
    float approach = Dot(relative, c.normal);
    if (c.depth < 0)
        pair.target = c.depth / dt;  // may close the gap, no more
    else if (approach < -kBounceSpeed)
        pair.target = -bounce * approach;
    NoteSupport(pair, a, b);
    m_contacts.push_back(pair);
}

void PhysicsWorld::NoteSupport(ContactPair& pair, const ColliderEntry& a, const ColliderEntry& b) {
    Vec3 up = -Normalized(m_gravity);
    if (pair.depth < -kSupportGap || up == Vec3{}) return;
    float facing = Dot(pair.normal, up);
    bool aOnTop = facing > kSupportCos;
    if (!aOnTop && !(facing < -kSupportCos && b.bodyIndex >= 0)) return;
    const ColliderEntry& top = aOnTop ? a : b;
    const ColliderEntry& base = aOnTop ? b : a;
    BodyState& s = m_states[static_cast<size_t>(top.bodyIndex)];
    if (!s.awake) return;
    pair.top = top.bodyIndex;
    Vec3 normal = aOnTop ? pair.normal : -pair.normal;
    Vec3 across = Overhang(top.shape, base.shape, normal);
    float length = Length(across);
    ++s.supports;
    if (length < kOverhang)
        ++s.steady;
    else
        s.overhang += across / length;
}

// Bodies do not turn, so one would balance on any edge it lands on. A body whose centre is
// beyond all its supports (the overhangs not cancelling out, as on two cubes side by side)
// slides off the way it would tip, without friction.
void PhysicsWorld::TipOverhangs(float dt) {
    float push = kTipAcceleration * Length(m_gravity) * dt;
    for (BodyState& s : m_states) {
        s.tipping = s.awake && s.supports > 0 && s.steady == 0 && Length(s.overhang) > 0.5f;
        if (s.tipping) s.velocity += Normalized(s.overhang) * push;
    }
    for (ContactPair& c : m_contacts)
        if (c.top >= 0 && m_states[static_cast<size_t>(c.top)].tipping) c.friction = 0;
}

void PhysicsWorld::SolveVelocities() {
    BodyState fixed;
    auto state = [&](int i) -> BodyState& {
        return i >= 0 ? m_states[static_cast<size_t>(i)] : fixed;
    };
    for (int iteration = 0; iteration < kVelocityIterations; ++iteration) {
        for (ContactPair& c : m_contacts) {
            BodyState& a = state(c.a);
            BodyState& b = state(c.b);
            float w = a.inverseMass + b.inverseMass;
            if (!(w > 0)) continue;
            Vec3 relative = a.velocity - b.velocity;
            float vn = Dot(relative, c.normal);
            float total = std::max(c.normalImpulse + (c.target - vn) / w, 0.0f);
            Vec3 impulse = c.normal * (total - c.normalImpulse);
            c.normalImpulse = total;
            a.velocity += impulse * a.inverseMass;
            b.velocity -= impulse * b.inverseMass;

            relative = a.velocity - b.velocity;
            Vec3 slide = relative - c.normal * Dot(relative, c.normal);
            Vec3 tangent = ClampLength(c.tangentImpulse - slide / w, c.friction * total);
            Vec3 change = tangent - c.tangentImpulse;
            c.tangentImpulse = tangent;
            a.velocity += change * a.inverseMass;
            b.velocity -= change * b.inverseMass;
        }
    }
}

// A sleeper holds still while others lean on it; one that is struck harder than resting
// under gravity takes, or slid along, wakes for the next step.
void PhysicsWorld::WakeTouchedSleepers(float dt) {
    const float restingImpact = 1.5f * Length(m_gravity) * dt + kSleepSpeed;
    for (const ContactPair& c : m_contacts) {
        if (c.a < 0 || c.b < 0) continue;
        BodyState& a = m_states[static_cast<size_t>(c.a)];
        BodyState& b = m_states[static_cast<size_t>(c.b)];
        if (a.awake == b.awake) continue;
        BodyState& mover = a.awake ? a : b;
        RigidBody& sleeper = *m_bodies[static_cast<size_t>(a.awake ? c.b : c.a)];
        if (sleeper.isKinematic) continue;
        bool struck = c.normalImpulse * mover.inverseMass > restingImpact;
        bool sliding = Length(a.velocity - b.velocity) > kSleepSpeed;
        if (struck || sliding) sleeper.WakeUp();
    }
}

void PhysicsWorld::IntegratePositions(float dt) {
    for (BodyState& s : m_states) {
        if (!s.awake && !s.kinematic) continue;
        if (s.awake) s.velocity = ClampLength(s.velocity, kMaxSpeed);
        s.position = s.start + s.velocity * dt;
    }
}

// Removes what overlap is left by moving positions, not velocities: no energy is added.
void PhysicsWorld::SolvePositions() {
    BodyState fixed;
    auto state = [&](int i) -> BodyState& {
        return i >= 0 ? m_states[static_cast<size_t>(i)] : fixed;
    };
    for (int iteration = 0; iteration < kPositionIterations; ++iteration) {
        for (const ContactPair& c : m_contacts) {
            BodyState& a = state(c.a);
            BodyState& b = state(c.b);
            float w = a.inverseMass + b.inverseMass;
            if (!(w > 0)) continue;
            Vec3 moved = (a.position - a.start) - (b.position - b.start);
            float depth = c.depth - Dot(moved, c.normal);
            if (depth <= kSlop) continue;
            float push = std::min(kPushFraction * (depth - kSlop), kMaxPush) / w;
            a.position += c.normal * (push * a.inverseMass);
            b.position -= c.normal * (push * b.inverseMass);
        }
    }
}

void PhysicsWorld::FinishBodies(float dt) {
    for (size_t i = 0; i < m_bodies.size(); ++i) {
        RigidBody& rb = *m_bodies[i];
        BodyState& s = m_states[i];
        Node& node = rb.GetNode();
        if (s.position != s.start) node.SetWorldPosition(s.position);
        rb.m_placedAt = node.WorldPosition();
        rb.m_placed = true;
        if (!s.awake) continue;
        rb.velocity = s.velocity;
        rb.m_slowTime = Length(s.velocity) < kSleepSpeed ? rb.m_slowTime + dt : 0.0f;
        if (rb.m_slowTime >= kSleepTime) {
            rb.m_sleeping = true;
            rb.velocity = {};
        }
    }
}

// ---- triggers ----

collision::Shape PhysicsWorld::CurrentShape(const ColliderEntry& entry) const {
    if (entry.bodyIndex < 0) return entry.shape;
    const BodyState& s = m_states[static_cast<size_t>(entry.bodyIndex)];
    return collision::Translated(entry.shape, s.position - s.start);
}

void PhysicsWorld::UpdateTriggers() {
    m_overlaps.clear();
    for (const Candidate& c : m_triggerCandidates) {
        const ColliderEntry& a = m_colliders[c.a];
        const ColliderEntry& b = m_colliders[c.b];
        if (collision::Collide(CurrentShape(a), CurrentShape(b)).depth > 0)
            m_overlaps.push_back(PairKey(a.id, b.id));
    }
    std::sort(m_overlaps.begin(), m_overlaps.end());
    m_overlaps.erase(std::unique(m_overlaps.begin(), m_overlaps.end()), m_overlaps.end());
    m_entered.clear();
    std::set_difference(m_overlaps.begin(), m_overlaps.end(), m_touching.begin(), m_touching.end(),
                        std::back_inserter(m_entered));
    m_touching.swap(m_overlaps);
}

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
    Node* bodyNode = body && &body->GetNode() != own ? &body->GetNode() : nullptr;
    for (Node* node : {own, bodyNode}) {
        if (!node) continue;
        for (size_t i = 0; i < node->Components().size(); ++i) {
            Component* component = node->Components()[i].get();
            // Live since the fixed step began: its first-frame step comes first.
            if (!component->GetEngine().ReadyForCall(*component)) continue;
            ColliderEntry* other = Find(otherId);
            if (!other || !Find(receiverId)) return;
            component->OnTriggerEnter(*other->collider);
        }
    }
}

// ---- rays ----

bool PhysicsWorld::Raycast(Ray ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                           bool hitTriggers) {
    float length = Length(ray.direction);
    if (!(length > 0) || !std::isfinite(length) || !Finite(ray.origin) || !(maxDistance >= 0))
        return false;
    Vec3 direction = ray.direction / length;
    layerMask &= ~(1u << kIgnoreRaycastLayer);
    float best = maxDistance;
    ColliderEntry* nearest = nullptr;
    collision::RayHit nearestHit;
    for (ColliderEntry& e : m_colliders) {
        int layer = e.collider->GetNode().Layer();
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
        if (!hitTriggers && e.collider->isTrigger) continue;
        if (!MayHit(*e.collider, ray.origin, direction, best)) continue;
        collision::Shape shape = e.collider->WorldShape();
        collision::RayHit h;
        if (!collision::IsFinite(shape) ||
            !collision::RayShape(shape, ray.origin, direction, best, h))
            continue;
        if (nearest && h.distance >= best) continue;
        best = h.distance;
        nearest = &e;
        nearestHit = h;
    }
    if (!nearest) return false;
    RigidBody* body = Owner(*nearest);
    hit.collider = nearest->collider;
    hit.node = &nearest->collider->GetNode();
    hit.rigidBodyNode = body ? &body->GetNode() : nullptr;
    hit.distance = nearestHit.distance;
    hit.point = ray.origin + direction * nearestHit.distance;
    hit.normal = nearestHit.normal;
    return true;
}

}  // namespace engine
