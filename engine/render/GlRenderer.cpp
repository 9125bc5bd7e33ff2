/*
 * Draws the world's main camera view and the UI with OpenGL, once per `Render` call. Meshes and
 * textures are copied to the GPU on first use and cached by address, with weak pointers that tell
 * a live object from a new one at the same address. Opaque renderers are gathered into instanced
 * batches that persist between frames, so only changed instances are uploaded; transparent ones
 * are sorted and streamed anew. The passes run in a fixed order: opaque, background, transparent,
 * particles, UI. `Init` must succeed first, with a current context, or `Render` does nothing.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderList.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiDrawList.h"

namespace engine {
namespace {

// Vertex attribute slots shared by the scene shaders.
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kVertexColor = 3, kModel = 4, kInstanceColor = 8,
                 kInstanceParams = 9;
// `MeshFor` writes this layout and `SetMeshAttributes` describes it to GL with float offsets 0, 3,
// 6 and 8; change all of them together. A vertex takes 12 * 4 = 48 bytes.
constexpr int kVertexFloats = 12;   // position 3, normal 3, uv 2, colour 4
// `DrawParticles` writes this order and `Init` describes it; both have to match the particle
// shader's slots. A particle is stored as six such vertices, 6 * 32 = 192 bytes.
constexpr int kParticleFloats = 8;  // centre 3, size 1, colour 4
// Upper bound for one system's burst: 256 particles make at most 1536 vertices a frame.
constexpr int kMaxParticlesPerSystem = 256;

// Serves both the opaque and the transparent pass. The `a` inputs advance per vertex and the `i`
// inputs per instance; the matrix occupies four slots, 4 to 7, which is why the instance colour
// starts at 8.
const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iParams;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out float vEdge;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iModel) * aNormal;
    vUv = aUv;
    vColor = aColor * iColor;
    vEdge = iParams.x;
    gl_Position = uViewProjection * world;
}
)";

// Soft key light with a sky/ground ambient; faces darken towards their rims so that cubes of one
// colour stay apart, with a screen-space-width smooth edge (no stair-steps when far away).
const char* kSceneFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in float vEdge;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 lit = vColor.rgb * (ambient + uLightColor * diffuse);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 halfway = normalize(toEye - uLightDirection);
    lit += uLightColor * 0.06 * pow(max(dot(n, halfway), 0.0), 24.0);
    vec2 rim = min(vUv, 1.0 - vUv);
    float d = min(rim.x, rim.y);
    float w = max(fwidth(d), 1e-4);
    float band = 1.0 - smoothstep(0.07 - w, 0.07 + w, d);
    lit *= 1.0 - vEdge * band;
    fragColor = vec4(lit, vColor.a);
}
)";

// Builds one triangle from the vertex number alone: ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1,
// 3), which covers the whole screen. The height is 0 at the bottom edge and 1 at the top edge; it
// reaches 2 only at the corner outside the view.
const char* kBackgroundVertex = R"(
out float vHeight;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vHeight = corner.y * 0.5 + 0.5;
    gl_Position = vec4(corner, 1.0, 1.0);  // on the far plane: only where nothing was drawn
}
)";

// The smoothstep flattens the gradient near both edges: a quarter of the way up, the top colour
// has a share of 0.156 instead of 0.25.
const char* kBackgroundFragment = R"(
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
    float t = smoothstep(0.0, 1.0, clamp(vHeight, 0.0, 1.0));
    fragColor = vec4(mix(uBottom.rgb, uTop.rgb, t), 1.0);
}
)";

// Expands a particle into a quad that faces the camera. The six stored copies are identical, so
// the vertex number modulo 6 picks the corner; this works only while each particle fills six
// consecutive vertices starting at a multiple of 6. The factor 0.5 makes `aSize` the full edge
// length.
const char* kParticleVertex = R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in float aSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    int i = gl_VertexID % 6;
    vec2 corners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
    vCorner = corners[i];
    vColor = aColor;
    vec3 world = aCentre + (uRight * vCorner.x + uUp * vCorner.y) * aSize * 0.5;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Rounds the quad into a soft disc. The radius is 0 in the centre and 1 at the middle of an edge;
// alpha is full up to 0.55 and gone from 1 on, so the corners, at about 1.41, stay invisible.
const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = 1.0 - smoothstep(0.55, 1.0, r);
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Positions are in pixels with the origin at the bottom left: on a screen 1280 wide, x = 960
// becomes 960 / 1280 * 2 - 1 = 0.5. The outline lowers the distance at which the glyph ends, so
// 0.2 moves the edge from 0.5 to 0.3 and widens the shape.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aOutline;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vEdge;
void main() {
    vUv = aUv;
    vColor = aColor;
    vEdge = 0.5 - clamp(aOutline, 0.0, 0.5);
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shading 1: the texture's alpha is a signed distance with the glyph edge at 0.5, or below it
// for an outline.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vEdge;
uniform sampler2D uTexture;
uniform int uShading;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    if (uShading == 1) {
        float w = max(fwidth(texel.a) * 0.75, 1e-3);
        float coverage = smoothstep(vEdge - w, vEdge + w, texel.a);
        fragColor = vec4(vColor.rgb, vColor.a * coverage);
    } else {
        fragColor = texel * vColor;
    }
}
)";

// Describes the instance layout to the bound vertex array, reading from whichever buffer is bound
// to `GL_ARRAY_BUFFER` at the call. `baseOffset` is the byte position of the first instance to
// draw; the batches pass 0, the transparent pass the start of a run.
void SetInstanceAttributes(GLsizeiptr baseOffset) {
    const auto stride = static_cast<GLsizei>(sizeof(GlRenderer::InstanceData));
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kModel + column);
        // A mat4 input takes one slot per column, 16 bytes apart, which relies on `model` being
        // the first member of `InstanceData`.
        glVertexAttribPointer(
            kModel + column, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(baseOffset + static_cast<GLsizeiptr>(column * 16)));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(kModel + column, 1);
    }
    glEnableVertexAttribArray(kInstanceColor);
    glVertexAttribPointer(
        kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(baseOffset + offsetof(GlRenderer::InstanceData, color)));
    glVertexAttribDivisor(kInstanceColor, 1);
    glEnableVertexAttribArray(kInstanceParams);
    glVertexAttribPointer(
        kInstanceParams, 4, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(baseOffset + offsetof(GlRenderer::InstanceData, params)));
    glVertexAttribDivisor(kInstanceParams, 1);
}

// Needs the target vertex array bound, because both the attribute pointers and the index buffer
// binding below are recorded in it. It leaves `vbo` as the array buffer, so instance attributes
// need their own buffer bound afterwards.
void SetMeshAttributes(GLuint vbo, GLuint ibo) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    constexpr auto stride = static_cast<GLsizei>(kVertexFloats * sizeof(float));
    const auto at = [](int floats) {
        return reinterpret_cast<const void*>(static_cast<std::size_t>(floats) * sizeof(float));
    };
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, at(0));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, at(3));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, at(6));
    glEnableVertexAttribArray(kVertexColor);
    glVertexAttribPointer(kVertexColor, 4, GL_FLOAT, GL_FALSE, stride, at(8));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
}

// Copies the matrix column by column as glm stores it, the order in which `SetInstanceAttributes`
// hands out the four slots. Only the first parameter carries a value, the edge shade; the others
// are zeroed so that the uploaded bytes are defined.
void FillInstance(GlRenderer::InstanceData& out, const Matrix4& model, const Color& color, float edge) {
    std::memcpy(out.model, glm::value_ptr(model), sizeof(out.model));
    out.color[0] = color.r;
    out.color[1] = color.g;
    out.color[2] = color.b;
    out.color[3] = color.a;
    out.params[0] = edge;
    out.params[1] = out.params[2] = out.params[3] = 0.0f;
}

// A small integer hash; particles are a pure function of their index.
float Hash01(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // Keeps 24 bits, which a float represents exactly, and divides by the largest such number; the
    // result lies in 0 to 1 with both ends included.
    return static_cast<float>(x & 0xffffffU) / static_cast<float>(0xffffffU);
}

/// Adds the time of a stretch of the renderer's own work to a total.
class Stopwatch {
public:
    // Holds a reference, so the total must outlive the stopwatch. Two stopwatches on one total
    // must not overlap, or the shared stretch is counted twice.
    explicit Stopwatch(double& total) : total_(total), start_(std::chrono::steady_clock::now()) {}
    ~Stopwatch() {
        total_ +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }
    // A copy would add the same stretch a second time when it is destroyed.
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;

private:
    double& total_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

// GPU copy of one mesh, found by the mesh's address. The weak pointer doesn't keep the mesh alive;
// it lets `MeshFor` notice a reused address and `ReleaseExpired` notice a dead mesh.
struct GlRenderer::GpuMesh {
    std::weak_ptr<const Mesh> mesh;
    // The mesh version last uploaded; a different number on the mesh triggers a new upload.
    std::uint64_t version = 0;
    GLuint vbo = 0, ibo = 0;
    GLuint transparentVao = 0;  ///< mesh attributes + the frame's transparent stream
    std::vector<std::pair<std::uint32_t, std::uint32_t>> subMeshes;  ///< first index, count
    // Holds the interleaved vertices during an upload and is empty otherwise.
    std::vector<float> scratch;
};

// All opaque instances of one submesh, drawn with a single call. `slots` remembers what each entry
// of `data` was built from, so the two vectors have the same length and index; `data` mirrors the
// GPU buffer.
struct GlRenderer::Batch {
    // Used for comparison and lookup and never dereferenced, since the mesh may be gone. Null
    // marks a batch whose mesh was released or replaced; it is not drawn and waits for
    // `ReleaseExpired`.
    const Mesh* key = nullptr;
    int subMesh = 0;
    GLuint vao = 0, instanceVbo = 0;
    std::size_t capacity = 0;  ///< instances the GPU buffer holds
    struct Slot {
        int renderer = 0;  ///< instance id: never reused, unlike an address
        std::uint64_t version = 0;
        Color color;
        float edge = 0.0f;
    };
    std::vector<Slot> slots;
    std::vector<InstanceData> data;
    // Instances collected this frame. The slots beyond it are left from the previous frame until
    // `DrawOpaque` cuts them off.
    std::size_t used = 0;
    // Half-open range of instances to upload; equal ends mean that nothing changed.
    std::size_t dirtyFirst = 0, dirtyEnd = 0;
    bool reallocate = false;
};

// A small record to sort in place of the much larger instance data, which is put in order
// afterwards through the `data` index.
struct GlRenderer::TransparentItem {
    GpuMesh* mesh = nullptr;
    int subMesh = 0;
    float depth = 0.0f;
    std::size_t data = 0;  ///< index into `transparentData_`
};

struct GlRenderer::GpuTexture {
    std::weak_ptr<const Texture2D> texture;
    GLuint id = 0;
};

// Only stores its arguments; the GL objects are made in `Init`, once there is a context.
GlRenderer::GlRenderer(World& world, Options options) : world_(world), options_(options) {}

// Builds the programs before anything else, so a failed build returns with no other GL object
// created. Uniform locations are looked up once here because the programs are not rebuilt later.
Result<bool> GlRenderer::Init() {
    if (auto ok = GlProgram::Build(sceneProgram_, "scene", kSceneVertex, kSceneFragment); !ok) return ok;
    if (auto ok = GlProgram::Build(backgroundProgram_, "background", kBackgroundVertex, kBackgroundFragment);
        !ok)
        return ok;
    if (auto ok = GlProgram::Build(uiProgram_, "ui", kUiVertex, kUiFragment); !ok) return ok;
    if (auto ok = GlProgram::Build(particleProgram_, "particles", kParticleVertex, kParticleFragment); !ok)
        return ok;
    sceneUniforms_.viewProjection = sceneProgram_.Uniform("uViewProjection");
    sceneUniforms_.lightDirection = sceneProgram_.Uniform("uLightDirection");
    sceneUniforms_.lightColor = sceneProgram_.Uniform("uLightColor");
    sceneUniforms_.ambientSky = sceneProgram_.Uniform("uAmbientSky");
    sceneUniforms_.ambientGround = sceneProgram_.Uniform("uAmbientGround");
    sceneUniforms_.cameraPosition = sceneProgram_.Uniform("uCameraPosition");
    backgroundTop_ = backgroundProgram_.Uniform("uTop");
    backgroundBottom_ = backgroundProgram_.Uniform("uBottom");
    uiScreen_ = uiProgram_.Uniform("uScreen");
    uiShading_ = uiProgram_.Uniform("uShading");
    uiTexture_ = uiProgram_.Uniform("uTexture");
    particleViewProjection_ = particleProgram_.Uniform("uViewProjection");
    particleRight_ = particleProgram_.Uniform("uRight");
    particleUp_ = particleProgram_.Uniform("uUp");

    // A core profile context refuses to draw without a vertex array, even when the shader reads no
    // attributes as the background's does.
    glGenVertexArrays(1, &emptyVao_);

    // Stands in for a missing texture: a white texel leaves the vertex colour unchanged when
    // multiplied, so plain and textured UI share one shader.
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without this line the texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    constexpr auto uiStride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, outline)));
    // The index buffer binding is part of the vertex array's state, so it is made while `uiVao_`
    // is bound, and `DrawUi` gets it back by binding the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // These slots belong to the particle shader and are independent of the scene's attribute
    // slots.
    constexpr auto pStride = static_cast<GLsizei>(kParticleFloats * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, pStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, pStride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, pStride,
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    // One vertex per quad corner: the divisor-free layout repeats each particle six times.

    glGenBuffers(1, &streamVbo_);
    glBindVertexArray(0);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The request is capped by what the driver offers: 8 wanted and 4 supported gives 4. A value
    // of 1 or less means drawing straight to the window, without the multisampled target.
    samples_ = std::min(options_.samples, static_cast<int>(maxSamples));
    // Set last: `Render` and the destructor use the GL objects only after a complete `Init`.
    ready_ = true;
    return Result<bool>::Ok(true);
}

// Needs the context to be current still. The shader programs are members and delete themselves
// after this body.
GlRenderer::~GlRenderer() {
    if (!ready_) return;
    for (auto& [key, mesh] : meshes_) {
        glDeleteBuffers(1, &mesh->vbo);
        glDeleteBuffers(1, &mesh->ibo);
        glDeleteVertexArrays(1, &mesh->transparentVao);
    }
    for (auto& batch : batches_) {
        glDeleteVertexArrays(1, &batch->vao);
        glDeleteBuffers(1, &batch->instanceVbo);
    }
    for (auto& [key, texture] : textures_) glDeleteTextures(1, &texture->id);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteBuffers(1, &uiIbo_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleVbo_);
    glDeleteBuffers(1, &streamVbo_);
    if (msaaFbo_ != 0) glDeleteFramebuffers(1, &msaaFbo_);
    if (msaaColor_ != 0) glDeleteRenderbuffers(1, &msaaColor_);
    if (msaaDepth_ != 0) glDeleteRenderbuffers(1, &msaaDepth_);
}

// A missing string from the driver is shown as a question mark. Sample counts below 1 are reported
// as 1, which is what drawing without multisampling amounts to.
std::string GlRenderer::Description() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version != nullptr ? version : "?") + " on " + (device != nullptr ? device : "?") +
           ", " + std::to_string(std::max(samples_, 1)) + "x samples";
}

// Keeps the multisampled target at the size of the screen. It returns early when the size is
// unchanged and the target exists or isn't needed, so storage is reallocated only on a resize.
void GlRenderer::EnsureTarget(int width, int height) {
    if (width == targetWidth_ && height == targetHeight_ && (msaaFbo_ != 0 || samples_ <= 1)) return;
    // Recorded even when no multisampled target is used, because `ReadPixels` takes its size from
    // here.
    targetWidth_ = width;
    targetHeight_ = height;
    if (samples_ <= 1) return;
    if (msaaFbo_ == 0) {
        glGenFramebuffers(1, &msaaFbo_);
        glGenRenderbuffers(1, &msaaColor_);
        glGenRenderbuffers(1, &msaaDepth_);
    }
    // New storage replaces the old under the same names, so a resize creates no further GL
    // objects.
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) samples_ = 1;  // draw directly
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Finds or creates the GPU copy of a mesh and uploads it when the version differs. The returned
// pointer stays valid while other meshes are added, as entries are allocated one by one; it ends
// when `ReleaseExpired` drops the mesh.
GlRenderer::GpuMesh* GlRenderer::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    auto& slot = meshes_[mesh.get()];
    if (slot && slot->mesh.lock() != mesh) {
        // A new mesh at the address of a freed one: its batches belong to the old one.
        for (auto& batch : batches_)
            if (batch->key == mesh.get()) batch->key = nullptr;
        // The old number says nothing about the new mesh; if both happened to be equal, the check
        // below would return the freed mesh's geometry.
        slot->version = 0;
    }
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ibo);
        glGenVertexArrays(1, &slot->transparentVao);
    }
    GpuMesh& gpu = *slot;
    gpu.mesh = mesh;
    if (gpu.version == mesh->version()) return &gpu;
    gpu.version = mesh->version();

    const auto& vertices = mesh->vertices();
    const auto& normals = mesh->normals();
    const auto& uv = mesh->uv();
    const auto& colors = mesh->colors();
    // Interleaves the separate arrays. Normals, uv and colours may be shorter than the vertices:
    // what is missing gets a normal of (0, 0, -1), a uv of 0.5 or white, so each vertex has all 12
    // floats.
    gpu.scratch.assign(vertices.size() * kVertexFloats, 0.0f);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        float* v = &gpu.scratch[i * kVertexFloats];
        v[0] = vertices[i].x;
        v[1] = vertices[i].y;
        v[2] = vertices[i].z;
        const Vector3 n = i < normals.size() ? normals[i] : Vector3(0.0f, 0.0f, -1.0f);
        v[3] = n.x;
        v[4] = n.y;
        v[5] = n.z;
        const Vector2 t = i < uv.size() ? uv[i] : Vector2(0.5f);  // no uv: no rim
        v[6] = t.x;
        v[7] = t.y;
        const Color c = i < colors.size() ? colors[i] : Color::White();
        v[8] = c.r;
        v[9] = c.g;
        v[10] = c.b;
        v[11] = c.a;
    }
    std::vector<std::uint32_t> indices;
    gpu.subMeshes.clear();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const auto& tris = mesh->GetTriangles(s);
        // Submeshes share one index buffer, one after the other: with 36 and 6 indices the ranges
        // are (0, 36) and (36, 6). An empty submesh keeps its entry, so positions still match
        // submesh numbers.
        gpu.subMeshes.emplace_back(static_cast<std::uint32_t>(indices.size()),
                                   static_cast<std::uint32_t>(tris.size()));
        indices.insert(indices.end(), tris.begin(), tris.end());
    }
    // With a vertex array bound, the index buffer binding below would overwrite the one recorded
    // in that array.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.scratch.size() * sizeof(float)),
                 gpu.scratch.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // Batches point at the same two buffers from their own vertex arrays. Since an upload refills
    // the buffers and keeps their names, those arrays need no new setup after a mesh changes.
    glBindVertexArray(gpu.transparentVao);
    SetMeshAttributes(gpu.vbo, gpu.ibo);
    glBindVertexArray(0);
    // Swapping with an empty vector gives the memory back; clearing it would keep the capacity for
    // every mesh.
    std::vector<float>().swap(gpu.scratch);
    return &gpu;
}

// Returns the batch of a mesh and submesh, creating it on first use. The caller must hold the
// mesh, since the key is read through the weak pointer. The reference survives later additions
// because `batches_` stores pointers.
GlRenderer::Batch& GlRenderer::BatchFor(GpuMesh& mesh, int subMesh) {
    const Mesh* key = mesh.mesh.lock().get();
    for (auto& batch : batches_)
        if (batch->key == key && batch->subMesh == subMesh) return *batch;
    auto batch = std::make_unique<Batch>();
    batch->key = key;
    batch->subMesh = subMesh;
    glGenVertexArrays(1, &batch->vao);
    glGenBuffers(1, &batch->instanceVbo);
    glBindVertexArray(batch->vao);
    SetMeshAttributes(mesh.vbo, mesh.ibo);
    // An attribute pointer remembers the buffer bound when it is set. The mesh attributes already
    // refer to the mesh's buffer, so switching now affects the instance attributes only.
    glBindBuffer(GL_ARRAY_BUFFER, batch->instanceVbo);
    SetInstanceAttributes(0);
    glBindVertexArray(0);
    batches_.push_back(std::move(batch));
    return *batches_.back();
}

// Walks the renderers once and sorts their submeshes into batches or the transparent list. Nothing
// is drawn here; changed instances are only marked in the batch for `DrawOpaque` to upload.
void GlRenderer::CollectRenderers(const Vector3& cameraPosition, const Vector3& cameraForward) {
    // Only the counter restarts. The old slots stay, as they are what this frame's instances are
    // compared with.
    for (auto& batch : batches_) batch->used = 0;
    transparent_.clear();
    transparentData_.clear();
    // The last batch found, so that runs of one mesh (a sculpture's cubes) skip the search.
    Batch* lastBatch = nullptr;
    const Mesh* lastMesh = nullptr;
    int lastSubMesh = -1;
    GpuMesh* lastGpu = nullptr;

    const auto& renderers = RenderList::Of(world_).renderers().items();
    for (std::size_t r = 0; r < renderers.size(); ++r) {
        // The walk is bound by cache misses on scattered components: ask for the next ones early.
        // A prefetch never faults, so the address of an object that may have died is harmless.
        if (r + 8 < renderers.size()) __builtin_prefetch(renderers[r + 8].Identity());
        MeshRenderer* renderer = renderers[r].Get();
        if (renderer == nullptr) continue;
        SceneObject& object = renderer->GetSceneObject();
        const MeshFilter* filter = renderer->filter();
        if (filter == nullptr || !filter->sharedMesh()) continue;
        const std::shared_ptr<Mesh>& mesh = filter->sharedMesh();
        const auto& materials = renderer->sharedMaterials();
        const Transform& transform = object.GetTransform();
        // A submesh without a matching material isn't drawn, nor is a material without a submesh:
        // 3 submeshes and 2 materials give 2 passes.
        const int subMeshes = std::min(mesh->subMeshCount(), static_cast<int>(materials.size()));
        for (int s = 0; s < subMeshes; ++s) {
            const Material* material = materials[static_cast<std::size_t>(s)].get();
            // Invisible submeshes are skipped before they take up a slot.
            if (material == nullptr || material->color().a <= 0.0f) continue;
            // The previous GPU copy is reused only if its version is still the mesh's current one;
            // otherwise `MeshFor` has to upload first.
            GpuMesh* gpu =
                (mesh.get() == lastMesh && lastGpu != nullptr && lastGpu->version == mesh->version())
                    ? lastGpu
                    : MeshFor(mesh);
            lastMesh = mesh.get();
            lastGpu = gpu;
            if (static_cast<std::size_t>(s) >= gpu->subMeshes.size() ||
                gpu->subMeshes[static_cast<std::size_t>(s)].second == 0)
                continue;
            if (material->transparent()) {
                const Vector3 centre = transform.position();
                // Depth is measured along the view direction, not as a straight distance: with the
                // camera at the origin looking along z, a centre at (3, 0, 4) has depth 4, not 5.
                // The stored index is that of the entry appended next.
                transparent_.push_back(
                    {gpu, s, glm::dot(centre - cameraPosition, cameraForward), transparentData_.size()});
                transparentData_.emplace_back();
                FillInstance(transparentData_.back(), transform.localToWorldMatrix(), material->color(),
                             material->edgeShade());
                continue;
            }
            Batch& batch = (lastBatch != nullptr && lastBatch->key == mesh.get() && lastSubMesh == s)
                               ? *lastBatch
                               : BatchFor(*gpu, s);
            lastBatch = &batch;
            lastSubMesh = s;
            // Slots are handed out in walking order, not tied to a renderer. When the third of ten
            // renderers disappears, the later ones move up by one, no longer match their slots and
            // are uploaded again.
            const std::size_t i = batch.used++;
            if (i >= batch.slots.size()) {
                batch.slots.emplace_back();
                batch.data.emplace_back();
            }
            Batch::Slot& slot = batch.slots[i];
            // Everything that goes into the instance data is compared here; a new input to
            // `FillInstance` needs a field in `Slot` too, or its changes won't reach the GPU.
            if (slot.renderer == renderer->GetInstanceID() && slot.version == transform.Version() &&
                slot.color == material->color() && slot.edge == material->edgeShade())
                continue;
            slot = {renderer->GetInstanceID(), transform.Version(), material->color(), material->edgeShade()};
            FillInstance(batch.data[i], transform.localToWorldMatrix(), material->color(),
                         material->edgeShade());
            // One range covers all changes: slots 3 and 7 give [3, 8), which also sends the
            // unchanged 4 to 6 but needs a single upload call.
            if (batch.dirtyFirst == batch.dirtyEnd) {
                batch.dirtyFirst = i;
                batch.dirtyEnd = i + 1;
            } else {
                batch.dirtyFirst = std::min(batch.dirtyFirst, i);
                batch.dirtyEnd = std::max(batch.dirtyEnd, i + 1);
            }
            // Counts the changed instances, so it can be lower than the number inside the uploaded
            // range.
            ++stats_.uploadedInstances;
        }
    }
}

// Leaves its own program in use and culling off; `Render` sets both again before the transparent
// pass.
void GlRenderer::DrawBackground(const Camera& camera) {
    // Drawn after the opaque pass, behind it: the pixels the floor and the sculpture cover are
    // not shaded twice (a software driver's frame is bound by its fragments).
    glEnable(GL_DEPTH_TEST);
    // The background lies at depth 1, the same value the buffer is cleared to, so a strict
    // less-than test would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // The triangle is wound counter-clockwise, which the scene's clockwise front faces would treat
    // as a back face and cull.
    glDisable(GL_CULL_FACE);
    glUseProgram(backgroundProgram_.id());
    const Color& top = camera.backgroundColor();
    const Color& bottom = camera.backgroundBottomColor();
    glUniform4f(backgroundTop_, top.r, top.g, top.b, 1.0f);
    glUniform4f(backgroundBottom_, bottom.r, bottom.g, bottom.b, 1.0f);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

// Brings each batch's GPU buffer up to date and draws it with one instanced call. It relies on
// `CollectRenderers` having run this frame and on the scene program and its uniforms being set.
void GlRenderer::DrawOpaque() {
    for (auto& batchPtr : batches_) {
        Batch& batch = *batchPtr;
        if (batch.used == 0 || batch.key == nullptr) {
            batch.dirtyFirst = batch.dirtyEnd = 0;
            // Forget the slots of renderers that left, so a later return re-uploads them.
            batch.slots.resize(batch.used);
            batch.data.resize(batch.used);
            continue;
        }
        batch.slots.resize(batch.used);
        batch.data.resize(batch.used);
        glBindBuffer(GL_ARRAY_BUFFER, batch.instanceVbo);
        if (batch.used > batch.capacity) {
            // Grows at least twofold, so that adding instances one by one rarely reallocates:
            // capacity 8 with 9 in use becomes 16.
            batch.capacity = std::max(batch.used, batch.capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.capacity * sizeof(InstanceData)),
                         nullptr, GL_DYNAMIC_DRAW);
            // The new storage has no contents, so all instances in use are sent again, not only
            // the changed ones.
            batch.dirtyFirst = 0;
            batch.dirtyEnd = batch.used;
        }
        batch.dirtyEnd = std::min(batch.dirtyEnd, batch.used);
        if (batch.dirtyFirst < batch.dirtyEnd)
            glBufferSubData(
                GL_ARRAY_BUFFER, static_cast<GLintptr>(batch.dirtyFirst * sizeof(InstanceData)),
                static_cast<GLsizeiptr>((batch.dirtyEnd - batch.dirtyFirst) * sizeof(InstanceData)),
                batch.data.data() + batch.dirtyFirst);
        batch.dirtyFirst = batch.dirtyEnd = 0;

        auto found = meshes_.find(batch.key);
        if (found == meshes_.end()) continue;
        const auto range = found->second->subMeshes[static_cast<std::size_t>(batch.subMesh)];
        glBindVertexArray(batch.vao);
        // The offset is in bytes: a submesh that starts at index 36 begins at byte 144.
        glDrawElementsInstanced(
            GL_TRIANGLES, static_cast<GLsizei>(range.second), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(range.first) * sizeof(std::uint32_t)),
            static_cast<GLsizei>(batch.used));
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(batch.used);
    }
}

// Blending depends on the order, so the items are drawn from far to near, after everything opaque.
// The scene program must be in use again by then.
void GlRenderer::DrawTransparent() {
    if (transparent_.empty()) return;
    {
        const Stopwatch own(ownMilliseconds_);
        // Items of equal depth keep the order in which they were collected, so they don't swap
        // places from one frame to the next.
        std::stable_sort(
            transparent_.begin(), transparent_.end(),
            [](const TransparentItem& a, const TransparentItem& b) { return a.depth > b.depth; });
        // Upload in drawing order; runs of one mesh and submesh become one instanced draw.
        transparentOrdered_.clear();
        for (const TransparentItem& item : transparent_)
            transparentOrdered_.push_back(transparentData_[item.data]);
    }
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(transparentOrdered_.size() * sizeof(InstanceData)),
                 transparentOrdered_.data(), GL_STREAM_DRAW);
    stats_.uploadedInstances += static_cast<int>(transparentOrdered_.size());
    glEnable(GL_BLEND);
    // Colour is mixed by alpha, while the alpha channel adds up coverage: half-transparent over
    // opaque gives 0.5 + 1 * 0.5 = 1. With the colour's factors it would drop to 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so opaque objects hide these surfaces, but not written, so the
    // surfaces don't cut holes into one another.
    glDepthMask(GL_FALSE);
    // Only neighbours in the sorted order are joined: meshes A, A, B, A take three draws, because
    // merging the last A with the first two would break the order.
    for (std::size_t first = 0; first < transparent_.size();) {
        std::size_t end = first + 1;
        while (end < transparent_.size() && transparent_[end].mesh == transparent_[first].mesh &&
               transparent_[end].subMesh == transparent_[first].subMesh)
            ++end;
        GpuMesh& mesh = *transparent_[first].mesh;
        const auto range = mesh.subMeshes[static_cast<std::size_t>(transparent_[first].subMesh)];
        glBindVertexArray(mesh.transparentVao);
        // The instanced draw call used here has no parameter for a first instance. The attributes
        // are therefore pointed at the run's first entry before each draw.
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
        SetInstanceAttributes(static_cast<GLsizeiptr>(first * sizeof(InstanceData)));
        glDrawElementsInstanced(
            GL_TRIANGLES, static_cast<GLsizei>(range.second), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(range.first) * sizeof(std::uint32_t)),
            static_cast<GLsizei>(end - first));
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(end - first);
        first = end;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Computes all particles afresh from the system's age, so no state is kept between frames and the
// same age gives the same picture. Uses the `viewProjection_` that `Render` stored for this frame.
void GlRenderer::DrawParticles(const Camera& camera) {
    {
        const Stopwatch own(ownMilliseconds_);
        particleData_.clear();
        // Writes the same eight floats six times, once for each corner that the vertex shader will
        // pick.
        const auto push = [this](const Vector3& p, float size, const Color& c) {
            for (int corner = 0; corner < 6; ++corner) {
                particleData_.insert(particleData_.end(), {p.x, p.y, p.z, size, c.r, c.g, c.b, c.a});
            }
        };
        for (const Ref<ParticleSystem>& ref : RenderList::Of(world_).particles().items()) {
            ParticleSystem* system = ref.Get();
            if (system == nullptr || !system->IsPlaying()) continue;
            const float t = system->time();
            const Transform& transform = system->GetTransform();
            const Vector3 origin = transform.position();
            const Quaternion rotation = transform.rotation();
            const int count = std::clamp(system->burstCount, 0, kMaxParticlesPerSystem);
            // Half angle of the cone around the forward axis; 180 degrees makes it a full sphere.
            const float spread = glm::radians(std::clamp(system->shapeAngle, 0.0f, 180.0f));
            for (int i = 0; i < count; ++i) {
                // Each particle uses four consecutive seeds, hence the step of 4: with instance id
                // 1, particle 2 starts at 8 + 977 = 985 and uses 985 to 988, and particle 3 starts
                // at 989.
                const auto seed = static_cast<std::uint32_t>(i * 4 + system->GetInstanceID() * 977);
                // Lifetimes vary between 70 and 100 % of the start value, so a burst doesn't
                // vanish all at once. The floor of 0.01 keeps the division below away from zero.
                const float lifetime = std::max(system->startLifetime, 0.01f) * (0.7f + 0.3f * Hash01(seed));
                if (t >= lifetime) continue;
                const float f = t / lifetime;
                // A direction within `spread` of the forward, evenly over the cap's area.
                const float cosTheta = 1.0f - Hash01(seed + 1) * (1.0f - std::cos(spread));
                // Rounding can push the difference slightly below zero, and the square root would
                // then return NaN.
                const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
                const float phi = 6.2831853f * Hash01(seed + 2);
                const Vector3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
                const float speed = system->startSpeed * (0.6f + 0.4f * Hash01(seed + 3));
                // Drag slows the burst down as it ages.
                const float travelled = speed * t * (1.0f - 0.5f * f);
                // The direction turns with the object, but the fall is added afterwards along the
                // world's y axis. With a modifier of 1 it is 4.905 units after one second and
                // 19.62 after two.
                const Vector3 position = origin + rotation * local * travelled +
                                         Vector3(0.0f, -4.905f * system->gravityModifier * t * t, 0.0f);
                Color c = system->startColor;
                // Fades slowly at first: 75 % of the alpha is left at half the lifetime and none
                // at the end.
                c.a *= 1.0f - f * f;
                push(position, system->startSize * (1.0f - 0.6f * f), c);
            }
        }
    }
    if (particleData_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)),
                 particleData_.data(), GL_STREAM_DRAW);
    glUseProgram(particleProgram_.id());
    glUniformMatrix4fv(particleViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    const Transform& ct = camera.GetTransform();
    const Vector3 right = ct.right();
    const Vector3 up = ct.up();
    // The quads are spanned by the camera's own axes and so face it from wherever it looks.
    glUniform3f(particleRight_, right.x, right.y, right.z);
    glUniform3f(particleUp_, up.x, up.y, up.z);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // glowing: additive colour
    // Adding light gives the same sum in any order, so the particles aren't sorted; they are
    // hidden by opaque objects but don't hide each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    // Ten particles are 480 floats, or 60 vertices of 8 floats each.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleData_.size() / kParticleFloats));
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Returns the GL name for a texture, uploading it on first sight. A null or empty texture gives
// the white texel. An upload binds the texture to the active unit, which `DrawUi` has set to 0.
unsigned GlRenderer::TextureFor(const std::shared_ptr<const Texture2D>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return whiteTexture_;
    auto& slot = textures_[texture.get()];
    // Matching identity is enough: the pixels are uploaded once per texture object. If the address
    // now belongs to another texture, the GL name is kept and refilled below.
    if (slot && slot->texture.lock() == texture) return slot->id;
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        glGenTextures(1, &slot->id);
    }
    slot->texture = texture;
    glBindTexture(GL_TEXTURE_2D, slot->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 is the bottom row in both: texture coordinate (0, 0) is the first pixel.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->GetPixels32().data());
    // No mipmaps are uploaded, so the minifying filter must be one that doesn't use them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at an edge from mixing in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return slot->id;
}

// Draws the UI list over the finished 3D picture. There is no depth test, so later batches cover
// earlier ones and the list's order is the stacking order.
void GlRenderer::DrawUi(const UiDrawList& list, int width, int height) {
    if (list.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // the 2D pass keeps whatever winding its quads have
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_.id());
    glUniform2f(uiScreen_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uiTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    // Has to come before the index upload below, which goes to the index buffer recorded in the
    // bound vertex array.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex)),
                 list.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint32_t)),
                 list.indices().data(), GL_STREAM_DRAW);
    for (const UiBatch& batch : list.batches()) {
        if (batch.indexCount == 0) continue;
        // A clip is a corner (x, y) and a size (z, w); a size of 0 in either direction means
        // unclipped, not hidden. The scissor takes whole pixels, so the corner is rounded down and
        // the size up.
        if (batch.clip.z > 0.0f && batch.clip.w > 0.0f) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(
                static_cast<GLint>(std::floor(batch.clip.x)), static_cast<GLint>(std::floor(batch.clip.y)),
                static_cast<GLsizei>(std::ceil(batch.clip.z)), static_cast<GLsizei>(std::ceil(batch.clip.w)));
        } else {
            // Turned off explicitly, because the previous batch may have left its clip active.
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
        glUniform1i(uiShading_, batch.shading == UiShading::DistanceText ? 1 : 0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(batch.firstIndex) *
                                                     sizeof(std::uint32_t)));
        ++stats_.drawCalls;
        ++stats_.uiBatches;
    }
    // Clearing and blitting obey the scissor too; left on, the last clip would crop the copy to
    // the window and the next frame's clear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

void GlRenderer::ReleaseExpired() {
    // Every few seconds: GPU copies of meshes and pictures nobody holds any more.
    if (++releaseCountdown_ < 300) return;
    // The counter goes up once per drawn frame, so at 60 frames a second the sweep runs about
    // every 5 seconds.
    releaseCountdown_ = 0;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second->mesh.expired()) {
            // Batches are detached before the entry goes, so that a later mesh at the same address
            // can't pick up a batch that refers to the deleted buffers.
            for (auto& batch : batches_)
                if (batch->key == it->first) batch->key = nullptr;
            glDeleteBuffers(1, &it->second->vbo);
            glDeleteBuffers(1, &it->second->ibo);
            glDeleteVertexArrays(1, &it->second->transparentVao);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    // Also collects the batches that `MeshFor` detached when an address was reused.
    std::erase_if(batches_, [](const std::unique_ptr<Batch>& batch) {
        if (batch->key != nullptr) return false;
        glDeleteVertexArrays(1, &batch->vao);
        glDeleteBuffers(1, &batch->instanceVbo);
        return true;
    });
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->texture.expired()) {
            glDeleteTextures(1, &it->second->id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Draws one frame and leaves the picture in the window's framebuffer; presenting it is up to the
// caller. Without a main camera the frame is black with only the UI on it.
void GlRenderer::Render() {
    if (!drawing() || !ready_) return;
    const auto started = std::chrono::steady_clock::now();
    stats_ = {};
    ++frames_;
    Screen& screen = Screen::Of(world_);
    // At least one pixel each way, so a window of size 0 still gives the target valid dimensions.
    const int width = std::max(screen.width(), 1);
    const int height = std::max(screen.height(), 1);
    EnsureTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 1 ? msaaFbo_ : 0);
    glViewport(0, 0, width, height);
    // `DrawUi` ends with depth writes off and a clear respects that mask; without this line the
    // previous frame's depth would remain.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    ownMilliseconds_ = 0.0;
    // An optional, so that the timing can stop at `reset` while `list` and `camera` stay in scope.
    std::optional<Stopwatch> selecting(std::in_place, ownMilliseconds_);
    RenderList& list = RenderList::Of(world_);
    Camera* camera = list.MainCamera();
    selecting.reset();
    if (camera != nullptr) {
        const Transform& ct = camera->GetTransform();
        // The view is applied first, then the projection. Stored in a member because
        // `DrawParticles` needs it as well.
        viewProjection_ = camera->projectionMatrix() * camera->worldToCameraMatrix();
        {
            const Stopwatch own(ownMilliseconds_);
            CollectRenderers(ct.position(), ct.forward());
        }

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        // Cube faces are wound clockwise seen from outside; the left-handed projection keeps that.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glUseProgram(sceneProgram_.id());
        glUniformMatrix4fv(sceneUniforms_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection_));
        // Only the first light in the list counts. Without one, a default `Light` supplies the
        // colours and a fixed direction is used, so `direction()` is asked only of a light from
        // the list.
        const Light* light = list.lights().items().empty() ? nullptr : list.lights().items().front().Get();
        const Light fallback;
        const Light& l = light != nullptr ? *light : fallback;
        const Vector3 direction =
            light != nullptr ? l.direction() : glm::normalize(Vector3(0.35f, -0.8f, 0.5f));
        const Color& c = l.color();
        glUniform3f(sceneUniforms_.lightDirection, direction.x, direction.y, direction.z);
        // The intensity is folded into the colour here; the shader has no separate uniform for it.
        glUniform3f(sceneUniforms_.lightColor, c.r * l.intensity(), c.g * l.intensity(), c.b * l.intensity());
        glUniform3f(sceneUniforms_.ambientSky, l.ambientSkyColor().r, l.ambientSkyColor().g,
                    l.ambientSkyColor().b);
        glUniform3f(sceneUniforms_.ambientGround, l.ambientGroundColor().r, l.ambientGroundColor().g,
                    l.ambientGroundColor().b);
        const Vector3 eye = ct.position();
        glUniform3f(sceneUniforms_.cameraPosition, eye.x, eye.y, eye.z);
        glVertexAttrib4f(kVertexColor, 1.0f, 1.0f, 1.0f, 1.0f);
        DrawOpaque();
        DrawBackground(*camera);
        // The background pass switched culling off and changed the program; the transparent pass
        // needs both back. The uniforms set above are still there, as they belong to the program.
        glEnable(GL_CULL_FACE);
        glUseProgram(sceneProgram_.id());
        DrawTransparent();
        DrawParticles(*camera);
        glDisable(GL_CULL_FACE);
    }

    const UiDrawList* ui = nullptr;
    {
        const Stopwatch own(ownMilliseconds_);
        ui = &UiDrawQueue::Of(world_).Build();
    }
    DrawUi(*ui, width, height);
    // What follows waits for the driver to finish the picture (a software driver draws it
    // here); it is not submission.
    const double total =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    stats_.submitMilliseconds = ownMilliseconds_;
    // Whatever isn't the renderer's own timed work is put down to the driver: 5 ms in total with 2
    // ms of own work gives 3.
    stats_.driverMilliseconds = std::max(total - ownMilliseconds_, 0.0);

    // Blitting from the multisampled target to the window averages the samples. `ReadPixels` reads
    // the window's framebuffer, so it depends on this copy.
    if (samples_ > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glBindVertexArray(0);
    // Comes last because it may free meshes that `transparent_` still points to;
    // `CollectRenderers` clears that list before it is used again.
    ReleaseExpired();
}

// Returns tightly packed RGB rows, top row first, at the size of the last rendered frame. It
// should be called after `Render` and before the window's buffers are swapped, since GL leaves the
// back buffer undefined after a swap.
std::vector<std::uint8_t> GlRenderer::ReadPixels(int& width, int& height) const {
    width = std::max(targetWidth_, 1);
    height = std::max(targetHeight_, 1);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows run from the bottom; a picture file's from the top. Alpha is dropped: blended
    // text leaves partial alpha in the framebuffer that would show as holes.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        // With a height of 3, output row 0 comes from GL row 2 and output row 2 from GL row 0.
        const std::uint8_t* src =
            &rgba[static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4];
        std::uint8_t* dst = &rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3];
        for (int x = 0; x < width; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return rgb;
}

}  // namespace engine
