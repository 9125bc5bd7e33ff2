// PNG pictures under pictures/ resolve as Texture2D assets from scene, template and asset files.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ContentTestTypes.h"
#include "TempFolder.h"
#include "WorldFixture.h"
#include "engine/content/ContentLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/RenderContent.h"
#include "engine/render/Texture2D.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

using content_test::WriteContent;
using engine::Color32;

// Two fields with different asset types let the fault cases put one picture path where it fits, in
// `picture`, and where it does not, in `frame`. Both start null, so a non-null pointer after
// building a scene shows that the reference was resolved.
class Easel : public engine::ComponentOf<Easel> {
public:
    std::shared_ptr<engine::Texture2D> picture;
    std::shared_ptr<engine::Material> frame;
    void Fields(engine::FieldVisitor& v) {
        v.Field("picture", picture);
        v.Field("frame", frame);
    }
};

// Covers references held by an asset file instead of a component, and inside a list instead of a
// single field.
class Gallery : public engine::Asset {
public:
    std::vector<std::shared_ptr<engine::Texture2D>> pictures;
    void Fields(engine::FieldVisitor& v) { v.Field("pictures", pictures); }
};

/// A PNG file's bytes; `rgba` runs from the top row down, as in the file.
std::string Png(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // `rgba` must hold width * height * 4 bytes, because the writer is told 4 channels and a row
    // stride of width * 4 with no padding. The callback receives `bytes` through the untyped
    // context pointer and appends, so the result is right however many pieces the encoder
    // delivers.
    std::string bytes;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &bytes, width, height, 4, rgba.data(), width * 4);
    return bytes;
}

// Top row red, green; bottom row blue, half-clear white.
const std::string kLevelPng = Png(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128});

// Type names in content files mean nothing to a library until they are registered, so this runs on
// each library before it loads anything: the fixture's own, the one installed in the world, and
// the one built for each fault case.
void RegisterPictureTestContent(engine::ContentTypes& types) {
    engine::RegisterRenderContent(types);
    types.RegisterComponent<Easel>("Easel");
    types.RegisterAsset<Gallery>("Gallery");
}

class ContentPictureTest : public testing_support::WorldFixture {
protected:
    // The members are already constructed when this body runs, so `library` exists and can take
    // its registrations before a test loads content.
    ContentPictureTest() { RegisterPictureTestContent(library.Types()); }
    void Write(const std::string& relative, const std::string& text) {
        WriteContent(folder.Path(), relative, text);
    }

    // Must stay declared before `library`, whose initialiser reads `folder.Path()`. Members are
    // destroyed in reverse order, so the folder also outlives the library that uses it.
    testing_support::TempFolder folder;
    engine::ContentLibrary library{folder.Path()};
};

TEST_F(ContentPictureTest, APictureIsOneSharedAssetForScenesTemplatesAssetsAndResourceLookups) {
    // The same path, "Levels/level1", is used below by a scene component, a template and an asset.
    // It leaves out both the `pictures/` folder and the `.png` ending, which the library has to
    // supply.
    Write("pictures/Levels/level1.png", kLevelPng);
    Write("templates/Easels/Small.json",
          R"({"name": "Small", "components": [{"type": "Easel", "fields": {"picture": "Levels/level1"}}]})");
    Write("assets/Galleries/Main.json",
          R"({"type": "Gallery", "id": 1, "fields": {"pictures": ["Levels/level1"]}})");
    Write("scenes/Main.json", R"({"objects": [
        {"name": "Big", "components": [{"type": "Easel", "fields": {"picture": "Levels/level1"}}]},
        {"template": "Easels/Small"}]})");

    auto built = library.BuildScene("Main");
    ASSERT_TRUE(built) << built.Error();
    // Built objects come in the order of the scene's list, so index 0 is "Big" and index 1 is the
    // instance of the template.
    const auto* big = built.Value()[0]->GetComponent<Easel>();
    const auto* small = built.Value()[1]->GetComponent<Easel>();
    ASSERT_TRUE(big && small);
    const auto picture = big->picture;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->path(), "Levels/level1");
    EXPECT_EQ(picture->id(), 0);  // pictures carry no id: their path is their identity
    ASSERT_EQ(picture->width(), 2);
    ASSERT_EQ(picture->height(), 2);
    // The file stores its top row first, while `GetPixel` counts y from the bottom. The second row
    // of the file, blue and half-clear white, is therefore y = 0, and red and green are y = 1.
    EXPECT_EQ(picture->GetPixel(0, 0), (Color32{0, 0, 255, 255}));  // row 0 is the bottom row
    EXPECT_EQ(picture->GetPixel(1, 0), (Color32{255, 255, 255, 128}));
    EXPECT_EQ(picture->GetPixel(0, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(picture->GetPixel(1, 1), (Color32{0, 255, 0, 255}));

    // Compares pointers, not pixels: the template must hand out the very object that the scene
    // got. The gallery check below does the same for the asset file.
    EXPECT_EQ(small->picture, picture);
    // `LoadAsset` returns a general asset pointer, and the cast gives null if the file produced
    // some other type.
    const auto gallery = std::dynamic_pointer_cast<Gallery>(library.LoadAsset("Galleries/Main"));
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->pictures, std::vector<std::shared_ptr<engine::Texture2D>>{picture});

    // The world gets a second library over the same folder, with its own type registry, so the
    // registration is repeated. The lookup below goes through the world and not through `library`,
    // which is why pixels are compared there and not pointers.
    world->AddSystem<engine::ContentLibrary>(folder.Path());
    auto& installed = *world->GetSystem<engine::ContentLibrary>();
    RegisterPictureTestContent(installed.Types());
    const auto found = engine::LoadResource<engine::Texture2D>(*world, "Levels/level1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetPixels32(), picture->GetPixels32());
    // A path with no file behind it yields null, and the empty log checked next shows that such a
    // lookup is not reported as an error.
    EXPECT_EQ(engine::LoadResource<engine::Texture2D>(*world, "Levels/level2"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

struct PictureFault {
    const char* name;
    // Paths are relative to the content root and are paired with the file's bytes. An empty list
    // means that the scene is the sole file.
    std::vector<std::pair<std::string, std::string>> files;  // beside the scene
    std::string field;                                       // "picture" or "frame"
    std::string path;                                        // the resource path the field names
    std::string message;                                     // '@' is the content folder
};

TEST_F(ContentPictureTest, AMissingOrUndecodablePictureNamesTheFilePathAndWhatWasExpected) {
    // Half the file still includes the 8-byte PNG signature, so this case passes the signature
    // check and fails later. Its expected message stops after the shared first part, leaving the
    // decoder's own reason open.
    std::string truncated = kLevelPng.substr(0, kLevelPng.size() / 2);
    // The chunk after the header claims 2 GiB: the decoder would reserve it before reading.
    std::string overlong = kLevelPng;
    // Offset 33 is the length of the second chunk: 8 signature bytes plus a 25-byte header chunk
    // (4 length, 4 type, 13 data, 4 checksum). Lengths are big-endian, so 7f ff ff ff reads as
    // 2147483647.
    overlong.replace(33, 4, "\x7f\xff\xff\xff");
    // The chunk's type name follows its length, at 33 + 4 = 37. The data begins at 41, so size -
    // 41 bytes are what the file really has left.
    const std::string overlongMessage = "the file is damaged: its '" + kLevelPng.substr(37, 4) +
                                        "' chunk claims 2147483647 bytes and " +
                                        std::to_string(kLevelPng.size() - 41) + " follow";
    // One pixel past the limit, 4097 for the limit of 4096 in the message. With a height of 1, the
    // picture needs just 16388 bytes of pixels.
    const int wide = engine::kMaxContentPictureSide + 1;
    const PictureFault cases[] = {
        {"missing",
         {},
         "picture",
         "Levels/none",
         "@assets/Levels/none.json: the file does not exist, nor does the PNG picture "
         "@pictures/Levels/none.png"},
        {"not a PNG",
         {{"pictures/Levels/bad.png", "GIF89a and then some"}},
         "picture",
         "Levels/bad",
         "@pictures/Levels/bad.png: expected a PNG picture of at most 4096 pixels a side; "
         "the file does not "
         "start with the PNG signature"},
        {"empty",
         {{"pictures/Levels/bad.png", ""}},
         "picture",
         "Levels/bad",
         "@pictures/Levels/bad.png: expected a PNG picture of at most 4096 pixels a side; "
         "the file does not "
         "start with the PNG signature"},
        {"truncated",
         {{"pictures/Levels/bad.png", truncated}},
         "picture",
         "Levels/bad",
         "@pictures/Levels/bad.png: expected a PNG picture of at most 4096 pixels a side; "},
        {"a chunk longer than the file",
         {{"pictures/Levels/bad.png", overlong}},
         "picture",
         "Levels/bad",
         "@pictures/Levels/bad.png: expected a PNG picture of at most 4096 pixels a side; " +
             overlongMessage},
        {"too wide",
         {{"pictures/Levels/bad.png",
           Png(wide, 1, std::vector<std::uint8_t>(static_cast<std::size_t>(wide) * 4))}},
         "picture",
         "Levels/bad",
         "@pictures/Levels/bad.png: expected a PNG picture of at most 4096 pixels a side; "
         "the picture is "
         "4097x1 pixels"},
        {"two files for one path",
         {{"pictures/Levels/both.png", kLevelPng},
          {"assets/Levels/both.json", R"({"type": "Gallery", "id": 2})"}},
         "picture",
         "Levels/both",
         "@assets/Levels/both.json: the resource path \"Levels/both\" also names @pictures/Levels/both.png"},
        {"a picture where a material is expected",
         {{"pictures/Levels/level1.png", kLevelPng}},
         "frame",
         "Levels/level1",
         "expected a engine::Material asset; \"Levels/level1\" is a engine::Texture2D"},
    };
    // A new folder and library for each case keep files and loaded assets of one case from
    // affecting the next, which matters because several cases reuse the path "Levels/bad".
    for (const auto& c : cases) {
        testing_support::TempFolder root;
        for (const auto& [path, text] : c.files) WriteContent(root.Path(), path, text);
        // The field and path are spliced between raw strings. The first case gives "fields":
        // {"picture": "Levels/none"}.
        WriteContent(root.Path(), "scenes/Main.json",
                     R"({"objects": [{"components": [{"type": "Easel", "fields": {")" + c.field + R"(": ")" +
                         c.path + R"("}}]}]})");
        engine::ContentLibrary content(root.Path());
        RegisterPictureTestContent(content.Types());
        const auto built = content.BuildScene("Main");
        ASSERT_FALSE(built) << c.name;
        std::string expected = c.message;
        // A loop is needed because some messages name two files, such as the missing case with its
        // JSON and PNG candidates. The search restarts at the beginning each time, so the folder
        // path itself must contain no '@'.
        for (auto at = expected.find('@'); at != std::string::npos; at = expected.find('@'))
            expected.replace(at, 1, root.Path().string() + "/");
        const std::string prefix = (root.Path() / "scenes/Main.json").string() +
                                   ": $.objects[0].components[0].fields." + c.field + ": ";
        // `rfind` with position 0 can match at the start only, so this is a starts-with test: the
        // error has to open with the scene file and the JSON path of the field. The message about
        // the picture may follow anywhere after that.
        EXPECT_EQ(built.Error().rfind(prefix, 0), 0u) << c.name << ": " << built.Error();
        EXPECT_NE(built.Error().find(expected), std::string::npos)
            << c.name << ":\n  " << built.Error() << "\n  expected: " << expected;
    }
}

// No scene is built, so a broken picture must be found although nothing refers to it.
TEST_F(ContentPictureTest, TheWholeFolderCheckDecodesEveryPicture) {
    Write("pictures/Levels/level1.png", kLevelPng);
    Write("pictures/Levels/broken.png", "not a picture");
    Write("pictures/Sprites/notes.txt", "not a picture either, and not a .png: ignored");
    Write("assets/Galleries/Main.json",
          R"({"type": "Gallery", "id": 1, "fields": {"pictures": ["Levels/level1"]}})");
    const auto errors = library.LoadAllAssets();
    // Exactly one error means that the good picture, the gallery using it and the text file add
    // none, and that the broken picture is reported once.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("pictures/Levels/broken.png: expected a PNG picture"), std::string::npos)
        << errors[0];
}

}  // namespace
