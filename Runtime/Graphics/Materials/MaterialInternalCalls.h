// The material layer's rows of the internal-call list (its binding block in InternalCallList.h):
// VexelEngine.Material (creation, shader, colours, floats, textures with scale and offset,
// matrices, buffers, tags, passes, queue, keywords, copying properties) and VexelEngine.ComputeBuffer
// (its native record). The player registers them at start-up, before any managed code runs.
// "SetPass" keeps the process-wide current material pass that immediate drawing reads.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"
#include "Runtime/Objects/BaseClasses/Object.h"

struct ChannelAssigns;
namespace Tincture
{
class ParsedShader;
}
namespace Vexel
{
class Material;
}

namespace MaterialBindings
{
    // A null or destroyed shader raises the null-reference exception.
    void Internal_CreateWithShader(VexelEngine::Object_Instance* mono, VexelEngine::Object_Instance* shader);
    void Internal_CreateWithMaterial(VexelEngine::Object_Instance* mono, VexelEngine::Object_Instance* source);
    VexelEngine::Object_Instance* get_shader(VexelEngine::Object_Instance* self);
    void set_shader(VexelEngine::Object_Instance* self, VexelEngine::Object_Instance* shader);
    void INTERNAL_CALL_SetColor(VexelEngine::Object_Instance* self, int32_t id, VexelEngine::Color* color);
    void INTERNAL_CALL_GetColor(VexelEngine::Object_Instance* self, int32_t id, VexelEngine::Color* color);
    void SetTexture(VexelEngine::Object_Instance* self, int32_t id, VexelEngine::Object_Instance* texture);
    VexelEngine::Object_Instance* GetTexture(VexelEngine::Object_Instance* self, int32_t id);
    void Internal_GetTextureScaleAndOffset(VexelEngine::Object_Instance* self, ManagedString* name, VexelEngine::Vector4* value);
    // Keep the current scale (offset) and set the other.
    void INTERNAL_CALL_SetTextureOffset(VexelEngine::Object_Instance* self, ManagedString* name, VexelEngine::Vector2* offset);
    void INTERNAL_CALL_SetTextureScale(VexelEngine::Object_Instance* self, ManagedString* name, VexelEngine::Vector2* scale);
    void INTERNAL_CALL_SetMatrix(VexelEngine::Object_Instance* self, int32_t id, VexelEngine::Matrix4x4* matrix);
    void SetFloat(VexelEngine::Object_Instance* self, int32_t id, float value);
    float GetFloat(VexelEngine::Object_Instance* self, int32_t id);
    // The buffer's device id, 0 when the buffer or its native record is missing.
    void SetBuffer(VexelEngine::Object_Instance* self, ManagedString* name, ManagedObjectHeader* buffer);
    ManagedBool HasProperty(VexelEngine::Object_Instance* self, int32_t id);
    ManagedString* GetTag(VexelEngine::Object_Instance* self, ManagedString* tag, ManagedBool searchFallbacks,
                          ManagedString* defaultValue);
    int32_t get_passCount(VexelEngine::Object_Instance* self);
    // Rejects a pass outside the pass count, or outside subshader 0's passes, with a logged error,
    // and a pass the current quality level does not allow without one; otherwise applies pass
    // `pass` of subshader 0 with the global shader state and makes the material the current pass.
    ManagedBool SetPass(VexelEngine::Object_Instance* self, int32_t pass);
    int32_t get_renderQueue(VexelEngine::Object_Instance* self);
    void set_renderQueue(VexelEngine::Object_Instance* self, int32_t queue);
    void CopyPropertiesFromMaterial(VexelEngine::Object_Instance* self, VexelEngine::Object_Instance* other);
    void EnableKeyword(VexelEngine::Object_Instance* self, ManagedString* keyword);
    ManagedArray* get_shaderKeywords(VexelEngine::Object_Instance* self);
}

namespace ComputeBufferBindings
{
    void InitBuffer(ManagedObjectHeader* self, int32_t count, int32_t stride, int32_t type);
    void DestroyBuffer(ManagedObjectHeader* self);
    // Raises NullReferenceException "GetRef" when the native record is gone.
    void InternalSetData(ManagedObjectHeader* self, ManagedArray* data, int32_t elementSize);
    void CopyCount(ManagedObjectHeader* source, ManagedObjectHeader* destination, int32_t destinationOffset);
}

// The material of the last successful script SetPass and the channel assignment it returned;
// immediate drawing reads both. The channels point into a parsed shader, so the shader asset
// forgets them when it deletes that parsed form.
struct ScriptMaterialPass
{
    InstanceID material = 0;
    const ChannelAssigns* channels = nullptr;
    const Tincture::ParsedShader* parsed = nullptr;
};
const ScriptMaterialPass& GetScriptMaterialPass();
void ForgetScriptMaterialPassOf(const Tincture::ParsedShader* parsed);

// Whether the current quality level enables every render option that pass `pass` of the
// material's subshader 0 requires (a pass that requires soft vegetation is skipped on levels
// without it); false for a pass that subshader has not.
bool ShouldRenderPass(int32_t pass, const Vexel::Material& material);

void RegisterMaterialInternalCalls();
