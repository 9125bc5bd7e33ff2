// Level pictures as the authoring tools and the content folder read them. The decoding itself
// is Debian's stb_image (not instrumented); the size checks and the row flip are ours.

#include "FuzzSupport.h"
#include "engine/render/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz_support::Input(data, size);
    const engine::PictureLimits limits = engine::kLevelPictureLimits;
    const auto picture = engine::DecodePicture(input, limits);
    if (!picture) {
        fuzz_support::Rejected(picture.Error());
        return 0;
    }
    const engine::Texture2D& texture = *picture.Value();
    const std::int64_t pixels = std::int64_t{texture.width()} * texture.height();
    if (texture.width() <= 0 || texture.height() <= 0 || texture.width() > limits.maxSide ||
        texture.height() > limits.maxSide || pixels > limits.maxPixels ||
        texture.GetPixels32().size() != static_cast<std::size_t>(pixels))
        fuzz_support::Fail("a decoded picture has a size outside the limits");
    return 0;
}
