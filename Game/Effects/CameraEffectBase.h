// CameraEffectBase: the common base of the camera image effects. It keeps three capability flags,
// checks whether the device can run an effect, turns shaders into materials (strictly: switching
// the effect off when a shader is missing or unsupported; or leniently), switches the component off
// with a message when something it needs is missing and draws a one-pixel frame along a target's
// edges. Each effect overrides the virtual PrepareResources and begins its OnRenderImage with it.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Material.h"

struct CameraEffectBase_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedBool supportsHdrTextures;  // four-channel half-float render textures (format 2)
    ManagedBool supportsCompute;      // shader level 50 or above with compute shaders
    ManagedBool isSupported;          // the effect can run with its current shaders
};
static_assert(offsetof(CameraEffectBase_Instance, supportsHdrTextures) == sizeof(VexelEngine::MonoBehaviour_Instance));

// The one virtual operation after the engine object's four.
enum CameraEffectBaseSlots
{
    kSlotPrepareResources = kObjectVirtualSlotCount,
    kCameraEffectBaseSlotCount
};

// Hide flags of the materials and textures the effects make (not saved).
constexpr int32_t kEffectHideFlags = 52;
// Render-texture formats the support check asks about.
enum : int32_t { kEffectDepthFormat = 1, kEffectHalfFloatFormat = 2 };
// Bit 1 of a camera's depth-texture mode: a depth texture.
constexpr int32_t kDepthTextureModeDepth = 1;
// Bit 2: the depth-and-normals texture.
constexpr int32_t kDepthTextureModeDepthNormals = 2;
// The quads primitive of VexelEngine.GL.Begin.
constexpr int32_t kGLQuads = 7;
// Bilinear filtering (VexelEngine.FilterMode).
constexpr int32_t kFilterBilinear = 1;

extern ManagedClassRecord CameraEffectBase_Class;

// The constructor's flags: HDR textures and support assumed, no compute.
void CameraEffectBase_ctor(CameraEffectBase_Instance* self, const MethodRecord* method);
// The base's version: a warning that the effect does not prepare its own resources; the support flag.
ManagedBool CameraEffectBase_PrepareResources(CameraEffectBase_Instance* self, const MethodRecord* method);
// Through the virtual slot, as the effects' OnRenderImage calls it.
ManagedBool CameraEffectBase_CallPrepareResources(CameraEffectBase_Instance* self);
ManagedBool CameraEffectBase_CheckPlatformSupport(CameraEffectBase_Instance* self, const MethodRecord* method);
ManagedBool CameraEffectBase_CheckPlatformSupport_Depth(CameraEffectBase_Instance* self, ManagedBool needsDepth, const MethodRecord* method);
ManagedBool CameraEffectBase_CheckPlatformSupport_DepthHdr(CameraEffectBase_Instance* self, ManagedBool needsDepth, ManagedBool needsHdr,
                                                           const MethodRecord* method);
ManagedBool CameraEffectBase_SupportsCompute(CameraEffectBase_Instance* self, const MethodRecord* method);
// Strict: the effect's material for the shader, reusing `material` when it was made from it.
VexelEngine::Object_Instance* CameraEffectBase_EnsureMaterial(CameraEffectBase_Instance* self, VexelEngine::Object_Instance* shader,
                                                              VexelEngine::Object_Instance* material, const MethodRecord* method);
// Lenient: the same without ever switching the effect off.
VexelEngine::Object_Instance* CameraEffectBase_CreateMaterialIfSupported(CameraEffectBase_Instance* self, VexelEngine::Object_Instance* shader,
                                                                         VexelEngine::Object_Instance* material, const MethodRecord* method);
void CameraEffectBase_MarkUnsupported(CameraEffectBase_Instance* self, const MethodRecord* method);
void CameraEffectBase_WarnDisabled(CameraEffectBase_Instance* self, const MethodRecord* method);
void CameraEffectBase_DrawBorderQuads(CameraEffectBase_Instance* self, VexelEngine::Object_Instance* destination,
                                      VexelEngine::Object_Instance* material, const MethodRecord* method);

// The one-pixel frame along the four edges of destination with every pass of material (shared
// with EffectDrawHelper.DrawBorderStrips).
void DrawEffectBorderStrips(VexelEngine::Object_Instance* destination, VexelEngine::Object_Instance* material);
// The effect contract's pass-through: source copied to destination without a material.
void CopyEffectSource(VexelEngine::Object_Instance* source, VexelEngine::Object_Instance* destination);
// A new material from the shader with the hide flags; null when the engine object is not alive.
VexelEngine::Object_Instance* NewEffectMaterial(VexelEngine::Object_Instance* shader, int32_t hideFlags);

// The declarations every camera effect class carries: it runs in the editor too and needs a camera.
ManagedClassBuilder& DeclareCameraEffect(ManagedClassBuilder& builder);
// The record arrays the effects' OnRenderImage and shader fields name.
extern ManagedClassRecord* const kEffectImageParameters[2];

void DefineCameraEffectBaseClass(ManagedImage* image);

// A material property set by a literal name, as the effects' passes do.
inline void SetEffectFloat(VexelEngine::Object_Instance* material, const char* name, float value)
{
    VexelEngine::Material_SetFloat_Name(material, Game::Text(name), value, nullptr);
}
inline void SetEffectVector(VexelEngine::Object_Instance* material, const char* name, VexelEngine::Vector4 value)
{
    VexelEngine::Material_SetVector_Name(material, Game::Text(name), value, nullptr);
}
