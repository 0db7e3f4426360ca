#include "Runtime/Graphics/Renderers/BillboardShaderParams.h"
#include <cmath>
#include <cstdio>
#include <string_view>
#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"

namespace
{
    enum
    {
        kBillboardNormal = 115,
        kBillboardTangent = 116,
        kBillboardCameraParams = 117
    };
    static_assert(std::string_view(kBuiltinVectorNames[kBillboardNormal]) == "vexel_BillboardNormal");
    static_assert(std::string_view(kBuiltinVectorNames[kBillboardTangent]) == "vexel_BillboardTangent");
    static_assert(std::string_view(kBuiltinVectorNames[kBillboardCameraParams]) == "vexel_BillboardCameraParams");

    int32_t s_FaceCameraPositionKeyword = -1;

    int32_t FaceCameraPositionKeyword()
    {
        if (s_FaceCameraPositionKeyword < 0)
            s_FaceCameraPositionKeyword = ShaderKeywordMap::Create("BILLBOARD_FACE_CAMERA_POS");
        return s_FaceCameraPositionKeyword;
    }

    Vector4f GetVector(BuiltinShaderParams& block, int index)
    {
        const float* v = block.GetVector(index);
        return Vector4f(v[0], v[1], v[2], v[3]);
    }

    void SetVector(BuiltinShaderParams& block, int index, const Vector4f& value)
    {
        float* v = block.GetVector(index);
        v[0] = value.x;
        v[1] = value.y;
        v[2] = value.z;
        v[3] = value.w;
    }
}

void InitializeBillboardShaderParams()
{
    for (const char* name : {"vexel_BillboardTangent", "vexel_BillboardNormal", "vexel_BillboardCameraParams", "vexel_BillboardInfo",
                             "vexel_BillboardSize"})
        PropertyNameToID(name);
    for (int i = 0; i < 16; ++i)
    {
        char name[40];
        std::snprintf(name, sizeof(name), "vexel_BillboardImageTexCoords%d", i);
        PropertyNameToID(name);
    }
    s_FaceCameraPositionKeyword = ShaderKeywordMap::Create("BILLBOARD_FACE_CAMERA_POS");
}

float CalculateBillboardProperties(const Matrix4x4f& view, Vector3f& tangent, Vector3f& normal, float& angle)
{
    // The view's forward axis in world space is the third row of its rotation.
    const Vector3f forward(view.Get(2, 0), view.Get(2, 1), view.Get(2, 2));
    tangent = Vector3f(-forward.z, 0.0f, forward.x);
    const float lengthSquared = SqrMagnitude(tangent);
    if (lengthSquared <= 0.000001f)
        tangent = Vector3f(view.Get(0, 0), view.Get(0, 1), view.Get(0, 2)); // looking straight up or down
    else
        tangent = tangent / std::sqrt(lengthSquared);
    normal = Normalize(Vector3f(tangent.z, 0.0f, -tangent.x));
    angle = std::atan2(-tangent.x, tangent.z);
    if (angle < 0.0f)
        angle += 6.2831855f;
    return angle;
}

float SetBillboardShaderParams(ShaderKeywordSet& keywords, BuiltinShaderParams& block, bool faceCameraPosition, const Matrix4x4f& view,
                               const Vector3f& cameraPosition)
{
    if (faceCameraPosition)
        keywords.Enable(FaceCameraPositionKeyword());
    else
        keywords.Disable(FaceCameraPositionKeyword());
    Vector3f tangent, normal;
    float angle = 0.0f;
    CalculateBillboardProperties(view, tangent, normal, angle);
    SetVector(block, kBillboardTangent, Vector4f(tangent.x, tangent.y, tangent.z, 0.0f));
    SetVector(block, kBillboardNormal, Vector4f(normal.x, normal.y, normal.z, 0.0f));
    SetVector(block, kBillboardCameraParams, Vector4f(cameraPosition.x, cameraPosition.y, cameraPosition.z, angle));
    return angle;
}

BillboardShaderParamsScope::BillboardShaderParamsScope(ShaderKeywordSet& keywords, BuiltinShaderParams& block)
    : m_Keywords(keywords), m_Block(block), m_Normal(GetVector(block, kBillboardNormal)), m_Tangent(GetVector(block, kBillboardTangent)),
      m_CameraParams(GetVector(block, kBillboardCameraParams)), m_KeywordEnabled(keywords.IsEnabled(FaceCameraPositionKeyword()))
{
}

BillboardShaderParamsScope::~BillboardShaderParamsScope()
{
    if (!m_Changed)
        return;
    SetVector(m_Block, kBillboardNormal, m_Normal);
    SetVector(m_Block, kBillboardTangent, m_Tangent);
    SetVector(m_Block, kBillboardCameraParams, m_CameraParams);
    if (m_KeywordEnabled)
        m_Keywords.Enable(FaceCameraPositionKeyword());
    else
        m_Keywords.Disable(FaceCameraPositionKeyword());
}

void BillboardShaderParamsScope::Set(bool faceCameraPosition, const Matrix4x4f& view, const Vector3f& cameraPosition)
{
    SetBillboardShaderParams(m_Keywords, m_Block, faceCameraPosition, view, cameraPosition);
    m_Changed = true;
}
