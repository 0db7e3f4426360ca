#include "Game/Effects/CameraEffectBase.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/ComponentAttributes.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"

using namespace VexelEngine;

ManagedClassRecord CameraEffectBase_Class;
ManagedClassRecord* const kEffectImageParameters[2] = {&RenderTexture_Class, &RenderTexture_Class};

namespace
{
    ManagedString* TextOf(Object_Instance* object) { return Object_ToString(object, nullptr); }

    ManagedString* Concat5(const char* a, ManagedString* b, const char* c, ManagedString* d, const char* e)
    {
        return String_Concat(nullptr, String_Concat3(nullptr, Game::Text(a), b, Game::Text(c), nullptr),
                             String_Concat(nullptr, d, Game::Text(e), nullptr), nullptr);
    }

    void LogMissingShader(CameraEffectBase_Instance* self)
    {
        Debug_Log(nullptr, String_Concat(nullptr, Game::Text("Image effect without a shader: "), TextOf(self), nullptr), nullptr);
    }

    bool ShaderSupported(Object_Instance* shader) { return Shader_get_isSupported(shader, nullptr) != 0; }

    // The material was made from this shader (engine object equality of its shader).
    bool MadeFrom(Object_Instance* material, Object_Instance* shader)
    {
        return WidgetKit::Alive(material) && Object_op_Equality(nullptr, Material_get_shader(material, nullptr), shader, nullptr) != 0;
    }

    void CameraEffectBase_OnEnable(CameraEffectBase_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->isSupported = 1;
    }

    // Creates the materials ahead of the first frame; the answer waits for the frames.
    void CameraEffectBase_Start(CameraEffectBase_Instance* self, const MethodRecord*) { CameraEffectBase_CallPrepareResources(self); }

    // One quad (x0, y0)-(x1, y1) at depth 0.1 with the texture upside down.
    void BorderQuad(float x0, float y0, float x1, float y1)
    {
        GL_TexCoord2(nullptr, 0.0f, 1.0f, nullptr);
        GL_Vertex3(nullptr, x0, y0, 0.1f, nullptr);
        GL_TexCoord2(nullptr, 1.0f, 1.0f, nullptr);
        GL_Vertex3(nullptr, x1, y0, 0.1f, nullptr);
        GL_TexCoord2(nullptr, 1.0f, 0.0f, nullptr);
        GL_Vertex3(nullptr, x1, y1, 0.1f, nullptr);
        GL_TexCoord2(nullptr, 0.0f, 0.0f, nullptr);
        GL_Vertex3(nullptr, x0, y1, 0.1f, nullptr);
    }

    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    ManagedClassRecord* const s_TwoBools[] = {&::Boolean_Class, &::Boolean_Class};
    ManagedClassRecord* const s_ShaderMaterial[] = {&Shader_Class, &Material_Class};
    ManagedClassRecord* const s_TextureMaterial[] = {&RenderTexture_Class, &Material_Class};

    MethodRecord s_Ctor = MakeMethod<&CameraEffectBase_ctor>(".ctor");
    MethodRecord s_Prepare = MakeMethod<&CameraEffectBase_PrepareResources>("PrepareResources", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Methods[] = {
        MakeMethod<&CameraEffectBase_CheckPlatformSupport>("CheckPlatformSupport", 0, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&CameraEffectBase_CheckPlatformSupport_Depth>("CheckPlatformSupport", 0, &::Boolean_Class), s_Bool),
        WithParameterClasses(MakeMethod<&CameraEffectBase_CheckPlatformSupport_DepthHdr>("CheckPlatformSupport", 0, &::Boolean_Class), s_TwoBools),
        MakeMethod<&CameraEffectBase_SupportsCompute>("SupportsCompute", 0, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&CameraEffectBase_EnsureMaterial>("EnsureMaterial", 0, &Material_Class), s_ShaderMaterial),
        WithParameterClasses(MakeMethod<&CameraEffectBase_CreateMaterialIfSupported>("CreateMaterialIfSupported", 0, &Material_Class),
                             s_ShaderMaterial),
        MakeMethod<&CameraEffectBase_MarkUnsupported>("MarkUnsupported"),
        MakeMethod<&CameraEffectBase_WarnDisabled>("WarnDisabled"),
        WithParameterClasses(MakeMethod<&CameraEffectBase_DrawBorderQuads>("DrawBorderQuads"), s_TextureMaterial),
        MakeMethod<&CameraEffectBase_OnEnable>("OnEnable"),
        MakeMethod<&CameraEffectBase_Start>("Start"),
    };
}

void CameraEffectBase_ctor(CameraEffectBase_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->supportsHdrTextures = 1;
    self->supportsCompute = 0;
    self->isSupported = 1;
}

ManagedBool CameraEffectBase_PrepareResources(CameraEffectBase_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Debug_LogWarning(nullptr,
                     String_Concat3(nullptr, Game::Text("The image effect "), TextOf(self),
                                    Game::Text(" does not prepare resources of its own; it should override PrepareResources."), nullptr),
                     nullptr);
    return self->isSupported;
}

ManagedBool CameraEffectBase_CallPrepareResources(CameraEffectBase_Instance* self)
{
    return VirtualCall<ManagedBool>(kSlotPrepareResources, self);
}

ManagedBool CameraEffectBase_CheckPlatformSupport(CameraEffectBase_Instance* self, const MethodRecord*)
{
    return CameraEffectBase_CheckPlatformSupport_Depth(self, 0, nullptr);
}

ManagedBool CameraEffectBase_CheckPlatformSupport_Depth(CameraEffectBase_Instance* self, ManagedBool needsDepth, const MethodRecord*)
{
    NullCheck(self);
    StaticConstructorGuard(&SystemInfo_Class);
    self->isSupported = 1;
    // The capability flags are brought up to date before any refusal.
    self->supportsHdrTextures = VEXEL_ICALL(SystemInfo_SupportsRenderTextureFormat)(kEffectHalfFloatFormat) != 0 ? 1 : 0;
    // Compute shaders are asked about only from shader level 50 on.
    self->supportsCompute =
        VEXEL_ICALL(SystemInfo_get_graphicsShaderLevel)() >= 50 && VEXEL_ICALL(SystemInfo_get_supportsComputeShaders)() != 0 ? 1 : 0;
    if (VEXEL_ICALL(SystemInfo_get_supportsImageEffects)() == 0 || VEXEL_ICALL(SystemInfo_get_supportsRenderTextures)() == 0)
    {
        CameraEffectBase_MarkUnsupported(self, nullptr);
        return 0;
    }
    if (needsDepth != 0)
    {
        if (VEXEL_ICALL(SystemInfo_SupportsRenderTextureFormat)(kEffectDepthFormat) == 0)
        {
            CameraEffectBase_MarkUnsupported(self, nullptr);
            return 0;
        }
        auto* camera = static_cast<Camera_Instance*>(Component_GetComponent(self, TypeFromHandle(&Camera_Class), nullptr));
        NullCheck(camera);
        Camera_set_depthTextureMode(camera, Camera_get_depthTextureMode(camera, nullptr) | kDepthTextureModeDepth, nullptr);
        return 1;
    }
    return 1;
}

ManagedBool CameraEffectBase_CheckPlatformSupport_DepthHdr(CameraEffectBase_Instance* self, ManagedBool needsDepth, ManagedBool needsHdr,
                                                           const MethodRecord*)
{
    const ManagedBool supported = CameraEffectBase_CheckPlatformSupport_Depth(self, needsDepth, nullptr);
    if (supported != 0 && needsHdr != 0 && self->supportsHdrTextures == 0)
    {
        CameraEffectBase_MarkUnsupported(self, nullptr);
        return 0;
    }
    return supported;
}

ManagedBool CameraEffectBase_SupportsCompute(CameraEffectBase_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->supportsCompute;
}

Object_Instance* NewEffectMaterial(Object_Instance* shader, int32_t hideFlags)
{
    auto* material = static_cast<Object_Instance*>(NewManagedObject(&Material_Class));
    Material_ctor_Shader(material, shader, nullptr);
    Object_set_hideFlags(material, hideFlags, nullptr);
    return WidgetKit::Alive(material) ? material : nullptr;
}

Object_Instance* CameraEffectBase_EnsureMaterial(CameraEffectBase_Instance* self, Object_Instance* shader, Object_Instance* material,
                                                 const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(shader))
    {
        LogMissingShader(self);
        Behaviour_set_enabled(self, 0, nullptr);
        // Cleared as well, so the frame under way passes its image through instead of drawing
        // with no material; switching the effect on again gives it a new chance.
        self->isSupported = 0;
        return nullptr;
    }
    const bool supported = ShaderSupported(shader);
    if (supported && MadeFrom(material, shader))
        return material;
    if (!supported)
    {
        Behaviour_set_enabled(self, 0, nullptr);
        self->isSupported = 0;
        Debug_Log(nullptr, Concat5("The shader ", TextOf(shader), " of the image effect ", TextOf(self), " is not supported on this device."),
                  nullptr);
        return nullptr;
    }
    // A material of another shader stays with its owner.
    return NewEffectMaterial(shader, kEffectHideFlags);
}

Object_Instance* CameraEffectBase_CreateMaterialIfSupported(CameraEffectBase_Instance* self, Object_Instance* shader, Object_Instance* material,
                                                            const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(shader))
    {
        LogMissingShader(self);
        return nullptr;
    }
    const bool supported = ShaderSupported(shader);
    if (supported && MadeFrom(material, shader))
        return material;
    if (!supported)
        return nullptr;
    return NewEffectMaterial(shader, kEffectHideFlags);
}

void CameraEffectBase_MarkUnsupported(CameraEffectBase_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Behaviour_set_enabled(self, 0, nullptr);
    self->isSupported = 0;
}

void CameraEffectBase_WarnDisabled(CameraEffectBase_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Debug_LogWarning(nullptr,
                     String_Concat3(nullptr, Game::Text("The image effect "), TextOf(self),
                                    Game::Text(" is switched off: this device cannot run it."), nullptr),
                     nullptr);
}

void DrawEffectBorderStrips(Object_Instance* destination, Object_Instance* material)
{
    NullCheck(destination);
    NullCheck(material);
    RenderTexture_set_active(nullptr, destination, nullptr);
    const float w = float(RenderTexture_get_width(destination, nullptr));
    const float h = float(RenderTexture_get_height(destination, nullptr));
    const float x = 1.0f / w, y = 1.0f / h;
    GL_PushMatrix(nullptr, nullptr);
    GL_LoadOrtho(nullptr, nullptr);
    const int32_t passes = Material_get_passCount(material, nullptr);
    for (int32_t pass = 0; pass < passes; ++pass)
    {
        Material_SetPass(material, pass, nullptr);
        GL_Begin(nullptr, kGLQuads, nullptr);
        BorderQuad(0.0f, 0.0f, x, 1.0f);
        BorderQuad(1.0f - x, 0.0f, 1.0f, 1.0f);
        BorderQuad(0.0f, 0.0f, 1.0f, y);
        BorderQuad(0.0f, 1.0f - y, 1.0f, 1.0f);
        GL_End(nullptr, nullptr);
    }
    GL_PopMatrix(nullptr, nullptr);
}

void CameraEffectBase_DrawBorderQuads(CameraEffectBase_Instance*, Object_Instance* destination, Object_Instance* material, const MethodRecord*)
{
    DrawEffectBorderStrips(destination, material);
}

void CopyEffectSource(Object_Instance* source, Object_Instance* destination) { Graphics_Blit(nullptr, source, destination, nullptr); }

ManagedClassBuilder& DeclareCameraEffect(ManagedClassBuilder& builder)
{
    return builder.Attribute(&EditModeExecutionAttribute_Class).Attribute(&RequiredComponentsAttribute_Class, {AttributeType(&Camera_Class)});
}

void DefineCameraEffectBaseClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, CameraEffectBase_Class, "", "CameraEffectBase", &MonoBehaviour_Class, sizeof(CameraEffectBase_Instance));
    builder.Field("supportsHdrTextures", offsetof(CameraEffectBase_Instance, supportsHdrTextures), kTypeBoolean, &::Boolean_Class, kFieldAttrFamily)
        .Field("supportsCompute", offsetof(CameraEffectBase_Instance, supportsCompute), kTypeBoolean, &::Boolean_Class, kFieldAttrFamily)
        .Field("isSupported", offsetof(CameraEffectBase_Instance, isSupported), kTypeBoolean, &::Boolean_Class, kFieldAttrFamily)
        .Method(s_Ctor)
        .Virtual(kSlotPrepareResources, s_Prepare);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    DeclareCameraEffect(builder);
}
