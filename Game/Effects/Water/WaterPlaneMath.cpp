#include "Game/Effects/Water/WaterPlaneMath.h"
#include <cmath>

using namespace VexelEngine;

Matrix4x4 WaterReflectionMatrix(Vector4 p)
{
    Matrix4x4 r;
    r.m00 = 1.0f - 2.0f * p.x * p.x;
    r.m01 = -2.0f * p.x * p.y;
    r.m02 = -2.0f * p.x * p.z;
    r.m03 = -2.0f * p.w * p.x;
    r.m10 = -2.0f * p.y * p.x;
    r.m11 = 1.0f - 2.0f * p.y * p.y;
    r.m12 = -2.0f * p.y * p.z;
    r.m13 = -2.0f * p.w * p.y;
    r.m20 = -2.0f * p.z * p.x;
    r.m21 = -2.0f * p.z * p.y;
    r.m22 = 1.0f - 2.0f * p.z * p.z;
    r.m23 = -2.0f * p.w * p.z;
    r.m30 = 0.0f;
    r.m31 = 0.0f;
    r.m32 = 0.0f;
    r.m33 = 1.0f;
    return r;
}

Vector4 WaterCameraSpacePlane(Camera_Instance* camera, Vector3 point, Vector3 normal, float side, float offset)
{
    const Vector3 moved{point.x + normal.x * offset, point.y + normal.y * offset, point.z + normal.z * offset};
    Matrix4x4 view = Camera_get_worldToCameraMatrix(camera, nullptr);
    const Vector3 p = Matrix4x4_MultiplyPoint(&view, moved, nullptr);
    Vector3 n = Matrix4x4_MultiplyVector(&view, normal, nullptr);
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    const float scale = length > 1e-5f ? side / length : 0.0f;
    n = Vector3{n.x * scale, n.y * scale, n.z * scale};
    return Vector4{n.x, n.y, n.z, -(p.x * n.x + p.y * n.y + p.z * n.z)};
}

float WaterSign(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }

Matrix4x4 WaterObliqueProjection(Matrix4x4 projection, Vector4 c)
{
    Matrix4x4 inverse = Matrix4x4_Inverse(nullptr, projection, nullptr);
    const Vector4 q = Matrix4x4_op_Multiply_Vector4(nullptr, inverse, Vector4{WaterSign(c.x), WaterSign(c.y), 1.0f, 1.0f}, nullptr);
    const float dot = c.x * q.x + c.y * q.y + c.z * q.z + c.w * q.w;
    const float k = dot != 0.0f ? 2.0f / dot : 0.0f;
    const Vector4 s{c.x * k, c.y * k, c.z * k, c.w * k};
    projection.m20 = s.x - projection.m30;
    projection.m21 = s.y - projection.m31;
    projection.m22 = s.z - projection.m32;
    projection.m23 = s.w - projection.m33;
    return projection;
}
