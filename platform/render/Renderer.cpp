#include "platform/render/Renderer.h"

#include <algorithm>
#include <limits>

#include "platform/core/Node.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ParticleSettings.h"

namespace engine {
namespace {

float ViewDepth(const Mat4& view, Vec3 world) {
    return view.TransformPoint(world).z;
}

MeshDraw DrawOf(const MeshRenderer& renderer, const Mat4& view) {
    const Node& node = renderer.GetNode();
    const Mesh& mesh = renderer.GetMesh();
    const Mat4& world = node.WorldMatrix();
    float cut = std::numeric_limits<float>::infinity();
    if (renderer.masker) cut = renderer.masker->WorldPosition().y;
    return {&mesh,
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
        if (s.fadeOut) color.a *= Clamp01((1 - life) * 4);
        out.push_back(
            {p.position, p.size, p.rotation, color, s.square, ViewDepth(view, p.position)});
    }
}

}  // namespace

Renderer::Renderer(Engine& engine) : m_engine(engine), m_backend(std::make_unique<NullBackend>()) {
    engine.AddHook(FramePhase::Render, [this] { RenderFrame(); });
}

Renderer::~Renderer() = default;

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
    m_backend = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

void Renderer::SetScreenSize(int width, int height) {
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

void Renderer::RenderFrame() {
    std::vector<CameraView> views;
    if (m_cameras) views = m_cameras(m_width, m_height);
    if (views.empty()) views.push_back(CameraView{});  // clears the screen, draws the interface
    for (size_t i = 0; i < views.size(); ++i)
        RenderView(views[i], nullptr, i + 1 == views.size());
}

void Renderer::RenderView(const CameraView& view, OffscreenImage* target, bool withUi) {
    int w = target ? target->Width() : m_width, h = target ? target->Height() : m_height;
    FrameList frame = BuildFrame(view, w, h);
    if (withUi) {
        PaintUi(w, h);
        frame.ui = &m_ui;
    }
    m_backend->Draw(frame, target);
}

void Renderer::PaintUi(int width, int height) {
    m_ui.Clear();
    for (const UiPainter& painter : m_painters)
        painter(m_ui, width, height);
}

LightSetup Renderer::GatherLights() {
    LightSetup setup;
    bool haveKey = false, haveAmbient = false;
    for (Component* c : m_engine.LiveOrder()) {
        const auto* light = dynamic_cast<const Light*>(c);
        if (!light) continue;
        if (light->kind == Light::Kind::Directional && !haveKey) {
            haveKey = true;
            setup.keyDirection = Normalized(light->GetNode().Forward());
            setup.keyColor = light->color;
            setup.keyIntensity = light->intensity;
            setup.shadows = light->shadows;
        } else if (light->kind == Light::Kind::Ambient) {
            Vec4 sky = light->color.ToVec4() * light->intensity;
            Vec4 ground = light->groundColor.ToVec4() * light->intensity;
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
    frame.width = width;
    frame.height = height;
    frame.time = m_engine.Clock().Time();
    frame.camera = view;
    frame.light = GatherLights();
    for (Component* c : m_engine.LiveOrder()) {
        if (const auto* mesh = dynamic_cast<const MeshRenderer*>(c)) {
            MeshDraw draw = DrawOf(*mesh, view.view);
            (draw.material->Transparent() ? frame.transparent : frame.opaque).push_back(draw);
        } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(c)) {
            if (effect->effect) AddParticles(*effect, view.view, frame.particles);
        }
    }
    // Far to near for blending; stable, so equal depths keep the scene order.
    auto farFirst = [](const auto& a, const auto& b) { return a.depth > b.depth; };
    std::stable_sort(frame.transparent.begin(), frame.transparent.end(), farFirst);
    std::stable_sort(frame.particles.begin(), frame.particles.end(), farFirst);
    return frame;
}

}  // namespace engine
