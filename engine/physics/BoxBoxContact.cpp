#include "engine/physics/BoxBoxContact.h"

#include <cmath>
#include <new>
#include <typeinfo>
#include <utility>

#include "engine/physics/Lanes.h"

namespace engine {

namespace {

// Edges closer to parallel than this give no axis of their own (the face axes cover them).
constexpr btScalar kParallel = 1e-4f;
// A later axis must beat the best so far by these tolerances: a box resting on a face keeps its
// face contact through rounding instead of flickering between features.
constexpr btScalar kFaceRelative = 0.98f;
constexpr btScalar kFaceAbsolute = 0.001f;
constexpr btScalar kEdgeRelative = 0.95f;
constexpr btScalar kEdgeAbsolute = 0.005f;

btScalar SignOf(btScalar v) {
    return v < 0.0f ? -1.0f : 1.0f;
}

constexpr Lanes kNoLanes = {0, 0, 0, 0};

Lanes Sqrt(const Lanes& v) {
    return Lanes{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
}

/// Lane j takes lane (j + 1) mod 3, and lane (j + 2) mod 3.
Lanes RotateOne(const Lanes& v) {
    return __builtin_shufflevector(v, v, 1, 2, 0, 3);
}

Lanes RotateTwo(const Lanes& v) {
    return __builtin_shufflevector(v, v, 2, 0, 1, 3);
}

bool AnyOfThree(const Mask& m) {
    return (m[0] | m[1] | m[2]) != 0;
}

constexpr int kMaxClip = 12;

/// Keeps the part of the polygon where sign * p[axis] <= limit (Sutherland-Hodgman), in `out`;
/// -1 when every point is kept, with nothing written (a box resting near the middle of a face
/// crosses only one or two of the four planes).
int ClipPlane(const btVector3* in, int n, int axis, btScalar sign, btScalar limit, btVector3* out) {
    btScalar d[kMaxClip];
    bool inside = true;
    for (int i = 0; i < n; ++i) {
        d[i] = sign * in[i][axis] - limit;
        inside &= d[i] <= 0.0f;  // no early out: which corner is outside is unpredictable
    }
    if (inside) return -1;
    int m = 0;
    for (int i = 0; i < n && m < kMaxClip; ++i) {
        const int next = i + 1 == n ? 0 : i + 1;
        const btScalar da = d[i];
        const btScalar db = d[next];
        if (da <= 0.0f) out[m++] = in[i];
        if (((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) && m < kMaxClip)
            out[m++] = in[i] + (in[next] - in[i]) * (da / (da - db));
    }
    return m;
}

/// The incident box's face that looks most against the reference face's normal, clipped to the
/// reference face, with each point's gap to the reference face's plane (below zero: inside).
/// All in the reference box's frame; `incident` places the incident box in that frame.
int ClipIncidentFace(const btTransform& incident, const btVector3& halfIncident,
                     const btVector3& halfReference, int axis, btScalar side, btVector3 (&points)[kMaxClip],
                     btScalar (&gaps)[kMaxClip]) {
    const btMatrix3x3& basis = incident.getBasis();
    // The reference normal (side * e_axis) in the incident box's frame is row `axis` of its basis.
    int face = 0;
    btScalar best = -1.0f;
    for (int k = 0; k < 3; ++k) {
        const btScalar along = std::abs(basis[axis][k]);
        if (along > best) {
            best = along;
            face = k;
        }
    }
    const btScalar faceSide = side * basis[axis][face] > 0.0f ? -1.0f : 1.0f;
    const int u = (face + 1) % 3;
    const int v = (face + 2) % 3;
    btVector3 centre(0, 0, 0);
    centre[face] = faceSide * halfIncident[face];
    btVector3 du(0, 0, 0);
    btVector3 dv(0, 0, 0);
    du[u] = halfIncident[u];
    dv[v] = halfIncident[v];
    btVector3 corners[kMaxClip] = {incident(centre + du + dv), incident(centre - du + dv),
                                   incident(centre - du - dv), incident(centre + du - dv)};
    // The polygon moves between `corners` and `points` as planes cut it.
    btVector3* polygon = corners;
    btVector3* spare = points;
    int n = 4;
    const auto clip = [&](int clipAxis, btScalar sign) {
        const int m = ClipPlane(polygon, n, clipAxis, sign, halfReference[clipAxis], spare);
        if (m < 0) return;
        n = m;
        std::swap(polygon, spare);
    };
    const int ru = (axis + 1) % 3;
    const int rv = (axis + 2) % 3;
    clip(ru, 1.0f);
    clip(ru, -1.0f);
    clip(rv, 1.0f);
    clip(rv, -1.0f);
    for (int i = 0; i < n; ++i) {
        if (polygon != points) points[i] = polygon[i];
        gaps[i] = side * points[i][axis] - halfReference[axis];
    }
    return n;
}

/// Of more than four points, the four that span the largest area: the deepest, the farthest from
/// it, and the farthest on each side of the line through those two.
int Reduce(const btVector3* points, const btScalar* gaps, int n, const btVector3& normal, int (&keep)[4]) {
    if (n <= 4) {
        for (int i = 0; i < n; ++i) keep[i] = i;
        return n;
    }
    int first = 0;
    for (int i = 1; i < n; ++i)
        if (gaps[i] < gaps[first]) first = i;
    int second = first == 0 ? 1 : 0;
    for (int i = 0; i < n; ++i)
        if ((points[i] - points[first]).length2() > (points[second] - points[first]).length2()) second = i;
    const btVector3 line = points[second] - points[first];
    int left = -1;
    int right = -1;
    btScalar most = 0.0f;
    btScalar least = 0.0f;
    for (int i = 0; i < n; ++i) {
        if (i == first || i == second) continue;
        const btScalar side = line.cross(points[i] - points[first]).dot(normal);
        if (left < 0 || side > most) {
            most = side;
            left = i;
        }
        if (right < 0 || side < least) {
            least = side;
            right = i;
        }
    }
    int count = 0;
    keep[count++] = first;
    keep[count++] = second;
    if (left >= 0) keep[count++] = left;
    if (right >= 0 && right != left) keep[count++] = right;
    return count;
}

/// The one point of edge `edgeA` of A and edge `edgeB` of B on their axis (unit, in A's frame);
/// none when it is beyond the margin, or with `mustCross` when the edges' nearest points are not
/// straight across the axis from each other.
void CollideEdges(const btTransform& poseA, const btVector3& halfA, const btTransform& poseB,
                  const btVector3& halfB, int edgeA, int edgeB, const btVector3& edgeAxis, btScalar margin,
                  bool mustCross, BoxContacts& out) {
    const btMatrix3x3& basisA = poseA.getBasis();
    const btMatrix3x3& basisB = poseB.getBasis();
    const btVector3 offset = poseB.getOrigin() - poseA.getOrigin();
    // The axis from A to B, in the world.
    btVector3 axis = basisA * edgeAxis;
    if (axis.dot(offset) < 0.0f) axis = -axis;
    btVector3 onA = poseA.getOrigin();
    btVector3 onB = poseB.getOrigin();
    for (int k = 0; k < 3; ++k) {
        const btVector3 a = basisA.getColumn(k);
        const btVector3 b = basisB.getColumn(k);
        if (k != edgeA) onA += a * (halfA[k] * SignOf(axis.dot(a)));
        if (k != edgeB) onB -= b * (halfB[k] * SignOf(axis.dot(b)));
    }
    // The closest points of the two edges (unit directions), clamped to their lengths.
    const btVector3 da = basisA.getColumn(edgeA);
    const btVector3 db = basisB.getColumn(edgeB);
    const btVector3 w = onA - onB;
    const btScalar b = da.dot(db);
    const btScalar c = da.dot(w);
    const btScalar f = db.dot(w);
    const btScalar denominator = 1.0f - b * b;
    btScalar s = denominator > 1e-6f ? (b * f - c) / denominator : 0.0f;
    s = btClamped(s, -halfA[edgeA], halfA[edgeA]);
    btScalar u = btClamped(b * s + f, -halfB[edgeB], halfB[edgeB]);
    s = btClamped(b * u - c, -halfA[edgeA], halfA[edgeA]);
    const btVector3 pointA = onA + da * s;
    const btVector3 pointB = onB + db * u;
    const btScalar depth = axis.dot(pointB - pointA);
    if (depth > margin) return;
    // Across a gap the axis bounds the distance only from below: when an edge's nearest point
    // is its end, the other edge can lie far off to the side. Beyond the margin, no contact
    // (its partner on A would be as far off).
    if (depth > 0.0f && (pointB - pointA).length2() > margin * margin) return;
    // Then an end is nearest and the edges do not meet: the partner on A would be off to the side.
    if (mustCross && (pointB - pointA - axis * depth).length() > margin + 5e-6f * (1.0f + pointB.length()))
        return;
    out.normalOnB = -axis;
    out.pointOnB[0] = pointB;
    out.depth[0] = depth;
    out.count = 1;
}

}  // namespace

void CollideBoxes(const btTransform& poseA, const btVector3& halfA, const btTransform& poseB,
                  const btVector3& halfB, btScalar margin, BoxContacts& out) {
    out.count = 0;
    const btMatrix3x3& basisA = poseA.getBasis();
    const btMatrix3x3& basisB = poseB.getBasis();
    const btVector3 offset = poseB.getOrigin() - poseA.getOrigin();
    // The axis tests run three at a time, one axis a lane, each lane with the products and sums
    // of the one-axis formula in its order, so every separation is the same to the bit.
    // In A's frame: row[i][j] = a_i . b_j (btMatrix3x3::transposeTimes), t = B's centre
    // (`offset * basisA`), each lane summed in their order.
    const Lanes rowsB[3] = {ToLanes(basisB[0]), ToLanes(basisB[1]), ToLanes(basisB[2])};
    Lanes row[3];
    for (int i = 0; i < 3; ++i)
        row[i] =
            Splat(basisA[0][i]) * rowsB[0] + Splat(basisA[1][i]) * rowsB[1] + Splat(basisA[2][i]) * rowsB[2];
    const Lanes tLanes = Splat(offset[0]) * ToLanes(basisA[0]) + Splat(offset[1]) * ToLanes(basisA[1]) +
                         Splat(offset[2]) * ToLanes(basisA[2]);
    const btScalar t[3] = {tLanes[0], tLanes[1], tLanes[2]};
    const Lanes halfALanes = ToLanes(halfA);
    const Lanes halfBLanes = ToLanes(halfB);
    const Lanes marginLanes = Splat(margin);
    // |r| + 1e-6 by rows (lane j: b_j) and by columns (lane i: a_i).
    const Lanes absRow[3] = {Abs(row[0]) + Splat(1e-6f), Abs(row[1]) + Splat(1e-6f),
                             Abs(row[2]) + Splat(1e-6f)};
    const Lanes low01 = __builtin_shufflevector(absRow[0], absRow[1], 0, 4, 1, 5);
    const Lanes high01 = __builtin_shufflevector(absRow[0], absRow[1], 2, 6, 3, 7);
    const Lanes absColumn[3] = {__builtin_shufflevector(low01, absRow[2], 0, 1, 4, 7),
                                __builtin_shufflevector(low01, absRow[2], 2, 3, 5, 7),
                                __builtin_shufflevector(high01, absRow[2], 0, 1, 6, 7)};

    // Face axes of A, then of B: the largest separation (least penetration) is the contact axis.
    const Lanes separationA =
        Abs(tLanes) - halfALanes -
        (Splat(halfB[0]) * absColumn[0] + Splat(halfB[1]) * absColumn[1] + Splat(halfB[2]) * absColumn[2]);
    if (AnyOfThree(separationA > marginLanes)) return;
    int faceA = 0;
    btScalar sepA = -BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        if (separationA[i] > sepA) {
            sepA = separationA[i];
            faceA = i;
        }
    }
    const Lanes tBLanes = row[0] * Splat(t[0]) + row[1] * Splat(t[1]) + row[2] * Splat(t[2]);
    const Lanes separationB =
        Abs(tBLanes) - halfBLanes -
        (Splat(halfA[0]) * absRow[0] + Splat(halfA[1]) * absRow[1] + Splat(halfA[2]) * absRow[2]);
    if (AnyOfThree(separationB > marginLanes)) return;
    int faceB = 0;
    btScalar sepB = -BT_LARGE_FLOAT;
    for (int j = 0; j < 3; ++j) {
        if (separationB[j] > sepB) {
            sepB = separationB[j];
            faceB = j;
        }
    }
    const btVector3 tB = ToVector(tBLanes);
    // Edge axes a_i x b_j, in A's frame; with r orthonormal, each projection is a product of
    // two entries of r (no cross products or dot products of their own). Each axis' gap is
    // scaled by its length; the true separation (a square root and a division each) is needed
    // only to test a gap above zero against the margin, or when the edges could win over a face,
    // so it waits until then. Lane j of `edgeGaps[i]` is the axis a_i x b_j; `axisKept` has bit
    // 3 i + j for each axis whose edges are not parallel.
    Lanes edgeGaps[3];
    Lanes lengths2[3];
    unsigned axisKept = 0;
    bool closeGaps = true;  // every gap is at or below zero, so no edge separation is above zero
    const Lanes marginSquared = Splat(margin * margin);
    const bool marginNotBelowZero = margin >= 0.0f;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        const Lanes length2 = row[i1] * row[i1] + row[i2] * row[i2];
        // Lane j: halfB[j + 1] * |r[i][j + 2]| and halfB[j + 2] * |r[i][j + 1]|, indices mod 3.
        const Lanes reach = Splat(halfA[i1]) * absRow[i2] + Splat(halfA[i2]) * absRow[i1] +
                            RotateOne(halfBLanes) * RotateTwo(absRow[i]) +
                            RotateTwo(halfBLanes) * RotateOne(absRow[i]);
        const Lanes gap = Abs(Splat(t[i2]) * row[i1] - Splat(t[i1]) * row[i2]) - reach;
        const Mask kept = ~(length2 < Splat(kParallel * kParallel));
        const Mask apart = kept & (gap > kNoLanes) & (gap * gap > marginSquared * length2);
        // At or below zero the separation cannot exceed a margin of zero or more.
        const Mask open = marginNotBelowZero ? kept & ~(gap <= kNoLanes) : kept;
        if (AnyOfThree(apart)) return;
        if (AnyOfThree(open)) {
            closeGaps = false;
            if (AnyOfThree(open & (gap / Sqrt(length2) > marginLanes))) return;
        }
        edgeGaps[i] = gap;
        lengths2[i] = length2;
        for (int j = 0; j < 3; ++j)
            if (kept[j] != 0) axisKept |= 1u << (3 * i + j);
    }
    // The edge axis of the largest separation, the first of equals.
    int edgeA = -1;
    int edgeB = -1;
    btScalar sepE = -BT_LARGE_FLOAT;
    btVector3 edgeAxis(0, 0, 0);
    bool edgePicked = false;
    const auto pickEdge = [&] {
        if (edgePicked) return;
        edgePicked = true;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                if ((axisKept & (1u << (3 * i + j))) == 0) continue;
                const btScalar s = edgeGaps[i][j] / std::sqrt(lengths2[i][j]);
                if (s > sepE) {
                    sepE = s;
                    edgeA = i;
                    edgeB = j;
                }
            }
        }
        if (edgeA < 0) return;
        const int i1 = (edgeA + 1) % 3;
        const int i2 = (edgeA + 2) % 3;
        edgeAxis[i1] = -row[i2][edgeB];
        edgeAxis[i2] = row[i1][edgeB];
        edgeAxis.normalize();
    };

    enum class Feature { FaceA, FaceB, Edges } feature = Feature::FaceA;
    btScalar best = sepA;
    if (sepB > kFaceRelative * best + kFaceAbsolute) {
        feature = Feature::FaceB;
        best = sepB;
    }
    // The edges win only by a separation above this; with every gap at or below zero, none can
    // when it is zero or more.
    const btScalar edgesOver = kEdgeRelative * best + kEdgeAbsolute;
    if (axisKept != 0 && !(closeGaps && edgesOver >= 0.0f)) {
        pickEdge();
        if (edgeA >= 0 && sepE > edgesOver) feature = Feature::Edges;
    }

    if (feature == Feature::Edges) {
        CollideEdges(poseA, halfA, poseB, halfB, edgeA, edgeB, edgeAxis, margin, false, out);
        return;
    }

    // The other box's face clipped to a reference face: false when no point is within the margin.
    const auto collideFace = [&](bool referenceA) {
        const btTransform& reference = referenceA ? poseA : poseB;
        const btVector3& halfReference = referenceA ? halfA : halfB;
        const btVector3& halfIncident = referenceA ? halfB : halfA;
        const int axis = referenceA ? faceA : faceB;
        // The side of the reference box that faces the other.
        const btScalar side = referenceA ? SignOf(t[axis]) : -SignOf(tB[axis]);
        const btTransform incident = reference.inverseTimes(referenceA ? poseB : poseA);
        btVector3 points[kMaxClip];
        btScalar gaps[kMaxClip];
        const int clipped = ClipIncidentFace(incident, halfIncident, halfReference, axis, side, points, gaps);
        btVector3 near[kMaxClip];
        btScalar nearGaps[kMaxClip];
        int n = 0;
        for (int i = 0; i < clipped; ++i) {
            if (gaps[i] > margin) continue;
            near[n] = points[i];
            nearGaps[n++] = gaps[i];
        }
        if (n == 0) return false;
        // From the reference box towards the other, in the world.
        const btVector3 normal = reference.getBasis().getColumn(axis) * side;
        btVector3 localNormal(0, 0, 0);
        localNormal[axis] = side;
        int keep[4];
        const int count = Reduce(near, nearGaps, n, localNormal, keep);
        out.normalOnB = referenceA ? -normal : normal;
        for (int k = 0; k < count; ++k) {
            const btVector3 world = reference(near[keep[k]]);
            const btScalar gap = nearGaps[keep[k]];
            // The clipped points lie on the incident box: on B when A is the reference; else on A,
            // moved onto B's face.
            out.pointOnB[k] = referenceA ? world : world - normal * gap;
            out.depth[k] = gap;
        }
        out.count = count;
        return true;
    };
    const bool referenceA = feature == Feature::FaceA;
    if (collideFace(referenceA)) return;
    // The face won on its tolerance over a slightly better axis, but no part of the other box's
    // face reaches it (thin or crossed boxes): the boxes meet at the other face or where the edges
    // cross, and a penetration must not go unseen.
    if (collideFace(!referenceA)) return;
    pickEdge();
    if (edgeA >= 0) CollideEdges(poseA, halfA, poseB, halfB, edgeA, edgeB, edgeAxis, margin, true, out);
}

namespace {

class BoxBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    BoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                    const btCollisionObjectWrapper* body1)
        : btActivatingCollisionAlgorithm(info, body0, body1) {
        const btCollisionObject* a = body0->getCollisionObject();
        const btCollisionObject* b = body1->getCollisionObject();
        // A pair with a still body or a trigger keeps its manifold while the boxes' bounds
        // overlap, as Bullet's own algorithm does: an empty manifold still tells that they are
        // near. Between two moving bodies a manifold exists only while it holds points, so the
        // island, solver and contact passes skip the many near pairs that do not touch.
        keepManifold_ = a->isStaticOrKinematicObject() || b->isStaticOrKinematicObject() ||
                        !a->hasContactResponse() || !b->hasContactResponse();
        if (keepManifold_ && m_dispatcher->needsCollision(a, b))
            manifold_ = m_dispatcher->getNewManifold(a, b);
        first_ = a;
    }
    ~BoxBoxAlgorithm() override {
        if (manifold_ != nullptr) m_dispatcher->releaseManifold(manifold_);
    }
    BoxBoxAlgorithm(const BoxBoxAlgorithm&) = delete;
    BoxBoxAlgorithm& operator=(const BoxBoxAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo&, btManifoldResult*) override {
        if (keepManifold_ && manifold_ == nullptr) return;
        // Read from here, not from the manifold: a pair that does not touch never loads it.
        const bool swapped = first_ != body0->getCollisionObject();
        const btCollisionObjectWrapper* a = swapped ? body1 : body0;
        const btCollisionObjectWrapper* b = swapped ? body0 : body1;
        const btTransform& poseA = a->getWorldTransform();
        const btTransform& poseB = b->getWorldTransform();
        // Like Bullet's box routine, only overlapping boxes make points; what holds a resting box
        // is its overlap of the last step's settling.
        BoxContacts contacts;
        CollideBoxes(
            poseA, static_cast<const btBoxShape*>(a->getCollisionShape())->getHalfExtentsWithMargin(), poseB,
            static_cast<const btBoxShape*>(b->getCollisionShape())->getHalfExtentsWithMargin(), 0.0f,
            contacts);
        if (contacts.count == 0) {
            if (!touching_) return;
            touching_ = false;
            if (keepManifold_) {
                manifold_->clearManifold();
            } else {
                m_dispatcher->releaseManifold(manifold_);
                manifold_ = nullptr;
            }
            return;
        }
        if (manifold_ == nullptr)
            manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
        touching_ = true;
        Replace(contacts, poseA, poseB, a->getCollisionObject(), b->getCollisionObject());
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ != nullptr) manifolds.push_back(manifold_);
    }

private:
    struct Carried {
        btVector3 localA;
        btScalar impulse;
        btScalar previousRhs;
        btScalar lateral1;
        btScalar lateral2;
        int lifeTime;
    };

    /// The fresh points replace the old ones; each takes the impulses of the nearest old point
    /// within the breaking threshold (Bullet's own matching), so the solver still warm-starts.
    void Replace(const BoxContacts& contacts, const btTransform& poseA, const btTransform& poseB,
                 const btCollisionObject* a, const btCollisionObject* b) {
        btPersistentManifold& manifold = *manifold_;
        Carried old[4];
        const int oldCount = manifold.getNumContacts();
        for (int i = 0; i < oldCount; ++i) {
            const btManifoldPoint& p = manifold.getContactPoint(i);
            old[i] = Carried{p.m_localPointA,
                             p.m_appliedImpulse,
                             p.m_prevRHS,
                             p.m_appliedImpulseLateral1,
                             p.m_appliedImpulseLateral2,
                             p.m_lifeTime};
        }
        manifold.clearManifold();
        const btScalar reach = manifold.getContactBreakingThreshold();
        const btScalar friction = btManifoldResult::calculateCombinedFriction(a, b);
        const btScalar restitution = btManifoldResult::calculateCombinedRestitution(a, b);
        const btScalar rolling = btManifoldResult::calculateCombinedRollingFriction(a, b);
        const btScalar spinning = btManifoldResult::calculateCombinedSpinningFriction(a, b);
        bool taken[4] = {false, false, false, false};
        for (int k = 0; k < contacts.count; ++k) {
            const btVector3& pointB = contacts.pointOnB[k];
            const btVector3 pointA = pointB + contacts.normalOnB * contacts.depth[k];
            btManifoldPoint point(poseA.invXform(pointA), poseB.invXform(pointB), contacts.normalOnB,
                                  contacts.depth[k]);
            point.m_positionWorldOnA = pointA;
            point.m_positionWorldOnB = pointB;
            point.m_combinedFriction = friction;
            point.m_combinedRestitution = restitution;
            point.m_combinedRollingFriction = rolling;
            point.m_combinedSpinningFriction = spinning;
            int match = -1;
            btScalar nearest = reach * reach;
            for (int i = 0; i < oldCount; ++i) {
                // Selects, not branches: which old point is nearest is unpredictable.
                const btScalar d = (old[i].localA - point.m_localPointA).length2();
                const bool nearer = !taken[i] && d < nearest;
                nearest = nearer ? d : nearest;
                match = nearer ? i : match;
            }
            if (match >= 0) {
                taken[match] = true;
                point.m_appliedImpulse = old[match].impulse;
                point.m_prevRHS = old[match].previousRhs;
                point.m_appliedImpulseLateral1 = old[match].lateral1;
                point.m_appliedImpulseLateral2 = old[match].lateral2;
                point.m_lifeTime = old[match].lifeTime + 1;
            }
            manifold.addManifoldPoint(point);
        }
    }

public:
    const btPersistentManifold* Manifold() const { return manifold_; }

private:
    btPersistentManifold* manifold_ = nullptr;
    const btCollisionObject* first_ = nullptr;  ///< the manifold's body 0
    bool keepManifold_ = true;
    bool touching_ = false;  ///< the manifold holds points
};

}  // namespace

const btPersistentManifold* BoxPairManifold(const btCollisionAlgorithm* algorithm) {
    // This type on the left: its name is local, so a mismatch costs a pointer comparison.
    if (algorithm == nullptr || typeid(BoxBoxAlgorithm) != typeid(*algorithm)) return nullptr;
    return static_cast<const BoxBoxAlgorithm*>(algorithm)->Manifold();
}

void BoxNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                     const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE ||
        a->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
        b->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // What Bullet's callback does for the pair, less the result.
    if (!dispatcher.needsCollision(a, b)) return;
    const btCollisionObjectWrapper wrapA(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wrapB(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
    if (pair.m_algorithm == nullptr)
        pair.m_algorithm = dispatcher.findAlgorithm(&wrapA, &wrapB, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (pair.m_algorithm != nullptr) pair.m_algorithm->processCollision(&wrapA, &wrapB, info, nullptr);
}

btCollisionAlgorithm* BoxBoxCreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                 const btCollisionObjectWrapper* body0,
                                                                 const btCollisionObjectWrapper* body1) {
    // Bullet owns its algorithms in its own pool: placement into that memory, destroyed and
    // freed by the dispatcher.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxBoxAlgorithm));
    return new (memory) BoxBoxAlgorithm(info, body0, body1);
}

}  // namespace engine
