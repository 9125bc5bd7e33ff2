#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class Texture2D;

/// A corner of a screen-space triangle: pixels with the origin at the bottom-left, texture
/// coordinates with (0, 0) at the texture's first (bottom) row, and a colour multiplied into
/// the texture (premultiplication is the renderer's business). For distance-field text,
/// `outline` moves the drawn edge that far outwards in the atlas's distance units (0 draws the
/// glyph itself; up to 0.5, where the field ends), which thickens a glyph into its own outline
/// without leaving the batch.
struct UiVertex {
    Vector2 position{0.0f};
    Vector2 uv{0.0f};
    Color color = Color::White();
    float outline = 0.0f;
};

/// How a batch's texture is read: a picture's colours, or a text atlas whose alpha holds a
/// signed distance (0.5 at the glyph edge) that the renderer turns into a smooth edge.
enum class UiShading : std::uint8_t { Sprite, DistanceText };

/// A run of triangles drawn with one texture (none: plain colour) and one shading, clipped to
/// `clip` (x, y, width, height in pixels; a width of 0 or less means no clipping).
struct UiBatch {
    std::shared_ptr<const Texture2D> texture;
    UiShading shading = UiShading::Sprite;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    Vector4 clip{0.0f};
};

/// What the UI draws in one frame, in back-to-front order, as indexed triangles. The UI layer
/// fills it; the renderer draws it over the scene. Consecutive quads with the same texture,
/// shading and clip share a batch, so a screen costs a handful of draw calls.
class UiDrawList {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
        batches_.clear();
    }

    /// A quad of four corners given counter-clockwise from the bottom-left.
    void AddQuad(const UiVertex (&corners)[4], const std::shared_ptr<const Texture2D>& texture,
                 UiShading shading = UiShading::Sprite, const Vector4& clip = Vector4{0.0f}) {
        UiBatch* batch = batches_.empty() ? nullptr : &batches_.back();
        if (batch == nullptr || batch->texture != texture || batch->shading != shading ||
            batch->clip != clip) {
            batches_.push_back({texture, shading, static_cast<std::uint32_t>(indices_.size()), 0, clip});
            batch = &batches_.back();
        }
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        for (const UiVertex& corner : corners) vertices_.push_back(corner);
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
        batch->indexCount += 6;
    }

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    bool empty() const { return batches_.empty(); }

private:
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<UiBatch> batches_;
};

/// The meeting point of the UI layer and the renderer: the UI installs a builder, and the
/// renderer asks for the frame's list once per frame, after the scene is drawn. Without a
/// builder the list is empty. Reach it with `UiDrawQueue::Of(world)`.
class UiDrawQueue final : public WorldSystem {
public:
    using Builder = std::function<void(UiDrawList&)>;

    static UiDrawQueue& Of(World& world) {
        if (auto* queue = world.GetSystem<UiDrawQueue>()) return *queue;
        return world.AddSystem<UiDrawQueue>();
    }

    void SetBuilder(Builder builder) { builder_ = std::move(builder); }
    /// The list for this frame, built anew on each call.
    const UiDrawList& Build() {
        list_.Clear();
        if (builder_) builder_(list_);
        return list_;
    }

private:
    Builder builder_;
    UiDrawList list_;
};

}  // namespace engine
