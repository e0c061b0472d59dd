#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

void ExpectVec(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A canvas with a 720 x 1280 reference resolution and one child rectangle.
class RectTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvasNode = engine.CreateNode("Canvas");
        canvas = canvasNode->AddComponent<engine::Canvas>();
        engine::Node* node = engine.CreateNode("Child", canvasNode);
        rect = node->AddComponent<RectTransform>();
    }
    engine::Engine engine;
    engine::Node* canvasNode = nullptr;
    engine::Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
};

TEST_F(RectTransformTest, ScreenRectanglesAtSeveralScreenSizes) {
    struct Case {
        int width, height;
        float match;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;
    };
    const float root2 = std::sqrt(2.0f);
    const Case cases[] = {
        // Centre anchors at the reference size: one unit, one pixel.
        {720,
         1280,
         0,
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {10, 20},
         {100, 50},
         {320, 635, 100, 50}},
        // Twice the reference width: everything doubles around the centre.
        {1440,
         2560,
         0,
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {10, 20},
         {100, 50},
         {640, 1270, 200, 100}},
        // Stretched with a margin, scale 1.5.
        {1080, 1920, 0, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {15, 30, 1050, 1860}},
        // Landscape matching the height: scale 720 / 1280.
        {1280,
         720,
         1,
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 50},
         {200, 100},
         {56.25f, 28.125f, 112.5f, 56.25f}},
        // Halfway between width (x2) and height (x1) in log scale: sqrt 2, top-right corner.
        {1440,
         1280,
         0.5f,
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 100},
         {1440 - 110 * root2, 1280 - 110 * root2, 100 * root2, 100 * root2}},
        // A bottom strip: anchored across the width, fixed height.
        {720, 1280, 0, {0, 0}, {1, 0}, {.5f, 0}, {0, 40}, {0, 200}, {0, 40, 720, 200}},
    };
    for (const Case& c : cases) {
        engine::Screen::Of(engine).SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        rect->SetAnchorMin(c.anchorMin);
        rect->SetAnchorMax(c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetAnchoredPosition(c.anchoredPosition);
        rect->SetSizeDelta(c.sizeDelta);
        ExpectRect(rect->ScreenRect(), c.expected);
    }
}

TEST_F(RectTransformTest, ScaleToFitKeepsTheReferenceInsideWiderAndNarrowerScreens) {
    canvas->scaleMode = engine::CanvasScaleMode::ScaleToFit;
    canvas->referenceResolution = {1080, 1920};
    canvas->matchWidthOrHeight = 0.5f;  // not used by this mode
    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {
        {1080, 1920, 1.0f},       // the reference's own shape
        {960, 1280, 2.0f / 3},    // wider: the height decides
        {640, 1280, 0.5925926f},  // narrower: the width decides
        {1920, 1080, 0.5625f},    // landscape
    };
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({1080, 1920});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::Of(engine).SetSize(c.width, c.height);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        // A full-reference rectangle at the lower-left corner never leaves the screen.
        Rect r = rect->ScreenRect();
        EXPECT_LE(r.width, c.width + 0.01f);
        EXPECT_LE(r.height, c.height + 0.01f);
        EXPECT_TRUE(std::abs(r.width - c.width) < 0.01f || std::abs(r.height - c.height) < 0.01f);
    }
}

TEST_F(RectTransformTest, OffsetsAndAnchoredPositionDescribeTheSameRectangle) {
    struct Case {
        Vec2 pivot, offsetMin, offsetMax, sizeDelta, anchoredPosition;
    };
    const Case cases[] = {
        {{.5f, .5f}, {10, 20}, {-30, -40}, {-40, -60}, {-10, -10}},
        {{0, 1}, {10, 20}, {-30, -40}, {-40, -60}, {10, -40}},
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        {{1, 0}, {900, 0}, {900, 0}, {0, 0}, {900, 0}},
    };
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    for (const Case& c : cases) {
        rect->SetPivot(c.pivot);
        rect->SetOffsetMin(c.offsetMin);
        rect->SetOffsetMax(c.offsetMax);
        ExpectVec(rect->SizeDelta(), c.sizeDelta);
        ExpectVec(rect->AnchoredPosition(), c.anchoredPosition);
        ExpectVec(rect->OffsetMin(), c.offsetMin);
        ExpectVec(rect->OffsetMax(), c.offsetMax);
        // The edges in pixels are the canvas edges moved by the offsets.
        const Rect screen = rect->ScreenRect();
        EXPECT_NEAR(screen.x, c.offsetMin.x, 1e-2f);
        EXPECT_NEAR(screen.y, c.offsetMin.y, 1e-2f);
        EXPECT_NEAR(screen.x + screen.width, 720 + c.offsetMax.x, 1e-2f);
        EXPECT_NEAR(screen.y + screen.height, 1280 + c.offsetMax.y, 1e-2f);
    }
    // Setting the anchored position moves both offsets alike.
    rect->SetAnchoredPosition(rect->AnchoredPosition() + Vec2{-5, 7});
    ExpectVec(rect->OffsetMin(), {895, 7});
    ExpectVec(rect->OffsetMax(), {895, 7});
}

TEST_F(RectTransformTest, NodeMovesAreTheAnchoredPositionsMoves) {
    rect->SetAnchoredPosition({50, 60});
    // World space of a screen canvas is screen pixels: the centre of the screen plus 50, 60.
    EXPECT_EQ(rect->GetNode().WorldPosition(), (engine::Vec3{410, 700, 0}));
    rect->GetNode().SetWorldPosition({360 + 5, 640 - 5, 0});
    ExpectVec(rect->AnchoredPosition(), {5, -5});
    rect->GetNode().SetLocalPosition({-100, 0, 3});
    ExpectVec(rect->AnchoredPosition(), {-100, 0});
    EXPECT_EQ(rect->GetNode().LocalPosition().z, 3);
}

TEST_F(RectTransformTest, ResizedScreenKeepsTheAnchoredPlacement) {
    rect->SetAnchorMin({1, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetAnchoredPosition({-50, -50});
    engine.RunFrame(1.0f / 60);
    engine::Screen::Of(engine).SetSize(1080, 1920);  // scale 1.5
    engine.RunFrame(1.0f / 60);                      // laid out again in the Input phase
    EXPECT_NEAR(rect->GetNode().WorldPosition().x, 1080 - 75, 1e-3f);
    EXPECT_NEAR(rect->GetNode().WorldPosition().y, 1920 - 75, 1e-3f);
    ExpectVec(rect->AnchoredPosition(), {-50, -50});
}

TEST_F(RectTransformTest, ScaleRotationAndNestingShapeTheScreenRectangle) {
    engine::Node* childNode = engine.CreateNode("Inner", &rect->GetNode());
    RectTransform* inner = childNode->AddComponent<RectTransform>();
    rect->SetSizeDelta({200, 100});
    inner->SetAnchorMin({0, 0});
    inner->SetAnchorMax({0.5f, 1});
    inner->SetSizeDelta({0, 0});
    ExpectRect(inner->ScreenRect(), {260, 590, 100, 100});
    rect->GetNode().SetLocalScale({2, 2, 1});
    ExpectRect(inner->ScreenRect(), {160, 540, 200, 200});
    rect->GetNode().SetLocalScale({1, 1, 1});
    rect->GetNode().SetLocalRotation(engine::Quat::Euler(0, 0, 90));
    ExpectRect(rect->ScreenRect(), {310, 540, 100, 200});
    EXPECT_TRUE(rect->ContainsScreenPoint({360, 735}));
    EXPECT_FALSE(rect->ContainsScreenPoint({455, 640}));
}

TEST_F(RectTransformTest, DegenerateRectanglesContainNothing) {
    rect->SetSizeDelta({0, 100});
    EXPECT_FALSE(rect->ContainsScreenPoint({360, 640}));
    EXPECT_EQ(rect->ScreenRect().width, 0);
    rect->SetSizeDelta({100, 100});
    rect->GetNode().SetLocalScale({0, 0, 0});
    EXPECT_FALSE(rect->ContainsScreenPoint({360, 640}));
    rect->GetNode().SetLocalScale({1, 1, 1});
    // Anchors the wrong way round give a rectangle turned inside out; it stays finite.
    rect->SetAnchorMin({1, 1});
    rect->SetAnchorMax({0, 0});
    rect->SetSizeDelta({0, 0});
    const Rect screen = rect->ScreenRect();
    EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.width));
    EXPECT_NEAR(screen.width, 720, 1e-3f);
    // A rectangle outside any canvas has an empty parent and stays put.
    RectTransform* loose = engine.CreateNode("Loose")->AddComponent<RectTransform>();
    ExpectRect(loose->ScreenRect(), {-50, -50, 100, 100});
}

}  // namespace
