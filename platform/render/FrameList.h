#pragma once

#include <vector>

#include "platform/math/Math.h"

namespace engine {

struct Mesh;
class Material;
class Sprite;
class UiDrawList;

struct MeshDraw {
    const void* source;  // the renderer drawn, which stays the same from frame to frame
    const Mesh* mesh;
    Mat4 world;
    const Material* material;
    // With a masker: the world plane of the masker's local y 0, shown where
    // Dot(cut.xyz, p) <= cut.w; the normal is unit length. +inf w when there is no masker.
    Vec4 cut;
    bool castShadows;
    float depth;  // view depth of the mesh's centre, for sorting
};

struct ParticleDraw {
    Vec3 position;
    float size;
    float rotation;  // degrees about the view axis
    Rgba color;
    bool square;
    float depth;
};

struct LightSetup {
    Vec3 keyDirection{0.45f, -0.8f, 0.4f};  // the way the key light travels, unit length
    Rgba keyColor{1.0f, 0.84f, 0.64f, 1};
    float keyIntensity = 1.1f;
    bool shadows = true;
    Rgba skyColor{0.36f, 0.30f, 0.34f, 1};
    Rgba groundColor{0.16f, 0.10f, 0.07f, 1};
};

// What a camera sees.
struct CameraView {
    Mat4 view = Mat4::Identity();
    Mat4 projection = Mat4::Identity();
    Vec3 position;
    Rgba background{0.05f, 0.04f, 0.06f, 1};
};

// Everything one frame draws, in order: opaque meshes, transparent meshes back to front,
// particles back to front, then the user interface in screen space. Meshes outside the
// camera's view are left out; the shadow casters are all of them, seen or not (one out of
// view may shade one in view).
struct FrameList {
    int width = 0, height = 0;
    // The 3D scene is drawn at this size and scaled up to width x height; the interface is
    // drawn at width x height.
    int sceneWidth = 0, sceneHeight = 0;
    float time = 0;
    CameraView camera;
    LightSetup light;
    std::vector<MeshDraw> shadowCasters;
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparent;
    std::vector<ParticleDraw> particles;
    const UiDrawList* ui = nullptr;
    // The screen's frame, interface and all: on a screen that keeps its picture, the backend
    // may draw again only what changed since the last one.
    bool screenFrame = false;
};

}  // namespace engine
