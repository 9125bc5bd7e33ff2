// Level pictures as the authoring tools and the content folder read them. The decoding itself
// is Debian's stb_image (not instrumented); the size checks and the row flip are ours.

#include "FuzzSupport.h"
#include "engine/render/PictureDecoder.h"
#include "tools/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz_support::Input(data, size);
    const auto picture = engine::DecodePicture(input, cubeshot::kMaxPictureSide);
    if (!picture) {
        fuzz_support::Rejected(picture.Error());
        return 0;
    }
    const engine::Texture2D& texture = *picture.Value();
    if (texture.width() <= 0 || texture.height() <= 0 || texture.width() > cubeshot::kMaxPictureSide ||
        texture.height() > cubeshot::kMaxPictureSide ||
        texture.GetPixels32().size() !=
            static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()))
        fuzz_support::Fail("a decoded picture has a size outside the limits");
    return 0;
}
