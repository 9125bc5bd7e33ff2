/*
 * Parses the colours to leave out and runs the Voxelizer on one picture without a world, printing
 * the resulting cubes as text. RunVoxelize builds a detached object, copies the options onto its
 * Voxelizer, and lists the matrix entries after generation succeeds. ParseExcludeColor is shared
 * with the level command, so both accept the same colour syntax.
 */
#include "app/author/VoxelizeCommand.h"

#include <fmt/format.h>

#include <charconv>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "tools/PictureFile.h"
#include "tools/Voxelizer.h"

namespace cubeshot {
namespace {

// Accepts the text only if from_chars consumes all of it, so "12a", " 12", "+12" and an empty
// string are refused, as are 256 and numbers too large for an int.
std::optional<int> ParseChannel(std::string_view text) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 255)
        return std::nullopt;
    return value;
}

// Positions are whole or half units; print them plainly, without a sign on zero.
float Plain(float value) {
    // Adding positive zero turns -0 into 0 and changes no other value, so the sum is not
    // redundant.
    return value + 0.0f;
}

}  // namespace

std::optional<engine::Color> ParseExcludeColor(std::string_view text) {
    int channels[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = text.find(',');
        const bool last = i == 2;
        // The first two channels must be followed by a comma and the third must not: "1,2" fails
        // at the second channel and "1,2,3,4" at the third.
        if (last != (comma == std::string_view::npos)) return std::nullopt;
        const auto channel = ParseChannel(last ? text : text.substr(0, comma));
        if (!channel) return std::nullopt;
        channels[i] = *channel;
        if (!last) text.remove_prefix(comma + 1);
    }
    // "255,128,0" becomes 1, about 0.502 and 0, with full alpha.
    return engine::Color(static_cast<float>(channels[0]) / 255.0f, static_cast<float>(channels[1]) / 255.0f,
                         static_cast<float>(channels[2]) / 255.0f, 1.0f);
}

int RunVoxelize(const VoxelizeOptions& options, std::FILE* out, std::FILE* err) {
    std::vector<engine::Color> excluded;
    for (const std::string& text : options.excludeColors) {
        const auto color = ParseExcludeColor(text);
        if (!color) {
            fmt::print(
                err, "cubeshot-author: --exclude-color expects R,G,B with each channel 0 to 255, got '{}'\n",
                text);
            return 2;
        }
        excluded.push_back(*color);
    }
    auto picture = LoadPicture(options.picture);
    if (!picture) {
        fmt::print(err, "cubeshot-author: {}\n", picture.Error());
        return 2;
    }

    // The level loader's authoring step: the sculpture's tree is built before it joins a world.
    engine::LogCapture log;  // the tool reports through its own output, not the game's log
    auto root = engine::SceneObject::CreateDetached("Sculpture");
    auto* voxelizer = root->AddComponent<Voxelizer>();
    voxelizer->imageToTrasform = picture.Value();
    voxelizer->materialReference = std::make_shared<engine::Material>("Cube");
    voxelizer->excludeWhite = options.excludeWhite;
    voxelizer->excludeBlack = options.excludeBlack;
    voxelizer->excludeAlpha = options.excludeAlpha;
    voxelizer->alphaThreshold = options.alphaThreshold;
    // The option and the field have opposite senses, hence the negation.
    voxelizer->verticalPosition = !options.flat;
    voxelizer->excludeColors = std::move(excluded);
    // The captured log lines are the only explanation of a failure here, so the capture has to
    // start before this call. Code 1 sets it apart from bad input, which returns 2.
    if (!voxelizer->GenerateVoxel()) {
        for (const std::string& line : log.Lines()) fmt::print(err, "cubeshot-author: {}\n", line);
        return 1;
    }

    std::map<const engine::Material*, int> materialIndex;
    for (const CubesMatrix::Entry& entry : voxelizer->cubesMatrix.Entries()) {
        const engine::SceneObject* cube = entry.cube.Get();
        if (cube == nullptr) continue;
        const auto* renderer = cube->GetComponent<engine::MeshRenderer>();
        const engine::Material* material = renderer != nullptr ? renderer->sharedMaterial().get() : nullptr;
        // The map's size is read before the insertion, so a new material gets the next number from
        // 0 in order of first appearance, and a known one keeps its number. Cubes without a
        // material share one index under the null key.
        const int index =
            materialIndex.emplace(material, static_cast<int>(materialIndex.size())).first->second;
        const engine::Vector3 p = cube->GetTransform().localPosition();
        const engine::Color32 pixel = picture.Value()->GetPixel(entry.x, entry.y);
        fmt::print(out, "{} {} {} {} {} {} {} {}\n", Plain(p.x), Plain(p.y), Plain(p.z), pixel.r, pixel.g,
                   pixel.b, pixel.a, index);
    }
    fmt::print(out, "cubes {} materials {}\n", voxelizer->cubesMatrix.Count(), materialIndex.size());
    return 0;
}

}  // namespace cubeshot
