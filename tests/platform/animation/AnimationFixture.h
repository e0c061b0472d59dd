#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/CharacterStateMachine.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TestTypes.h"

// Records the clip events it receives and does what some of them ask.
class AnimProbe : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);
    static std::vector<std::string>& Calls();

    void Mark();
    void MarkAgain();
    void PlayOther();
    void StopPlayer();
    void Deactivate();
    void DestroyNode();
    void LoadNext();
    void Walk();
};

// An asset folder, an engine on it and a frame driver at a quarter second per frame, so
// that event times land exactly on frames.
class AnimationTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.25f;

    void SetUp() override {
        RegisterTestType<AnimProbe>();
        AnimProbe::Calls().clear();
    }
    engine::Engine& Start(const std::string& scene) {
        assets.Write("scenes/scenes.json", R"(["Main", "Other"])");
        assets.Write("scenes/Main.json", scene);
        assets.Write("scenes/Other.json", R"({"nodes": [{"name": "other"}]})");
        engine =
            std::make_unique<engine::Engine>(engine::EngineOptions{.assetRoot = assets.Root()});
        engine->LoadSceneNow(0);
        return *engine;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine->RunFrame(kFrame);
    }
    template <class C>
    C* Find(const char* path) {
        engine::Node* node = engine->FindNode(path);
        return node ? node->GetComponent<C>() : nullptr;
    }

    TempAssets assets;
    std::unique_ptr<engine::Engine> engine;
};
