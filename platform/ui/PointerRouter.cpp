/*
 * Turns pointer changes into component events and button clicks. Root canvases are sorted into
 * drawing order, laid out and searched from the top down for the graphic under the pointer. Down
 * stores the hit in m_press, Move and Up compare later hits with it, and Forget clears entries
 * that go inactive between those calls. Only the pointer that owns m_press is followed until its
 * release.
 */
#include "platform/ui/PointerRouter.h"

#include <algorithm>

#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

// Sibling indices from the scene root: compares nodes in tree order.
std::vector<size_t> TreeKey(const Node& node) {
    // A node at index 1 under index 2 under root 0 gets {0, 2, 1}. Vectors compare
    // lexicographically, so it sorts after its parent {0, 2} and before {0, 3}.
    std::vector<size_t> key;
    for (const Node* n = &node; n; n = n->Parent())
        key.push_back(n->SiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

Graphic* TargetOn(const Node& node) {
    for (const auto& c : node.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycastTarget && g->IsLive())
            return g;
    return nullptr;
}

// Depth first, the last drawn first: children from the last one, then the node itself.
Graphic* TopmostUnder(const Node& node, Vec2 point) {
    if (!node.ActiveInHierarchy()) return nullptr;
    const auto& children = node.Children();
    // Children are tried even when the point lies outside this node's own rectangle, so a child
    // that sticks out of its parent can still be hit.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Graphic* hit = TopmostUnder(**it, point)) return hit;
    Graphic* target = TargetOn(node);
    if (!target) return nullptr;
    const RectTransform* rect = target->Rect();
    // PlacedContains tests the last placement without refreshing it, so the canvases must be laid
    // out before this search.
    return rect && rect->PlacedContains(point) ? target : nullptr;
}

// A live button that is not interactable still ends the search, so the press does not pass to
// another button above it.
Button* NearestButton(Node* node) {
    for (Node* n = node; n; n = n->Parent())
        if (Button* b = n->GetComponent<Button>(); b && b->IsLive()) return b;
    return nullptr;
}

using Handler = void (Component::*)(const PointerEvent&);

// Every live component of the node, each checked again just before its call (an earlier
// handler may have deactivated the node); one that has not had its first-frame step has it
// first.
void Deliver(Node& node, Handler handler, const PointerChange& change, bool over = true) {
    // The list is copied because a handler may change the node's components during the loop.
    std::vector<Component*> components;
    for (const auto& c : node.Components())
        components.push_back(c.get());
    const PointerEvent event{change.position, change.pointerId, over};
    Engine& engine = node.GetEngine();
    for (Component* c : components)
        if (engine.ReadyForCall(*c)) (c->*handler)(event);
}

}  // namespace

PointerRouter::PointerRouter(Engine& engine) : m_engine(engine), m_input(Input::Of(engine)) {
    m_input.AddListener(this);
}

// The input service must still exist here, since the listener is removed through it.
PointerRouter::~PointerRouter() {
    m_input.RemoveListener(this);
}

void PointerRouter::Register(Canvas* canvas) {
    if (std::find(m_canvases.begin(), m_canvases.end(), canvas) == m_canvases.end())
        m_canvases.push_back(canvas);
}

void PointerRouter::Unregister(Canvas* canvas) {
    m_canvases.erase(std::remove(m_canvases.begin(), m_canvases.end(), canvas), m_canvases.end());
}

// The pointer id stays set, so the press continues without the dropped part and other pointers
// remain shut out until the release.
void PointerRouter::Forget(const Component* component) {
    if (m_press.receiver == component) m_press.receiver = nullptr;
    if (m_press.button == component) m_press.button = nullptr;
}

// Sorts by sort order, then tree key. The result is a separate list, so layout does not iterate
// over m_canvases itself.
std::vector<Canvas*> PointerRouter::RootCanvases() const {
    std::vector<std::pair<std::pair<int32_t, std::vector<size_t>>, Canvas*>> keyed;
    for (Canvas* c : m_canvases)
        if (c->IsLive() && c->IsRoot()) keyed.push_back({{c->sortOrder, TreeKey(c->GetNode())}, c});
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Canvas*> ordered;
    for (auto& entry : keyed)
        ordered.push_back(entry.second);
    return ordered;
}

void PointerRouter::LayoutAll() {
    for (Canvas* c : RootCanvases())
        c->Layout();
}

Graphic* PointerRouter::Raycast(Vec2 screenPoint) {
    if (!Screen::Of(m_engine).Contains(screenPoint)) return nullptr;
    const std::vector<Canvas*> canvases = RootCanvases();
    // Every canvas is laid out before the first hit test; the list is then walked backwards
    // because the last drawn canvas is on top.
    for (Canvas* c : canvases)
        c->Layout();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Graphic* hit = TopmostUnder((*it)->GetNode(), screenPoint)) return hit;
    return nullptr;
}

void PointerRouter::BeginInputFrame() {
    LayoutAll();
}

void PointerRouter::OnPointerChange(const PointerChange& change) {
    // The mouse's right and middle buttons do not press the interface.
    if (change.pointerId < 0 && change.pointerId != kMousePointer) return;
    switch (change.action) {
        case PointerAction::Down:
            Down(change);
            break;
        case PointerAction::Move:
            Move(change);
            break;
        case PointerAction::Up:
            Up(change);
            break;
    }
}

void PointerRouter::Down(const PointerChange& change) {
    if (m_press.pointerId != kNoPointer) return;
    // Stored even when nothing is hit, so a press on empty space also holds the router until its
    // release. It is set before the handlers run, so a Forget from one of them can clear it.
    m_press = {change.pointerId, Raycast(change.position), nullptr, false};
    Graphic* hit = m_press.receiver;
    if (!hit) return;
    Button* button = NearestButton(&hit->GetNode());
    m_press.button = button && button->Responsive() ? button : nullptr;
    Deliver(hit->GetNode(), &Component::OnPointerDown, change);
}

void PointerRouter::Move(const PointerChange& change) {
    if (change.pointerId != m_press.pointerId || !m_press.receiver || m_press.left) return;
    Graphic* over = Raycast(change.position);
    // Nodes are compared, not graphics: moving between two graphics on one node is no leave.
    if (over && &over->GetNode() == &m_press.receiver->GetNode()) return;
    m_press.left = true;
    Deliver(m_press.receiver->GetNode(), &Component::OnPointerLeave, change);
}

void PointerRouter::Up(const PointerChange& change) {
    if (change.pointerId != m_press.pointerId) return;
    // The press is cleared before any handler or click runs, so PressedPointer already returns
    // kNoPointer inside them.
    const Press press = m_press;
    m_press = {};
    Graphic* over = Raycast(change.position);
    if (press.receiver) {
        const bool onIt = over && &over->GetNode() == &press.receiver->GetNode();
        if (!onIt && !press.left)
            Deliver(press.receiver->GetNode(), &Component::OnPointerLeave, change, false);
        Deliver(press.receiver->GetNode(), &Component::OnPointerUp, change, onIt);
    }
    // The release may hit another graphic than the press did, such as a label and an icon of one
    // button. Click checks Responsive again, so a button disabled since the press does nothing.
    if (press.button && over && NearestButton(&over->GetNode()) == press.button)
        press.button->Click();
}

}  // namespace engine
