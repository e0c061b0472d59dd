/*
 * Owns the node tree, the services and the phase hooks, and drives them frame by frame. RunFrame
 * sets the order: first-frame steps, fixed steps, input, per-frame steps, sequences, animation,
 * render, end of frame. Destroy and LoadScene only record a request, which is carried out after
 * the last hook, so nodes are not freed under the callbacks of a running frame. Component calls go
 * over a snapshot of the live order, which is rebuilt when the tree has changed.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/assets/Template.h"
#include "platform/core/NodeBuilder.h"

namespace engine {

// The asset root is read from m_options because the argument has been moved from by then;
// m_options must therefore be initialised before m_assets.
Engine::Engine(EngineOptions options)
    : m_options(std::move(options)), m_assets(m_options.assetRoot) {
    // Validate each template as it loads by building a detached trial copy: no lifecycle runs.
    // The copy is kept for the template's first clone.
    m_assets.SetTemplateCheck([this](const nlohmann::json& node, LoadContext& ctx) {
        // A context of its own lets RunFixups settle the copy alone and leaves what is pending in
        // ctx untouched.
        LoadContext trial(ctx.File(), &ctx.GetAssets());
        NodeBuilder builder(*this, trial);
        std::unique_ptr<Node> copy = builder.BuildTemplate(node);
        trial.RunFixups();
        m_checkedCopies[ctx.File()] = std::move(copy);
    });
}

Engine::~Engine() {
    // Goes first, so that OnDeactivate and OnDestroy callbacks still find the services.
    UnloadScene();
    m_checkedCopies.clear();
    // Services go in reverse order of creation; nodes are gone by now.
    while (!m_services.empty())
        m_services.pop_back();
}

void Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    m_hooks[phase].push_back(std::move(hook));
}

void Engine::RunHooks(FramePhase phase) {
    auto it = m_hooks.find(phase);
    if (it == m_hooks.end()) return;
    // A hook may create a service that adds hooks: run over the list as it was.
    std::vector<std::function<void()>> hooks = it->second;
    for (auto& hook : hooks)
        hook();
}

Node* Engine::CreateNode(std::string name, Node* parent) {
    auto node = std::make_unique<Node>(*this, std::move(name));
    Node* raw = node.get();
    // The engine owns the node as a root before SetParent runs; without a parent it stays one.
    AdoptRoot(std::move(node));
    if (parent) raw->SetParent(parent, false);
    return raw;
}

void Engine::AdoptRoot(std::unique_ptr<Node> node) {
    Node* raw = node.get();
    raw->m_parent = nullptr;
    m_roots.push_back(std::move(node));
    MarkTreeChanged();
    // Comes last because it may start component callbacks, which should find the node already
    // among the roots.
    raw->UpdateHierarchyActivity(true);
}

// Each copy serves once: the first clone takes it and later ones get null and are built afresh. A
// template for which the assets give no path gets null as well, even if its file name matches.
std::unique_ptr<Node> Engine::TakeCheckedCopy(const Template& source) {
    auto it = m_checkedCopies.find(source.File());
    if (it == m_checkedCopies.end() || m_assets.PathOf(&source).empty()) return nullptr;
    std::unique_ptr<Node> copy = std::move(it->second);
    m_checkedCopies.erase(it);
    // A check may have asked for world matrices; the copy's are the template's own.
    copy->m_worldDirty = false;
    copy->InvalidateWorld();
    return copy;
}

Node* Engine::Instantiate(const Template& source, Node* parent) {
    // The checked copy was built just as this clone would be: same file, same description,
    // paths resolved below its own root.
    std::unique_ptr<Node> root = TakeCheckedCopy(source);
    if (!root) {
        LoadContext ctx(source.File(), &m_assets);
        NodeBuilder builder(*this, ctx);
        root = builder.BuildTemplate(source.NodeDescription());
        // Runs while the clone is still detached, so a load error here leaves the scene tree as it
        // was.
        ctx.RunFixups();
    }
    Node* raw = root.get();
    if (!parent) {
        AdoptRoot(std::move(root));
        return raw;
    }
    raw->m_parent = parent;
    parent->m_children.push_back(std::move(root));
    raw->m_worldDirty = true;
    MarkTreeChanged();
    // Under an inactive parent the clone is attached but its components are not created until the
    // branch becomes active.
    raw->UpdateHierarchyActivity(parent->ActiveInHierarchy());
    return raw;
}

// Null and repeated calls do nothing, so a node is queued once. It stays in the tree until
// DestroyPending, though FindNode already skips a destroyed root.
void Engine::Destroy(Node* node) {
    if (!node || node->m_destroyed) return;
    node->m_destroyed = true;
    m_pendingDestroy.push_back(node);
}

Node* Engine::FindNode(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& root : m_roots) {
        if (root->Name() != head || root->m_destroyed) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name: for "A/B", a first "A" without a "B" does not end the search,
        // and the next "A" is tried.
        if (Node* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// A node's components go before its children's. The live flag drops before OnDeactivate, so IsLive
// is already false inside it, and OnDestroy is called only where OnCreate was.
void Engine::TearDown(Node& node) {
    for (auto& c : node.Components()) {
        Component& component = *c;
        if (component.IsLive()) {
            component.m_live = false;
            component.OnDeactivate();
        }
        component.StopAllSequences();
        if (component.m_created && !component.m_destroyed) {
            component.m_destroyed = true;
            component.OnDestroy();
        }
        // Also marks components that were never created, so a later Refresh returns at once.
        component.m_destroyed = true;
    }
    for (auto& child : node.Children())
        TearDown(*child);
}

// Whatever is left after 16 rounds waits for the next frame, so callbacks that keep destroying
// nodes cannot hang this one.
void Engine::DestroyPending() {
    // Callbacks of destroyed components may destroy further nodes: repeat until settled.
    for (int round = 0; round < 16 && !m_pendingDestroy.empty(); ++round) {
        std::vector<Node*> pending;
        pending.swap(m_pendingDestroy);
        // Only the top-most destroyed nodes: their subtrees go with them.
        std::vector<Node*> tops;
        // If both "Panel" and its child "Card" are queued, only "Panel" is kept here; "Card" is
        // torn down and freed with it.
        for (Node* n : pending) {
            bool ancestorGoes = false;
            for (Node* p = n->m_parent; p && !ancestorGoes; p = p->m_parent)
                ancestorGoes = p->m_destroyed;
            if (!ancestorGoes && std::find(tops.begin(), tops.end(), n) == tops.end())
                tops.push_back(n);
        }
        for (Node* n : tops)
            TearDown(*n);
        for (Node* n : tops) {
            // Holds the node to the end of the loop body, so n can still be read on the next line.
            std::unique_ptr<Node> owned = n->DetachFromParent();
            if (Node* parent = n->m_parent) parent->InvalidateWorld();
        }
        MarkTreeChanged();
    }
}

void Engine::UnloadScene() {
    // All roots are marked before any teardown, so a callback's FindNode finds nothing in the
    // outgoing scene.
    for (auto& root : m_roots)
        root->m_destroyed = true;
    for (auto& root : m_roots)
        TearDown(*root);
    m_roots.clear();
    // Queued pointers may refer to nodes just freed with the roots.
    m_pendingDestroy.clear();
    MarkTreeChanged();
}

// The last call in a frame wins; a negative index cancels a pending load.
void Engine::LoadScene(int buildIndex) {
    m_pendingScene = buildIndex;
}

void Engine::LoadSceneNow(int buildIndex) {
    nlohmann::json list = m_assets.ReadJson("scenes/scenes.json");
    if (!list.is_array() || buildIndex < 0 || buildIndex >= static_cast<int>(list.size()) ||
        !list[static_cast<size_t>(buildIndex)].is_string())
        throw LoadError("scenes/scenes.json: no scene with build index " +
                        std::to_string(buildIndex));
    std::string file =
        "scenes/" + list[static_cast<size_t>(buildIndex)].get<std::string>() + ".json";
    nlohmann::json scene = m_assets.ReadJson(file);
    LoadContext ctx(file, &m_assets);
    if (!scene.is_object() || !scene.contains("nodes") || !scene["nodes"].is_array())
        ctx.Fail("a scene is {\"nodes\": [...]}");

    // Build the whole scene first so that references between nodes resolve, then swap it in.
    std::vector<std::unique_ptr<Node>> built;
    // The new nodes are not roots yet, so FindNode would search the old scene. Unlike there, the
    // first root with a matching name decides.
    ctx.resolveNode = [&built](std::string_view path) -> Node* {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        for (auto& root : built)
            if (root->Name() == head)
                return slash == std::string_view::npos ? root.get()
                                                       : root->Find(path.substr(slash + 1));
        return nullptr;
    };
    NodeBuilder builder(*this, ctx);
    {
        ScopedPath at(ctx, "nodes");
        for (size_t i = 0; i < scene["nodes"].size(); ++i) {
            ScopedPath node(ctx, i);
            built.push_back(builder.Build(scene["nodes"][i]));
        }
    }
    ctx.RunFixups();
    // Authored data has been read and its references resolved by now, so a faulty scene file
    // throws with the old scene still in place.
    UnloadScene();
    // Set before adoption, so callbacks of the new nodes see the new index.
    m_sceneIndex = buildIndex;
    for (auto& root : built)
        AdoptRoot(std::move(root));
}

// Depth first, parents before children and siblings in order. The stack hands back the last push
// first, hence the reverse loops: root A with children B and C, then root D, gives A, B, C, D.
const std::vector<Component*>& Engine::LiveOrder() {
    if (!m_treeDirty) return m_order;
    m_order.clear();
    std::vector<Node*> stack;
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->ActiveInHierarchy()) continue;
        for (auto& c : n->Components())
            if (c->IsLive()) m_order.push_back(c.get());
        for (auto it = n->Children().rbegin(); it != n->Children().rend(); ++it)
            stack.push_back(it->get());
    }
    m_treeDirty = false;
    ++m_orderVersion;
    return m_order;
}

// Returns a copy because a callback may change the tree and cause m_order to be rebuilt during the
// caller's loop.
std::vector<Component*> Engine::Snapshot() {
    return LiveOrder();
}

bool Engine::ReadyForCall(Component& component) {
    if (component.IsLive() && !component.m_firstFrameDone) {
        // Set before the call, so OnFirstFrame cannot be entered twice. Liveness is read again
        // afterwards because that step may disable its own component.
        component.m_firstFrameDone = true;
        component.OnFirstFrame();
    }
    return component.IsLive();
}

void Engine::RunFirstFrameSteps() {
    for (Component* c : Snapshot())
        ReadyForCall(*c);
}

void Engine::RunFixedStep() {
    for (Component* c : Snapshot())
        if (ReadyForCall(*c)) c->OnFixedStep();
    // Runs once per fixed step, after all components have moved: two steps in a frame run the
    // physics hooks twice.
    RunHooks(FramePhase::Physics);
}

// Components that became live since the frame began have their first-frame steps first,
// all of them, before any per-frame step.
void Engine::RunFrameSteps() {
    std::vector<Component*> order = Snapshot();
    for (Component* c : order)
        ReadyForCall(*c);
    // Liveness is tested again because an earlier OnFrame may have switched this component off.
    // Components that became live after the snapshot wait for the next frame.
    for (Component* c : order)
        if (ReadyForCall(*c)) c->OnFrame();
}

void Engine::RunFrame(float realSeconds) {
    int steps = m_clock.BeginFrame(realSeconds);
    RunFirstFrameSteps();
    for (int i = 0; i < steps; ++i)
        RunFixedStep();
    RunHooks(FramePhase::Input);
    RunFrameSteps();
    // Sits between the per-frame steps and rendering, so what a sequence changes is drawn in the
    // same frame.
    m_sequences.ResumeTimed(m_clock.Time(), m_clock.FrameCount());
    RunHooks(FramePhase::Animation);
    RunHooks(FramePhase::Render);
    m_sequences.ResumeEndOfFrame(m_clock.Time(), m_clock.FrameCount());
    RunHooks(FramePhase::EndOfFrame);
    DestroyPending();
    if (m_pendingScene >= 0) {
        int index = m_pendingScene;
        // Cleared before loading, so a LoadScene made by the new scene's callbacks is kept for the
        // next frame, and a load that throws is not repeated.
        m_pendingScene = -1;
        LoadSceneNow(index);
    }
}

// Does not go through ReadyForCall, so OnPause can arrive before a component's OnFirstFrame.
void Engine::SendPause(bool paused) {
    for (Component* c : Snapshot())
        if (c->IsLive()) c->OnPause(paused);
}

void Engine::SendQuit() {
    for (Component* c : Snapshot())
        if (c->IsLive()) c->OnQuit();
}

}  // namespace engine
