/*
 * Builds small textures for voxel tests and reads back what a build left under an object: the
 * local positions of its children and the material on a child. Positions come out in child order,
 * so a test can compare them with the expected build order directly.
 */
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace voxel_test {

using engine::Color32;

/// A picture from rows listed top row first, as one would draw it.
inline std::shared_ptr<engine::Texture2D> Picture(int width, std::initializer_list<Color32> topRowFirst) {
    const std::vector<Color32> drawn(topRowFirst);
    // The width must not be zero and should divide the number of colours exactly.
    const int height = static_cast<int>(drawn.size()) / width;
    std::vector<Color32> pixels(drawn.size());
    // Turns the rows over, because texture row 0 is the bottom one: with height 2, y = 0 reads
    // drawn row 1 and y = 1 reads drawn row 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y * width + x)] =
                drawn[static_cast<std::size_t>((height - 1 - y) * width + x)];
    return std::make_shared<engine::Texture2D>(width, height, std::move(pixels));
}

inline std::vector<engine::Vector3> ChildPositions(const engine::SceneObject& root) {
    std::vector<engine::Vector3> out;
    for (const engine::Transform* child : root.GetTransform().children())
        out.push_back(child->localPosition());
    return out;
}

/// The child's first material; null when it has no renderer.
inline std::shared_ptr<engine::Material> MaterialOf(const engine::Transform* child) {
    const auto* renderer = child->GetSceneObject().GetComponent<engine::MeshRenderer>();
    return renderer != nullptr ? renderer->sharedMaterial() : nullptr;
}

}  // namespace voxel_test
