#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "tools/PictureFile.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

using engine::Color32;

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
    EXPECT_EQ(picture.Value()->GetPixel(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(picture.Value()->GetPixel(1, 0), (Color32{255, 255, 255, 128}));
    EXPECT_EQ(picture.Value()->GetPixel(0, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(picture.Value()->GetPixel(1, 1), (Color32{0, 255, 0, 255}));
}

TEST(PictureFileTest, UnreadableOrHugePicturesFailWithTheirName) {
    testing_support::TempFolder folder;
    std::ofstream(folder / "not.png") << "plain text";
    ASSERT_TRUE(WritePng(folder / "wide.png", cubeshot::kMaxPictureSide + 1, 1,
                         std::vector<std::uint8_t>((cubeshot::kMaxPictureSide + 1) * 4, 255)));
    for (const char* name : {"missing.png", "not.png", "wide.png"}) {
        const auto picture = cubeshot::LoadPicture((folder / name).string());
        ASSERT_FALSE(picture) << name;
        EXPECT_NE(picture.Error().find(name), std::string::npos) << picture.Error();
    }
}

}  // namespace
