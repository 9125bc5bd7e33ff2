#include "engine/render/PictureDecoder.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

// Debian's libstb holds the implementation; this is only its interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

/// Bytes a picture file may have: well above any picture of kMaxContentPictureSide a side.
constexpr std::uintmax_t kMaxPictureFileBytes = 256u << 20;

/// Why `path` cannot be read as a picture file, or empty when it is a regular file.
std::string NotAPictureFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    switch (status.type()) {
        case std::filesystem::file_type::regular:
            return {};
        case std::filesystem::file_type::not_found:
            return "the file does not exist";
        case std::filesystem::file_type::directory:
            return "it is a directory, not a picture file";
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
            return "it is a device, not a picture file";
        case std::filesystem::file_type::fifo:
            return "it is a FIFO, not a picture file";
        case std::filesystem::file_type::socket:
            return "it is a socket, not a picture file";
        default:
            return error ? error.message() : "it is not a regular file";
    }
}

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

/// Why a picture of `width` x `height` pixels is refused, or empty when it is accepted.
std::string SizeProblem(std::uint64_t width, std::uint64_t height, PictureLimits limits) {
    const std::string size =
        "the picture is " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
    if (width == 0 || height == 0) return size + "; a picture needs at least one pixel a side";
    const auto maxSide = static_cast<std::uint64_t>(limits.maxSide);
    if (width > maxSide || height > maxSide)
        return size + "; at most " + std::to_string(limits.maxSide) + " a side is accepted";
    if (width * height > static_cast<std::uint64_t>(limits.maxPixels))
        return size + "; at most " + std::to_string(limits.maxPixels) + " pixels in all are accepted";
    return {};
}

/// Why the chunks of a PNG are refused, or empty. A chunk that claims more bytes than the file
/// has left would have the decoder reserve that much memory (gigabytes from a few bytes) before it
/// finds out that they are missing.
std::string ChunkProblem(std::string_view bytes) {
    std::size_t at = 8;  // after the signature
    while (at + 8 <= bytes.size()) {
        const std::uint32_t length = BigEndian32(bytes, at);
        std::string type(bytes.substr(at + 4, 4));
        const std::size_t left = bytes.size() - (at + 8);
        if (length > left) {
            for (char& c : type)
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '?';
            return "the file is damaged: its '" + type + "' chunk claims " + std::to_string(length) +
                   " bytes and " + std::to_string(left) + " follow";
        }
        if (type == "IEND") break;
        at += 8 + std::size_t{length} + 4;  // then the data and its checksum
    }
    return {};
}

std::string FailureReason() {
    const char* reason = stbi_failure_reason();
    return reason != nullptr ? reason : "unknown error";
}

}  // namespace

bool IsPng(std::string_view bytes) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    return bytes.substr(0, kSignature.size()) == kSignature;
}

Result<std::shared_ptr<Texture2D>> DecodePicture(std::string_view bytes, PictureLimits limits) {
    using R = Result<std::shared_ptr<Texture2D>>;
    if (bytes.empty()) return R::Fail("the file is empty");
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return R::Fail("the file is too large");
    // The decoder refuses an empty or oversized PNG only as "unknown image type": read the
    // size from the header (signature, chunk length, "IHDR", width, height) to say so.
    if (IsPng(bytes)) {
        if (bytes.size() >= 24 && bytes.substr(12, 4) == "IHDR")
            if (auto problem = SizeProblem(BigEndian32(bytes, 16), BigEndian32(bytes, 20), limits);
                !problem.empty())
                return R::Fail(std::move(problem));
        if (auto problem = ChunkProblem(bytes); !problem.empty()) return R::Fail(std::move(problem));
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) return R::Fail(FailureReason());
    if (auto problem = SizeProblem(static_cast<std::uint64_t>(std::max(width, 0)),
                                   static_cast<std::uint64_t>(std::max(height, 0)), limits);
        !problem.empty())
        return R::Fail(std::move(problem));
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixelsRgba(
        stbi_load_from_memory(data, length, &width, &height, &channels, 4), stbi_image_free);
    if (!pixelsRgba || !SizeProblem(static_cast<std::uint64_t>(std::max(width, 0)),
                                    static_cast<std::uint64_t>(std::max(height, 0)), limits)
                            .empty())
        return R::Fail(pixelsRgba ? std::string("the picture's size changed while decoding")
                                  : FailureReason());
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    std::vector<Color32> pixels(w * h);
    for (std::size_t fileRow = 0; fileRow < h; ++fileRow) {
        const std::size_t row = h - 1 - fileRow;  // files start at the top row
        for (std::size_t x = 0; x < w; ++x) {
            const stbi_uc* p = pixelsRgba.get() + (fileRow * w + x) * 4;
            pixels[row * w + x] = Color32{p[0], p[1], p[2], p[3]};
        }
    }
    return R::Ok(std::make_shared<Texture2D>(width, height, std::move(pixels)));
}

Result<std::shared_ptr<Texture2D>> LoadPictureFile(const std::string& path, PictureLimits limits) {
    using R = Result<std::shared_ptr<Texture2D>>;
    const auto fail = [&path](const std::string& why) {
        return R::Fail("cannot read picture '" + path + "': " + why);
    };
    if (const auto why = NotAPictureFile(path); !why.empty()) return fail(why);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return fail(error.message());
    if (size > kMaxPictureFileBytes) return fail("the file is larger than 256 MiB");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return fail("the file cannot be read");
    auto picture = DecodePicture(bytes, limits);
    if (!picture) return fail(picture.Error());
    return picture;
}

}  // namespace engine
