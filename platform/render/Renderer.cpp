/*
 * Turns the live scene into sorted frame lists and hands them to a replaceable backend. The
 * engine's render phase calls RenderFrame, which sends each camera through RenderView; that builds
 * the list with BuildFrame, adds the interface when asked and calls the backend's Draw. A null
 * image stands for the screen, and ScreenImage puts an off-screen one in its place while
 * redirection is on. The interface list m_ui is shared and refilled for each view that shows it.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <limits>

#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/render/CanvasPainter.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ParticleSettings.h"
#include "platform/render/ShadowFit.h"

namespace engine {
namespace {

// Larger is farther from the camera, which the sorts in BuildFrame depend on.
float ViewDepth(const Mat4& view, Vec3 world) {
    return view.TransformPoint(world).z;
}

// The masker's local plane y = 0 in world space, so the cut tilts and moves with the masker;
// the mesh shows on its negative side.
Vec4 CutPlane(const Node* masker) {
    // With a zero normal and an infinite offset, each finite point counts as on the negative side,
    // so nothing is cut.
    if (!masker) return {0, 0, 0, std::numeric_limits<float>::infinity()};
    const Mat4 toLocal = Inverse(masker->WorldMatrix());
    // A world point's local y is this row of the inverse dotted with the point, plus At(1, 3).
    // Dividing by the row's length gives a unit normal and leaves the plane where it is: a masker
    // at height 2 scaled by 0.5 has row (0, 2, 0) and At(1, 3) = -4, giving {0, 1, 0, 2}.
    Vec3 normal{toLocal.At(1, 0), toLocal.At(1, 1), toLocal.At(1, 2)};
    float length = Length(normal);
    if (!(length > 0)) {  // a masker squashed flat: cut at its height
        return {0, 1, 0, masker->WorldPosition().y};
    }
    return {normal.x / length, normal.y / length, normal.z / length, -toLocal.At(1, 3) / length};
}

// One depth, taken at the mesh's centre, orders the whole mesh however large it is.
MeshDraw DrawOf(const MeshRenderer& renderer, const Mat4& view) {
    const Node& node = renderer.GetNode();
    const Mesh& mesh = renderer.GetMesh();
    const Mat4& world = node.WorldMatrix();
    Vec4 cut = CutPlane(renderer.masker);
    return {&renderer,
            &mesh,
            world,
            &renderer.GetMaterial(),
            cut,
            renderer.castShadows,
            ViewDepth(view, world.TransformPoint(mesh.Center()))};
}

void AddParticles(const ParticleEffect& effect, const Mat4& view, std::vector<ParticleDraw>& out) {
    const ParticleSettings& s = *effect.effect;
    for (const Particle& p : effect.Particles()) {
        float life = p.age / p.lifetime;
        Rgba color = p.color;
        // Full alpha for the first three quarters of the life, then a straight fade to zero: at
        // 0.9 of it the factor is 0.4.
        if (s.fadeOut) color.a *= Clamp01((1 - life) * 4);
        out.push_back(
            {p.position, p.size, p.rotation, color, s.square, ViewDepth(view, p.position)});
    }
}

}  // namespace

Renderer::Renderer(Engine& engine)
    : m_engine(engine),
      m_backend(std::make_unique<NullBackend>()),
      m_canvases(std::make_unique<CanvasPainter>(engine)) {
    engine.AddHook(FramePhase::Render, [this] { RenderFrame(); });
}

// Defined here, where CanvasPainter is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
Renderer::~Renderer() = default;

// m_backend is never left null: passing null goes back to a NullBackend. The screen image goes
// first, while the backend that made it still exists.
void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
    m_screenImage.reset();  // made by the old backend
    m_backend = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

CameraView Renderer::ViewOf(const Camera& camera) {
    return {camera.ViewMatrix(), camera.ProjectionMatrix(), camera.GetNode().WorldPosition(),
            camera.clearColor};
}

void Renderer::RenderFrame() {
    m_resolution.Observe(m_engine.Clock().FrameTime());
    // The last camera without a target texture carries the interface, so it lies over all the
    // screen views and is painted once a frame. With a screen camera, a texture camera and another
    // screen camera, the third gets it.
    const Camera* last = nullptr;
    for (const Camera* camera : Camera::All(m_engine))
        if (!camera->targetTexture) last = camera;
    for (const Camera* camera : Camera::All(m_engine)) {
        OffscreenImage* image = ImageOf(camera->targetTexture);
        if (camera->targetTexture && !image) continue;  // a target the renderer did not make
        RenderView(ViewOf(*camera), image, camera == last);
    }
    // Also reached when every camera draws into a texture, so the screen still gets its interface.
    if (!last) RenderView(CameraView{}, nullptr, true);
}

void Renderer::RenderCamera(const Camera& camera) {
    OffscreenImage* image = ImageOf(camera.targetTexture);
    if (camera.targetTexture && !image) return;
    RenderView(ViewOf(camera), image, false);
}

// Sizes below 1 are raised to 1, so read the size from the target returned. The target is a heap
// object of its own, so its address holds while m_temporaries grows, until ReleaseTemporary frees
// it along with its image.
RenderTarget* Renderer::GetTemporary(int width, int height, int depthBits) {
    Temporary temporary;
    temporary.image =
        m_backend->CreateOffscreen(std::max(width, 1), std::max(height, 1), depthBits);
    temporary.target = std::make_unique<RenderTarget>();
    temporary.target->width = temporary.image->Width();
    temporary.target->height = temporary.image->Height();
    temporary.target->native = temporary.image.get();
    m_temporaries.push_back(std::move(temporary));
    return m_temporaries.back().target.get();
}

void Renderer::ReleaseTemporary(RenderTarget* target) {
    std::erase_if(m_temporaries, [target](const Temporary& t) { return t.target.get() == target; });
}

// Compares addresses without reading the target, so a pointer that is not in the list just gives
// null.
OffscreenImage* Renderer::ImageOf(const RenderTarget* target) const {
    for (const Temporary& t : m_temporaries)
        if (target && t.target.get() == target) return t.image.get();
    return nullptr;
}

void Renderer::RedirectScreen(bool offscreen) {
    m_redirected = offscreen;
    if (!offscreen) m_screenImage.reset();
}

OffscreenImage* Renderer::ScreenImage() {
    if (!m_redirected) return nullptr;
    const Screen& screen = Screen::Of(m_engine);
    // Made on first use and again whenever the screen's size changes.
    if (!m_screenImage || m_screenImage->Width() != screen.Width() ||
        m_screenImage->Height() != screen.Height())
        m_screenImage = m_backend->CreateOffscreen(screen.Width(), screen.Height(), 24);
    return m_screenImage.get();
}

std::vector<uint8_t> Renderer::ReadScreenPixels() {
    const Screen& screen = Screen::Of(m_engine);
    return m_backend->ReadPixels(ScreenImage(), 0, 0, screen.Width(), screen.Height());
}

void Renderer::RenderView(const CameraView& view, OffscreenImage* target, bool withUi) {
    // Taken before target is replaced, so a redirected screen still counts as the screen below.
    const bool toScreen = !target;
    if (!target) target = ScreenImage();
    const Screen& screen = Screen::Of(m_engine);
    int w = target ? target->Width() : screen.Width();
    int h = target ? target->Height() : screen.Height();
    FrameList frame = BuildFrame(view, w, h);
    // Only screen views may have a reduced scene size; images keep the full size BuildFrame set.
    if (toScreen) m_resolution.SceneSize(w, h, frame.sceneWidth, frame.sceneHeight);
    if (withUi) {
        PaintUi(w, h);
        frame.ui = &m_ui;
    }
    // Set for the view that carries the interface on the screen, so once per RenderFrame and never
    // by RenderCamera.
    frame.screenFrame = toScreen && withUi;
    m_backend->Draw(frame, target);
}

void Renderer::PaintUi(int width, int height) {
    m_ui.Clear();
    m_canvases->Paint(m_ui);
    for (const UiPainter& painter : m_painters)
        painter(m_ui, width, height);
}

// The first directional light in the list becomes the key light and later ones are ignored, while
// ambient lights add up.
LightSetup Renderer::GatherLights() {
    LightSetup setup;
    bool haveKey = false, haveAmbient = false;
    for (const Light* light : m_lights.Of(m_engine)) {
        if (light->kind == Light::Kind::Directional && !haveKey) {
            haveKey = true;
            setup.keyDirection = Normalized(light->GetNode().Forward());
            setup.keyColor = light->color;
            setup.keyIntensity = light->intensity;
            setup.shadows = light->shadows;
        } else if (light->kind == Light::Kind::Ambient) {
            Vec4 sky = light->color.ToVec4() * light->intensity;
            Vec4 ground = light->groundColor.ToVec4() * light->intensity;
            // The first ambient light replaces the setup's default and later ones add to it: white
            // at 0.5 and at 0.25 give 0.75.
            setup.skyColor = Rgba::FromVec4(haveAmbient ? setup.skyColor.ToVec4() + sky : sky);
            setup.groundColor =
                Rgba::FromVec4(haveAmbient ? setup.groundColor.ToVec4() + ground : ground);
            haveAmbient = true;
        }
    }
    return setup;
}

FrameList Renderer::BuildFrame(const CameraView& view, int width, int height) {
    FrameList frame;
    frame.width = frame.sceneWidth = width;
    frame.height = frame.sceneHeight = height;
    frame.time = m_engine.Clock().Time();
    frame.camera = view;
    frame.light = GatherLights();
    const Mat4 viewProjection = view.projection * view.view;
    for (const MeshRenderer* mesh : m_meshes.Of(m_engine)) {
        MeshDraw draw = DrawOf(*mesh, view.view);
        bool transparent = draw.material->Transparent();
        // Collected before the visibility test, since a mesh outside the view can still throw its
        // shadow into it. Transparent meshes cast none.
        if (!transparent && draw.castShadows) frame.shadowCasters.push_back(draw);
        if (!BoxMayShow(draw, viewProjection)) continue;
        (transparent ? frame.transparent : frame.opaque).push_back(draw);
    }
    // AddParticles reads the settings unchecked, so effects without any are passed over here.
    for (const ParticleEffect* effect : m_effects.Of(m_engine))
        if (effect->effect) AddParticles(*effect, view.view, frame.particles);
    // Opaque near to far, so hidden surfaces fail the depth test before they are shaded;
    // transparent far to near for blending. Stable: equal depths keep the scene order.
    std::stable_sort(frame.opaque.begin(), frame.opaque.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.depth < b.depth; });
    // Generic because it orders both mesh and particle draws, which stay in separate lists.
    auto farFirst = [](const auto& a, const auto& b) { return a.depth > b.depth; };
    std::stable_sort(frame.transparent.begin(), frame.transparent.end(), farFirst);
    std::stable_sort(frame.particles.begin(), frame.particles.end(), farFirst);
    return frame;
}

}  // namespace engine
