// The view values billboard shaders read to turn quads toward the viewer around the world up
// axis: the built-in vectors "vexel_BillboardNormal", "vexel_BillboardTangent" and
// "vexel_BillboardCameraParams" (camera position, angle in w) and the keyword
// "BILLBOARD_FACE_CAMERA_POS". The camera sets them for every render; a shadow pass sets them per
// light view inside a BillboardShaderParamsScope, which puts the camera's values back.
#pragma once
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"

struct BuiltinShaderParams;

// Registers the billboard property names and looks up the keyword; run once at start-up (the
// renderer class's initialisation).
void InitializeBillboardShaderParams();

// The billboard tangent and normal of a view (world to camera) matrix and the angle of the
// tangent about the up axis, in [0, 2 pi); answers the angle.
float CalculateBillboardProperties(const Matrix4x4f& view, Vector3f& tangent, Vector3f& normal, float& angle);

// Switches the keyword by faceCameraPosition and writes the three vectors; answers the angle.
float SetBillboardShaderParams(ShaderKeywordSet& keywords, BuiltinShaderParams& block, bool faceCameraPosition, const Matrix4x4f& view,
                               const Vector3f& cameraPosition);

// Saves the three vectors and the keyword bit on construction; when Set was called, puts them back
// when it goes.
class BillboardShaderParamsScope
{
public:
    BillboardShaderParamsScope(ShaderKeywordSet& keywords, BuiltinShaderParams& block);
    ~BillboardShaderParamsScope();
    BillboardShaderParamsScope(const BillboardShaderParamsScope&) = delete;
    BillboardShaderParamsScope& operator=(const BillboardShaderParamsScope&) = delete;

    void Set(bool faceCameraPosition, const Matrix4x4f& view, const Vector3f& cameraPosition);

private:
    ShaderKeywordSet& m_Keywords;
    BuiltinShaderParams& m_Block;
    Vector4f m_Normal, m_Tangent, m_CameraParams;
    bool m_KeywordEnabled;
    bool m_Changed = false;
};
