#include "Runtime/Camera/Shadows/ShadowMapJobHeader.h"
#include <limits>
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Lighting/SharedLightData.h"

Matrix4x4f GetShadowTextureMatrix()
{
    Matrix4x4f t;
    t.SetScale(Vector3f(0.5f, 0.5f, 0.5f));
    t.Get(0, 3) = t.Get(1, 3) = t.Get(2, 3) = 0.5f;
    return t;
}

MinMaxAABB EmptyShadowBounds() { return MinMaxAABB(Vector3f(kInfinity, kInfinity, kInfinity), Vector3f(-kInfinity, -kInfinity, -kInfinity)); }

bool IsShadowBoundsEmpty(const MinMaxAABB& box)
{
    const bool minInfinite = box.m_Min.x == kInfinity && box.m_Min.y == kInfinity && box.m_Min.z == kInfinity;
    const bool maxInfinite = box.m_Max.x == -kInfinity && box.m_Max.y == -kInfinity && box.m_Max.z == -kInfinity;
    return minInfinite || maxInfinite;
}

ShadowMapJobHeader::ShadowMapJobHeader(CullResults& results, const ActiveLight& light, const MinMaxAABB& receivers)
    : GfxDeviceAsyncCommand::Arg(kMemTempJobAlloc), cullResults(&results), activeLight(&light), receiverBounds(receivers),
      casterBounds(EmptyShadowBounds())
{
    if (results.shadowCullData != nullptr)
        cameraData = *results.shadowCullData;
    this->light = light.light;
    if (this->light != nullptr)
        this->light->Retain();
    for (Matrix4x4f& matrix : worldToShadow)
        matrix.SetZero();
    for (Vector4f& sphere : splitSpheres)
        sphere = Vector4f(0.0f, 0.0f, 0.0f, -kInfinity);
}

// The members release the property sheet's arrays, the render nodes with their data and the two
// caster arrays.
ShadowMapJobHeader::~ShadowMapJobHeader()
{
    if (light != nullptr)
        light->Release();
}
