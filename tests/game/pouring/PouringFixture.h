/*
 * Builds a small three-station bar out of JSON text and runs it in a real engine, so that pouring
 * tests can press, drag and step frames against live game components. Set-up writes the scene,
 * clips and effect to a temporary asset folder, places an order, loads the scene and runs one
 * frame; a test then moves the pointer through the driver and advances time with the frame helper.
 * The lookups find nodes by path and child position, so the scene text and the helpers have to
 * change together. Orders live in a game-wide static rather than in the fixture, which is why they
 * are placed before the scene loads.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/pouring/BottleController.h"
#include "game/pouring/BottleRotator.h"
#include "game/pouring/OneShotDrinkCounter.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/driver/UiDriver.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/FreshRun.h"
#include "tests/support/TempAssets.h"

namespace pouring_test {

// A small bar around the one-shot station, with a fixed step of 1/32 s so that the pour's
// arithmetic is exact in floats. The camera at the origin looks along +Z; the station is
// authored at z 13 and stands at z 3 after its first frame, its bottles at x -0.3, 0, 0.3.
// Bottle 1 ("Rum") is picked through its rigid body: its collider sits on a child.
inline const char* const kScene = R"({"nodes": [
  {"name": "Main Camera", "components": [
    {"type": "Camera", "isMain": true, "fieldOfView": 60, "nearClip": 0.3},
    {"type": "ClipPlayer", "clips": ["Clips/OneShotBottleAnim"]},
    {"type": "MainCameraController"}]},
  {"name": "Tutorial", "components": [{"type": "TutorialCanvasContoller"}]},
  {"name": "Station", "position": [0, 0, 13], "components": [
    {"type": "BottleController", "flowSpeed": 2, "liquidMaskerSpeed": 1,
     "liquidColorChangeSpeed": 0.5,
     "liquidColors": ["#ff0000", "#00ff00", "#0000ff"], "counter": 0},
    {"type": "OneShotDrinkCounter", "colorIncreaseSpeed": 0.6,
     "bottlesGoBackAnimNames": ["Back0", "Back1", "Back2"]}],
   "children": [
    {"name": "Model"},
    {"name": "Bottles", "children": [
      {"name": "Gin", "position": [-0.3, 0, 0], "layer": 9, "components": [
        {"type": "ClipPlayer", "defaultClip": "Clips/Forward", "clips": ["Clips/Back0"]},
        {"type": "BoxCollider", "size": [0.1, 0.3, 0.1]}],
       "children": [
        {"name": "Body"},
        {"name": "Highlight", "active": false, "components": [{"type": "MeshRenderer"}]},
        {"name": "Pour", "children": [
          {"name": "Stream", "active": false, "position": [0.01, 0.02, 0.03],
           "scale": [0, 1, 1], "components": [{"type": "MeshRenderer"}]}]}]},
      {"name": "Rum", "position": [0, 0, 0], "components": [
        {"type": "ClipPlayer", "defaultClip": "Clips/Forward", "clips": ["Clips/Back1"]},
        {"type": "RigidBody", "isKinematic": true, "useGravity": false}],
       "children": [
        {"name": "Body", "layer": 9, "components": [
          {"type": "BoxCollider", "size": [0.1, 0.3, 0.1]}]},
        {"name": "Highlight", "active": false, "components": [{"type": "MeshRenderer"}]},
        {"name": "Pour", "children": [
          {"name": "Stream", "active": false, "scale": [0, 1, 1],
           "components": [{"type": "MeshRenderer"}]}]}]},
      {"name": "Vodka", "position": [0.3, 0, 0], "layer": 9, "components": [
        {"type": "ClipPlayer", "defaultClip": "Clips/Forward", "clips": ["Clips/Back2"]},
        {"type": "BoxCollider", "size": [0.1, 0.3, 0.1]}],
       "children": [
        {"name": "Body"},
        {"name": "Highlight", "active": false, "components": [{"type": "MeshRenderer"}]},
        {"name": "Pour", "children": [
          {"name": "Stream", "active": false, "scale": [0, 1, 1],
           "components": [{"type": "MeshRenderer"}]}]}]}]},
    {"name": "GlassHolder", "position": [0, 0, -0.3], "children": [
      {"name": "Glass", "children": [
        {"name": "Masker", "position": [0, -0.0625, 0]},
        {"name": "Liquid", "components": [{"type": "MeshRenderer"}], "children": [
          {"name": "Splash", "components": [
            {"type": "ParticleEffect", "effect": "Effects/Splash"}]}]},
        {"name": "IceDetector", "active": false},
        {"name": "Lemon"}]}]}]},
  {"name": "TwoShot", "position": [5, 0, 5], "components": [
    {"type": "BottleController", "flowSpeed": 2, "liquidMaskerSpeed": 0.32,
     "liquidColorChangeSpeed": 0.5,
     "liquidColors": ["#ff0000", "#00ff00", "#ff0000"], "counter": 1},
    {"type": "TwoShotDrinksCounter", "bottlesGoBackAnimNames": ["Back0", "Back1", "Back2"]}],
   "children": [
    {"name": "Model"},
    {"name": "Bottles", "children": [
      {"name": "Bottle0", "components": [
        {"type": "ClipPlayer", "defaultClip": "Clips/Forward", "clips": ["Clips/Back0"]}],
       "children": [{"name": "Body"}, {"name": "Highlight", "active": false},
        {"name": "Pour", "children": [{"name": "Stream", "active": false, "scale": [0, 1, 1],
          "components": [{"type": "MeshRenderer"}]}]}]},
      {"name": "Bottle1", "components": [
        {"type": "ClipPlayer", "defaultClip": "Clips/Forward", "clips": ["Clips/Back1"]}],
       "children": [{"name": "Body"}, {"name": "Highlight", "active": false},
        {"name": "Pour", "children": [{"name": "Stream", "active": false, "scale": [0, 1, 1],
          "components": [{"type": "MeshRenderer"}]}]}]},
      {"name": "Bottle2", "components": [
        {"type": "ClipPlayer", "defaultClip": "Clips/Forward", "clips": ["Clips/Back2"]}],
       "children": [{"name": "Body"}, {"name": "Highlight", "active": false},
        {"name": "Pour", "children": [{"name": "Stream", "active": false, "scale": [0, 1, 1],
          "components": [{"type": "MeshRenderer"}]}]}]}]},
    {"name": "GlassHolder", "children": [{"name": "Glass", "children": [
      {"name": "Masker", "position": [0, -0.3, 0]},
      {"name": "Liquid", "components": [{"type": "MeshRenderer"}]},
      {"name": "IceDetector", "active": false}]}]}]},
  {"name": "ThreeShot", "position": [-5, 0, 5], "components": [
    {"type": "BottleController", "flowSpeed": 2, "liquidMaskerSpeed": 1,
     "liquidColorChangeSpeed": 0.5,
     "liquidColors": ["#ff0000", "#00ff00", "#0000ff", "#ffffff"], "counter": 2},
    {"type": "ThreeShotDrinksCounter", "glassHolderChild": 3,
     "bottlesGoBackAnimNames": ["Back0", "Back1", "Back2", "Back0"]}],
   "children": [
    {"name": "Model"},
    {"name": "Bottles", "children": [{"name": "Bottle", "components": [
      {"type": "ClipPlayer", "defaultClip": "Clips/Forward", "clips": ["Clips/Back0"]}],
     "children": [
      {"name": "Body"}, {"name": "Highlight", "active": false},
      {"name": "Pour", "children": [{"name": "Stream", "active": false,
        "position": [0.01, 0.02, 0.03], "scale": [0.01, 1, 1],
        "components": [{"type": "MeshRenderer"}]}]}]},
      {"name": "Bottle1", "components": [
        {"type": "ClipPlayer", "defaultClip": "Clips/Forward", "clips": ["Clips/Back1"]}]},
      {"name": "Bottle2", "components": [
        {"type": "ClipPlayer", "defaultClip": "Clips/Forward", "clips": ["Clips/Back2"]}]},
      {"name": "Bottle3", "components": [
        {"type": "ClipPlayer", "defaultClip": "Clips/Forward", "clips": ["Clips/Back0"]}]}]},
    {"name": "Mixer", "components": [{"type": "ClipPlayer"}], "children": [
      {"name": "Top"}, {"name": "Body"},
      {"name": "Pour", "active": false, "children": [{"name": "Stream",
        "components": [{"type": "MeshRenderer"}]}]}]},
    {"name": "GlassHolder", "children": [{"name": "Glass", "children": [
      {"name": "Masker"}, {"name": "Liquid"}, {"name": "IceDetector", "active": false}]}]},
    {"name": "Tools"},
    {"name": "Tonic", "components": [{"type": "ClipPlayer"}],
     "children": [{"name": "Body"}, {"name": "Highlight", "active": false},
      {"name": "Pour", "children": [{"name": "Stream", "active": false, "scale": [0, 1, 1],
        "components": [{"type": "MeshRenderer"}]}]}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasController"}],
   "children": [
    {"name": "PriceText", "children": [{"name": "Label"}, {"name": "Swipe"}]},
    {"name": "SpeechBubble"}, {"name": "OrderPanel"},
    {"name": "IcePicking", "active": false},
    {"name": "StickMixer"}, {"name": "SwippingMachine"}, {"name": "LemonShotText"},
    {"name": "MixerShaker", "components": [
      {"type": "MixerShaker", "camDepth": 1, "go_Back_Speed": 4},
      {"type": "MixerDrainer", "enabled": false, "flowSpeed": 2, "liquidMaskerSpeed": 1}]},
    {"name": "Overlay"},
    {"name": "BottleRaycaster", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 0]},
      {"type": "BottleRaycaster", "layer": 512, "mainCam": "Main Camera"}]},
    {"name": "BottleRotator", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 0]},
      {"type": "BottleRotator", "rotateSpeed": 5}]}]}]})";

// One clip body serves every clip name. It lasts half a second, 16 frames of 1/32 s, and has no
// curves, so a test can see that a clip is playing while the node's position and rotation stay as
// the game code set them.
inline const char* const kClip = R"({"length": 0.5, "curves": []})";

// GoogleTest builds a new object for each test, so a tilt or a moved station does not carry over
// to the next one. A derived suite that overrides SetUp has to call this one before it uses any
// lookup, as there is no scene until then.
class PouringFixture : public ::testing::Test {
protected:
    // A power of two, so sums of steps carry no rounding error: 32 frames are exactly 1 s, and 33
    // frames are 1.03125 s, just past a one-second hold. Tests derive their expected numbers from
    // it, for example 5 / 32 = 0.15625 degrees per pixel, so changing it changes those too.
    static constexpr float kStep = 1.0f / 32;

    // The order of steps matters: files before the load that reads them, the customer before any
    // scene component runs, and the fixed step before the first frame.
    void SetUp() override {
        // The list holds a single scene, so "Pour" has index 0, the index loaded below.
        assets.Write("scenes/scenes.json", R"(["Pour"])");
        assets.Write("scenes/Pour.json", kScene);
        // These names have to cover the clips that the scene text refers to as "Clips/...",
        // without the resources folder or the extension. A new clip in the scene needs its name
        // added here.
        for (const char* clip : {"Forward", "Back0", "Back1", "Back2", "OneShotBottleAnim"})
            assets.Write(std::string("resources/Clips/") + clip + ".json", kClip);
        assets.Write("resources/Effects/Splash.json",
                     R"({"duration": 0.25, "burst": 4, "rate": 0, "lifetime": [0.2, 0.3]})");
        // A one-shot order for bottle 0 is the default; a test that needs another bottle orders
        // again later.
        Order(0, 0);
        // Matches the fixed step to the default frame length, so that one frame spans one fixed
        // step.
        engine.Clock().SetFixedStepTime(kStep);
        engine.LoadSceneNow(0);
        // The station moves from its authored z 13 to z 3 in this frame. Tests start after it, and
        // the one that checks the station's place runs no frame of its own.
        engine.RunFrame(kStep);
    }

    // The order at the counter: its kind and drink (the bottle index at the station).
    static void Order(int32_t sipiciesID, int32_t drinkID) {
        // Assigning the new object destroys the previous customer, so no pointer to it may be kept
        // across a call. The braces make a list with one entry: drink 2 gives {2}, not two zeros.
        game::GameManager::currentCustomer = std::make_unique<game::CurrentCostumer>(
            sipiciesID, drinkID, 10, "Drink", std::vector<int32_t>{drinkID}, 0, 0);
    }

    // A count of 0 runs nothing, which suits cases without a wait. Passing `seconds` changes the
    // frame's length but not the fixed step: a frame of 1/4 s spans eight fixed steps.
    void Frames(int count, float seconds = kStep) {
        for (int i = 0; i < count; ++i)
            engine.RunFrame(seconds);
    }

    engine::Node* Find(const char* path) const { return engine.FindNode(path); }
    // 0 is Gin, 1 is Rum and 2 is Vodka, in the order of the scene text, which is also the order's
    // drink index.
    engine::Node* Bottle(int i) const { return Find("Station/Bottles")->Child(i); }
    // Relies on each bottle's children standing as Body, Highlight, Pour, with the stream first
    // under Pour. A child inserted before them would shift these indices.
    engine::Node* Stream(int i) const { return Bottle(i)->Child(2)->Child(0); }
    engine::Node* Masker() const { return Find("Station/GlassHolder/Glass/Masker"); }
    // Covers the whole canvas and is authored active, unlike the picker. A test that reads its
    // active state as "a bottle was picked" has to switch it off first.
    engine::Node* Rotator() const { return Find("Canvas/BottleRotator"); }
    // Its ray mask of 512 is 1 << 9, so it tests layer 9 alone.
    engine::Node* Picker() const { return Find("Canvas/BottleRaycaster"); }
    // The scene has a BottleController on each of its three stations; this is the one-shot
    // station's, with counter 0.
    game::BottleController& Controller() const {
        return *Find("Station")->GetComponent<game::BottleController>();
    }
    // The node itself needs a MeshRenderer, as Highlight, Stream and Liquid have at this station;
    // the bottle above them has none.
    static engine::Rgba ColorOf(const engine::Node* node, const char* property) {
        return node->GetComponent<engine::MeshRenderer>()->GetMaterial().GetColor(property);
    }
    // Takes the clip's short name, "Forward" rather than "Clips/Forward". The node needs a
    // ClipPlayer of its own.
    bool ClipPlaying(const engine::Node* node, const char* name) const {
        return node->GetComponent<engine::ClipPlayer>()->IsPlaying(name);
    }

    // Members are built in this order and destroyed in reverse. The engine needs the asset root,
    // and the input and driver need the engine, so moving one up would use an object before it
    // exists.
    FreshRun run;
    TempAssets assets;
    // The member may share its name with the namespace because a name before :: is looked up only
    // among namespaces, types and templates. The asset folder is still empty here; SetUp fills it
    // before the load.
    engine::Engine engine{{.assetRoot = assets.Root()}};
    engine::Input& input = engine::Input::Of(engine);
    // Gets the same step as the fixture, so frames run through the driver are as long as those run
    // by Frames.
    engine::UiDriver driver{engine, kStep};
};

}  // namespace pouring_test
