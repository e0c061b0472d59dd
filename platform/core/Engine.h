#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/core/Node.h"
#include "platform/sequence/SequenceScheduler.h"
#include "platform/time/FrameClock.h"

namespace engine {

class Template;

// The phases of a frame that platform services hook into, in frame order.
enum class FramePhase {
    Physics,     // after the fixed-step callbacks of each fixed step
    Input,       // pointer and key events
    Animation,   // clip players
    Render,      // drawing
    EndOfFrame,  // after end-of-frame waits
};

// A platform service owned by the engine (physics world, canvas router, renderer...).
class Service {
public:
    virtual ~Service() = default;
};

struct EngineOptions {
    std::filesystem::path assetRoot = Assets::DefaultRoot();
    bool devMode = false;  // "inside the authoring editor": mouse readers, no analytics
};

// Owns the scene, the frame loop, the sequences, the assets and the platform services.
// One thread; callbacks run in scene-tree order, then component order.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    FrameClock& Clock() { return m_clock; }
    Assets& GetAssets() { return m_assets; }
    SequenceScheduler& Sequences() { return m_sequences; }
    bool DevMode() const { return m_options.devMode; }

    // Platform services, created on first use.
    template <class S>
    S& GetService();
    template <class S>
    S* FindService() const;
    void AddHook(FramePhase phase, std::function<void()> hook);

    // Scene tree.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    // Clones a template; without a parent it becomes a root node. The template's placement
    // becomes the clone's local values.
    Node* Instantiate(const Template& source, Node* parent = nullptr);
    // The copy of a template that checking it built when it loaded, once: the first clone of
    // the template as it stands takes it instead of building the same tree again. Nothing
    // for a template of another asset store or one already taken.
    std::unique_ptr<Node> TakeCheckedCopy(const Template& source);
    // Destroyed at the end of the frame.
    void Destroy(Node* node);
    const std::vector<std::unique_ptr<Node>>& Roots() const { return m_roots; }
    Node* FindNode(std::string_view path) const;  // "Root/Child/Grandchild"

    // Scenes by build index, loaded at the end of the frame.
    void LoadScene(int buildIndex);
    // Loads at once; used by hosts at start and by tests.
    void LoadSceneNow(int buildIndex);
    int SceneIndex() const { return m_sceneIndex; }

    // One frame of the given real duration (clamped).
    void RunFrame(float realSeconds);
    void SendPause(bool paused);
    void SendQuit();

    // Every live component in callback order; rebuilt when the tree changes.
    const std::vector<Component*>& LiveOrder();
    // True when the component is live and may take a call, after giving it its first-frame
    // step if it has not had it (that step may deactivate it). Every fixed-step, pointer and
    // per-frame call goes through here, so none reaches a component before that step.
    bool ReadyForCall(Component& component);
    // Changes whenever the live components do (one comes, goes, is enabled or disabled), so
    // lists drawn from LiveOrder() need rebuilding only then.
    uint64_t LiveOrderVersion() {
        LiveOrder();
        return m_orderVersion;
    }
    void MarkTreeChanged() { m_treeDirty = true; }

private:
    friend class Node;
    friend class Component;

    void AdoptRoot(std::unique_ptr<Node> node);
    void RunFirstFrameSteps();
    void RunFixedStep();
    void RunFrameSteps();
    void RunHooks(FramePhase phase);
    void DestroyPending();
    static void TearDown(Node& node);
    void UnloadScene();
    std::vector<Component*> Snapshot();

    EngineOptions m_options;
    FrameClock m_clock;
    Assets m_assets;
    std::map<std::string, std::unique_ptr<Node>, std::less<>> m_checkedCopies;  // by file
    SequenceScheduler m_sequences;
    std::vector<std::unique_ptr<Node>> m_roots;
    std::vector<Node*> m_pendingDestroy;
    int m_sceneIndex = -1;
    int m_pendingScene = -1;
    bool m_treeDirty = true;
    std::vector<Component*> m_order;
    uint64_t m_orderVersion = 0;
    std::map<FramePhase, std::vector<std::function<void()>>> m_hooks;
    std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> m_services;
};

template <class S>
S* Engine::FindService() const {
    for (const auto& [type, service] : m_services)
        if (type == std::type_index(typeid(S))) return static_cast<S*>(service.get());
    return nullptr;
}

template <class S>
S& Engine::GetService() {
    if (S* existing = FindService<S>()) return *existing;
    auto created = std::make_unique<S>(*this);
    S* raw = created.get();
    m_services.emplace_back(std::type_index(typeid(S)), std::move(created));
    return *raw;
}

}  // namespace engine
