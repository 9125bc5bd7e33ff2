// The box-box contact routine on any two boxes. The input is text: 21 numbers, box A's position
// (3), rotation quaternion (4, normalised here) and half extents (3), the same for box B, then the
// margin; lines starting with '#' are comments. Values are clamped to what a level holds (extents
// 1e-3..10, positions within 50, margin 0..0.5).
//
// Every pair gives finite values, 0..4 points and a unit normal from B towards A; every depth lies
// between minus the boxes' two half diagonals and the margin; every point lies on B, and its
// partner (moved by the depth along the normal) on A, within the margin. Boxes apart by more than
// the margin on an axis give no points; boxes overlapping on every axis, or one inside the other,
// give points. These are measured independently of the routine, by projecting the boxes on the
// separating axes. Swapping A and B is not checked: the routine prefers A's faces, then B's, then
// the edges, each by a tolerance, so the swapped pair can take another reference face.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "engine/physics/BoxBoxContact.h"

namespace {

constexpr int kValues = 21;

struct Box {
    btTransform pose;
    btVector3 half;
};

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

/// The numbers of the input, or false when it does not hold exactly kValues finite ones.
bool ReadValues(std::string_view text, std::array<btScalar, kValues>& values) {
    int n = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
            continue;
        }
        if (n == kValues) return false;
        float value = 0.0f;
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
        if (error != std::errc() || !std::isfinite(value)) return false;
        values[n++] = value;
        i = static_cast<std::size_t>(end - text.data());
    }
    return n == kValues;
}

bool ReadBox(const btScalar* v, Box& box) {
    btVector3 origin(v[0], v[1], v[2]);
    for (int k = 0; k < 3; ++k) origin[k] = btClamped(origin[k], -50.0f, 50.0f);
    // Scaled first so that large components do not overflow the length.
    const btScalar largest = std::max({std::abs(v[3]), std::abs(v[4]), std::abs(v[5]), std::abs(v[6])});
    if (!(largest > 1e-20f)) return false;
    btQuaternion rotation(v[3] / largest, v[4] / largest, v[5] / largest, v[6] / largest);
    rotation.normalize();
    box.pose = btTransform(rotation, origin);
    for (int k = 0; k < 3; ++k) box.half[k] = btClamped(v[7 + k], 1e-3f, 10.0f);
    return true;
}

/// The box's extent along a unit axis: centre projection minus and plus its reach.
void Project(const Box& box, const btVector3& axis, btScalar& low, btScalar& high) {
    const btScalar centre = box.pose.getOrigin().dot(axis);
    btScalar reach = 0.0f;
    for (int k = 0; k < 3; ++k) reach += box.half[k] * std::abs(box.pose.getBasis().getColumn(k).dot(axis));
    low = centre - reach;
    high = centre + reach;
}

/// The gaps between the boxes on the 15 axes of the separating-axis test.
struct Gaps {
    btScalar apart;    ///< the largest, less what the routine may read short (above zero: apart)
    btScalar overlap;  ///< the smallest overlap, less the same (above zero: surely overlapping)
    bool everyAxis;    ///< no edge pair was left out but those the routine leaves out too
};

/// The routine pads every |a_i . b_j| by 1e-6 against rounding, which shortens a gap by up to that
/// many extents, divided by the length of an edge axis. Edge pairs too near parallel for a sure
/// direction are left out (the face axes cover them).
Gaps Measure(const Box& a, const Box& b, btScalar scale, btScalar tolerance) {
    const btScalar extents = a.half.x() + a.half.y() + a.half.z() + b.half.x() + b.half.y() + b.half.z();
    btVector3 axes[15];
    btScalar slack[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        axes[n] = a.pose.getBasis().getColumn(i);
        slack[n++] = tolerance + 1e-6f * extents;
    }
    for (int j = 0; j < 3; ++j) {
        axes[n] = b.pose.getBasis().getColumn(j);
        slack[n++] = tolerance + 1e-6f * extents;
    }
    Gaps gaps{-BT_LARGE_FLOAT, BT_LARGE_FLOAT, true};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const btVector3 cross = a.pose.getBasis().getColumn(i).cross(b.pose.getBasis().getColumn(j));
            const btScalar length = cross.length();
            if (length < 1e-2f) {
                // The routine leaves out pairs nearer parallel than 1e-4.
                if (length > 1e-4f) gaps.everyAxis = false;
                continue;
            }
            axes[n] = cross / length;
            // Besides the padding, the rounding of a short cross product's direction, at the
            // coordinates' size.
            slack[n++] = tolerance + 1e-6f * (extents + scale) / length;
        }
    for (int k = 0; k < n; ++k) {
        btScalar lowA, highA, lowB, highB;
        Project(a, axes[k], lowA, highA);
        Project(b, axes[k], lowB, highB);
        const btScalar gap = std::max(lowB - highA, lowA - highB);
        gaps.apart = std::max(gaps.apart, gap - slack[k]);
        gaps.overlap = std::min(gaps.overlap, -gap - slack[k]);
    }
    return gaps;
}

/// How far the point lies outside the box (below zero: inside, by that much at least).
btScalar Outside(const Box& box, const btVector3& world) {
    const btVector3 local = box.pose.invXform(world);
    return std::max({std::abs(local.x()) - box.half.x(), std::abs(local.y()) - box.half.y(),
                     std::abs(local.z()) - box.half.z()});
}

/// True when every corner of `inner` lies inside `outer` by more than `by`.
bool Inside(const Box& inner, const Box& outer, btScalar by) {
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 local((corner & 1 ? 1 : -1) * inner.half.x(), (corner & 2 ? 1 : -1) * inner.half.y(),
                              (corner & 4 ? 1 : -1) * inner.half.z());
        if (Outside(outer, inner.pose(local)) > -by) return false;
    }
    return true;
}

/// Enough digits to read the same float back.
std::string Number(btScalar value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string Describe(const Box& a, const Box& b, btScalar margin, const engine::BoxContacts& out) {
    std::string text;
    const auto add = [&text](const char* label, const btVector3& v, btScalar w = 0.0f, bool withW = false) {
        text += label;
        for (int k = 0; k < 3; ++k) text += " " + Number(v[k]);
        if (withW) text += " " + Number(w);
        text += "\n";
    };
    for (const Box* box : {&a, &b}) {
        const btQuaternion q = box->pose.getRotation();
        add(box == &a ? "A at" : "B at", box->pose.getOrigin());
        add("  rotation", btVector3(q.x(), q.y(), q.z()), q.w(), true);
        add("  half", box->half);
    }
    text += "margin " + Number(margin) + ", count " + std::to_string(out.count) + "\n";
    add("normal on B", out.normalOnB);
    for (int k = 0; k < std::clamp(out.count, 0, 4); ++k) {
        add("point", out.pointOnB[k]);
        text += "  depth " + Number(out.depth[k]) + "\n";
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz_support::Input(data, size);
    std::array<btScalar, kValues> values{};
    Box a, b;
    if (!ReadValues(input, values)) {
        fuzz_support::Rejected("not 21 finite numbers");
        return 0;
    }
    if (!ReadBox(&values[0], a) || !ReadBox(&values[10], b)) {
        fuzz_support::Rejected("a rotation of zero length");
        return 0;
    }
    const btScalar margin = btClamped(values[20], 0.0f, 0.5f);

    engine::BoxContacts out;
    engine::CollideBoxes(a.pose, a.half, b.pose, b.half, margin, out);
    const auto fail = [&](std::string_view what, btScalar by = 0.0f) {
        fuzz_support::Fail(what, Describe(a, b, margin, out) + "by " + Number(by));
    };

    // Rounding grows with the coordinates: a few float steps at the largest of them.
    const btScalar scale = std::max({a.pose.getOrigin().length(), b.pose.getOrigin().length(),
                                     a.half.length(), b.half.length(), btScalar(1)});
    const btScalar tolerance = 2e-5f * scale;

    if (out.count < 0 || out.count > 4) fail("the count is outside 0..4");
    if (out.count > 0) {
        if (!Finite(out.normalOnB)) fail("the normal is not finite");
        if (std::abs(out.normalOnB.length() - 1.0f) > 1e-4f) fail("the normal is not a unit vector");
        // From B to A: the normal never points away from A's centre.
        if (out.normalOnB.dot(a.pose.getOrigin() - b.pose.getOrigin()) < -tolerance)
            fail("the normal points from A to B");
    }
    // A point lies in both boxes' reach, so no depth is below their two half diagonals.
    const btScalar deepest = -(a.half.length() + b.half.length()) - tolerance;
    for (int k = 0; k < out.count; ++k) {
        const btVector3& point = out.pointOnB[k];
        const btScalar depth = out.depth[k];
        if (!Finite(point) || !std::isfinite(depth)) fail("a point or depth is not finite");
        if (depth > margin + tolerance || depth < deepest) fail("a depth is outside the boxes' reach");
        if (Outside(b, point) > margin + tolerance) fail("a point lies outside B grown by the margin");
        // Its partner on A, as the manifold places it.
        if (const btScalar outside = Outside(a, point + out.normalOnB * depth); outside > margin + tolerance)
            fail("a point's partner lies outside A grown by the margin", outside - margin);
    }

    const Gaps gaps = Measure(a, b, scale, tolerance);
    if (gaps.apart > margin && out.count > 0)
        fail("boxes apart beyond the margin touch", gaps.apart - margin);
    if (out.count == 0 && gaps.everyAxis && gaps.overlap > 0.0f)
        fail("overlapping boxes do not touch", gaps.overlap);
    if (out.count == 0 && (Inside(a, b, tolerance) || Inside(b, a, tolerance)))
        fail("a box inside the other does not touch it");
    return 0;
}
