#include "Platform/PhysicsKit/MassProperties.h"
#include <cmath>
#include "Platform/PhysicsKit/KitMath.h"
#include "Platform/PhysicsKit/Meshes.h"

namespace PhysicsKit
{
namespace
{
constexpr double kPi = 3.14159265358979323846;

Inertia3 Diagonal(double x, double y, double z)
{
    Inertia3 i;
    i.m[0][0] = float(x);
    i.m[1][1] = float(y);
    i.m[2][2] = float(z);
    return i;
}

void ToMatrix(const Quat& q, double r[3][3])
{
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    r[0][0] = 1 - 2 * (y * y + z * z);
    r[0][1] = 2 * (x * y - z * w);
    r[0][2] = 2 * (x * z + y * w);
    r[1][0] = 2 * (x * y + z * w);
    r[1][1] = 1 - 2 * (x * x + z * z);
    r[1][2] = 2 * (y * z - x * w);
    r[2][0] = 2 * (x * z - y * w);
    r[2][1] = 2 * (y * z + x * w);
    r[2][2] = 1 - 2 * (x * x + y * y);
}

Quat FromMatrix(const double r[3][3])
{
    Quat q;
    const double trace = r[0][0] + r[1][1] + r[2][2];
    if (trace > 0)
    {
        const double s = std::sqrt(trace + 1.0) * 2;
        q = Quat{float((r[2][1] - r[1][2]) / s), float((r[0][2] - r[2][0]) / s), float((r[1][0] - r[0][1]) / s), float(0.25 * s)};
    }
    else if (r[0][0] > r[1][1] && r[0][0] > r[2][2])
    {
        const double s = std::sqrt(1.0 + r[0][0] - r[1][1] - r[2][2]) * 2;
        q = Quat{float(0.25 * s), float((r[0][1] + r[1][0]) / s), float((r[0][2] + r[2][0]) / s), float((r[2][1] - r[1][2]) / s)};
    }
    else if (r[1][1] > r[2][2])
    {
        const double s = std::sqrt(1.0 + r[1][1] - r[0][0] - r[2][2]) * 2;
        q = Quat{float((r[0][1] + r[1][0]) / s), float(0.25 * s), float((r[1][2] + r[2][1]) / s), float((r[0][2] - r[2][0]) / s)};
    }
    else
    {
        const double s = std::sqrt(1.0 + r[2][2] - r[0][0] - r[1][1]) * 2;
        q = Quat{float((r[0][2] + r[2][0]) / s), float((r[1][2] + r[2][1]) / s), float(0.25 * s), float((r[1][0] - r[0][1]) / s)};
    }
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return Quat{q.x / length, q.y / length, q.z / length, q.w / length};
}

// The solid hull of the mesh under its scale, by the signed tetrahedra from the origin to each
// outward triangle.
MassProperties HullMassProperties(const ConvexMesh& mesh, const MeshScale& scale)
{
    MassProperties out;
    const Vec3* vertices = mesh.getVertices();
    const uint16_t* triangles = mesh.getTriangles();
    // A mirroring scale turns the winding inside out; the volume's sign would flip with it.
    double volume = 0, moment[3] = {0, 0, 0}, covariance[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    const double s[3][3] = {{2, 1, 1}, {1, 2, 1}, {1, 1, 2}};
    for (uint32_t t = 0; t < mesh.getNbTriangles(); ++t)
    {
        const Vec3 a = ApplyMeshScale(scale, vertices[triangles[3 * t]]);
        const Vec3 b = ApplyMeshScale(scale, vertices[triangles[3 * t + 1]]);
        const Vec3 c = ApplyMeshScale(scale, vertices[triangles[3 * t + 2]]);
        const double det = double(Dot(a, Cross(b, c)));
        volume += det / 6;
        const double corners[3][3] = {{a.x, b.x, c.x}, {a.y, b.y, c.y}, {a.z, b.z, c.z}};
        for (int i = 0; i < 3; ++i)
        {
            moment[i] += det / 24 * (corners[i][0] + corners[i][1] + corners[i][2]);
            for (int j = 0; j < 3; ++j)
            {
                double sum = 0;
                for (int k = 0; k < 3; ++k)
                    for (int l = 0; l < 3; ++l)
                        sum += corners[i][k] * s[k][l] * corners[j][l];
                covariance[i][j] += det / 120 * sum;
            }
        }
    }
    if (volume < 0)
    {
        volume = -volume;
        for (int i = 0; i < 3; ++i)
        {
            moment[i] = -moment[i];
            for (int j = 0; j < 3; ++j)
                covariance[i][j] = -covariance[i][j];
        }
    }
    if (!(volume > 1e-12))
        return out;
    const double centre[3] = {moment[0] / volume, moment[1] / volume, moment[2] / volume};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            covariance[i][j] -= volume * centre[i] * centre[j];
    const double trace = covariance[0][0] + covariance[1][1] + covariance[2][2];
    out.volume = float(volume);
    out.centre = Vec3{float(centre[0]), float(centre[1]), float(centre[2])};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out.inertia.m[i][j] = float((i == j ? trace : 0) - covariance[i][j]);
    return out;
}
} // namespace

MassProperties GeometryMassProperties(const Geometry& g)
{
    MassProperties out;
    switch (g.type)
    {
    case kGeometryBox:
    {
        const double a = g.halfExtents.x, b = g.halfExtents.y, c = g.halfExtents.z;
        const double v = 8 * a * b * c;
        out.volume = float(v);
        out.inertia = Diagonal(v / 3 * (b * b + c * c), v / 3 * (a * a + c * c), v / 3 * (a * a + b * b));
        break;
    }
    case kGeometrySphere:
    {
        const double r = g.radius;
        const double v = 4.0 / 3.0 * kPi * r * r * r;
        out.volume = float(v);
        out.inertia = Diagonal(0.4 * v * r * r, 0.4 * v * r * r, 0.4 * v * r * r);
        break;
    }
    case kGeometryCapsule:
    {
        // A cylinder of length 2h along x and two hemispheres whose centres sit 3r/8 beyond its ends.
        const double r = g.radius, h = g.halfHeight;
        const double cylinder = kPi * r * r * 2 * h, spheres = 4.0 / 3.0 * kPi * r * r * r;
        const double axial = cylinder * r * r / 2 + spheres * 0.4 * r * r;
        const double across = cylinder * (r * r / 4 + h * h / 3) + spheres * (0.4 * r * r + h * h + 0.75 * h * r);
        out.volume = float(cylinder + spheres);
        out.inertia = Diagonal(axial, across, across);
        break;
    }
    case kGeometryConvexMesh:
        if (g.convexMesh != nullptr)
            out = HullMassProperties(*g.convexMesh, g.meshScale);
        break;
    default:
        break;
    }
    return out;
}

Inertia3 RotateInertia(const Inertia3& inertia, const Quat& q)
{
    double r[3][3];
    ToMatrix(q, r);
    Inertia3 out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l)
                    sum += r[i][k] * inertia.m[k][l] * r[j][l];
            out.m[i][j] = float(sum);
        }
    return out;
}

void DiagonalizeInertia(const Inertia3& inertia, Vec3& moments, Quat& rotation)
{
    // Cyclic Jacobi rotations on a copy in doubles; v gathers the eigenvectors as columns.
    double a[3][3], v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[i][j] = 0.5 * (double(inertia.m[i][j]) + double(inertia.m[j][i]));
    for (int sweep = 0; sweep < 32; ++sweep)
    {
        const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        const double diagonal = a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2];
        if (off <= 1e-24 * diagonal || off == 0)
            break;
        for (int p = 0; p < 2; ++p)
            for (int q = p + 1; q < 3; ++q)
            {
                if (a[p][q] == 0)
                    continue;
                const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (int k = 0; k < 3; ++k)
                {
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k)
                {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k)
                {
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
    }
    // A proper rotation: a reflected basis has its last axis turned round.
    const double det = v[0][0] * (v[1][1] * v[2][2] - v[1][2] * v[2][1]) - v[0][1] * (v[1][0] * v[2][2] - v[1][2] * v[2][0]) +
                       v[0][2] * (v[1][0] * v[2][1] - v[1][1] * v[2][0]);
    if (det < 0)
        for (int k = 0; k < 3; ++k)
            v[k][2] = -v[k][2];
    moments = Vec3{float(a[0][0]), float(a[1][1]), float(a[2][2])};
    rotation = FromMatrix(v);
}
} // namespace PhysicsKit
