/*
 * Loads the authored assets and checks the shape that the game code relies on: child order,
 * component types, trigger names and numbered paths. The tests share a fixture whose engine is new
 * for each test, and they work on cloned templates or on assets loaded by path, with no scene
 * loaded and no frame run. The number ranges are written into the loops, so content added beyond
 * them goes unchecked until the loops are widened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/core/CostumerController.h"
#include "game/core/GameManager.h"
#include "platform/animation/CharacterController.h"
#include "platform/animation/CharacterStateMachine.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Shader.h"

namespace {

class AuthoredContent : public ::testing::Test {
protected:
    engine::Node* Clone(const std::string& path) {
        return engine.Instantiate(*engine.GetAssets().Load<engine::Template>(path));
    }
    // Built without options, so assets come from the default root and not from a temporary folder
    // as in tests that write their own.
    engine::Engine engine;
};

}  // namespace

TEST_F(AuthoredContent, GlassesHaveTheFourChildrenTheServiceAddresses) {
    auto* data = engine.GetAssets().Load<game::GameplayData>("NewGameplayData");
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        engine::Node* glass = Clone("Glasses/Glass" + std::to_string(i));
        // An ASSERT leaves the whole test, so a wrong count stops here before the fixed child
        // indices below are used, and later glasses are not looked at.
        ASSERT_EQ(glass->ChildCount(), 4u);
        engine::Node* masker = glass->Child(0);
        auto* liquid = glass->Child(1)->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(liquid, nullptr);
        ASSERT_NE(liquid->GetMaterial().GetShader(), nullptr);
        EXPECT_EQ(liquid->GetMaterial().GetShader()->name, "Liquid");
        ASSERT_NE(liquid->masker, nullptr);
        // The liquid's cut point hangs under child 0, so moving child 0 is enough to raise or
        // lower the visible level.
        EXPECT_EQ(liquid->masker->Parent(), masker);
        EXPECT_NE(glass->Child(1)->Child(0)->GetComponent<engine::ParticleEffect>(), nullptr);
        EXPECT_FALSE(glass->Child(2)->ActiveSelf());
        EXPECT_NE(glass->Child(3)->Child(0), nullptr);

        // The liquid is cut at the glass bottom when the masker sits at the empty height of
        // its kind, and at the liquid's top when it sits at 0 (full).
        const engine::Mesh& mesh = liquid->GetMesh();
        // The masker moves in the glass's space but is read back in world space and compared with
        // mesh bounds, so the check also relies on the clone adding no offset or scale of its own.
        masker->SetLocalPosition({0, data->Glasses[static_cast<size_t>(i)].minLiquidMaskerPosY, 0});
        EXPECT_NEAR(liquid->masker->WorldPosition().y, mesh.boundsMin.y, 0.004f);
        masker->SetLocalPosition({0, 0, 0});
        EXPECT_NEAR(liquid->masker->WorldPosition().y, mesh.boundsMax.y, 0.004f);
    }
}

TEST_F(AuthoredContent, CustomersStartRightOfTheCounterFacingAwayAndCarryTheirParts) {
    for (int n = 0; n < 19; ++n) {
        SCOPED_TRACE(n);
        engine::Node* customer = Clone("Customers/Customer" + std::to_string(n));
        EXPECT_FALSE(customer->ActiveSelf());
        // CustomerTest shows the walk lasting until x is 3 and the turn bringing the heading down
        // to 180. A customer authored at x 3 or less would skip the walk, and one at 180 or less
        // would skip the turn.
        EXPECT_GT(customer->WorldPosition().x, 3.0f);
        EXPECT_GT(engine::EulerAngles(customer->WorldRotation()).y, 180.0f);
        auto* costumer = customer->GetComponent<game::CostumerController>();
        ASSERT_NE(costumer, nullptr);
        EXPECT_GT(costumer->walkSpeed, 0);
        EXPECT_GT(costumer->rotationSpeed, 0);
        ASSERT_NE(customer->Child(0)->GetComponent<engine::MeshRenderer>(), nullptr);
        auto* machine = customer->GetComponent<engine::CharacterStateMachine>();
        ASSERT_NE(machine, nullptr);
        const engine::CharacterController* controller = machine->Controller();
        ASSERT_NE(controller, nullptr);
        // Triggers are looked up by name, so renaming one in the content has to be matched in the
        // code that fires it.
        for (const char* trigger : {"Order", "Wait", "Walk", "Receive"})
            EXPECT_TRUE(controller->HasTrigger(trigger)) << trigger;
        EXPECT_TRUE(controller->HasClip("order1"));
        EXPECT_TRUE(controller->HasClip("receive1"));
    }
}

// Each material sets only properties its shader declares, with their types.
TEST_F(AuthoredContent, EveryMaterialLoadsAgainstItsShadersDeclaration) {
    const std::filesystem::path resources = engine.GetAssets().Root() / "resources";
    int materials = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(resources / "Materials")) {
        // Load takes a path relative to resources without its extension, so the five characters of
        // ".json" are cut: "Materials/A.json" becomes "Materials/A".
        if (entry.path().extension() != ".json") continue;
        std::string path = std::filesystem::relative(entry.path(), resources).string();
        path.resize(path.size() - 5);
        EXPECT_NO_THROW(engine.GetAssets().Load<engine::Material>(path)) << path;
        ++materials;
    }
    // Without this, a folder holding no materials would let the test pass with nothing checked.
    EXPECT_GT(materials, 0);
}

TEST_F(AuthoredContent, OutfitsAndCharacterClipsLoadByTheirPaths) {
    // Outfits are numbered from 1, while the clips below are numbered from 0.
    for (int m = 1; m <= 12; ++m)
        EXPECT_NO_THROW(engine.GetAssets().Load<engine::Material>(
            "Materials/Charackter/CharackterMat" + std::to_string(m)));
    for (int o = 0; o < 2; ++o)
        EXPECT_NO_THROW(engine.GetAssets().Load<engine::Clip>(
            "Animations/Charackter/Ordering/order" + std::to_string(o)));
    for (int r = 0; r < 5; ++r)
        EXPECT_NO_THROW(engine.GetAssets().Load<engine::Clip>(
            "Animations/Charackter/Receiving/receive" + std::to_string(r)));
}
