#include "platform/render/gl/GlBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/assets/Assets.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ScreenChanges.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/ShadowCasters.h"
#include "platform/render/ShadowFit.h"
#include "platform/render/Sprite.h"
#include "platform/render/SteadyShadowFit.h"
#include "platform/render/StillScene.h"
#include "platform/render/UiDrawList.h"

namespace engine {
namespace {

// Side of both depth maps in texels. DrawShadows copies one onto the other, and a depth blit needs
// equal sizes.
constexpr int kShadowSize = 1024;
constexpr uint64_t kEvictAfterFrames = 600;  // GPU copies unused this long are freed
// A software rasteriser bins everything it is given on our thread and rasterises only when
// flushed: handing it work every this many triangles lets its threads shade the first
// meshes while we submit the rest.
constexpr size_t kKickTriangles = 8000;

// Mesa's llvmpipe and softpipe, SwiftShader: rasterisers that run on the processor. A GPU,
// a tile-based one above all, is not flushed in the middle of a frame.
bool SoftwareRasteriser() {
    // glGetString gives null when it fails; the empty name then matches nothing and the device
    // counts as a GPU.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string renderer = name ? name : "";
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader"})
        if (renderer.find(software) != std::string::npos) return true;
    return false;
}

// Whether the screen's own framebuffer has depth; a browser page's need not.
bool ScreenHasDepth() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    return bits > 0;
}

GLuint Compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

std::string ShaderLog(GLuint shader) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return log;
}

// Programs compiled and linked as a batch: none is asked for its result until all have been
// handed over, so a browser's GPU process (or a driver's threads) works on them side by
// side, and while the caller goes on with other work, instead of answering for each in turn.
class ProgramBatch {
public:
    explicit ProgramBatch(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    ProgramBatch(const ProgramBatch&) = delete;
    ProgramBatch& operator=(const ProgramBatch&) = delete;
    ~ProgramBatch() {
        for (Pending& p : m_pending) {
            glDeleteShader(p.vertex);
            glDeleteShader(p.fragment);
        }
    }

    // Starts <folder>/<name>.vert and .frag with the defines in front, and <name>.glsl,
    // where there is one, in front of both (what the two stages share).
    GLuint Start(const std::string& name, const std::string& defines) {
        std::string header = "#version 300 es\n" + defines;
        if (const std::optional<std::string>& common = Source(name + ".glsl")) header += *common;
        Pending p{glCreateProgram(), Compile(GL_VERTEX_SHADER, header + Required(name + ".vert")),
                  Compile(GL_FRAGMENT_SHADER, header + Required(name + ".frag")), name, defines};
        glAttachShader(p.program, p.vertex);
        glAttachShader(p.program, p.fragment);
        glLinkProgram(p.program);
        m_pending.push_back(std::move(p));
        return m_pending.back().program;
    }

    // Throws, naming the shader and its log, for the first program that did not build.
    void Check() {
        for (const Pending& p : m_pending) {
            GLint ok = 0;
            glGetProgramiv(p.program, GL_LINK_STATUS, &ok);
            if (ok) continue;
            const std::pair<GLuint, const char*> stages[] = {{p.vertex, ".vert"},
                                                             {p.fragment, ".frag"}};
            for (auto [shader, stage] : stages) {
                glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
                if (!ok)
                    throw std::runtime_error("shader " + p.name + stage + " " + p.defines +
                                             "does not compile: " + ShaderLog(shader));
            }
            char log[2048] = {};
            glGetProgramInfoLog(p.program, sizeof log, nullptr, log);
            throw std::runtime_error("shader " + p.name + " does not link: " + log);
        }
    }

private:
    struct Pending {
        GLuint program, vertex, fragment;
        std::string name, defines;
    };

    // Each file read once, however many variants of its program the batch starts.
    const std::optional<std::string>& Source(const std::string& file) {
        auto it = m_sources.find(file);
        if (it == m_sources.end())
            it = m_sources.emplace(file, Assets::ReadWhole(m_folder / file)).first;
        return it->second;
    }
    const std::string& Required(const std::string& file) {
        const std::optional<std::string>& text = Source(file);
        if (!text) throw std::runtime_error("cannot read shader " + (m_folder / file).string());
        return *text;
    }

    std::filesystem::path m_folder;
    std::vector<Pending> m_pending;
    std::map<std::string, std::optional<std::string>> m_sources;
};

// A material property and where its program takes it.
struct PropertyUniform {
    ShaderProperty property;
    GLint location;
};

struct MeshProgram {
    GLuint id = 0;
    GLint model, normalMatrix, viewProjection, lightViewProjection, eye, lightDirection, lightColor,
        sky, ground, shadowMap, shadows, cut, time;
    std::vector<PropertyUniform> properties;

    void Find() {
        auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
        model = at("u_model");
        normalMatrix = at("u_normalMatrix");
        viewProjection = at("u_viewProjection");
        lightViewProjection = at("u_lightViewProjection");
        eye = at("u_eye");
        lightDirection = at("u_lightDirection");
        lightColor = at("u_lightColor");
        sky = at("u_sky");
        ground = at("u_ground");
        shadowMap = at("u_shadowMap");
        shadows = at("u_shadows");
        cut = at("u_cut");
        time = at("u_time");
    }

    // A declared property its program does not use would never show.
    void FindProperties(const Shader& shader) {
        for (const ShaderProperty& property : shader.properties) {
            GLint location = glGetUniformLocation(id, property.uniform.c_str());
            if (location < 0)
                throw std::runtime_error("shader " + shader.name + ": its program does not use " +
                                         property.uniform + ", the uniform of " + property.name);
            properties.push_back({property, location});
        }
    }

    void SetProperties(const Material& material) const {
        for (const PropertyUniform& u : properties) {
            const ShaderProperty& p = u.property;
            if (p.type == ShaderProperty::Type::Color) {
                Rgba c = material.ColorOr(p.name, p.defaultColor);
                glUniform4f(u.location, c.r, c.g, c.b, c.a);
            } else {
                glUniform1f(u.location, material.FloatOr(p.name, p.defaultFloat));
            }
        }
    }
};

// A vao of 0 means not uploaded yet; Upload goes by that. lastFrame is the frame of the latest use
// and decides about eviction.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    uint64_t lastFrame = 0;
};

// An id of 0 means not created yet. The version is that of the font atlas last uploaded; sprites
// leave it at 0.
struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
    uint64_t lastFrame = 0;
};

// Colour (RGBA8) and depth renderbuffers; with samples, multisampled, to be resolved into a
// single-sampled image before anything reads them. A drawable image keeps its colour in a
// texture instead, for a shader to sample.
class GlImage : public OffscreenImage {
public:
    enum class Color { Renderbuffer, Texture };

    GlImage(int width, int height, int depthBits, int samples = 0, Color kind = Color::Renderbuffer)
        : OffscreenImage(width, height, depthBits) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (kind == Color::Texture)
            AttachTexture(width, height);
        else
            AttachRenderbuffer(width, height, samples);
        if (depthBits > 0) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorageMultisample(
                GL_RENDERBUFFER, samples,
                depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Release();
            throw std::runtime_error("off-screen image " + std::to_string(width) + "x" +
                                     std::to_string(height) + " is not supported");
        }
    }
    ~GlImage() override { Release(); }

    GLuint fbo = 0, color = 0, texture = 0, depth = 0;
    // Tells images apart after one is gone (the screen's is made again at the same address).
    const uint64_t serial = ++s_made;

private:
    static inline uint64_t s_made = 0;
    void AttachRenderbuffer(int width, int height, int samples) {
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    }
    void AttachTexture(int width, int height) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    void Release() {
        glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteRenderbuffers(1, &color);
        if (texture) glDeleteTextures(1, &texture);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = texture = depth = 0;
    }
};

// Copies a multisampled image into a single-sampled one of the same size.
void Resolve(GLuint from, GLuint to, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Sets a uniform of the program in use, so glUseProgram comes first. GL_FALSE means GL takes the
// 16 floats column by column.
void SetMatrix(GLint location, const Mat4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
}

void SetColor3(GLint location, Rgba c) {
    glUniform3f(location, c.r, c.g, c.b);
}

// The inverse transpose of the upper 3 x 3, which keeps normals upright under scaling.
void SetNormalMatrix(GLint location, const Mat4& world) {
    Mat4 inverse = Inverse(world);
    float n[9];
    // At takes row and column, so the swapped arguments do the transposing. A scale of 2 along x
    // becomes 0.5 here, which tilts normals the right way on stretched surfaces; their length is
    // not kept.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            n[col * 3 + row] = inverse.At(col, row);
    glUniformMatrix3fv(location, 1, GL_FALSE, n);
}

// Multiplies colour by alpha before upload, so linear filtering and mipmaps do not draw the colour
// of fully transparent pixels into the edges. DrawUi's blending counts on it.
std::vector<uint8_t> Premultiplied(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out(rgba.size());
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        // Adding 127 rounds to the nearest value: colour 200 at alpha 128 is 25600, plus 127 and
        // divided by 255 gives 100.
        for (int c = 0; c < 3; ++c)
            out[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
        out[i + 3] = rgba[i + 3];
    }
    return out;
}

// Two triangles over the rectangle from lo to hi, as the interface's vertices.
void AppendRect(std::vector<UiVertex>& out, Vec2 lo, Vec2 hi) {
    const Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back({corners[i], {0, 0}, {1, 1, 1, 1}});
}

// corner holds the place within the quad in x and y, 0 to 1, and in z 1 for a square particle and
// 0 otherwise.
struct ParticleVertex {
    Vec3 position;
    Vec4 corner;
    Rgba color;
};

const std::vector<const MeshDraw*>& Pointers(const std::vector<MeshDraw>& draws,
                                             std::vector<const MeshDraw*>& out) {
    out.clear();
    for (const MeshDraw& d : draws)
        out.push_back(&d);
    return out;
}

// The whole pixels of a width x height target from lo to hi (-1..1 across it), with one to
// spare on each side, within `within` (x0, y0, x1, y1); x1 <= x0 or y1 <= y0 when none.
std::array<int, 4> PixelsOf(Vec2 lo, Vec2 hi, int width, int height,
                            const std::array<int, 4>& within) {
    auto edge = [](float clip, int size, int least, int most, bool upper) {
        const float at = std::clamp((clip + 1) * 0.5f * static_cast<float>(size),
                                    static_cast<float>(least - 1), static_cast<float>(most + 1));
        const int pixel =
            upper ? static_cast<int>(std::ceil(at)) + 1 : static_cast<int>(std::floor(at)) - 1;
        return std::clamp(pixel, least, most);
    };
    return {edge(lo.x, width, within[0], within[2], false),
            edge(lo.y, height, within[1], within[3], false),
            edge(hi.x, width, within[0], within[2], true),
            edge(hi.y, height, within[1], within[3], true)};
}

// The shadow map's texels a box in the light's clip space covers.
std::array<int, 4> Texels(const BoundingBox& box) {
    if (box.Empty()) return {0, 0, 0, 0};
    return PixelsOf({box.lo.x, box.lo.y}, {box.hi.x, box.hi.y}, kShadowSize, kShadowSize,
                    {0, 0, kShadowSize, kShadowSize});
}

void SetOpaqueState() {
    // Depth on, back faces culled. Our triangles wind clockwise on the screen.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
}

}  // namespace

struct GlBackend::Impl {
    std::map<std::string, MeshProgram, std::less<>> meshPrograms;
    std::string defaultShader;  // draws the materials without a shader
    GLuint shadowProgram = 0;
    GLint shadowModel = -1, shadowLightViewProjection = -1;
    GLuint particleProgram = 0;
    GLint particleViewProjection = -1;
    GLuint presentProgram = 0;
    GLint presentScreen = -1;
    struct UiProgram {
        GLuint id = 0;
        GLint screen = -1, uvScale = -1;
    };
    UiProgram uiSprite, uiFont, uiPlain;

    GLuint shadowFbo = 0, shadowTexture = 0;
    GLuint settledFbo = 0, settledTexture = 0;  // the depth of the casters at rest
    GLuint dummyShadow = 0;                     // bound when there is no shadow map this frame
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint particleVao = 0, particleVbo = 0;

    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> sprites;
    std::unordered_map<uint64_t, GpuTexture> fonts;
    uint64_t frame = 0;
    bool software = false;
    bool screenDepth = true;  // whether the screen has a depth buffer to draw the scene in
    // Counted since the last flush made by Kick.
    size_t unflushedTriangles = 0;
    GLsync kicked = nullptr;  // passed when the rasteriser has done the last work handed over
    int screenWidth = 0, screenHeight = 0;  // of the last frame drawn onto the screen
    std::vector<ParticleVertex> particleVertices;
    std::vector<uint32_t> uiIndices;  // the interface's triangles, grouped by texture
    std::vector<UiBatch> uiBatches;
    std::unique_ptr<GlImage> sceneImage;  // the screen's scene below the screen's resolution
    int samples = 0;                      // of the scene's edges; 0: not multisampled
    std::unique_ptr<GlImage> multisampled;

    GLuint SceneTarget(int width, int height);
    GLuint MultisampledTarget(int width, int height);
    void FindSamples(Antialiasing antialiasing);
    GLuint Resolved(GLuint source, GLuint target, bool toImage, int sceneWidth, int sceneHeight,
                    const FrameList& frame);
    void Present(GLuint source, GLuint target, const FrameList& frame, const Rect& part);
    void DrawUncovered(const FrameList& frame);
    std::vector<Rect> uncovered;
    std::vector<UiVertex> rectVertices;  // of the scene's copy or of the opaque interface
    void DrawRects();
    void CreatePrograms(const std::filesystem::path& folder);
    std::unique_ptr<ProgramBatch> building;      // until the first frame needs the programs
    std::unique_ptr<ShaderLibrary> meshShaders;  // their declarations, until then too
    void ProgramsReady();
    void CreateTargets();
    void CreateDynamicBuffers();

    const GpuMesh& Upload(const Mesh& mesh);
    GLuint SpriteTexture(const Sprite& sprite);
    GLuint FontTexture(const Font& font);
    void MakeOneMipmap();
    // Holds ids, because the texture may be evicted while it waits for its turn.
    std::deque<uint64_t> unmipmapped;  // sprites drawn without mipmaps so far
    void Evict();
    void Submitted(GLsizei indexCount);
    void Kick();

    bool FitShadows(const FrameList& frame, Mat4& lightViewProjection);
    GLuint DrawShadows(const Mat4& lightViewProjection);
    bool settledStale = true, movingStale = true;  // the maps' depth is not the casters' now
    // The texels (x0, y0, x1, y1) of the moving casters' map that differ from the settled map:
    // where the moving casters were drawn last.
    std::array<int, 4> movingTexels{0, 0, kShadowSize, kShadowSize};
    BoundingBox DrawCasters(const std::vector<const MeshDraw*>& casters,
                            const Mat4& lightViewProjection);
    ShadowCasters shadowCasters;
    SteadyShadowFit shadowFit;
    // The still meshes, drawn once into an image of the scene's size and copied in each frame.
    // A shadow's filter reaches a texel beyond its caster; two keep it safe.
    StillScene stillScene{4.0f / kShadowSize};
    std::unique_ptr<GlImage> stillImage;
    std::vector<const MeshDraw*> opaqueDraws, transparentDraws;
    bool stillCopied = false;  // this frame's scene started from the still image
    void SortScene(const FrameList& frame, GLuint sceneFbo, bool shadows,
                   const Mat4& lightViewProjection);
    const std::vector<const MeshDraw*>& StartScene(const FrameList& frame, GLuint sceneFbo,
                                                   int width, int height, GLuint shadowMap,
                                                   const Mat4& lightViewProjection);
    void ClearScene(const FrameList& frame);
    void DrawStillImage(const FrameList& frame, int width, int height, GLuint shadowMap,
                        const Mat4& lightViewProjection);
    // The scene's pixels this frame draws: those the parts of the target drawn again show.
    std::array<int, 4> clip{};  // x0, y0, x1, y1
    void ClipScene(const FrameList& frame, const std::vector<Rect>& redraw, int width, int height);
    void DrawShaded(const FrameList& frame, int width, int height, bool shadows,
                    const Mat4& lightViewProjection);
    const MeshProgram* ProgramOf(const MeshDraw& draw) const;
    void DrawMeshes(const FrameList& frame, std::span<const MeshDraw* const> draws, bool shadows,
                    const Mat4& lightViewProjection);
    void DrawParticles(const FrameList& frame);
    void DrawScene(const FrameList& frame, GLuint sceneFbo, int width, int height,
                   const std::vector<Rect>& redraw, bool shadows, const Mat4& lightViewProjection);
    void DrawUi(const FrameList& frame, const Rect& part);
    void KeepUiTextures(const FrameList& frame);
    std::vector<uint32_t> partIndices;  // the interface's triangles a part of the screen shows
    std::vector<UiBatch> partBatches;
    void MaskOpaqueUi(const FrameList& frame, int sceneWidth);

    bool screenKeeps = false;  // the host's word: its screen keeps its picture
    ScreenChanges screenChanges;
    static constexpr uint64_t kNoTarget = ~uint64_t{0};
    uint64_t changesTarget = kNoTarget;  // the target screenChanges knows: an image, 0 the screen
    std::vector<Rect> sceneChanges;
    std::vector<Rect> wholeTarget;
    const std::vector<Rect>& Redraw(const FrameList& frame, uint64_t target, bool keeps,
                                    int sceneWidth, int sceneHeight);
};

// Hands the shaders over to compile; the first frame waits for them (ProgramsReady), so
// the host's own start-up work runs meanwhile.
void GlBackend::Impl::CreatePrograms(const std::filesystem::path& folder) {
    building = std::make_unique<ProgramBatch>(folder);
    ProgramBatch& batch = *building;
    meshShaders = ShaderLibrary::ReadMeshes(folder);
    for (const Shader& shader : meshShaders->Shaders())
        meshPrograms[shader.name].id =
            batch.Start(meshShaders->Program(), "#define " + shader.define + "\n");
    defaultShader = meshShaders->Default().name;
    shadowProgram = batch.Start("shadow", "");
    particleProgram = batch.Start("particle", "");
    presentProgram = batch.Start("present", "");
    uiSprite.id = batch.Start("ui", "");
    uiFont.id = batch.Start("ui", "#define FONT\n");
    uiPlain.id = batch.Start("ui", "#define PLAIN\n");
    glFlush();
}

// Throws, naming the shader, when one did not build or does not use a declared property.
void GlBackend::Impl::ProgramsReady() {
    if (!building) return;
    building->Check();
    building.reset();
    for (const Shader& shader : meshShaders->Shaders()) {
        MeshProgram& program = meshPrograms[shader.name];
        program.Find();
        program.FindProperties(shader);
    }
    meshShaders.reset();
    shadowModel = glGetUniformLocation(shadowProgram, "u_model");
    shadowLightViewProjection = glGetUniformLocation(shadowProgram, "u_lightViewProjection");
    particleViewProjection = glGetUniformLocation(particleProgram, "u_viewProjection");
    glUseProgram(presentProgram);
    glUniform1i(glGetUniformLocation(presentProgram, "u_scene"), 0);
    presentScreen = glGetUniformLocation(presentProgram, "u_screen");
    for (UiProgram* ui : {&uiSprite, &uiFont, &uiPlain}) {
        ui->screen = glGetUniformLocation(ui->id, "u_screen");
        ui->uvScale = glGetUniformLocation(ui->id, "u_uvScale");
    }
}

GLuint GlBackend::Impl::SceneTarget(int width, int height) {
    if (!sceneImage || sceneImage->Width() != width || sceneImage->Height() != height) {
        sceneImage.reset();
        sceneImage = std::make_unique<GlImage>(width, height, 24, 0, GlImage::Color::Texture);
    }
    return sceneImage->fbo;
}

// A target of the scene's size with smooth edges; 0 when the device cannot make one.
GLuint GlBackend::Impl::MultisampledTarget(int width, int height) {
    if (samples == 0) return 0;
    if (!multisampled || multisampled->Width() != width || multisampled->Height() != height) {
        multisampled.reset();
        // A failure is no error for the frame: Draw takes the 0 as a sign to use a single-sampled
        // target. With samples at 0 the attempt is not repeated in later frames.
        try {
            multisampled = std::make_unique<GlImage>(width, height, 24, samples);
        } catch (const std::runtime_error&) {
            samples = 0;  // drawn without, from now on
            return 0;
        }
    }
    return multisampled->fbo;
}

// Up to 4 samples a pixel for the scene's edges, where the device offers more than one.
void GlBackend::Impl::FindSamples(Antialiasing antialiasing) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // On holds even for a software rasteriser, while Auto leaves it out there, so software must be
    // set before this runs.
    bool wanted =
        antialiasing == Antialiasing::On || (antialiasing == Antialiasing::Auto && !software);
    // A device limit of 8 gives 4 samples, 2 gives 2, and 1 gives none.
    samples = wanted && most >= 2 ? std::min(most, 4) : 0;
}

// Where the scene's picture is to be copied from: a multisampled scene is resolved at its own
// size first (one blit cannot resolve and scale), into the target itself when that is an
// image of the same size. Once a frame, however many parts it draws again.
GLuint GlBackend::Impl::Resolved(GLuint source, GLuint target, bool toImage, int sceneWidth,
                                 int sceneHeight, const FrameList& f) {
    if (!multisampled || source != multisampled->fbo) return source;
    const bool scaled = sceneWidth < f.width || sceneHeight < f.height;
    const GLuint resolved = toImage && !scaled ? target : SceneTarget(sceneWidth, sceneHeight);
    Resolve(source, resolved, sceneWidth, sceneHeight);
    return resolved;
}

// The scene's picture, `source`, onto the part of the frame's target: drawn over it scaled up
// by triangles (a software rasteriser's scaling blit costs many times as much), unless the
// scene was drawn in the target itself; the interface is drawn after, at full size.
void GlBackend::Impl::Present(GLuint source, GLuint target, const FrameList& f, const Rect& part) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, f.width, f.height);
    if (part.width < static_cast<float>(f.width) || part.height < static_cast<float>(f.height)) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(part.x), static_cast<GLint>(part.y),
                  static_cast<GLsizei>(part.width), static_cast<GLsizei>(part.height));
    }
    if (source == target) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(presentProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneImage->texture);
    DrawUncovered(f);
    glEnable(GL_BLEND);
}

// The part of the target to draw again: all of it unless it keeps its picture from the last
// screen frame drawn into it.
const std::vector<Rect>& GlBackend::Impl::Redraw(const FrameList& f, uint64_t target, bool keeps,
                                                 int sceneWidth, int sceneHeight) {
    const auto width = static_cast<float>(f.width), height = static_cast<float>(f.height);
    if (!keeps) {
        if (target == changesTarget) changesTarget = kNoTarget;
        wholeTarget.assign(1, {0, 0, width, height});
        return wholeTarget;
    }
    if (target != changesTarget) {
        screenChanges.Forget();
        changesTarget = target;
    }
    const bool sceneWhole = !stillCopied || stillScene.ChangedWhole();
    sceneChanges.clear();
    if (!sceneWhole) {
        // A scene pixel reaches as far as scaling it up blends it in.
        const float mx = std::ceil(width / static_cast<float>(sceneWidth)) + 1;
        const float my = std::ceil(height / static_cast<float>(sceneHeight)) + 1;
        for (const Rect& r : stillScene.Changes())
            sceneChanges.push_back({(r.x + 1) * 0.5f * width - mx, (r.y + 1) * 0.5f * height - my,
                                    r.width * 0.5f * width + 2 * mx,
                                    r.height * 0.5f * height + 2 * my});
    }
    return screenChanges.Update(f.width, f.height, f.ui, sceneWhole, sceneChanges);
}

// What the interface's opaque rectangles cover is not copied: on a phone's screen that is
// a good share of the pixels. Each rectangle keeps a pixel of its edge to the scene, which
// the interface draws over anyway.
void GlBackend::Impl::DrawUncovered(const FrameList& f) {
    const auto width = static_cast<float>(f.width), height = static_cast<float>(f.height);
    if (f.ui)
        f.ui->Uncovered(width, height, 1, uncovered);
    else
        uncovered.assign(1, Rect{0, 0, width, height});
    rectVertices.clear();
    for (const Rect& r : uncovered)
        AppendRect(rectVertices, r.Min(), r.Max());
    glUniform2f(presentScreen, width, height);
    DrawRects();
}

// The rectangles' vertices, handed to the interface's buffer and drawn with the program and
// state in use.
void GlBackend::Impl::DrawRects() {
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rectVertices.size() * sizeof(UiVertex)),
                 rectVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(rectVertices.size()));
}

void GlBackend::Impl::CreateTargets() {
    auto depthTexture = [](GLuint& texture, int size) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The two shadow maps must have the same depth format as well as the same size, or the
        // blit between them fails.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A lookup now gives the result of a comparison, 1 where the reference depth is at most
        // the stored one. With linear filtering, the results of neighbouring texels can be
        // blended, which softens the shadow's edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    };
    auto depthTarget = [](GLuint& fbo, GLuint texture) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        // There is no colour attachment, so drawing and reading colour are switched off for these
        // framebuffers.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    };
    depthTexture(shadowTexture, kShadowSize);
    depthTexture(settledTexture, kShadowSize);
    // One texel is enough: it keeps a depth texture with comparison bound for the shader's sampler
    // in frames without shadows.
    depthTexture(dummyShadow, 1);
    depthTarget(shadowFbo, shadowTexture);
    depthTarget(settledFbo, settledTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Records the vertex layouts once; the buffers stay empty until DrawUi and DrawParticles fill
// them. The attribute numbers must match the inputs of the shaders.
void GlBackend::Impl::CreateDynamicBuffers() {
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // The vertex array remembers the index buffer bound while it is active, so this follows
    // glBindVertexArray. It does not remember the GL_ARRAY_BUFFER binding, which is why the draw
    // methods bind their vertex buffer again before filling it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, edge)));

    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    const auto pstride = static_cast<GLsizei>(sizeof(ParticleVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, pstride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, pstride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, pstride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
    // Unbound so that a later index buffer binding does not end up in this vertex array.
    glBindVertexArray(0);
}

// Uploads a mesh once per id and stamps it as used. Changed vertices under the same id do not
// reach the GPU while the copy lives; after an eviction the next call uploads again.
const GpuMesh& GlBackend::Impl::Upload(const Mesh& mesh) {
    GpuMesh& gpu = meshes[mesh.id];
    gpu.lastFrame = frame;
    if (gpu.vao) return gpu;
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    // Leaves no vertex array bound, so callers bind the one they want after this call and not
    // before.
    glBindVertexArray(0);
    gpu.count = static_cast<GLsizei>(mesh.indices.size());
    return gpu;
}

// Gives the texture without promising that it is bound: a cached one is returned straight away, so
// the caller binds it.
GLuint GlBackend::Impl::SpriteTexture(const Sprite& sprite) {
    GpuTexture& gpu = sprites[sprite.Id()];
    gpu.lastFrame = frame;
    if (gpu.id) return gpu.id;
    glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> pixels = Premultiplied(sprite.Pixels());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite.Width(), sprite.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    // GL's default filter expects mipmaps, and without them the texture would be incomplete and
    // sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);  // until its mipmaps
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    unmipmapped.push_back(sprite.Id());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return gpu.id;
}

GLuint GlBackend::Impl::FontTexture(const Font& font) {
    GpuTexture& gpu = fonts[font.Id()];
    gpu.lastFrame = frame;
    // The whole atlas is uploaded again when its version has changed. The texture keeps its id,
    // and as glTexImage2D replaces the storage, the atlas may have changed size too.
    if (gpu.id && gpu.version == font.AtlasVersion()) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // Atlas rows have one byte a pixel. With GL's default alignment of 4, a width of 510 would be
    // read as rows of 512 and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.AtlasWidth(), font.AtlasHeight(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, font.AtlasPixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu.version = font.AtlasVersion();
    gpu.width = font.AtlasWidth();
    gpu.height = font.AtlasHeight();
    return gpu.id;
}

// A frame that brings many sprites (the first of a scene) draws them at once without
// mipmaps; their mipmaps are made afterwards, one sprite a frame.
void GlBackend::Impl::MakeOneMipmap() {
    while (!unmipmapped.empty()) {
        auto it = sprites.find(unmipmapped.front());
        unmipmapped.pop_front();
        if (it == sprites.end()) continue;  // evicted meanwhile
        glBindTexture(GL_TEXTURE_2D, it->second.id);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        screenChanges.Forget();  // the sprite may show otherwise where it is drawn small
        return;
    }
}

void GlBackend::Impl::Submitted(GLsizei indexCount) {
    // Sixteen meshes of 500 triangles reach the 8000. If Kick then finds the rasteriser busy the
    // count stays, and the next mesh tries again.
    unflushedTriangles += static_cast<size_t>(indexCount) / 3;
    if (unflushedTriangles >= kKickTriangles) Kick();
}

// While the rasteriser is still on the last work handed over (its threads are short of
// processor time), more would only add to the waits between its batches: the triangles
// then go with the next hand-over.
void GlBackend::Impl::Kick() {
    if (!software || unflushedTriangles == 0) return;
    if (kicked) {
        // A timeout of 0 asks without waiting. Any answer but "expired", a failed wait included,
        // lets the work go out.
        if (glClientWaitSync(kicked, 0, 0) == GL_TIMEOUT_EXPIRED) return;
        glDeleteSync(kicked);
    }
    // The fence goes in before the flush, so that it is handed over with the work it stands for
    // and can be passed.
    kicked = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    unflushedTriangles = 0;
}

// Meshes and sprites come and go with the nodes that use them; their GPU copies go once
// they have not been drawn for a while.
void GlBackend::Impl::Evict() {
    // Looks once in 120 frames, so a copy goes 601 to 720 frames after its last use. Dropping one
    // still wanted costs a new upload and nothing more, since Upload and the texture methods make
    // what they miss.
    if (frame % 120 != 0) return;
    for (auto it = meshes.begin(); it != meshes.end();) {
        // Both are unsigned, but a stamp is never later than the current frame, so the difference
        // cannot wrap.
        if (frame - it->second.lastFrame > kEvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto* textures : {&sprites, &fonts})
        for (auto it = textures->begin(); it != textures->end();) {
            if (frame - it->second.lastFrame > kEvictAfterFrames) {
                glDeleteTextures(1, &it->second.id);
                it = textures->erase(it);
            } else {
                ++it;
            }
        }
}

// Gives the box, in the light's clip space, around the casters drawn.
BoundingBox GlBackend::Impl::DrawCasters(const std::vector<const MeshDraw*>& casters,
                                         const Mat4& lightViewProjection) {
    // The depth test writes the depth: without it the map would stay as cleared (no shadows).
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(shadowProgram);
    SetMatrix(shadowLightViewProjection, lightViewProjection);
    BoundingBox drawn;
    for (const MeshDraw* d : casters) {
        if (!BoxMayShow(*d, lightViewProjection)) continue;  // outside the fitted map
        const GpuMesh& gpu = Upload(*d->mesh);
        SetMatrix(shadowModel, d->world);
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
        const BoundingBox box = BoundsOf(*d, lightViewProjection);
        drawn.Add(box.lo);
        drawn.Add(box.hi);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return drawn;
}

// Fits the key light's map around what the camera sees (a fit kept while that stays inside
// it) and sorts its casters; false when the frame has no shadows. Their depth is drawn only
// by a frame that draws something (DrawShadows).
bool GlBackend::Impl::FitShadows(const FrameList& f, Mat4& lightViewProjection) {
    if (!f.light.shadows || f.shadowCasters.empty()) return false;
    std::optional<Mat4> fitted = shadowFit.Fit(f);
    if (!fitted) return false;
    lightViewProjection = *fitted;
    shadowCasters.Update(f.shadowCasters, lightViewProjection);
    settledStale = settledStale || shadowCasters.SettledChanged();
    movingStale = movingStale || shadowCasters.AnythingChanged();
    return true;
}

// The casters' depth as they stand, and the map to look up. The settled casters' depth is
// drawn once into its own map and kept; while only a few things move, a frame copies it back
// where they were drawn last and draws just those on top. While nothing moved since, the
// last map serves again.
GLuint GlBackend::Impl::DrawShadows(const Mat4& lightViewProjection) {
    if (settledStale) {
        glBindFramebuffer(GL_FRAMEBUFFER, settledFbo);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(shadowCasters.Settled(), lightViewProjection);
        settledStale = false;
        movingTexels = {0, 0, kShadowSize, kShadowSize};
    }
    if (shadowCasters.Moving().empty()) return settledTexture;
    if (!movingStale) return shadowTexture;
    const auto [x0, y0, x1, y1] = movingTexels;
    if (x1 > x0 && y1 > y0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, settledFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo);
        glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    movingTexels = Texels(DrawCasters(shadowCasters.Moving(), lightViewProjection));
    movingStale = false;
    return shadowTexture;
}

const MeshProgram* GlBackend::Impl::ProgramOf(const MeshDraw& d) const {
    const Shader* shader = d.material->GetShader();
    auto it = meshPrograms.find(shader ? shader->name : defaultShader);
    return it == meshPrograms.end() ? nullptr : &it->second;
}

void GlBackend::Impl::ClearScene(const FrameList& f) {
    glDepthMask(GL_TRUE);
    glClearColor(f.camera.background.r, f.camera.background.g, f.camera.background.b,
                 f.camera.background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Sorts the opaque meshes into still ones and the rest when the scene's target is the
// backend's own (the still ones are then copied in from their image).
void GlBackend::Impl::SortScene(const FrameList& f, GLuint sceneFbo, bool shadows,
                                const Mat4& lightViewProjection) {
    const bool own = sceneImage && sceneFbo == sceneImage->fbo;
    if (own) {
        if (shadows && shadowCasters.SettledChanged()) stillScene.Invalidate();
        static const std::vector<const MeshDraw*> kNone;
        stillScene.Update(f, lightViewProjection, shadows ? shadowCasters.Moving() : kNone,
                          [this](const MeshDraw& d) {
                              const MeshProgram* p = ProgramOf(d);
                              return p && p->time < 0;
                          });
    }
    stillCopied = own && !stillScene.Still().empty();
}

// Clears the scene's target, or copies the still meshes' image into it (within the clip);
// gives the opaque meshes left to draw.
const std::vector<const MeshDraw*>& GlBackend::Impl::StartScene(const FrameList& f, GLuint sceneFbo,
                                                                int width, int height,
                                                                GLuint shadowMap,
                                                                const Mat4& lightViewProjection) {
    if (!stillCopied) {
        ClearScene(f);
        return Pointers(f.opaque, opaqueDraws);
    }
    const bool shadows = shadowMap != 0;
    const bool lost = !stillImage || stillImage->Width() != width || stillImage->Height() != height;
    if (lost) stillImage = std::make_unique<GlImage>(width, height, 24);
    if (lost || stillScene.Changed()) {
        DrawStillImage(f, width, height, shadows ? settledTexture : 0, lightViewProjection);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap : dummyShadow);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillImage->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo);
    glBlitFramebuffer(clip[0], clip[1], clip[2], clip[3], clip[0], clip[1], clip[2], clip[3],
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    return stillScene.Rest();
}

// Only the settled casters' shadows: the moving ones' are drawn over the copy each frame.
void GlBackend::Impl::DrawStillImage(const FrameList& f, int width, int height, GLuint settledMap,
                                     const Mat4& lightViewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, stillImage->fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);  // all of it, whatever this frame draws
    ClearScene(f);
    SetOpaqueState();
    glBindTexture(GL_TEXTURE_2D, settledMap ? settledMap : dummyShadow);
    DrawMeshes(f, stillScene.Still(), settledMap != 0, lightViewProjection);
    glEnable(GL_SCISSOR_TEST);
}

// The still meshes a moving caster's shadow may reach, again where it may: each passes the
// depth test exactly where the copy shows it and the interface does not hide it.
void GlBackend::Impl::DrawShaded(const FrameList& f, int width, int height, bool shadows,
                                 const Mat4& lightViewProjection) {
    if (stillScene.Shade().empty()) return;
    SetOpaqueState();
    for (const StillScene::Shaded& s : stillScene.Shade()) {
        const auto [x0, y0, x1, y1] = PixelsOf(s.lo, s.hi, width, height, clip);
        if (x1 <= x0 || y1 <= y0) continue;
        glScissor(x0, y0, x1 - x0, y1 - y0);
        DrawMeshes(f, {&s.draw, 1}, shadows, lightViewProjection);
    }
    glScissor(clip[0], clip[1], clip[2] - clip[0], clip[3] - clip[1]);
}

// Scaling the scene up blends each screen pixel from the scene's pixels around it.
void GlBackend::Impl::ClipScene(const FrameList& f, const std::vector<Rect>& redraw, int width,
                                int height) {
    const float sx = static_cast<float>(width) / static_cast<float>(f.width);
    const float sy = static_cast<float>(height) / static_cast<float>(f.height);
    float x0 = static_cast<float>(width), y0 = static_cast<float>(height), x1 = 0, y1 = 0;
    for (const Rect& r : redraw) {
        x0 = std::min(x0, r.x * sx);
        y0 = std::min(y0, r.y * sy);
        x1 = std::max(x1, (r.x + r.width) * sx);
        y1 = std::max(y1, (r.y + r.height) * sy);
    }
    clip[0] = std::max(static_cast<int>(std::floor(x0)) - 1, 0);
    clip[1] = std::max(static_cast<int>(std::floor(y0)) - 1, 0);
    clip[2] = std::min(static_cast<int>(std::ceil(x1)) + 1, width);
    clip[3] = std::min(static_cast<int>(std::ceil(y1)) + 1, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip[0], clip[1], clip[2] - clip[0], clip[3] - clip[1]);
}

// The scene into its target, within what the parts to draw again show of it.
void GlBackend::Impl::DrawScene(const FrameList& f, GLuint sceneFbo, int width, int height,
                                const std::vector<Rect>& redraw, bool shadows,
                                const Mat4& lightViewProjection) {
    const GLuint shadowMap = shadows ? DrawShadows(lightViewProjection) : 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap ? shadowMap : dummyShadow);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, width, height);
    ClipScene(f, redraw, width, height);
    const std::vector<const MeshDraw*>& opaque =
        StartScene(f, sceneFbo, width, height, shadowMap, lightViewProjection);
    glViewport(0, 0, width, height);
    MaskOpaqueUi(f, width);
    if (stillCopied) DrawShaded(f, width, height, shadows, lightViewProjection);

    SetOpaqueState();
    DrawMeshes(f, opaque, shadows, lightViewProjection);
    Kick();

    // Transparent, far to near: both sides, blended, depth tested but not written.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawMeshes(f, Pointers(f.transparent, transparentDraws), shadows, lightViewProjection);
    DrawParticles(f);
    glDisable(GL_SCISSOR_TEST);
}

void GlBackend::Impl::DrawMeshes(const FrameList& f, std::span<const MeshDraw* const> draws,
                                 bool shadows, const Mat4& lightViewProjection) {
    Mat4 viewProjection = f.camera.projection * f.camera.view;
    const MeshProgram* current = nullptr;
    for (const MeshDraw* draw : draws) {
        const MeshDraw& d = *draw;
        const MeshProgram* program = ProgramOf(d);
        if (!program) continue;  // a shader this folder does not declare
        const MeshProgram& p = *program;
        if (current != &p) {
            current = &p;
            glUseProgram(p.id);
            SetMatrix(p.viewProjection, viewProjection);
            SetMatrix(p.lightViewProjection, lightViewProjection);
            glUniform3f(p.eye, f.camera.position.x, f.camera.position.y, f.camera.position.z);
            Vec3 dir = Normalized(f.light.keyDirection);
            glUniform3f(p.lightDirection, dir.x, dir.y, dir.z);
            Rgba key = Rgba::FromVec4(f.light.keyColor.ToVec4() * f.light.keyIntensity);
            SetColor3(p.lightColor, key);
            SetColor3(p.sky, f.light.skyColor);
            SetColor3(p.ground, f.light.groundColor);
            glUniform1i(p.shadowMap, 0);
            glUniform1f(p.shadows, shadows ? 1.0f : 0.0f);
            glUniform1f(p.time, f.time);
        }
        const GpuMesh& gpu = Upload(*d.mesh);
        SetMatrix(p.model, d.world);
        SetNormalMatrix(p.normalMatrix, d.world);
        p.SetProperties(*d.material);
        glUniform4f(p.cut, d.cut.x, d.cut.y, d.cut.z, std::isfinite(d.cut.w) ? d.cut.w : 1e30f);
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
        Submitted(gpu.count);
    }
}

void GlBackend::Impl::DrawParticles(const FrameList& f) {
    if (f.particles.empty()) return;
    // Camera-facing quads: the view's right and up axes are the view matrix's first rows.
    const Mat4& v = f.camera.view;
    Vec3 right{v.At(0, 0), v.At(0, 1), v.At(0, 2)}, up{v.At(1, 0), v.At(1, 1), v.At(1, 2)};
    particleVertices.clear();
    for (const ParticleDraw& p : f.particles) {
        float a = p.rotation * kDegToRad, h = p.size * 0.5f;
        // Turns the two axes within the view plane and scales them to half the size: at 90 degrees
        // r points up and u to the left, so the quad turns counter-clockwise.
        Vec3 r = (right * std::cos(a) + up * std::sin(a)) * h;
        Vec3 u = (up * std::cos(a) - right * std::sin(a)) * h;
        float square = p.square ? 1.0f : 0.0f;
        ParticleVertex q[4] = {{p.position - r - u, {0, 0, square, 0}, p.color},
                               {p.position + r - u, {1, 0, square, 0}, p.color},
                               {p.position + r + u, {1, 1, square, 0}, p.color},
                               {p.position - r + u, {0, 1, square, 0}, p.color}};
        // There is no index buffer, so a particle takes six vertices and 100 particles take 600.
        for (int i : {0, 1, 2, 0, 2, 3})
            particleVertices.push_back(q[i]);
    }
    glUseProgram(particleProgram);
    SetMatrix(particleViewProjection, f.camera.projection * f.camera.view);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    // Gives the buffer new storage each frame, so the driver need not wait for a draw still
    // reading the old one.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(particleVertices.size() * sizeof(ParticleVertex)),
                 particleVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices.size()));
}

// The scene below the interface's opaque rectangles is covered anyway: marked nearest in the
// depth buffer first, the meshes there fail the depth test before they are shaded. Each
// rectangle gives up the margin that scaling the scene up to the screen blends in.
void GlBackend::Impl::MaskOpaqueUi(const FrameList& f, int sceneWidth) {
    if (!f.ui || f.ui->OpaqueRects().empty()) return;
    const float margin =
        std::ceil(static_cast<float>(f.width) / static_cast<float>(sceneWidth)) + 1;
    rectVertices.clear();
    for (const Rect& r : f.ui->OpaqueRects()) {
        Vec2 lo{r.x + margin, r.y + margin};
        Vec2 hi{r.x + r.width - margin, r.y + r.height - margin};
        if (hi.x > lo.x && hi.y > lo.y) AppendRect(rectVertices, lo, hi);
    }
    if (rectVertices.empty()) return;
    glUseProgram(uiPlain.id);
    glUniform2f(uiPlain.screen, static_cast<float>(f.width), static_cast<float>(f.height));
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthRangef(0, 0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    DrawRects();
    glDepthRangef(0, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// The batches' triangles that touch the part, batched alike.
void CullToPart(const UiDrawList& ui, const std::vector<uint32_t>& indices,
                const std::vector<UiBatch>& batches, const Rect& part,
                std::vector<uint32_t>& partIndices, std::vector<UiBatch>& partBatches) {
    partIndices.clear();
    partBatches.clear();
    const std::vector<UiVertex>& vertices = ui.Vertices();
    const Vec2 lo = part.Min(), hi = part.Max();
    for (const UiBatch& batch : batches) {
        UiBatch kept = batch;
        kept.firstIndex = static_cast<uint32_t>(partIndices.size());
        for (uint32_t i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount; i += 3) {
            const Vec2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
                       c = vertices[indices[i + 2]].position;
            if (std::max({a.x, b.x, c.x}) < lo.x || std::min({a.x, b.x, c.x}) > hi.x ||
                std::max({a.y, b.y, c.y}) < lo.y || std::min({a.y, b.y, c.y}) > hi.y)
                continue;
            partIndices.insert(partIndices.end(), {indices[i], indices[i + 1], indices[i + 2]});
        }
        kept.indexCount = static_cast<uint32_t>(partIndices.size()) - kept.firstIndex;
        if (kept.indexCount > 0) partBatches.push_back(kept);
    }
}

// The interface over the part of the screen: only the triangles that touch it (of those
// grouped by texture once for the frame's parts).
void GlBackend::Impl::DrawUi(const FrameList& f, const Rect& part) {
    const UiDrawList* ui = f.ui;
    if (!ui || ui->Indices().empty()) return;
    const bool whole =
        part.width >= static_cast<float>(f.width) && part.height >= static_cast<float>(f.height);
    if (!whole) CullToPart(*ui, uiIndices, uiBatches, part, partIndices, partBatches);
    const std::vector<uint32_t>& indices = whole ? uiIndices : partIndices;
    const std::vector<UiBatch>& batches = whole ? uiBatches : partBatches;
    if (indices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // sprites are premultiplied
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui->Vertices().size() * sizeof(UiVertex)),
                 ui->Vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const UiProgram* program : {&uiSprite, &uiFont, &uiPlain}) {
        glUseProgram(program->id);
        glUniform2f(program->screen, static_cast<float>(f.width), static_cast<float>(f.height));
        glUniform2f(program->uvScale, 1, 1);
    }
    for (const UiBatch& batch : batches) {
        if (batch.indexCount == 0) continue;
        if (batch.font) {
            glUseProgram(uiFont.id);
            glBindTexture(GL_TEXTURE_2D, FontTexture(*batch.font));
            glUniform2f(uiFont.uvScale, 1.0f / static_cast<float>(batch.font->AtlasWidth()),
                        1.0f / static_cast<float>(batch.font->AtlasHeight()));
        } else if (batch.sprite) {
            glUseProgram(uiSprite.id);
            glBindTexture(GL_TEXTURE_2D, SpriteTexture(*batch.sprite));
        } else {
            glUseProgram(uiPlain.id);
        }
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<uintptr_t>(batch.firstIndex) * sizeof(uint32_t)));
    }
}

// What the screen shows stays on the GPU while it shows, drawn again or not.
void GlBackend::Impl::KeepUiTextures(const FrameList& f) {
    if (!f.ui) return;
    for (const UiBatch& batch : f.ui->Batches()) {
        if (!batch.font && !batch.sprite) continue;
        auto& textures = batch.font ? fonts : sprites;
        const uint64_t id = batch.font ? batch.font->Id() : batch.sprite->Id();
        if (auto it = textures.find(id); it != textures.end()) it->second.lastFrame = frame;
    }
}

GlBackend::GlBackend(const std::filesystem::path& shaderFolder, Antialiasing antialiasing)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->CreatePrograms(shaderFolder);
    m_impl->CreateTargets();
    m_impl->CreateDynamicBuffers();
    m_impl->software = SoftwareRasteriser();
    m_impl->screenDepth = ScreenHasDepth();
    m_impl->FindSamples(antialiasing);
}

// 0 means not multisampled. The value can fall to 0 during a Draw, when the device turns out
// unable to make the target.
int GlBackend::Samples() const {
    return m_impl->samples;
}

void GlBackend::SetScreenKeepsPicture(bool keeps) {
    m_impl->screenKeeps = keeps;
    m_impl->screenChanges.Forget();
}

GlBackend::~GlBackend() {
    Impl& m = *m_impl;
    for (auto& [id, gpu] : m.meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    }
    for (auto* textures : {&m.sprites, &m.fonts})
        for (auto& [id, gpu] : *textures)
            glDeleteTextures(1, &gpu.id);
    for (auto& [name, program] : m.meshPrograms)
        glDeleteProgram(program.id);
    for (GLuint program : {m.shadowProgram, m.particleProgram, m.presentProgram, m.uiSprite.id,
                           m.uiFont.id, m.uiPlain.id})
        glDeleteProgram(program);
    if (m.kicked) glDeleteSync(m.kicked);
    glDeleteFramebuffers(1, &m.shadowFbo);
    glDeleteTextures(1, &m.shadowTexture);
    glDeleteFramebuffers(1, &m.settledFbo);
    glDeleteTextures(1, &m.settledTexture);
    glDeleteTextures(1, &m.dummyShadow);
    glDeleteVertexArrays(1, &m.uiVao);
    glDeleteVertexArrays(1, &m.particleVao);
    for (GLuint buffer : {m.uiVbo, m.uiIbo, m.particleVbo})
        glDeleteBuffers(1, &buffer);
}

std::string GlBackend::VersionString() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
}

void GlBackend::Draw(const FrameList& f, OffscreenImage* target) {
    Impl& m = *m_impl;
    m.ProgramsReady();
    ++m.frame;
    Mat4 lightViewProjection = Mat4::Identity();
    const bool shadows = m.FitShadows(f, lightViewProjection);

    auto* image = dynamic_cast<GlImage*>(target);
    if (!image) {
        m.screenWidth = f.width;
        m.screenHeight = f.height;
    }
    const GLuint targetFbo = image ? image->fbo : 0;
    const int sceneWidth = f.sceneWidth > 0 ? std::min(f.sceneWidth, f.width) : f.width;
    const int sceneHeight = f.sceneHeight > 0 ? std::min(f.sceneHeight, f.height) : f.height;
    const bool scaled = sceneWidth < f.width || sceneHeight < f.height;
    const bool apart = scaled || (!image && !m.screenDepth);
    GLuint sceneFbo = m.MultisampledTarget(sceneWidth, sceneHeight);
    if (!sceneFbo) sceneFbo = apart ? m.SceneTarget(sceneWidth, sceneHeight) : targetFbo;
    m.SortScene(f, sceneFbo, shadows, lightViewProjection);
    const bool keeps = f.screenFrame && sceneFbo != targetFbo && (image || m.screenKeeps);
    const std::vector<Rect>& redraw =
        m.Redraw(f, image ? image->serial : 0, keeps, sceneWidth, sceneHeight);
    if (!redraw.empty()) {
        m.DrawScene(f, sceneFbo, sceneWidth, sceneHeight, redraw, shadows, lightViewProjection);
        const GLuint picture =
            m.Resolved(sceneFbo, targetFbo, image != nullptr, sceneWidth, sceneHeight, f);
        if (f.ui) f.ui->Grouped(m.uiIndices, m.uiBatches);
        for (const Rect& part : redraw) {
            m.Present(picture, targetFbo, f, part);
            m.DrawUi(f, part);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    m.KeepUiTextures(f);
    m.MakeOneMipmap();
    m.Evict();
}

// Blocks until GL has carried out what was submitted, unlike the glFlush in Kick, which returns at
// once.
void GlBackend::Finish() {
    glFinish();
}

std::unique_ptr<OffscreenImage> GlBackend::CreateOffscreen(int width, int height, int depthBits) {
    // A framebuffer without area is incomplete and would make GlImage throw, so 0 or less becomes
    // 1. The image is single-sampled, as glReadPixels cannot read a multisampled one.
    return std::make_unique<GlImage>(std::max(width, 1), std::max(height, 1), depthBits);
}

// Gives width x height RGBA pixels, with x and y counted from the image's lower left corner. A
// null source reads the screen, whose size is that of the last frame drawn there; before the first
// such frame it is 0 and the result stays empty.
std::vector<uint8_t> GlBackend::ReadPixels(const OffscreenImage* source, int x, int y, int width,
                                           int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4, 0);
    const auto* image = dynamic_cast<const GlImage*>(source);
    int fullWidth = image ? image->Width() : m_impl->screenWidth;
    int fullHeight = image ? image->Height() : m_impl->screenHeight;
    // Only the part inside the image is read; the rest stays transparent black.
    int x0 = std::clamp(x, 0, fullWidth), y0 = std::clamp(y, 0, fullHeight);
    // For x -10 and width 50 this reads columns 0 to 39, which land 10 pixels into the output
    // rows.
    int x1 = std::clamp(x + width, 0, fullWidth), y1 = std::clamp(y + height, 0, fullHeight);
    if (x1 <= x0 || y1 <= y0) return out;
    // Read into a buffer of its own first, because the rows have to be turned over and may be
    // narrower than the output's.
    std::vector<uint8_t> rows(static_cast<size_t>(x1 - x0) * (y1 - y0) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, image ? image->fbo : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL reads bottom row first; ours are top first.
    for (int row = y0; row < y1; ++row) {
        const uint8_t* src = &rows[static_cast<size_t>(row - y0) * (x1 - x0) * 4];
        // For y 0 and height 100, GL's row 0 goes to output row 99. Rows outside the image are
        // skipped and keep their zeros.
        int outRow = (y + height - 1) - row;
        std::copy(src, src + static_cast<size_t>(x1 - x0) * 4,
                  &out[(static_cast<size_t>(outRow) * width + (x0 - x)) * 4]);
    }
    return out;
}

}  // namespace engine
