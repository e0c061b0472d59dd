/*
 * Times two costs at scale: a frame update over a tree of rotating nodes and waiting sequences,
 * and turning a scene file into nodes. The small component types supply the work, and one is also
 * registered by name so that the scene file can ask for it. Both benchmarks finish their setup
 * before the timed loop.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "tests/support/TestTypes.h"

namespace {

class Spinner : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t) { t.Field("speed", &Spinner::speed); }
    float speed = 1.0f;
    void OnFrame() override {
        GetNode().RotateLocal({0, speed * GetEngine().Clock().FrameTime(), 0});
    }
};

class Waiter : public engine::Component {
public:
    static void Describe(engine::TypeInfo&) {}
    // Never returns, so the sequence lives for the whole run. Each turn waits a frame and then
    // 0.05 s, about three frames at 1/60 s.
    engine::Sequence Loop() {
        for (;;) {
            co_await engine::WaitFrame();
            co_await engine::WaitSeconds(0.05f);
        }
    }
};

// 2,000 active nodes with a per-frame component each and 500 running sequences.
void FrameUpdate(benchmark::State& state) {
    engine::Engine e;
    engine::Node* root = e.CreateNode("root");
    for (int i = 0; i < 2000; ++i) {
        // n0 goes under the root, so Child(ChildCount() - 1) has a child to find when n1 to n9
        // follow. n10 starts the next group, which gives 200 parents of nine children.
        engine::Node* n = e.CreateNode("n" + std::to_string(i),
                                       i % 10 == 0 ? root : root->Child(root->ChildCount() - 1));
        n->AddComponent<Spinner>();
        if (i < 500) {
            auto* w = n->AddComponent<Waiter>();
            w->StartSequence(w->Loop());
        }
    }
    for (auto _ : state)
        e.RunFrame(1.0f / 60.0f);
    state.counters["sequences"] = static_cast<double>(e.Sequences().Count());
}
BENCHMARK(FrameUpdate)->Unit(benchmark::kMicrosecond);

// Loading a scene file of 2,000 nodes.
void SceneLoad(benchmark::State& state) {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "bartender-bench-scene";
    RegisterTestType<Spinner>();
    std::filesystem::create_directories(root / "scenes");
    nlohmann::json nodes = nlohmann::json::array();
    for (int i = 0; i < 200; ++i) {
        nlohmann::json children = nlohmann::json::array();
        for (int j = 0; j < 9; ++j)
            children.push_back({{"name", "c" + std::to_string(j)},
                                {"position", {j, 0, 1}},
                                {"components", {{{"type", "Spinner"}, {"speed", j}}}}});
        nodes.push_back(
            {{"name", "n" + std::to_string(i)}, {"rotation", {0, i, 0}}, {"children", children}});
    }
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete before the engine reads them.
    std::ofstream(root / "scenes/scenes.json") << R"(["Big"])";
    std::ofstream(root / "scenes/Big.json") << nlohmann::json{{"nodes", nodes}}.dump();
    engine::Engine e(engine::EngineOptions{.assetRoot = root});
    for (auto _ : state)
        e.LoadSceneNow(0);
    std::filesystem::remove_all(root);
}
BENCHMARK(SceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
