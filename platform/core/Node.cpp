/*
 * Keeps a tree of owned nodes, with lazily computed world transforms and an activity flag passed
 * down from parent to child. Setters change only local values and mark cached matrices dirty;
 * WorldMatrix rebuilds them on demand, parents first. A node is held either by its parent's child
 * list or by the engine's root list, and code that works on siblings picks between the two by
 * whether m_parent is null. Changes of order, parent, activity or components are reported through
 * MarkTreeChanged, while placement changes are not.
 */
#include "platform/core/Node.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

Node::Node(Engine& engine, std::string name) : m_engine(&engine), m_name(std::move(name)) {}

Node::~Node() = default;

void Node::SetLocalPosition(Vec3 p) {
    m_localPosition = p;
    InvalidateWorld();
}

void Node::SetLocalRotation(Quat r) {
    m_localRotation = r;
    InvalidateWorld();
}

void Node::SetLocalScale(Vec3 s) {
    m_localScale = s;
    InvalidateWorld();
}

void Node::RotateLocal(Vec3 eulerDegrees) {
    // The engine:: qualifier is needed because the member of the same name hides the free
    // function.
    SetLocalRotation(engine::RotateLocal(m_localRotation, eulerDegrees));
}

// Relies on the rule that everything below a dirty node is dirty too. WorldMatrix upholds it by
// cleaning the parent before the child.
void Node::InvalidateWorld() {
    if (m_worldDirty) return;  // descendants are dirty already
    m_worldDirty = true;
    for (auto& child : m_children)
        child->InvalidateWorld();
}

// The reference points into this node's cache, so a later recomputation changes what the caller
// sees; copy it to keep a snapshot.
const Mat4& Node::WorldMatrix() const {
    if (m_worldDirty) {
        Mat4 local = Mat4::Trs(m_localPosition, m_localRotation, m_localScale);
        m_world = m_parent ? m_parent->WorldMatrix() * local : local;
        m_worldDirty = false;
    }
    return m_world;
}

Vec3 Node::WorldPosition() const {
    return m_parent ? m_parent->WorldMatrix().TransformPoint(m_localPosition) : m_localPosition;
}

Quat Node::WorldRotation() const {
    return m_parent ? m_parent->WorldRotation() * m_localRotation : m_localRotation;
}

Vec3 Node::WorldScale() const {
    if (!m_parent) return m_localScale;
    Vec3 p = m_parent->WorldScale();
    return {p.x * m_localScale.x, p.y * m_localScale.y, p.z * m_localScale.z};
}

void Node::SetWorldPosition(Vec3 p) {
    // If the parent's matrix is singular, for example with a zero scale on one axis, Inverse
    // yields all zeros and the local position becomes (0, 0, 0).
    SetLocalPosition(m_parent ? Inverse(m_parent->WorldMatrix()).TransformPoint(p) : p);
}

void Node::SetWorldRotation(Quat r) {
    // Solves parent * local = r for local, so the inverse has to stand on the left.
    SetLocalRotation(m_parent ? Inverse(m_parent->WorldRotation()) * r : r);
}

Node* Node::Child(size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

size_t Node::SiblingIndex() const {
    const auto& siblings = m_parent ? m_parent->m_children : m_engine->m_roots;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

void Node::SetSiblingIndex(size_t index) {
    auto& siblings = m_parent ? m_parent->m_children : m_engine->m_roots;
    size_t from = SiblingIndex();
    if (from >= siblings.size()) return;
    // The index is the final position, counted after removal: moving A to 2 in [A, B, C, D] gives
    // [B, C, A, D]. Larger values mean last.
    index = std::min(index, siblings.size() - 1);
    auto owned = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    m_engine->MarkTreeChanged();
}

// An empty path returns this node, and empty or "." segments are skipped, so "/Arm//Hand" equals
// "Arm/Hand". Among children of equal name the first wins, with no backtracking if the rest of the
// path fails there.
Node* Node::Find(std::string_view path) const {
    const Node* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (head.empty() || head == ".") continue;
        const Node* next = nullptr;
        for (const auto& child : at->m_children)
            if (child->m_name == head) {
                next = child.get();
                break;
            }
        at = next;
    }
    return const_cast<Node*>(at);
}

// Starts with the topmost ancestor's own name, whereas Find expects names below the node it is
// called on.
std::string Node::Path() const {
    return m_parent ? m_parent->Path() + "/" + m_name : m_name;
}

// Hands ownership to the caller but leaves m_parent as it was. Returns null when neither list
// holds the node.
std::unique_ptr<Node> Node::DetachFromParent() {
    auto& siblings = m_parent ? m_parent->m_children : m_engine->m_roots;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() != this) continue;
        std::unique_ptr<Node> owned = std::move(*it);
        siblings.erase(it);
        return owned;
    }
    return nullptr;
}

void Node::SetParent(Node* parent, bool keepWorld) {
    if (parent == m_parent) return;
    for (Node* p = parent; p; p = p->m_parent)
        if (p == this) return;  // a node cannot move below itself
    // Read before detaching, since these values depend on the old parent.
    Vec3 worldPos = WorldPosition();
    Quat worldRot = WorldRotation();
    Vec3 worldScale = WorldScale();
    std::unique_ptr<Node> owned = DetachFromParent();
    if (!owned) return;
    m_parent = parent;
    (parent ? parent->m_children : m_engine->m_roots).push_back(std::move(owned));
    // Cleared first so that InvalidateWorld does not return early on an already dirty node.
    m_worldDirty = false;
    InvalidateWorld();
    if (keepWorld) {
        SetWorldPosition(worldPos);
        SetWorldRotation(worldRot);
        Vec3 ps = parent ? parent->WorldScale() : Vec3{1, 1, 1};
        // World scale 6 under parent scale 2 gives local 3; under parent scale 0 the 6 is kept.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                       safeDiv(worldScale.z, ps.z)});
    }
    m_engine->MarkTreeChanged();
    UpdateHierarchyActivity(parent ? parent->m_activeInHierarchy : true);
}

void Node::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // A top node counts as having an active parent only once it is among the engine's roots.
    bool parentActive = m_parent ? m_parent->m_activeInHierarchy : IsInScene();
    UpdateHierarchyActivity(parentActive);
}

bool Node::IsInScene() const {
    const Node* top = this;
    while (top->m_parent)
        top = top->m_parent;
    for (const auto& root : m_engine->m_roots)
        if (root.get() == top) return true;
    return false;
}

void Node::CollectSubtree(std::vector<Node*>& out) {
    out.push_back(this);
    for (auto& child : m_children)
        child->CollectSubtree(out);
}

void Node::UpdateHierarchyActivity(bool parentActive) {
    // First settle every flag, then run the callbacks: a callback that activates or
    // deactivates other nodes then sees a consistent tree.
    std::vector<Node*> subtree;
    // Parents precede their children in this list, so each parent's flag is settled before a child
    // reads it.
    CollectSubtree(subtree);
    bool changed = false;
    for (Node* n : subtree) {
        bool above = n == this ? parentActive : n->m_parent->m_activeInHierarchy;
        bool now = above && n->m_activeSelf;
        changed = changed || now != n->m_activeInHierarchy;
        n->m_activeInHierarchy = now;
    }
    // Switching a node on below an inactive parent ends here, with no component refreshed.
    if (!changed) return;
    m_engine->MarkTreeChanged();
    for (Node* n : subtree)
        n->RefreshComponents();
}

void Node::RefreshComponents() {
    // Index loop: a creation step may add components to this node.
    for (size_t i = 0; i < m_components.size(); ++i)
        m_components[i]->Refresh();
}

// Node and type are set before Refresh, so the component can use them there. The type record is
// not owned and must outlive the component.
void Node::Attach(std::unique_ptr<Component> component, const TypeInfo* type) {
    component->m_node = this;
    component->m_type = type;
    m_components.push_back(std::move(component));
    m_engine->MarkTreeChanged();
    m_components.back()->Refresh();
}

}  // namespace engine
