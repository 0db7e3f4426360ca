#include "Game/Effects/EffectDrawHelper.h"
#include <cmath>
#include "Game/Effects/CameraEffectBase.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"

using namespace VexelEngine;

ManagedClassRecord EffectDrawHelper_Class;

namespace
{
    void EffectDrawHelper_OnRenderImage(MonoBehaviour_Instance*, Object_Instance*, Object_Instance*, const MethodRecord*)
    {
        Debug_Log(nullptr, Game::Text("EffectDrawHelper holds drawing routines for other effects and draws no image of its own."), nullptr);
    }

    // The common start of the two quad routines: the target, the source texture, the matrix saved.
    void BeginQuadRoutine(Object_Instance* source, Object_Instance* destination, Object_Instance* material)
    {
        NullCheck(material);
        RenderTexture_set_active(nullptr, destination, nullptr);
        Material_SetTexture_Name(material, Game::Text("_MainTex"), source, nullptr);
        GL_PushMatrix(nullptr, nullptr);
    }

    // One quad per pass, texture coordinates upside down, then the matrix restored.
    void DrawQuadPerPass(Object_Instance* material, float x1, float x2, float y1, float y2, float z)
    {
        const int32_t passes = Material_get_passCount(material, nullptr);
        for (int32_t pass = 0; pass < passes; ++pass)
        {
            Material_SetPass(material, pass, nullptr);
            GL_Begin(nullptr, kGLQuads, nullptr);
            GL_TexCoord2(nullptr, 0.0f, 1.0f, nullptr);
            GL_Vertex3(nullptr, x1, y1, z, nullptr);
            GL_TexCoord2(nullptr, 1.0f, 1.0f, nullptr);
            GL_Vertex3(nullptr, x2, y1, z, nullptr);
            GL_TexCoord2(nullptr, 1.0f, 0.0f, nullptr);
            GL_Vertex3(nullptr, x2, y2, z, nullptr);
            GL_TexCoord2(nullptr, 0.0f, 0.0f, nullptr);
            GL_Vertex3(nullptr, x1, y2, z, nullptr);
            GL_End(nullptr, nullptr);
        }
        GL_PopMatrix(nullptr, nullptr);
    }

    ManagedClassRecord* const s_ScreenQuadParameters[] = {&::Single_Class, &::Single_Class, &::Single_Class, &::Single_Class,
                                                          &RenderTexture_Class, &RenderTexture_Class, &Material_Class};
    ManagedClassRecord* const s_CameraPlaneParameters[] = {&::Single_Class, &RenderTexture_Class, &RenderTexture_Class, &Material_Class,
                                                           &Camera_Class};
    ManagedClassRecord* const s_BorderParameters[] = {&RenderTexture_Class, &Material_Class};

    MethodRecord s_RenderImage = WithParameterClasses(MakeMethod<&EffectDrawHelper_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
    MethodRecord s_ScreenQuad =
        WithParameterClasses(MakeMethod<&EffectDrawHelper_DrawScreenQuad>("DrawScreenQuad", kMethodStatic), s_ScreenQuadParameters);
    MethodRecord s_CameraPlane =
        WithParameterClasses(MakeMethod<&EffectDrawHelper_DrawCameraPlane>("DrawCameraPlane", kMethodStatic), s_CameraPlaneParameters);
    MethodRecord s_Border = WithParameterClasses(MakeMethod<&EffectDrawHelper_DrawBorderStrips>("DrawBorderStrips", kMethodStatic), s_BorderParameters);
}

CameraPlaneCorners ComputeCameraPlaneCorners(float fieldOfView, float aspect, float distance)
{
    const float half = fieldOfView * 0.5f * 0.017453292f;
    const float cot = std::cos(half) / std::sin(half);
    return CameraPlaneCorners{aspect / -cot * distance, aspect / cot * distance, 1.0f / -cot * distance, 1.0f / cot * distance, -distance};
}

void EffectDrawHelper_DrawScreenQuad(void*, float x1, float x2, float y1, float y2, Object_Instance* source, Object_Instance* destination,
                                     Object_Instance* material, const MethodRecord*)
{
    BeginQuadRoutine(source, destination, material);
    GL_LoadOrtho(nullptr, nullptr);
    DrawQuadPerPass(material, x1, x2, y1, y2, 0.1f);
}

void EffectDrawHelper_DrawCameraPlane(void*, float distance, Object_Instance* source, Object_Instance* destination, Object_Instance* material,
                                      Camera_Instance* camera, const MethodRecord*)
{
    NullCheck(camera);
    BeginQuadRoutine(source, destination, material);
    GL_LoadIdentity(nullptr, nullptr);
    GL_LoadProjectionMatrix(nullptr, Camera_get_projectionMatrix(camera, nullptr), nullptr);
    const CameraPlaneCorners corners =
        ComputeCameraPlaneCorners(Camera_get_fieldOfView(camera, nullptr), Camera_get_aspect(camera, nullptr), distance);
    DrawQuadPerPass(material, corners.x1, corners.x2, corners.y1, corners.y2, corners.z);
}

void EffectDrawHelper_DrawBorderStrips(void*, Object_Instance* destination, Object_Instance* material, const MethodRecord*)
{
    DrawEffectBorderStrips(destination, material);
}

void DefineEffectDrawHelperClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, EffectDrawHelper_Class, "", "EffectDrawHelper", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance));
    builder.Method(s_RenderImage).Method(s_ScreenQuad).Method(s_CameraPlane).Method(s_Border);
    DeclareCameraEffect(builder);
}
