#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {
class Material;
class Node;
}  // namespace engine

namespace game {

// The drain of the shaken mixer: its stream grows, the glass fills in the mix's colour, the
// stream shrinks; then either the tonic bottle is lit or the ice step opens. Runs per frame
// but steps by the fixed step time, like the bottles' pours.
class MixerDrainer : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    // The mixer's pour stream (station child 2, its child 2, its child 0); set on the first
    // frame.
    engine::Node* liquid = nullptr;
    // The glass's liquid masker; set at each drain start.
    engine::Node* liquidInGlass = nullptr;
    // Authored.
    float flowSpeed = 0;
    float liquidMaskerSpeed = 0;
    // The stream's parent scale for each glass kind, by the order's glassID.
    std::vector<engine::Vec3> liquidScaleForGlasses;
    // Phases: the stream grows, the glass fills, the stream shrinks.
    bool flow = false;
    bool fill = false;
    bool inverse = false;
    engine::Material* liquidMaterial = nullptr;
    // The tonic is poured after the drain; otherwise the ice step follows.
    bool EnableTonic = false;

    void OnFirstFrame() override;
    void OnActivate() override;
    void OnFrame() override;
    void OnDeactivate() override;

private:
    void ShowStream();
    void GrowStream(float amount, float xShift);
    void FinishFillingProcess();
};

}  // namespace game
