#include "Game/Effects/GlobalFogEffect.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Records/RecordAttributes.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderSettings.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord GlobalFogEffect_Class;

namespace
{
    constexpr int32_t kFogLinear = 1;

    Vector3 Add(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    Vector3 Scale(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    float Length(Vector3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
    Vector3 Normalised(Vector3 a)
    {
        const float length = Length(a);
        return length > 1e-5f ? Scale(a, 1.0f / length) : Vector3{0.0f, 0.0f, 0.0f};
    }
    void SetRow(Matrix4x4& m, int32_t row, Vector3 v)
    {
        float* column0 = &m.m00;
        // Column-major: element (row, column) at column * 4 + row.
        column0[0 * 4 + row] = v.x;
        column0[1 * 4 + row] = v.y;
        column0[2 * 4 + row] = v.z;
        column0[3 * 4 + row] = 0.0f;
    }

    void GlobalFog_ctor(GlobalFogEffect_Instance* self, const MethodRecord*)
    {
        CameraEffectBase_ctor(self, nullptr);
        self->applyDistanceFog = 1;
        self->radialDistance = 0;
        self->applyHeightFog = 1;
        self->fogTop = 1.0f;
        self->fogLayerDensity = 2.0f;
        self->fogStartOffset = 0.0f;
    }

    ManagedBool GlobalFog_PrepareResources(GlobalFogEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        CameraEffectBase_CheckPlatformSupport_Depth(self, 1, nullptr);
        self->fogMaterial = CameraEffectBase_EnsureMaterial(self, self->fogShader, self->fogMaterial, nullptr);
        if (self->isSupported == 0)
            CameraEffectBase_WarnDisabled(self, nullptr);
        return self->isSupported;
    }

    void GlobalFog_OnRenderImage(GlobalFogEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        if (CameraEffectBase_CallPrepareResources(self) == 0 || (self->applyDistanceFog == 0 && self->applyHeightFog == 0))
        {
            CopyEffectSource(source, destination);
            return;
        }
        auto* camera = static_cast<Camera_Instance*>(Component_GetComponent(self, TypeFromHandle(&Camera_Class), nullptr));
        NullCheck(camera);
        auto* transform = static_cast<Transform_Instance*>(Component_get_transform(camera, nullptr));
        const float nearPlane = Camera_get_nearClipPlane(camera, nullptr), farPlane = Camera_get_farClipPlane(camera, nullptr);
        const float fov = Camera_get_fieldOfView(camera, nullptr), aspect = Camera_get_aspect(camera, nullptr);
        const Vector3 right = Transform_get_right(transform, nullptr), up = Transform_get_up(transform, nullptr);
        const Vector3 forward = Transform_get_forward(transform, nullptr), position = Transform_get_position(transform, nullptr);
        const float t = std::tan(fov * 0.5f * 0.017453292f);
        const Vector3 toRight = Scale(right, nearPlane * t * aspect), toTop = Scale(up, nearPlane * t);
        const Vector3 ahead = Scale(forward, nearPlane);
        const Vector3 topLeft = Add(Add(ahead, Scale(toRight, -1.0f)), toTop);
        const float scale = Length(topLeft) * farPlane / nearPlane;
        Matrix4x4 corners = Matrix4x4_get_identity(nullptr, nullptr);
        SetRow(corners, 0, Scale(Normalised(topLeft), scale));
        SetRow(corners, 1, Scale(Normalised(Add(Add(ahead, toRight), toTop)), scale));
        SetRow(corners, 2, Scale(Normalised(Add(Add(ahead, toRight), Scale(toTop, -1.0f))), scale));
        SetRow(corners, 3, Scale(Normalised(Add(Add(ahead, Scale(toRight, -1.0f)), Scale(toTop, -1.0f))), scale));
        Object_Instance* material = self->fogMaterial;
        Material_SetMatrix_Name(material, Game::Text(kFogCornersProperty), corners, nullptr);
        Material_SetVector_Name(material, Game::Text(kFogCameraProperty), Vector4{position.x, position.y, position.z, 0.0f}, nullptr);
        Material_SetVector_Name(material, Game::Text(kFogHeightProperty), GlobalFogHeightParams(position.y, self->fogTop, self->fogLayerDensity), nullptr);
        Material_SetVector_Name(material, Game::Text(kFogDistanceProperty), Vector4{-std::max(self->fogStartOffset, 0.0f), 0.0f, 0.0f, 0.0f}, nullptr);
        const int32_t mode = VEXEL_ICALL(RenderSettings_get_fogMode)();
        Material_SetVector_Name(material, Game::Text(kFogSceneProperty),
                                GlobalFogSceneParams(mode, VEXEL_ICALL(RenderSettings_get_fogDensity)(), VEXEL_ICALL(RenderSettings_get_fogStartDistance)(),
                                                     VEXEL_ICALL(RenderSettings_get_fogEndDistance)()),
                                nullptr);
        Material_SetVector_Name(material, Game::Text(kFogModeProperty), Vector4{float(mode), self->radialDistance != 0 ? 1.0f : 0.0f, 0.0f, 0.0f}, nullptr);
        GlobalFogEffect_DrawCornerQuad(nullptr, source, destination, material, GlobalFogPass(self->applyDistanceFog != 0, self->applyHeightFog != 0), nullptr);
    }

    ManagedClassRecord* const s_QuadParameters[] = {&RenderTexture_Class, &RenderTexture_Class, &Material_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&GlobalFog_ctor>(".ctor");
    MethodRecord s_Prepare = MakeMethod<&GlobalFog_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Quad = WithParameterClasses(MakeMethod<&GlobalFogEffect_DrawCornerQuad>("DrawCornerQuad", kMethodStatic), s_QuadParameters);
    MethodRecord s_Image = WithParameterClasses(MakeMethod<&GlobalFog_OnRenderImage>("OnRenderImage"), kEffectImageParameters);
}

Vector4 GlobalFogHeightParams(float cameraY, float fogTop, float fogLayerDensity)
{
    const float fdotc = cameraY - fogTop;
    return Vector4{fogTop, fdotc, fdotc <= 0.0f ? 1.0f : 0.0f, fogLayerDensity * 0.5f};
}

Vector4 GlobalFogSceneParams(int32_t mode, float density, float start, float end)
{
    const bool linear = mode == kFogLinear;
    const float diff = end - start;
    const float inv = linear && std::fabs(diff) > 0.0001f ? 1.0f / diff : 0.0f;
    return Vector4{density * 1.2011224f, density * 1.442695f, linear ? -inv : 0.0f, linear ? end * inv : 0.0f};
}

int32_t GlobalFogPass(bool distanceFog, bool heightFog) { return distanceFog && heightFog ? kFogBothPass : (distanceFog ? kFogDistancePass : kFogHeightPass); }

void GlobalFogEffect_DrawCornerQuad(void*, Object_Instance* source, Object_Instance* destination, Object_Instance* material, int32_t pass, const MethodRecord*)
{
    NullCheck(material);
    RenderTexture_set_active(nullptr, destination, nullptr);
    Material_SetTexture_Name(material, Game::Text("_MainTex"), source, nullptr);
    GL_PushMatrix(nullptr, nullptr);
    GL_LoadOrtho(nullptr, nullptr);
    Material_SetPass(material, pass, nullptr);
    GL_Begin(nullptr, kGLQuads, nullptr);
    // The z of each corner is its row of the corner matrix.
    GL_TexCoord2(nullptr, 0.0f, 0.0f, nullptr);
    GL_Vertex3(nullptr, 0.0f, 0.0f, 3.0f, nullptr);
    GL_TexCoord2(nullptr, 1.0f, 0.0f, nullptr);
    GL_Vertex3(nullptr, 1.0f, 0.0f, 2.0f, nullptr);
    GL_TexCoord2(nullptr, 1.0f, 1.0f, nullptr);
    GL_Vertex3(nullptr, 1.0f, 1.0f, 1.0f, nullptr);
    GL_TexCoord2(nullptr, 0.0f, 1.0f, nullptr);
    GL_Vertex3(nullptr, 0.0f, 1.0f, 0.0f, nullptr);
    GL_End(nullptr, nullptr);
    GL_PopMatrix(nullptr, nullptr);
}

void DefineGlobalFogEffectClass(ManagedImage* image)
{
    typedef GlobalFogEffect_Instance F;
    ManagedClassBuilder builder(image, GlobalFogEffect_Class, "", "GlobalFogEffect", &CameraEffectBase_Class, sizeof(F));
    builder.Field("applyDistanceFog", offsetof(F, applyDistanceFog), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("radialDistance", offsetof(F, radialDistance), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("applyHeightFog", offsetof(F, applyHeightFog), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("fogTop", offsetof(F, fogTop), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("fogLayerDensity", offsetof(F, fogLayerDensity), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("fogStartOffset", offsetof(F, fogStartOffset), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("fogShader", offsetof(F, fogShader), kTypeClass, &Shader_Class, kFieldAttrPublic)
        .Field("fogMaterial", offsetof(F, fogMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Virtual(kSlotPrepareResources, s_Prepare)
        .Method(s_Quad)
        .Method(s_Image)
        .MethodAttribute(&ImageEffectOpaque_Class);
    DeclareCameraEffect(builder);
}
