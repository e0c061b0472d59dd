/*
 * Does the geometry of collision for boxes, spheres and capsules: ray hits, the normal and depth
 * between two shapes, and the points where they touch. A rounded shape is handled as a core, the
 * segment along axis[0] of half length half.x, grown by its radius. Collide comes first and gives
 * a normal pointing from b to a, with a depth that is negative while the shapes are apart;
 * ContactPoints then takes that result, with the shapes in the same order, and turns it into up to
 * four points. The functions keep no state between calls.
 */
#include "platform/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::collision {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Compared with squared lengths as well as with single components, so it is no distance; it only
// keeps divisions away from zero.
constexpr float kParallel = 1e-12f;
// Cores closer than this count as touching: the direction between them is unreliable.
constexpr float kTouching = 1e-7f;

struct Segment {
    Vec3 a;
    Vec3 b;
};

float Comp(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Three dot products undo the rotation, which holds only while the axes are unit length and at
// right angles.
Vec3 LocalDirection(const Shape& s, Vec3 d) {
    return {Dot(d, s.axis[0]), Dot(d, s.axis[1]), Dot(d, s.axis[2])};
}

Vec3 LocalPoint(const Shape& s, Vec3 p) {
    return LocalDirection(s, p - s.center);
}

Vec3 WorldPoint(const Shape& s, Vec3 local) {
    return s.center + s.axis[0] * local.x + s.axis[1] * local.y + s.axis[2] * local.z;
}

// With half.x zero both ends coincide; the functions that take a segment treat that as a point.
Segment CoreSegment(const Shape& s) {
    Vec3 d = s.axis[0] * s.half.x;
    return {s.center - d, s.center + d};
}

Vec3 ClosestOnSegment(Vec3 p, Segment s) {
    Vec3 ab = s.b - s.a;
    float lengthSq = Dot(ab, ab);
    if (lengthSq <= kParallel) return s.a;
    return s.a + ab * std::clamp(Dot(p - s.a, ab) / lengthSq, 0.0f, 1.0f);
}

// ---- rays ----

bool RayBox(const Shape& s, Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit) {
    // Works in the box's own frame, where each axis bounds the box by a slab from -h to h. The ray
    // is inside the box from the last slab entered to the first one left. With h = 1, a ray from x
    // = -3 along +x enters at t = 2 and leaves at t = 4.
    Vec3 o = LocalPoint(s, origin);
    Vec3 d = LocalDirection(s, direction);
    float enter = -kInfinity;
    float exit = kInfinity;
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        float p = Comp(o, i), v = Comp(d, i), h = Comp(s.half, i);
        if (std::fabs(v) < kParallel) {
            // A ray running along a slab never crosses its faces, so it either misses altogether
            // or this axis sets no limit.
            if (std::fabs(p) > h) return false;
            continue;
        }
        float t1 = (-h - p) / v, t2 = (h - p) / v;
        float sign = -1;  // moving towards +, the ray enters through the -h face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        // On an exact tie, as on an edge, the earlier axis keeps the hit, so the normal is always
        // that of a single face.
        if (t1 > enter) {
            enter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        exit = std::min(exit, t2);
    }
    // The axis is still -1 when the direction is zero on all three axes. A negative entry means
    // the box contains the origin or lies behind it, and neither is a hit.
    if (enterAxis < 0 || enter > exit || enter < 0 || enter > maxDistance) return false;
    hit.distance = enter;
    hit.normal = s.axis[enterAxis] * enterSign;
    return true;
}

// Puts the ray into the sphere's equation, giving t * t + 2 * b * t + c = 0. The direction must be
// unit length, since the factor of t * t is taken as 1. From 5 units away straight at a sphere of
// radius 1: b = -5, c = 24, disc = 1, so t = 5 - 1 = 4.
bool RaySphere(Vec3 center, float radius, Vec3 origin, Vec3 direction, float& t) {
    // Written as a negation so that a NaN radius is turned away too.
    if (!(radius > 0)) return false;
    Vec3 m = origin - center;
    float b = Dot(m, direction);
    float c = Dot(m, m) - radius * radius;
    if (c <= 0 || b > 0) return false;  // starts inside, or points away
    float disc = b * b - c;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

bool RaySphereShape(const Shape& s, Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit) {
    float t = 0;
    if (!RaySphere(s.center, s.radius, origin, direction, t) || t > maxDistance) return false;
    hit.distance = t;
    hit.normal = Normalized(origin + direction * t - s.center);
    return true;
}

// Tests only the cylinder between the two end caps. Taking the part along the axis out of both
// origin and direction leaves a ray against a circle; the shortened direction is no longer unit
// length, so `a` stays in the formula.
bool RayCapsuleSide(const Shape& s, Vec3 origin, Vec3 direction, float& t, Vec3& normal) {
    Vec3 axis = s.axis[0];
    float length = 2 * s.half.x;
    if (!(length > 0)) return false;
    Vec3 ao = origin - CoreSegment(s).a;
    Vec3 dp = direction - axis * Dot(direction, axis);
    Vec3 ap = ao - axis * Dot(ao, axis);
    float a = Dot(dp, dp), b = Dot(dp, ap), c = Dot(ap, ap) - s.radius * s.radius;
    // A ray along the axis can meet the capsule only at its caps.
    if (a <= kParallel) return false;
    float disc = b * b - a * c;
    if (disc < 0) return false;
    float hitT = (-b - std::sqrt(disc)) / a;
    if (hitT < 0) return false;
    // Measured from end a of the core, hence 0 to length. A hit beyond either end is on the
    // endless cylinder but not on the capsule, and the end spheres decide there.
    float along = Dot(ao + direction * hitT, axis);
    if (along < 0 || along > length) return false;
    t = hitT;
    normal = Normalized(ap + dp * hitT);
    return true;
}

bool RayCapsule(const Shape& s, Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit) {
    if (!(s.radius > 0)) return false;
    Segment core = CoreSegment(s);
    Vec3 toCore = origin - ClosestOnSegment(origin, core);
    // Must come before the other tests: an origin in the middle of a long capsule is outside both
    // end spheres, so a ray along the axis would otherwise hit one of them from within.
    if (Dot(toCore, toCore) < s.radius * s.radius) return false;
    float best = kInfinity;
    Vec3 normal;
    float t = 0;
    if (RayCapsuleSide(s, origin, direction, t, normal)) best = t;
    // The nearest of the side and the two end spheres is where the ray enters. The half of each
    // sphere hidden in the cylinder needs no special case, because from outside the side is met
    // first.
    for (Vec3 end : {core.a, core.b}) {
        if (RaySphere(end, s.radius, origin, direction, t) && t < best) {
            best = t;
            normal = Normalized(origin + direction * t - end);
        }
    }
    if (best > maxDistance) return false;
    hit.distance = best;
    hit.normal = normal;
    return true;
}

// ---- closest points between cores ----

// Returns the squared distance.
float ClosestSegmentSegment(Segment s1, Segment s2, Vec3& on1, Vec3& on2) {
    // The closest points are s1.a + d1 * s and s2.a + d2 * t, with s and t held within 0 to 1. The
    // branches set apart segments that have shrunk to a point, where dividing by a or e would
    // fail.
    Vec3 d1 = s1.b - s1.a, d2 = s2.b - s2.a, r = s1.a - s2.a;
    float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    float s = 0, t = 0;
    if (a <= kParallel && e <= kParallel) {
        s = t = 0;
    } else if (a <= kParallel) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Dot(d1, r);
        if (e <= kParallel) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Dot(d1, d2);
            float denom = a * e - b * b;
            // The determinant is a * e times the squared sine of the angle between the segments,
            // so the limit is relative to their lengths. Nearly parallel segments have many
            // equally close pairs; s = 0 is picked and t follows from it.
            s = denom > a * e * 1e-6f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is clamped, the s found before no longer fits and is solved again for that
            // end of s2. Take s1 from (0, 0) to (2, 0) and s2 from (3, 1) to (3, 3): s clamps from
            // 1.5 to 1, t comes out at -0.5 and becomes 0, and s solved again is still 1, giving
            // (2, 0) and (3, 1).
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    on1 = s1.a + d1 * s;
    on2 = s2.a + d2 * t;
    Vec3 gap = on1 - on2;
    return Dot(gap, gap);
}

Vec3 ClampToBox(Vec3 local, Vec3 half) {
    return {std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
            std::clamp(local.z, -half.z, half.z)};
}

// The squared distance from the segment to the box is a convex, piecewise quadratic function
// of the segment parameter; its pieces change where the segment crosses a slab boundary.
// Minimising each piece exactly gives the closest points. Returns the squared distance.
float ClosestSegmentBox(Segment seg, const Shape& box, Vec3& onSeg, Vec3& onBox) {
    Vec3 q0 = LocalPoint(box, seg.a);
    Vec3 e = LocalDirection(box, seg.b - seg.a);
    // Room for both ends and two crossings on each of three axes.
    float cuts[8] = {0, 1};
    int count = 2;
    for (int i = 0; i < 3; ++i) {
        float ei = Comp(e, i), h = Comp(box.half, i);
        if (std::fabs(ei) <= kParallel) continue;
        for (float side : {-h, h}) {
            // With h = 1, a segment running from -3 to 1 along this axis is cut at t = 0.5, where
            // it reaches -h; the crossing of +h falls on t = 1, already in the list.
            float t = (side - Comp(q0, i)) / ei;
            if (t > 0 && t < 1) cuts[count++] = t;
        }
    }
    for (int i = 1; i < count; ++i)  // at most eight: insertion sort
        for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j)
            std::swap(cuts[j - 1], cuts[j]);
    float best = kInfinity, bestT = 0;
    Vec3 bestOnBox;
    for (int k = 0; k + 1 < count; ++k) {
        // No boundary is crossed within a piece, so its middle tells for the whole piece on which
        // axes it lies outside the box, and on which side, without rounding trouble at the cuts.
        float mid = 0.5f * (cuts[k] + cuts[k + 1]);
        float num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            float ei = Comp(e, i), qi = Comp(q0, i), h = Comp(box.half, i);
            float at = qi + mid * ei;
            // An axis on which the piece lies within the slab adds nothing to the distance.
            if (at >= -h && at <= h) continue;
            float bound = at < -h ? -h : h;
            num += ei * (qi - bound);
            den += ei * ei;
        }
        // Where den is zero the distance does not change along the piece, so its start is as good
        // as any other place. The clamp keeps the minimum inside the piece its formula is valid
        // for.
        float t = den > 0 ? std::clamp(-num / den, cuts[k], cuts[k + 1]) : cuts[k];
        Vec3 q = q0 + e * t;
        Vec3 c = ClampToBox(q, box.half);
        Vec3 gap = q - c;
        float distSq = Dot(gap, gap);
        if (distSq < best) {
            best = distSq;
            bestT = t;
            bestOnBox = c;
        }
    }
    onSeg = seg.a + (seg.b - seg.a) * bestT;
    onBox = WorldPoint(box, bestOnBox);
    return best;
}

// ---- penetration of overlapping cores ----

struct AxisTest {
    // Infinity lets the first axis tested replace it, whatever its overlap.
    float best = kInfinity;
    Vec3 normal{0, 1, 0};
};

// Half the length of the box's shadow on the axis. The rounding radius is left out here and added
// by SeparatingAxes.
float ProjectedRadius(const Shape& s, Vec3 axis) {
    return std::fabs(Dot(s.axis[0], axis)) * s.half.x + std::fabs(Dot(s.axis[1], axis)) * s.half.y +
           std::fabs(Dot(s.axis[2], axis)) * s.half.z;
}

// Overlap of the projections of a and b on `axis` (unit); keeps the smallest.
void TestAxis(const Shape& a, const Shape& b, Vec3 axis, AxisTest& test) {
    // Half widths of 1 and 1 with centres 1.5 apart overlap by 0.5; with centres 3 apart the
    // result is -1, a gap. The sign of the distance turns the axis to point from b to a.
    float distance = Dot(a.center - b.center, axis);
    float overlap = ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - std::fabs(distance);
    if (overlap < test.best) {
        test.best = overlap;
        test.normal = distance >= 0 ? axis : -axis;
    }
}

// Only the first aAxes axes of a are edges: three for a box, one for a capsule's core, none for a
// sphere.
void TestEdgeAxes(const Shape& a, const Shape& b, int aAxes, AxisTest& test) {
    for (int i = 0; i < aAxes; ++i)
        for (const Vec3& bAxis : b.axis) {
            Vec3 axis = Cross(a.axis[i], bAxis);
            float length = Length(axis);
            // For unit axes the length is the sine of the angle between them. Nearly parallel
            // edges give a direction made mostly of rounding, and the face axes cover that case.
            if (length > 1e-3f) TestAxis(a, b, axis / length, test);
        }
}

// Separating axis test of two boxes (or a segment, a box with two zero extents, and a box).
// Edge axes must beat the face axes clearly, so resting contacts keep their face normal.
Contact SeparatingAxes(const Shape& a, const Shape& b, int aEdgeAxes) {
    AxisTest faces;
    for (const Vec3& axis : a.axis)
        TestAxis(a, b, axis, faces);
    for (const Vec3& axis : b.axis)
        TestAxis(a, b, axis, faces);
    AxisTest edges;
    TestEdgeAxes(a, b, aEdgeAxes, edges);
    // At a face overlap of 0.1 an edge axis has to come in under about 0.095. The absolute value
    // keeps the margin positive when the boxes are apart and the overlap is negative.
    const AxisTest& chosen =
        edges.best < faces.best - (0.05f * std::fabs(faces.best) + 1e-5f) ? edges : faces;
    // The radii widen the overlap equally on every axis, so adding them last cannot change the
    // choice. For shapes apart the depth may understate the gap, never overstate it: two boxes
    // corner to corner are further apart than along any one axis.
    return {chosen.normal, chosen.best + a.radius + b.radius};
}

// A sphere or capsule (a) against any shape (b).
Contact RoundedCollide(const Shape& a, const Shape& b) {
    Segment core = CoreSegment(a);
    Vec3 onA, onB;
    float distSq = b.kind == ShapeKind::Box ? ClosestSegmentBox(core, b, onA, onB)
                                            : ClosestSegmentSegment(core, CoreSegment(b), onA, onB);
    float distance = std::sqrt(distSq);
    // Cores apart give the normal directly. Two radii of 0.5 with cores 0.8 apart have a depth of
    // 0.2.
    if (distance > kTouching) return {(onA - onB) / distance, a.radius + b.radius - distance};
    if (b.kind == ShapeKind::Box) {
        // Only the core may be projected, so the other two extents are cleared. The copy keeps its
        // radius, which SeparatingAxes adds to the depth.
        Shape segment = a;
        segment.half = {a.half.x, 0, 0};
        return SeparatingAxes(segment, b, a.half.x > 0 ? 1 : 0);
    }
    // Crossing or coinciding cores: any direction away from b will do.
    Vec3 normal = Normalized(a.center - b.center);
    // With the centres in one place, the direction across both cores is tried; when the cores are
    // also in line, any side of a's core serves.
    if (normal == Vec3{}) normal = Normalized(Cross(a.axis[0], b.axis[0]));
    if (normal == Vec3{}) normal = a.axis[1];
    return {normal, a.radius + b.radius};
}

// ---- contact points ----

// A rounded shape's surface point deepest along -normal; a capsule lying across the normal
// touches with its middle.
Vec3 RoundedSupport(const Shape& s, Vec3 normal) {
    // The normal points from the other shape towards this one, so the deepest end is the one
    // against it. An upright capsule with half.x 0.5 and radius 0.25, normal up, gives the point
    // 0.75 below its centre. The threshold grows with the capsule, so a tiny tilt does not throw
    // the contact from one end to the other.
    float along = Dot(s.axis[0], normal) * s.half.x;
    Vec3 core = s.center;
    if (std::fabs(along) > 1e-3f * (s.half.x + s.radius))
        core -= s.axis[0] * (along > 0 ? s.half.x : -s.half.x);
    return core - normal * s.radius;
}

// 1 when the normal runs along one of the box's axes, less the further it leans. The limit of 1 -
// 1e-3 used by the callers allows about 2.5 degrees.
float Alignment(const Shape& s, Vec3 normal) {
    return std::max({std::fabs(Dot(s.axis[0], normal)), std::fabs(Dot(s.axis[1], normal)),
                     std::fabs(Dot(s.axis[2], normal))});
}

struct Face {
    Vec3 center;
    Vec3 normal;
    Vec3 side[2];
    float half[2];
};

// The face of a box whose outward normal is nearest to `direction`.
Face FaceToward(const Shape& s, Vec3 direction) {
    int best = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(Dot(s.axis[k], direction)) > std::fabs(Dot(s.axis[best], direction)))
            best = k;
    Vec3 normal = Dot(s.axis[best], direction) >= 0 ? s.axis[best] : -s.axis[best];
    // The two other axes, in the same order for the sides and their half extents.
    int i = (best + 1) % 3, j = (best + 2) % 3;
    return {s.center + normal * Comp(s.half, best),
            normal,
            {s.axis[i], s.axis[j]},
            {Comp(s.half, i), Comp(s.half, j)}};
}

// The edge of a box furthest along `direction`, along the axis most across it.
Segment SupportEdge(const Shape& s, Vec3 direction) {
    // The edge runs along the axis with the smallest share of the direction; the signs of the
    // other two pick which of the four parallel edges is furthest out.
    int edge = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(Dot(s.axis[k], direction)) < std::fabs(Dot(s.axis[edge], direction)))
            edge = k;
    Vec3 middle = s.center;
    for (int k = 0; k < 3; ++k)
        if (k != edge)
            middle +=
                s.axis[k] * (Dot(s.axis[k], direction) >= 0 ? Comp(s.half, k) : -Comp(s.half, k));
    Vec3 d = s.axis[edge] * Comp(s.half, edge);
    return {middle - d, middle + d};
}

// Sutherland-Hodgman against one plane: keeps the part where Dot(p - origin, axis) <= limit.
// A corner on the plane is kept once, never doubled by a crossing there.
constexpr int kClipCapacity = 16;
int ClipPolygon(const Vec3* in, int count, Vec3 origin, Vec3 axis, float limit, Vec3* out) {
    int kept = 0;
    // One corner can add two points, so the loop goes on only while two still fit. An empty
    // polygon skips the loop, and with it the remainder by zero.
    for (int i = 0; i < count && kept + 2 <= kClipCapacity; ++i) {
        Vec3 p = in[i], q = in[(i + 1) % count];
        float dp = Dot(p - origin, axis) - limit, dq = Dot(q - origin, axis) - limit;
        if (dp <= 0) out[kept++] = p;
        // The crossing divides the edge in the ratio of the two distances. With the limit at 1 and
        // corners at 0.5 and 2, dp = -0.5 and dq = 1, so the point lies a third of the way along,
        // at 1.
        if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) out[kept++] = p + (q - p) * (dp / (dp - dq));
    }
    return kept;
}

// Of a face contact's points, four that span it: the deepest, the one furthest from it, and
// the two that add the most area. Fewer points solve faster and come back the same from one
// step to the next, so the solver can start from the last step's impulses. Points within
// `tie` of the deepest count as deepest and the first found is taken: a face lying flat
// rocks by less than that, and would otherwise trade its corners every step.
int KeepFour(const ContactPoint* found, int count, float tie,
             ContactPoint (&points)[kMaxContactPoints]) {
    static_assert(kMaxContactPoints == 4);
    if (count <= 4) {
        std::copy(found, found + count, points);
        return count;
    }
    int chosen[4] = {0, 0, 0, 0};
    float deepest = found[0].depth;
    for (int i = 1; i < count; ++i)
        deepest = std::max(deepest, found[i].depth);
    // Ends at the latest on the deepest point itself.
    while (found[chosen[0]].depth < deepest - tie)
        ++chosen[0];
    // Scores are never negative, so starting at -1 makes the first point a valid pick, and the
    // strict comparison keeps the earliest of equals.
    auto best = [&](auto score) {
        int pick = 0;
        float top = -1;
        for (int i = 0; i < count; ++i)
            if (float v = score(found[i].position); v > top) {
                top = v;
                pick = i;
            }
        return pick;
    };
    Vec3 p0 = found[chosen[0]].position;
    chosen[1] = best([&](Vec3 p) { return Dot(p - p0, p - p0); });
    Vec3 p1 = found[chosen[1]].position;
    chosen[2] = best([&](Vec3 p) { return Length(Cross(p1 - p0, p - p0)); });
    Vec3 p2 = found[chosen[2]].position;
    // The three triangle areas add up to the same total for every point inside p0, p1, p2 and to
    // more outside, so the largest sum is the point that widens the outline most.
    chosen[3] = best([&](Vec3 p) {
        return Length(Cross(p - p0, p - p1)) + Length(Cross(p - p1, p - p2)) +
               Length(Cross(p - p2, p - p0));
    });
    for (int k = 0; k < 4; ++k)
        points[k] = found[chosen[k]];
    return 4;
}

// The incident face of one box clipped to the reference face of the other.
int FaceContacts(const Face& reference, const Shape& incident, float margin,
                 ContactPoint (&points)[kMaxContactPoints]) {
    // The reference normal points towards the incident box, whose face looking back at it is the
    // one to clip.
    Face face = FaceToward(incident, -reference.normal);
    Vec3 u = face.side[0] * face.half[0], v = face.side[1] * face.half[1];
    // The corners go round the face in order, as ClipPolygon takes neighbours in the array to be
    // joined by an edge.
    Vec3 a[kClipCapacity] = {face.center - u - v, face.center + u - v, face.center + u + v,
                             face.center - u + v};
    Vec3 b[kClipCapacity];
    int count = 4;
    for (int side = 0; side < 2; ++side)
        for (float sign : {1.0f, -1.0f}) {
            count = ClipPolygon(a, count, reference.center, reference.side[side] * sign,
                                reference.half[side], b);
            std::copy(b, b + count, a);
        }
    // Corners that rounding split in two count once.
    const float same =
        1e-4f * (reference.half[0] + reference.half[1] + face.half[0] + face.half[1]);
    ContactPoint found[kClipCapacity];
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        // Negative below the reference face. Points up to `margin` above it are kept with a
        // negative depth, so a contact can be known before the boxes touch.
        float separation = Dot(a[i] - reference.center, reference.normal);
        if (separation > margin) continue;
        bool twin = false;
        for (int j = 0; j < kept && !twin; ++j)
            twin = Length(found[j].position - a[i]) < same;
        if (!twin) found[kept++] = {a[i], -separation};
    }
    // Moves each point halfway to the reference face, the middle of the overlap or gap: at depth
    // 0.02 it rises by 0.01. This waits until all points are gathered, because the twin test
    // compares with corners that have not moved.
    for (int i = 0; i < kept; ++i)
        found[i].position -= reference.normal * (0.5f * -found[i].depth);
    return KeepFour(found, kept, 0.005f * (reference.half[0] + reference.half[1]), points);
}

// A capsule lying on a box face (n from the box towards the capsule, along a face normal):
// its core clipped to the face gives up to two points; 0 when the normal is off the faces.
int CapsuleOnFace(const Shape& capsule, const Shape& box, Vec3 n, float margin,
                  ContactPoint (&points)[kMaxContactPoints]) {
    if (Alignment(box, n) < 1 - 1e-3f) return 0;
    Face face = FaceToward(box, n);
    Segment core = CoreSegment(capsule);
    // The part of the core above the face, as a range of its parameter, narrowed by each pair of
    // opposite sides as in RayBox.
    float from = 0, to = 1;
    for (int side = 0; side < 2; ++side) {
        float p = Dot(core.a - face.center, face.side[side]);
        float d = Dot(core.b - core.a, face.side[side]);
        float h = face.half[side];
        if (std::fabs(d) <= kParallel) {
            if (std::fabs(p) > h) return 0;
            continue;
        }
        float t1 = (-h - p) / d, t2 = (h - p) / d;
        from = std::max(from, std::min(t1, t2));
        to = std::min(to, std::max(t1, t2));
    }
    if (from > to) return 0;
    int kept = 0;
    for (float t : {from, to}) {
        // A core that only grazes the face leaves a range of one value, which must not count as
        // two points.
        if (kept > 0 && t == from) break;
        Vec3 p = core.a + (core.b - core.a) * t;
        float separation = Dot(p - face.center, face.normal) - capsule.radius;
        if (separation > margin) continue;
        // Halfway between the capsule's surface and the face. With radius 0.5 and the core 0.48
        // above the face, separation is -0.02 and the point lies 0.49 below the core, 0.01 inside
        // the box.
        points[kept++] = {p - face.normal * (capsule.radius + 0.5f * separation), -separation};
    }
    return kept;
}

int BoxContacts(const Shape& a, const Shape& b, const Contact& contact, float margin,
                ContactPoint (&points)[kMaxContactPoints]) {
    const Vec3 n = contact.normal;
    float alongA = Alignment(a, n), alongB = Alignment(b, n);
    int count = 0;
    // The box whose face is better aligned with the normal is the reference. b wins near ties, so
    // rounding does not swap the roles from step to step and move the points.
    if (std::max(alongA, alongB) > 1 - 1e-3f)
        count = alongB >= alongA - 1e-3f ? FaceContacts(FaceToward(b, n), a, margin, points)
                                         : FaceContacts(FaceToward(a, -n), b, margin, points);
    if (count > 0) return count;
    // Crossing edges, or a corner beside the reference face.
    Vec3 onA, onB;
    // Each box offers its edge nearest the other, and the point is midway between the two. The
    // depth is the one Collide found, not the distance between these edges.
    ClosestSegmentSegment(SupportEdge(a, -n), SupportEdge(b, n), onA, onB);
    points[0] = {(onA + onB) * 0.5f, contact.depth};
    return 1;
}

}  // namespace

// Compares exactly, without tolerance: the smallest movement makes two shapes differ.
bool operator==(const Shape& a, const Shape& b) {
    return a.kind == b.kind && a.center == b.center && a.axis[0] == b.axis[0] &&
           a.axis[1] == b.axis[1] && a.axis[2] == b.axis[2] && a.half == b.half &&
           a.radius == b.radius;
}

Aabb Bounds(const Shape& s) {
    Vec3 extent;
    for (int i = 0; i < 3; ++i) {
        Vec3 a = s.axis[i];
        float h = Comp(s.half, i);
        // Each axis adds its absolute share, which reaches the furthest corner. A box of half
        // extents 1 turned 45 degrees about z spans 0.707 + 0.707 = 1.414 along x.
        extent += Vec3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)} * h;
    }
    extent += Vec3{s.radius, s.radius, s.radius};
    return {s.center - extent, s.center + extent};
}

// Boxes that merely touch count as overlapping; a NaN bound makes the answer false.
bool Overlaps(const Aabb& a, const Aabb& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

bool IsFinite(const Shape& s) {
    return Finite(s.center) && Finite(s.axis[0]) && Finite(s.axis[1]) && Finite(s.axis[2]) &&
           Finite(s.half) && std::isfinite(s.radius);
}

Shape Translated(Shape shape, Vec3 offset) {
    shape.center += offset;
    return shape;
}

// A point inside the shape comes back as it is. In the rounded case that also avoids dividing by
// zero when the point lies on the core.
Vec3 ClosestPoint(const Shape& shape, Vec3 point) {
    if (shape.kind == ShapeKind::Box)
        return WorldPoint(shape, ClampToBox(LocalPoint(shape, point), shape.half));
    Vec3 core = ClosestOnSegment(point, CoreSegment(shape));
    Vec3 out = point - core;
    float distance = Length(out);
    return distance > shape.radius ? core + out * (shape.radius / distance) : point;
}

// The direction must be unit length for the distances to hold. `hit` is written only when the
// result is true.
bool RayShape(const Shape& shape, Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return RayBox(shape, origin, direction, maxDistance, hit);
        case ShapeKind::Sphere:
            return RaySphereShape(shape, origin, direction, maxDistance, hit);
        case ShapeKind::Capsule:
            return RayCapsule(shape, origin, direction, maxDistance, hit);
    }
    return false;
}

Contact Collide(const Shape& a, const Shape& b) {
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return SeparatingAxes(a, b, 3);
    if (a.kind != ShapeKind::Box) return RoundedCollide(a, b);
    // RoundedCollide needs the rounded shape first, so the pair is swapped and the normal turned
    // back to point from b to a. The depth is the same either way.
    Contact flipped = RoundedCollide(b, a);
    return {-flipped.normal, flipped.depth};
}

}  // namespace engine::collision

namespace engine::collision {

// Gives at least one point for every pair. The margin filters only points found on a face; the
// single-point fallbacks are returned however wide the gap, with its negative depth.
int ContactPoints(const Shape& a, const Shape& b, const Contact& contact, float margin,
                  ContactPoint (&points)[kMaxContactPoints]) {
    const Vec3 n = contact.normal;
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box)
        return BoxContacts(a, b, contact, margin, points);
    if (a.kind != ShapeKind::Box) {
        if (b.kind == ShapeKind::Box && a.kind == ShapeKind::Capsule)
            if (int count = CapsuleOnFace(a, b, n, margin, points)) return count;
        // The support point is on a's surface, `depth` beyond b's, so half the depth along the
        // normal puts it midway.
        points[0] = {RoundedSupport(a, n) + n * (0.5f * contact.depth), contact.depth};
        return 1;
    }
    // Here a is a box, so the roles are reversed and the normal is negated to point from the box
    // towards the capsule.
    if (b.kind == ShapeKind::Capsule)
        if (int count = CapsuleOnFace(b, a, -n, margin, points)) return count;
    points[0] = {RoundedSupport(b, -n) - n * (0.5f * contact.depth), contact.depth};
    return 1;
}

}  // namespace engine::collision
