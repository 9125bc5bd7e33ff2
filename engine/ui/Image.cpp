/*
 * Builds an image's quads in one of three ways: a plain rectangle, a nine-slice grid, or a part
 * that grows with `fillAmount`. `Populate` picks the way by `type`; plain and filled images first
 * pass through `AspectRect`, sliced ones use the whole rectangle. Positions and texture
 * coordinates are always cut by matching rules, so a partial fill reveals the sprite instead of
 * squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void Image::Populate(UiMesh& mesh) {
    // Slicing reads the sprite's size, so a sliced image without a sprite is drawn as a plain
    // rectangle.
    if (type == ImageType::Sliced && sprite) {
        PopulateSliced(mesh, mesh.rect());
    } else if (type == ImageType::Filled) {
        PopulateFilled(mesh, AspectRect(mesh.rect()));
    } else {
        mesh.AddRect(AspectRect(mesh.rect()), {0.0f, 0.0f, 1.0f, 1.0f}, color, sprite);
    }
}

Vector4 Image::AspectRect(const Vector4& rect) const {
    if (!preserveAspect || !sprite || sprite->width() <= 0 || sprite->height() <= 0 || rect.z <= 0.0f ||
        rect.w <= 0.0f)
        return rect;
    const float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    Vector4 fitted = rect;
    // The rectangle is wider than the sprite, so the height decides: a 200x100 sprite in 300x100
    // becomes 200 wide, moved right by 50. In the other branch, the same sprite in 100x100 becomes
    // 50 high, moved up by 25.
    if (rect.z / rect.w > aspect) {
        fitted.z = rect.w * aspect;
        fitted.x = rect.x + (rect.z - fitted.z) * 0.5f;
    } else {
        fitted.w = rect.z / aspect;
        fitted.y = rect.y + (rect.w - fitted.w) * 0.5f;
    }
    return fitted;
}

void Image::PopulateSliced(UiMesh& mesh, const Vector4& rect) {
    const float spriteWidth = static_cast<float>(std::max(sprite->width(), 1));
    const float spriteHeight = static_cast<float>(std::max(sprite->height(), 1));
    // Borders in canvas units, shrunk together where the rectangle cannot hold both.
    Vector4 b = glm::max(border, Vector4{0.0f}) * std::max(borderScale, 0.0f);
    const float horizontal = b.x + b.z;
    const float vertical = b.y + b.w;
    // Both sides shrink by one factor and keep their ratio: borders 30 and 10 in a width of 20
    // become 15 and 5. Otherwise the inner edges would cross.
    if (horizontal > rect.z && horizontal > 0.0f) {
        const float k = std::max(rect.z, 0.0f) / horizontal;
        b.x *= k;
        b.z *= k;
    }
    if (vertical > rect.w && vertical > 0.0f) {
        const float k = std::max(rect.w, 0.0f) / vertical;
        b.y *= k;
        b.w *= k;
    }
    const float xs[4] = {rect.x, rect.x + b.x, rect.x + rect.z - b.z, rect.x + rect.z};
    const float ys[4] = {rect.y, rect.y + b.y, rect.y + rect.w - b.w, rect.y + rect.w};
    // Authored borders outside the sprite read as the sprite's edges.
    const Vector4 pixels =
        glm::clamp(border, Vector4{0.0f}, Vector4(spriteWidth, spriteHeight, spriteWidth, spriteHeight));
    // Taken from the unscaled border in sprite pixels, so `borderScale` changes how large the
    // edges are drawn but not which texels they show: 16 of 64 pixels gives 0.25.
    const float us[4] = {0.0f, pixels.x / spriteWidth, 1.0f - pixels.z / spriteWidth, 1.0f};
    const float vs[4] = {0.0f, pixels.y / spriteHeight, 1.0f - pixels.w / spriteHeight, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !fillCenter) continue;
            const float w = xs[column + 1] - xs[column];
            const float h = ys[row + 1] - ys[row];
            // Drops cells with no area, such as the side columns when a border is 0 or the middle
            // when the borders fill the rectangle.
            if (w <= 0.0f || h <= 0.0f) continue;
            mesh.AddRect({xs[column], ys[row], w, h}, {us[column], vs[row], us[column + 1], vs[row + 1]},
                         color, sprite);
        }
}

void Image::PopulateFilled(UiMesh& mesh, const Vector4& rect) {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
        PopulateRadial(mesh, rect, amount);
        return;
    }
    Vector4 part = rect;
    Vector4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    // For the linear fills only 1 means the right or top edge; any other origin fills from the
    // left or bottom.
    const bool fromFar = fillOrigin == 1;
    if (fillMethod == FillMethod::Horizontal) {
        part.z = rect.z * amount;
        if (fromFar) {
            // Keeps the right edge fixed: a quarter of a 200 wide rectangle at x 0 covers 150 to
            // 200 and shows u from 0.75 to 1.
            part.x = rect.x + rect.z - part.z;
            uv.x = 1.0f - amount;
        } else {
            uv.z = amount;
        }
    } else {
        part.w = rect.w * amount;
        if (fromFar) {
            part.y = rect.y + rect.w - part.w;
            uv.y = 1.0f - amount;
        } else {
            uv.w = amount;
        }
    }
    mesh.AddRect(part, uv, color, sprite);
}

void Image::PopulateRadial(UiMesh& mesh, const Vector4& rect, float amount) {
    // The sweep is cut into pieces of at most 45 degrees; each piece is a triangle from the
    // centre to the rectangle's boundary, drawn as a quad with two equal corners.
    const Vector2 center(rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f);
    const Vector2 half(rect.z * 0.5f, rect.w * 0.5f);
    auto boundary = [&](float angle) {
        // The direction at `angle` (0 at the top, growing clockwise), pushed out to the square.
        const Vector2 d(std::sin(angle), std::cos(angle));
        // Stretches the direction until its larger component is 1. At 45 degrees both are about
        // 0.707, so k is about 1.414 and the point is the corner (1, 1). Scaling by `half` comes
        // afterwards, so 45 degrees meets the corner of a non-square rectangle too.
        const float k = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
        return center + d * k * half;
    };
    auto uvOf = [&](const Vector2& p) {
        // A rectangle with no width or height gets coordinate 0 instead of a division by zero.
        return Vector2(rect.z != 0.0f ? (p.x - rect.x) / rect.z : 0.0f,
                       rect.w != 0.0f ? (p.y - rect.y) / rect.w : 0.0f);
    };
    const float total = amount * 2.0f * std::numbers::pi_v<float>;
    const float direction = fillClockwise ? 1.0f : -1.0f;
    // Quarter turns from the top, so that pieces still end on corners and edge midpoints.
    constexpr float kStart[4] = {std::numbers::pi_v<float>, std::numbers::pi_v<float> * 0.5f, 0.0f,
                                 std::numbers::pi_v<float> * 1.5f};
    // Origins 0 to 3 start at the bottom, right, top and left. The unsigned remainder keeps any
    // value inside the table; -1 gives 3.
    const float start = kStart[static_cast<unsigned>(fillOrigin) % 4u];
    constexpr float kPiece = std::numbers::pi_v<float> / 4.0f;
    // Pieces end at the square's corners and edge midpoints so that the boundary stays straight.
    for (float from = 0.0f; from < total; from += kPiece) {
        // The last piece is cut short: an amount of 0.3 is 108 degrees, drawn as 45, 45 and 18.
        const float to = std::min(from + kPiece, total);
        const Vector2 a = boundary(start + direction * from);
        const Vector2 b = boundary(start + direction * to);
        const Vector2 positions[4] = {center, a, b, b};
        const Vector2 uvs[4] = {uvOf(center), uvOf(a), uvOf(b), uvOf(b)};
        // A clockwise sweep meets `a` before `b` in clockwise order, so the two are swapped to
        // keep the counter-clockwise corners `AddQuad` expects.
        if (fillClockwise) {
            const Vector2 ccwPositions[4] = {center, b, a, a};
            const Vector2 ccwUvs[4] = {uvOf(center), uvOf(b), uvOf(a), uvOf(a)};
            mesh.AddQuad(ccwPositions, ccwUvs, color, sprite);
        } else {
            mesh.AddQuad(positions, uvs, color, sprite);
        }
    }
}

}  // namespace engine
