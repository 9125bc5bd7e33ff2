/*
 * Compares the material sharing of `Voxelizer` with a plain linear search written out here.
 * `ReferenceBuild` predicts a material number for each built cube, and `ActualBuild` numbers the
 * real materials by pointer in the same way, so the two lists can be compared directly. One test
 * does this for random pictures and settings, another for a rebuild in the middle of a frame, when
 * old cubes still take part. The last one tests the colour index by itself.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "VoxelTestSupport.h"
#include "WorldFixture.h"
#include "engine/render/MeshRenderer.h"
#include "tools/ColorMaterialIndex.h"
#include "tools/Voxelizer.h"

namespace {

using engine::Color;
using engine::Color32;

// The rule as written, the slow way: every kept pixel scans all cubes so far, in order, for the
// first whose material matches its red, green and blue within the tolerance.
struct ReferenceCube {
    int material;  // identity: existing materials first, then new ones in order of creation
    Color color;   // that material's colour
};

// The tolerance is far below the 8-bit step of 1/255, about 0.0039, so a channel value can match
// at most one pixel value. NaN matches nothing, since the comparison is false.
bool Similar(float a, float b) {
    return std::abs(a - b) < 0.00001f;
}

// Takes `cubes` by value because it appends each new cube to the list it searches. The result
// holds only the new cubes' materials, in build order: column by column, with j rising within
// each.
std::vector<int> ReferenceBuild(const engine::Texture2D& picture, const cubeshot::Voxelizer& settings,
                                std::vector<ReferenceCube> cubes) {
    int next = 0;
    // New numbers start after the highest existing one, so they can't collide with the materials
    // passed in.
    for (const ReferenceCube& cube : cubes) next = std::max(next, cube.material + 1);
    std::vector<int> built;
    for (int i = 0; i < picture.width(); ++i) {
        for (int j = 0; j < picture.height(); ++j) {
            const Color32 p = picture.GetPixel(i, j);
            if (settings.excludeAlpha && p.a < settings.alphaThreshold) continue;
            if (settings.excludeBlack && p == Color32{0, 0, 0, 255}) continue;
            if (settings.excludeWhite && p == Color32{255, 255, 255, 255}) continue;
            // Matters when the threshold is zero or negative: the test above then drops nothing,
            // yet fully clear pixels must still go.
            if (settings.excludeAlpha && p.a == 0) continue;
            const float r = p.r / 255.0f, g = p.g / 255.0f, b = p.b / 255.0f;
            bool listed = false;
            for (const Color& c : settings.excludeColors)
                listed = listed || (Similar(c.r, r) && Similar(c.g, g) && Similar(c.b, b));
            if (listed) continue;
            const ReferenceCube* match = nullptr;
            for (const ReferenceCube& cube : cubes)
                if (Similar(cube.color.r, r) && Similar(cube.color.g, g) && Similar(cube.color.b, b)) {
                    match = &cube;
                    break;
                }
            // A copy, not a reference: `match` points into `cubes`, and the `push_back` below may
            // move the elements. `next` advances only when nothing matched.
            const ReferenceCube made = match != nullptr ? *match : ReferenceCube{next++, p.ToColor()};
            cubes.push_back(made);
            built.push_back(made.material);
        }
    }
    return built;
}

// The identities of the built cubes' materials, numbered like the reference's.
std::vector<int> ActualBuild(const engine::SceneObject& root, std::size_t skip,
                             const std::vector<std::shared_ptr<engine::Material>>& existing) {
    std::map<const engine::Material*, int> identity;
    // Existing materials get their list positions as numbers, the same ones the reference cubes
    // carry.
    for (std::size_t k = 0; k < existing.size(); ++k)
        identity.emplace(existing[k].get(), static_cast<int>(k));
    int next = static_cast<int>(existing.size());
    std::vector<int> out;
    const auto& children = root.GetTransform().children();
    for (std::size_t c = skip; c < children.size(); ++c) {
        const engine::Material* m = voxel_test::MaterialOf(children[c]).get();
        // `emplace` leaves a known material's number alone and reports whether the entry is new,
        // so numbers follow the order of first appearance, as in the reference.
        auto [it, added] = identity.emplace(m, next);
        if (added) ++next;
        out.push_back(it->second);
    }
    return out;
}

class MaterialSearchTest : public testing_support::WorldFixture {};

TEST_F(MaterialSearchTest, RandomPicturesMatchTheNaiveSearch) {
    // The fixed seed repeats the same pictures on each run, so a failing round can be reproduced.
    std::mt19937 random(20240611u);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int round = 0; round < 40; ++round) {
        // A small palette makes sharing common; stray colours and alphas exercise the filters.
        std::vector<Color32> palette;
        // The limit is drawn again before each pass, so small palettes are the more likely ones.
        // The first colour is always added, and the loop ends at ten at the latest, since `1 +
        // pick(10)` is at most 10.
        for (int k = 0; k < 1 + pick(10); ++k)
            palette.push_back(Color32{static_cast<std::uint8_t>(pick(256)),
                                      static_cast<std::uint8_t>(pick(256)),
                                      static_cast<std::uint8_t>(pick(256)), 255});
        // Black and white are put in on purpose, so that their two filters have pixels to act on.
        palette.push_back({0, 0, 0, 255});
        palette.push_back({255, 255, 255, 255});
        const int width = 1 + pick(14);
        const int height = 1 + pick(14);
        std::vector<Color32> pixels;
        for (int k = 0; k < width * height; ++k) {
            Color32 p =
                pick(8) == 0
                    ? Color32{static_cast<std::uint8_t>(pick(256)), static_cast<std::uint8_t>(pick(256)),
                              static_cast<std::uint8_t>(pick(256)), 255}
                    : palette[static_cast<std::size_t>(pick(static_cast<int>(palette.size())))];
            // A quarter of the pixels get another alpha, and about a quarter of those become fully
            // clear.
            if (pick(4) == 0) p.a = static_cast<std::uint8_t>(pick(4) == 0 ? 0 : pick(256));
            pixels.push_back(p);
        }
        auto picture = std::make_shared<engine::Texture2D>(width, height, pixels);

        engine::SceneObject* root = world->CreateObject("sculpture");
        auto* voxelizer = root->AddComponent<cubeshot::Voxelizer>();
        voxelizer->imageToTrasform = picture;
        voxelizer->excludeWhite = pick(2) == 0;
        voxelizer->excludeBlack = pick(2) == 0;
        voxelizer->excludeAlpha = pick(2) == 0;
        // Ranges from -20 to 279, past both ends of a byte: at the low end no alpha is below the
        // threshold, at the high end all are.
        voxelizer->alphaThreshold = pick(300) - 20;
        for (int k = pick(3); k > 0; --k) {
            const Color32 c = palette[static_cast<std::size_t>(pick(static_cast<int>(palette.size())))];
            // The alpha is randomly 0 or 1, to show that it doesn't affect which pixels are
            // excluded.
            voxelizer->excludeColors.push_back(
                Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, pick(2) * 1.0f));
        }
        ASSERT_TRUE(voxelizer->GenerateVoxelInstant());
        EXPECT_EQ(ActualBuild(*root, 0, {}), ReferenceBuild(*picture, *voxelizer, {})) << "round " << round;
        world->DestroyImmediate(root);
    }
}

// Rebuilt while the game runs, the old cubes are removed only at the frame's end, so the new
// cubes match against them first; their colours need not lie on the 8-bit grid.
class RebuildInFrame : public engine::ComponentOf<RebuildInFrame> {
public:
    cubeshot::Voxelizer* voxelizer = nullptr;
    void Update() override {
        if (voxelizer != nullptr) voxelizer->GenerateVoxelInstant();
        // Cleared after one use, so later frames don't rebuild again.
        voxelizer = nullptr;
    }
};

TEST_F(MaterialSearchTest, ARebuildDuringPlayMatchesTheOldCubesFirst) {
    const float step = 1.0f / 255.0f;
    const std::vector<Color> oldColours = {
        Color(10 * step + 0.000006f, 0, 0, 1),  // within the tolerance of pixel (10, 0, 0)
        Color(10 * step, 0, 0, 0.5f),           // exact, but a later cube: never chosen
        Color(20 * step + 0.00002f, 0, 0, 1),   // just outside: (20, 0, 0) gets a new material
        Color(0.5f, 0.5f, 0.5f, 1),             // between grid steps: matches nothing
        Color(0, 30 * step - 0.000009f, 0, 1),
    };
    engine::SceneObject* root = world->CreateObject("sculpture");
    std::vector<std::shared_ptr<engine::Material>> existing;
    std::vector<ReferenceCube> reference;
    for (const Color& c : oldColours) {
        existing.push_back(std::make_shared<engine::Material>("old", c));
        world->CreateObject("old cube", &root->GetTransform())
            ->AddComponent<engine::MeshRenderer>(existing.back());
        // The number is the old cube's position in the list, which is also its position in
        // `existing`.
        reference.push_back(ReferenceCube{static_cast<int>(reference.size()), c});
    }
    auto* voxelizer = root->AddComponent<cubeshot::Voxelizer>();
    voxelizer->imageToTrasform =
        voxel_test::Picture(3, {Color32{10, 0, 0, 255}, Color32{20, 0, 0, 255}, Color32{0, 30, 0, 255},
                                Color32{128, 128, 128, 255}, Color32{20, 0, 0, 9}, Color32{10, 0, 0, 255}});
    // Worked out before the frame runs, with the old cubes at the front of the search list.
    const auto expected = ReferenceBuild(*voxelizer->imageToTrasform, *voxelizer, reference);
    world->CreateObject("rebuilder")->AddComponent<RebuildInFrame>()->voxelizer = voxelizer;
    StepFrames(1);
    ASSERT_EQ(root->GetTransform().childCount(), 6);  // the old ones are gone by now
    EXPECT_EQ(ActualBuild(*root, 0, existing), expected);
    // Read by columns, bottom row first: 128 grey matches no old colour and gets 5, the first free
    // number; red 10 takes old 0. Both pixels of red 20 share the new 6, although one has alpha 9.
    // Red 10 takes 0 again, and green 30 takes old 4.
    EXPECT_EQ(expected, (std::vector<int>{5, 0, 6, 6, 0, 4}));
}

TEST(ColorMaterialIndexTest, FilesTheFirstMaterialOfEachColourOnly) {
    cubeshot::ColorMaterialIndex index;
    auto first = std::make_shared<engine::Material>("a", Color(1, 0, 0, 1));
    auto second = std::make_shared<engine::Material>("b", Color(1, 0, 0, 0.2f));
    auto offGrid = std::make_shared<engine::Material>("c", Color(0.5f, 0, 0, 1));
    auto nan = std::make_shared<engine::Material>("d", Color(std::nanf(""), 0, 0, 1));
    index.Add(first);
    // Same red, green and blue as the first, differing only in alpha, so the first one stays
    // filed.
    index.Add(second);
    index.Add(offGrid);
    index.Add(nan);
    index.Add(nullptr);
    EXPECT_EQ(index.Find(255, 0, 0), first);
    // 0.5 is 127.5 on the 8-bit scale, half a step from both 127 and 128, so neither lookup may
    // find it.
    EXPECT_EQ(index.Find(127, 0, 0), nullptr);
    EXPECT_EQ(index.Find(128, 0, 0), nullptr);
    // Only the first material counts: the duplicate, the off-grid colour, the NaN and the null
    // pointer add no entry.
    EXPECT_EQ(index.Size(), 1u);
}

}  // namespace
