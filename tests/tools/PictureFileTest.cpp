/*
 * Checks how cubeshot::LoadPicture turns PNG files into textures and how it words its refusals,
 * then checks that the same cube limit reaches a scene build as a content error. Each test writes
 * its input files into its own TempFolder, using WritePng for real images, plain streams for other
 * bytes, and a patched copy of a small PNG for sizes that would be costly to store. The last test
 * goes through ContentLibrary instead, so the picture has to be found by reference from a
 * component field in a scene file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempFolder.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/render/RenderContent.h"
#include "tools/PictureFile.h"
#include "tools/ToolsContent.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

using engine::Color32;

// The buffer must hold width * height * 4 bytes, since nothing here checks it. Rows are tightly
// packed, so the stride is width * 4: a picture 2 wide has 8 bytes a row. The writer returns 0 on
// failure, which becomes false.
bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

TEST(PictureFileTest, ReadsRowsFromTheBottomUp) {
    testing_support::TempFolder folder;
    // File rows run top first: red, green on top; blue, half-clear white below.
    ASSERT_TRUE(WritePng(folder / "p.png", 2, 2,
                         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}));
    const auto picture = cubeshot::LoadPicture((folder / "p.png").string());
    ASSERT_TRUE(picture) << picture.Error();
    EXPECT_EQ(picture.Value()->width(), 2);
    // Row 0 is the lowest row, so (0, 0) is the third pixel written, blue, and the file's first
    // pixel, red, turns up at (0, 1).
    EXPECT_EQ(picture.Value()->GetPixel(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(picture.Value()->GetPixel(1, 0), (Color32{255, 255, 255, 128}));
    EXPECT_EQ(picture.Value()->GetPixel(0, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(picture.Value()->GetPixel(1, 1), (Color32{0, 255, 0, 255}));
}

TEST(PictureFileTest, UnreadableOrHugePicturesFailWithTheirName) {
    testing_support::TempFolder folder;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is loaded.
    std::ofstream(folder / "not.png") << "plain text";
    // One pixel past the side limit. A single row keeps the total number of pixels low, so the
    // side alone is tested.
    const int wide = engine::kLevelPictureLimits.maxSide + 1;
    ASSERT_TRUE(WritePng(folder / "wide.png", wide, 1,
                         std::vector<std::uint8_t>(static_cast<std::size_t>(wide) * 4, 255)));
    // Within the side, beyond the cubes a picture may give.
    ASSERT_TRUE(WritePng(folder / "many.png", 257, 256, std::vector<std::uint8_t>(257u * 256u * 4u, 255)));
    // The last picture holds 257 * 256 = 65792 pixels, 256 more than the 65536 that may become
    // cubes. Each failure has to name its file, so that a user can tell which picture was refused.
    for (const char* name : {"missing.png", "not.png", "wide.png", "many.png"}) {
        const auto picture = cubeshot::LoadPicture((folder / name).string());
        ASSERT_FALSE(picture) << name;
        EXPECT_NE(picture.Error().find(name), std::string::npos) << picture.Error();
    }
}

TEST(PictureFileTest, AnEmptyOrOversizedPngHeaderAndANonFileSayWhatTheyAre) {
    testing_support::TempFolder folder;
    ASSERT_TRUE(WritePng(folder / "p.png", 2, 2, std::vector<std::uint8_t>(16, 255)));
    // Holds the whole 2x2 file as bytes, the base for the patched headers below.
    std::string png;
    {
        std::ifstream in(folder / "p.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The header's width and height, big-endian, at bytes 16 and 20.
    const auto withSize = [&png](std::uint32_t width, std::uint32_t height) {
        std::string bytes = png;
        for (int i = 0; i < 4; ++i) {
            // Writes the highest byte first: the shifts are 24, 16, 8 and 0, and the cast keeps
            // the low 8 bits. The width 100000 is 0x000186A0 and becomes 00 01 86 A0. The bytes
            // after the two sizes, checksum included, still belong to the 2x2 picture, so the
            // expected messages depend on the size being judged from the header.
            bytes[static_cast<std::size_t>(16 + i)] = static_cast<char>(width >> (24 - 8 * i));
            bytes[static_cast<std::size_t>(20 + i)] = static_cast<char>(height >> (24 - 8 * i));
        }
        return bytes;
    };
    std::ofstream(folder / "empty.png", std::ios::binary) << withSize(0, 0);
    std::ofstream(folder / "huge.png", std::ios::binary) << withSize(100000, 3);
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {(folder / "empty.png").string(),
         "the picture is 0x0 pixels; a picture needs at least one pixel a side"},
        {(folder / "huge.png").string(), "the picture is 100000x3 pixels; at most 4096 a side is accepted"},
        {folder.Path().string(), "it is a directory, not a picture file"},
        {"/dev/null", "it is a device, not a picture file"},
        {(folder / "missing.png").string(), "the file does not exist"},
    };
    for (const Case& c : cases) {
        const auto picture = cubeshot::LoadPicture(c.path);
        ASSERT_FALSE(picture) << c.path;
        // Searches for the text instead of comparing the whole error, so words around it are
        // allowed, but path and reason must stand together in this form.
        EXPECT_NE(picture.Error().find("cannot read picture '" + c.path + "': " + c.message),
                  std::string::npos)
            << picture.Error();
    }
}

TEST(PictureFileTest, ALevelPictureWithMoreCubesThanALevelMayHaveIsAContentError) {
    testing_support::TempFolder folder;
    std::filesystem::create_directories(folder / "pictures" / "Levels");
    std::filesystem::create_directories(folder / "scenes");
    // Within the side a content picture may have, beyond the cubes a picture may give.
    ASSERT_TRUE(WritePng(folder / "pictures" / "Levels" / "big.png", 257, 256,
                         std::vector<std::uint8_t>(257u * 256u * 4u, 255)));
    ASSERT_TRUE(
        WritePng(folder / "pictures" / "Levels" / "small.png", 2, 1, std::vector<std::uint8_t>(8, 255)));
    // The scene names are capitalised and the picture files are not; the two raw strings join
    // around the picture's name, giving "Levels/big" without an extension.
    for (const char* name : {"Big", "Small"})
        std::ofstream(folder / "scenes" / (std::string(name) + ".json"))
            << R"({"objects": [{"components": [{"type": "Voxelizer", "fields": {"imageToTrasform": "Levels/)"
            << (std::string(name) == "Big" ? "big" : "small") << R"("}}]}]})";
    engine::ContentLibrary content(folder.Path());
    // The component types have to be registered before BuildScene, which needs them to make sense
    // of "Voxelizer" and its field.
    engine::RegisterPhysicsContent(content.Types());
    engine::RegisterRenderContent(content.Types());
    cubeshot::RegisterToolsContent(content.Types());
    const auto big = content.BuildScene("Big");
    ASSERT_FALSE(big);
    // Compared in full: scene file, JSON path to the field, the reference as written, then the
    // reason.
    EXPECT_EQ(big.Error(),
              (folder / "scenes" / "Big.json").string() +
                  ": $.objects[0].components[0].fields.imageToTrasform: \"Levels/big\": the picture is "
                  "257x256 pixels; at most 65536 pixels in all are built into cubes");
    // The same scene shape with a 2x1 picture builds, which ties the failure above to the
    // picture's size.
    const auto small = content.BuildScene("Small");
    EXPECT_TRUE(small) << small.Error();
}

}  // namespace
