// Polygon clipping, hulls, bounding spheres, spot-light corners, the transformed-box sphere test
// and the renderer bounds queries, checked against double-precision references where numbers matter.
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <vector>
#include "Runtime/Camera/Culling/Intersection.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"

namespace
{
bool Near(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4f) { return Magnitude(a - b) <= tolerance; }

bool ContainsPoint(const std::vector<Vector3f>& points, const Vector3f& p)
{
    for (const Vector3f& q : points)
        if (Near(p, q))
            return true;
    return false;
}

TEST(Clipping, PolygonByPlaneTable)
{
    // The square [-1, 1]^2 at z = 0, counter-clockwise.
    const Vector3f square[4] = {Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(1, 1, 0), Vector3f(-1, 1, 0)};
    struct Case
    {
        const char* name;
        Plane plane;
        int vertexCount;
        int expectedCount;
        int expectedCaps;
        std::vector<Vector3f> expected;  // the output, in order
    };
    const Case cases[] = {
        {"all inside", Plane(Vector3f(0, 0, 1), 1), 4, 4, 0,
         {square[1], square[2], square[3], square[0]}},
        {"all outside", Plane(Vector3f(0, 0, 1), -1), 4, 0, 0, {}},
        {"half by x >= 0", Plane(Vector3f(1, 0, 0), 0), 4, 4, 2,
         {Vector3f(0, -1, 0), square[1], square[2], Vector3f(0, 1, 0)}},
        {"corner cut by x + y <= 1", Plane(Normalize(Vector3f(-1, -1, 0)), std::sqrt(0.5f)), 4, 5, 2,
         {square[1], Vector3f(1, 0, 0), Vector3f(0, 1, 0), square[3], square[0]}},
        {"two vertices", Plane(Vector3f(0, 0, 1), 1), 2, 0, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Vector3f out[8], caps[4];
        int outCount = -1, capCount = 0;
        EXPECT_EQ(ClipPolygonByPlane(c.vertexCount, square, c.plane, outCount, out, capCount, caps), c.expectedCount != 0);
        ASSERT_EQ(outCount, c.expectedCount);
        ASSERT_EQ(capCount, c.expectedCaps);
        for (int i = 0; i < outCount; ++i)
            EXPECT_TRUE(Near(out[i], c.expected[size_t(i)])) << i;
        for (int i = 0; i < capCount; ++i)
            EXPECT_NEAR(c.plane.GetDistanceToPoint(caps[i]), 0.0f, 1e-5f);
    }
}

TEST(Clipping, PolygonsToClipRectClipAndLimit)
{
    // A quad in the y = 0.3 plane spanning z -1..1 and x -3..0.5; a triangle entirely behind z = 0.
    const Vector3f points[7] = {Vector3f(-3, 0.3f, -1), Vector3f(0.5f, 0.3f, -1), Vector3f(0.5f, 0.3f, 1),
                                Vector3f(-3, 0.3f, 1),  Vector3f(0, 0, -2),       Vector3f(1, 0, -2),
                                Vector3f(0, 1, -3)};
    const int counts[2] = {4, 3};
    MinMaxAABB box(Vector3f(1e9f, 1e9f, 1e9f), Vector3f(-1e9f, -1e9f, -1e9f));
    ProjectPolygonsToClipRect(points, counts, 2, Plane(Vector3f(0, 0, 1), 0), Matrix4x4f::identity, box);
    EXPECT_TRUE(Near(box.m_Min, Vector3f(-1, 0.3f, 0)));
    EXPECT_TRUE(Near(box.m_Max, Vector3f(0.5f, 0.3f, 1)));

    // Points are divided by w: a matrix that halves everything through w = 2.
    Matrix4x4f halve = Matrix4x4f::identity;
    halve.Get(3, 3) = 2.0f;
    box = MinMaxAABB(Vector3f(1e9f, 1e9f, 1e9f), Vector3f(-1e9f, -1e9f, -1e9f));
    ProjectPolygonsToClipRect(points, counts, 1, Plane(Vector3f(0, 0, 1), 0), halve, box);
    EXPECT_TRUE(Near(box.m_Min, Vector3f(-1, 0.15f, 0)));
    EXPECT_TRUE(Near(box.m_Max, Vector3f(0.25f, 0.15f, 0.5f)));
}

void BoxCorners(const Vector3f& min, const Vector3f& max, Vector3f out[8])
{
    // Frustum corner order: near face (z = min) counter-clockwise from bottom-left, then far face.
    const float zs[2] = {min.z, max.z};
    for (int f = 0; f < 2; ++f)
    {
        out[f * 4 + 0] = Vector3f(min.x, min.y, zs[f]);
        out[f * 4 + 1] = Vector3f(max.x, min.y, zs[f]);
        out[f * 4 + 2] = Vector3f(max.x, max.y, zs[f]);
        out[f * 4 + 3] = Vector3f(min.x, max.y, zs[f]);
    }
}

TEST(Clipping, FocusedHullClipsTheSliceToTheBoxAndExtrudesTowardsTheLight)
{
    const MinMaxAABB box(Vector3f(-1, -1, -1), Vector3f(1, 1, 1));
    const Vector3f down(0, -1, 0);
    std::vector<Vector3f> hull;

    // A slice inside the box: every face vertex followed by its exit point straight up.
    Vector3f inside[8];
    BoxCorners(Vector3f(-0.5f, -0.5f, -0.5f), Vector3f(0.5f, 0.5f, 0.5f), inside);
    CalculateFocusedHull(inside, down, box, hull);
    ASSERT_EQ(hull.size(), 48u);
    for (size_t i = 0; i < hull.size(); i += 2)
    {
        EXPECT_TRUE(ContainsPoint(std::vector<Vector3f>(inside, inside + 8), hull[i]));
        EXPECT_TRUE(Near(hull[i + 1], Vector3f(hull[i].x, 1.0f, hull[i].z)));
    }

    // A slice overlapping the box's corner: the hull's points lie in the overlap [0, 1]^3 or on its
    // extrusion, and include the overlap's corners.
    Vector3f overlapping[8];
    BoxCorners(Vector3f(0, 0, 0), Vector3f(2, 2, 2), overlapping);
    CalculateFocusedHull(overlapping, down, box, hull);
    ASSERT_FALSE(hull.empty());
    for (const Vector3f& p : hull)
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_GE(p[axis], -1e-4f);
            EXPECT_LE(p[axis], 1.0f + 1e-4f);
        }
    Vector3f overlapCorners[8];
    BoxCorners(Vector3f(0, 0, 0), Vector3f(1, 1, 1), overlapCorners);
    for (const Vector3f& corner : overlapCorners)
        EXPECT_TRUE(ContainsPoint(hull, corner)) << corner.x << " " << corner.y << " " << corner.z;

    // A slice beside the box leaves nothing, and the output is replaced, not appended to.
    Vector3f outside[8];
    BoxCorners(Vector3f(3, 3, 3), Vector3f(4, 4, 4), outside);
    CalculateFocusedHull(outside, down, box, hull);
    EXPECT_TRUE(hull.empty());
}

TEST(BoundingSpheres, SphereFromFourPointsMatchesKnownSpheres)
{
    std::mt19937 random(37);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int trial = 0; trial < 50; ++trial)
    {
        const double cx = unit(random) * 100, cy = unit(random) * 100, cz = unit(random) * 100;
        const double r = 0.5 + std::fabs(unit(random)) * 50;
        Vector3f points[4];
        for (Vector3f& p : points)
        {
            double dx = unit(random), dy = unit(random), dz = unit(random);
            const double length = std::sqrt(dx * dx + dy * dy + dz * dz) + 1e-9;
            p = Vector3f(float(cx + dx / length * r), float(cy + dy / length * r), float(cz + dz / length * r));
        }
        // Skip nearly coplanar draws, where float inputs do not pin the sphere down.
        const Vector3f n = Cross(points[1] - points[0], points[2] - points[0]);
        if (std::fabs(Dot(Normalize(n), points[3] - points[0])) < 0.05 * r)
            continue;
        Vector3f center;
        float radius;
        ASSERT_TRUE(CalculateSphereFrom4Points(points, center, radius));
        const double tolerance = 1e-3 * (r + 100);
        EXPECT_NEAR(center.x, cx, tolerance);
        EXPECT_NEAR(center.y, cy, tolerance);
        EXPECT_NEAR(center.z, cz, tolerance);
        EXPECT_NEAR(radius, r, tolerance);
    }

    // Coplanar points have no sphere through them: false, with a sphere that holds them all.
    const Vector3f flat[4] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 2, 0), Vector3f(0, 4, 0)};
    Vector3f center;
    float radius = -1.0f;
    EXPECT_FALSE(CalculateSphereFrom4Points(flat, center, radius));
    ASSERT_TRUE(std::isfinite(radius));
    for (const Vector3f& p : flat)
        EXPECT_LE(Magnitude(p - center), radius + 1e-5f);
    const Vector3f same[4] = {Vector3f(1, 1, 1), Vector3f(1, 1, 1), Vector3f(1, 1, 1), Vector3f(1, 1, 1)};
    EXPECT_FALSE(CalculateSphereFrom4Points(same, center, radius));
    EXPECT_EQ(radius, 0.0f);
}

TEST(BoundingSpheres, SliceSphereContainsEverySliceCorner)
{
    struct Case
    {
        const char* name;
        float fieldOfView, aspect, nearFraction, farFraction;
    };
    // Deep slices take the far diagonal, wide near slices of an orthographic-like frustum the near
    // one, and the rest the sphere through four corners.
    const Case cases[] = {
        {"deep perspective slice", 60.0f, 1.5f, 0.0f, 1.0f},
        {"thin near slice", 90.0f, 1.0f, 0.0f, 0.001f},
        {"middle slice", 40.0f, 1.78f, 0.2f, 0.3f},
        {"narrow tall slice", 10.0f, 0.5f, 0.5f, 0.9f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4x4f projection;
        projection.SetPerspective(c.fieldOfView, c.aspect, 0.5f, 100.0f);
        Matrix4x4f inverse;
        ASSERT_TRUE(InvertMatrix4x4Full(projection, inverse));
        Vector3f corners[8], slice[8];
        GetFrustumCorners(inverse, corners);
        GetFrustumSlice(corners, slice, c.nearFraction, c.farFraction);
        Vector3f center;
        float radius;
        CalculateBoundingSphere(slice, center, radius);
        for (const Vector3f& p : slice)
            EXPECT_LE(Magnitude(p - center), radius * (1.0f + 1e-4f) + 1e-4f);
        // Not looser than the sphere about the slice's own bounding box.
        Vector3f lo = slice[0], hi = slice[0];
        for (const Vector3f& p : slice)
        {
            lo = Min(lo, p);
            hi = Max(hi, p);
        }
        EXPECT_LE(radius, Magnitude(hi - lo) * 0.5f * (1.0f + 1e-4f));
    }
}

TEST(SpotLights, CornersFollowTheMatrixAxes)
{
    Matrix4x4f m;
    m.SetBasisAndPosition(Vector3f(1, 2, 3), Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, 1));
    Vector3f corners[5];
    CalculateSpotLightCorners(m, 10.0f, 2.0f, corners);
    // Far centre (1, 2, 13); half size 5 along X = +y and Y = -x.
    const Vector3f expected[5] = {Vector3f(1, 2, 3), Vector3f(6, -3, 13), Vector3f(6, 7, 13), Vector3f(-4, 7, 13),
                                  Vector3f(-4, -3, 13)};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Near(corners[i], expected[i])) << i;
}

// The squared distance from a point to the box under an orthogonal, scaled matrix, in double.
double ReferenceSqrDistance(const AABB& box, const double axes[3][3], const double scale[3], const double t[3],
                            const Vector3f& point)
{
    double total = 0.0;
    for (int j = 0; j < 3; ++j)
    {
        double along = 0.0;
        for (int k = 0; k < 3; ++k)
            along += (double(point[k]) - t[k]) * axes[j][k];
        const double center = box.m_Center[j] * scale[j], extent = box.m_Extent[j] * std::fabs(scale[j]);
        const double outside = std::max(std::fabs(along - center) - extent, 0.0);
        total += outside * outside;
    }
    return total;
}

TEST(TransformedBoxSphere, AgreesWithDoubleReferenceOnOrthogonalTransforms)
{
    std::mt19937 random(9169);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const AABB box(Vector3f(0.5f, -0.25f, 1.0f), Vector3f(1.0f, 2.0f, 0.5f));
    struct Case
    {
        const char* name;
        int type;
        bool uniform;
        bool scaled;
    };
    const Case cases[] = {{"rotation only", 0, true, false},
                          {"uniform scale", 1, true, true},
                          {"non-uniform scale", 2, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int checked = 0;
        for (int trial = 0; trial < 200; ++trial)
        {
            // A rotation from a random unit axis and angle (Rodrigues), then the scale per axis.
            double ax = unit(random), ay = unit(random), az = unit(random);
            const double length = std::sqrt(ax * ax + ay * ay + az * az) + 1e-9;
            ax /= length, ay /= length, az /= length;
            const double angle = unit(random) * 3.14159, cs = std::cos(angle), sn = std::sin(angle), v = 1 - cs;
            const double rotation[3][3] = {{cs + ax * ax * v, ax * ay * v + az * sn, ax * az * v - ay * sn},
                                           {ax * ay * v - az * sn, cs + ay * ay * v, ay * az * v + ax * sn},
                                           {ax * az * v + ay * sn, ay * az * v - ax * sn, cs + az * az * v}};
            double scale[3] = {1, 1, 1};
            if (c.scaled)
            {
                scale[0] = 0.5 + std::fabs(unit(random)) * 3;
                scale[1] = c.uniform ? scale[0] : 0.5 + std::fabs(unit(random)) * 3;
                scale[2] = c.uniform ? scale[0] : 0.5 + std::fabs(unit(random)) * 3;
            }
            const double t[3] = {unit(random) * 5, unit(random) * 5, unit(random) * 5};
            Matrix4x4f m;
            for (int j = 0; j < 3; ++j)
            {
                for (int k = 0; k < 3; ++k)
                    m.Get(k, j) = float(rotation[j][k] * scale[j]);
                m.Get(j, 3) = float(t[j]);
            }
            const Sphere sphere{Vector3f(float(unit(random) * 10), float(unit(random) * 10), float(unit(random) * 10)),
                                float(0.1 + std::fabs(unit(random)) * 4)};
            const double distance = std::sqrt(ReferenceSqrDistance(box, rotation, scale, t, sphere.center));
            if (std::fabs(distance - sphere.radius) < 1e-3)
                continue;
            ++checked;
            EXPECT_EQ(IntersectTransformedAABBSphere(box, m, c.type, sphere), distance < sphere.radius)
                << "trial " << trial << " distance " << distance << " radius " << sphere.radius;
        }
        EXPECT_GT(checked, 150);
    }
}

TEST(TransformedBoxSphere, SkewedBoxesNeverMissASphereThatReachesThem)
{
    // A unit box sheared along x by y: its world points are M q for q in the local box.
    Matrix4x4f m;
    m.SetBasisAndPosition(Vector3f(2, 0, 0), Vector3f(1, 0, 0), Vector3f(1.5f, 1, 0), Vector3f(0, 0, 1));
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    std::mt19937 random(4);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int trial = 0; trial < 100; ++trial)
    {
        const Vector3f local(unit(random), unit(random), unit(random));
        const Vector3f offset(unit(random), unit(random), unit(random));
        const Sphere sphere{m.MultiplyPoint3(local) + offset, Magnitude(offset) + 0.01f};
        EXPECT_TRUE(IntersectTransformedAABBSphere(box, m, 2, sphere)) << trial;
    }
    // Far from every face.
    EXPECT_FALSE(IntersectTransformedAABBSphere(box, m, 2, Sphere{Vector3f(2, 10, 0), 1.0f}));
    EXPECT_FALSE(IntersectTransformedAABBSphere(box, m, 2, Sphere{Vector3f(2, 0, 5), 1.0f}));
    // The centre inside the box is always a hit.
    EXPECT_TRUE(IntersectTransformedAABBSphere(box, m, 2, Sphere{Vector3f(2, 0, 0), 0.001f}));
}

class BoundsRenderer : public BaseRenderer
{
public:
    BoundsRenderer() : BaseRenderer(0) {}
    int GetLayer() const override { return 0; }
    void UpdateTransformInfo() override
    {
        ++updates;
        m_TransformInfo.worldMatrix = world;
        m_TransformInfo.localAABB = local;
        TransformAABB(local, world, m_TransformInfo.worldAABB);
    }
    Matrix4x4f world;
    AABB local;
    int updates = 0;
};

TEST(RendererBounds, WorldAndLocalBoundsRefreshAndRejectEmptyBounds)
{
    AABB out(Vector3f(1, 1, 1), Vector3f(1, 1, 1));
    EXPECT_FALSE(GetRendererWorldBounds(nullptr, out));
    EXPECT_EQ(out.m_Extent, Vector3f::zero);
    out = AABB(Vector3f(1, 1, 1), Vector3f(1, 1, 1));
    EXPECT_FALSE(GetRendererLocalBounds(nullptr, Matrix4x4f::identity, out));
    EXPECT_EQ(out.m_Center, Vector3f::zero);

    // The renderer scales its mesh by 2 on top of its transform's position (5, 0, 0).
    BoundsRenderer renderer;
    renderer.local = AABB(Vector3f(1, 0, 0), Vector3f(1, 2, 3));
    renderer.world.SetTranslate(Vector3f(5, 0, 0));
    renderer.world.Scale(Vector3f(2, 2, 2));
    ASSERT_TRUE(GetRendererWorldBounds(&renderer, out));
    EXPECT_EQ(renderer.updates, 1);
    EXPECT_TRUE(Near(out.m_Center, Vector3f(7, 0, 0)));
    EXPECT_TRUE(Near(out.m_Extent, Vector3f(2, 4, 6)));

    Matrix4x4f worldToLocal;
    worldToLocal.SetTranslate(Vector3f(-5, 0, 0));
    renderer.m_BoundsDirty = true;
    ASSERT_TRUE(GetRendererLocalBounds(&renderer, worldToLocal, out));
    EXPECT_EQ(renderer.updates, 2);
    EXPECT_FALSE(renderer.m_BoundsDirty);
    EXPECT_TRUE(Near(out.m_Center, Vector3f(2, 0, 0)));
    EXPECT_TRUE(Near(out.m_Extent, Vector3f(2, 4, 6)));
    ASSERT_TRUE(GetRendererLocalBounds(&renderer, worldToLocal, out));
    EXPECT_EQ(renderer.updates, 2);  // clean: no refresh

    // Empty bounds are refused with the zero box.
    renderer.local = AABB(Vector3f(3, 3, 3), Vector3f(0, 0, 0));
    renderer.m_TransformDirty = true;
    EXPECT_FALSE(GetRendererWorldBounds(&renderer, out));
    EXPECT_EQ(out.m_Center, Vector3f::zero);
    renderer.m_TransformDirty = true;
    EXPECT_FALSE(GetRendererLocalBounds(&renderer, worldToLocal, out));
    EXPECT_EQ(out.m_Center, Vector3f::zero);
}
}
