#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class Texture2D;
class UiDrawList;

/// The OpenGL renderer (3.3 core or ES 3.0, whichever context is current when it is created).
///
/// Each frame it draws, into a multisampled target resolved onto the window: the main camera's
/// gradient background; the opaque mesh renderers, one instanced draw per mesh and submesh
/// whatever their materials (the material's colour and rim shade travel per instance); the
/// transparent ones sorted back to front (consecutive instances of one mesh share a draw); the
/// playing particle systems as camera-facing quads; then the UI of `UiDrawQueue` in screen
/// space. An instance's data is uploaded again only when its transform's version, its colour or
/// its mesh changed.
///
/// Created and used on the thread whose GL context is current; the context must outlive it.
class GlRenderer final : public Renderer {
public:
    struct Options {
        /// Samples of the multisampled target (clamped to what the driver offers; 1 or less
        /// draws straight into the window).
        int samples = 4;
    };

    /// Nothing is drawn until `Init` succeeds.
    GlRenderer(World& world, Options options);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Builds the shaders and buffers; fails with the shader log when the context cannot run them.
    Result<bool> Init();

    void Render() override;

    /// The window's pixels as last drawn, as RGB rows from the top (a PNG's order), `width` ×
    /// `height` of the world's `Screen`. Call after the render phase and before the swap.
    std::vector<std::uint8_t> ReadPixels(int& width, int& height) const;

    /// "OpenGL 4.5 (Core Profile) Mesa 22.3.6, 4x samples" and the like.
    std::string Description() const;

    struct InstanceData {
        float model[16];
        float color[4];
        float params[4];  ///< x: rim shade
    };

private:
    struct GpuMesh;
    struct Batch;
    struct TransparentItem;
    struct GpuTexture;

    void EnsureTarget(int width, int height);
    GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
    Batch& BatchFor(GpuMesh& mesh, int subMesh);
    void CollectRenderers(const Vector3& cameraPosition, const Vector3& cameraForward);
    void DrawBackground(const class Camera& camera);
    void DrawOpaque();
    void DrawTransparent();
    void DrawParticles(const class Camera& camera);
    void DrawUi(const UiDrawList& list, int width, int height);
    unsigned TextureFor(const std::shared_ptr<const Texture2D>& texture);
    void ReleaseExpired();

    World& world_;
    Options options_;
    GlProgram sceneProgram_;
    GlProgram backgroundProgram_;
    GlProgram uiProgram_;
    GlProgram particleProgram_;
    struct SceneUniforms {
        int viewProjection = -1, lightDirection = -1, lightColor = -1, ambientSky = -1, ambientGround = -1,
            cameraPosition = -1;
    } sceneUniforms_;
    int backgroundTop_ = -1, backgroundBottom_ = -1;
    int uiScreen_ = -1, uiShading_ = -1, uiTexture_ = -1;
    int particleViewProjection_ = -1, particleRight_ = -1, particleUp_ = -1;

    unsigned emptyVao_ = 0;
    unsigned whiteTexture_ = 0;
    unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0, samples_ = 0;

    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    unsigned streamVbo_ = 0;  ///< transparent instances of the frame
    unsigned particleVao_ = 0, particleVbo_ = 0;

    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    std::vector<std::unique_ptr<Batch>> batches_;
    std::vector<TransparentItem> transparent_;
    std::vector<InstanceData> transparentData_;
    std::vector<InstanceData> transparentOrdered_;
    std::vector<float> particleData_;
    std::unordered_map<const Texture2D*, std::unique_ptr<GpuTexture>> textures_;
    Matrix4 viewProjection_{1.0f};
    long long releaseCountdown_ = 0;
    bool ready_ = false;
    double ownMilliseconds_ = 0.0;  ///< this frame's own work so far (see `RenderStats`)
};

}  // namespace engine
