#include "Runtime/Graphics/Materials/MaterialInternalCalls.h"
#include <new>
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Shaders/ShaderPropertyNames.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Messaging/MainThreadCallbackQueue.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Graphics/ComputeBuffer.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallList.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"

using Vexel::Material;

namespace
{
ScriptMaterialPass s_CurrentPass;  // main thread

Material& Self(const void* managed) { return ScriptingObjectToNative<Material>(managed); }

VexelEngine::Object_Instance* Wrapper(Object* object)
{
    return reinterpret_cast<VexelEngine::Object_Instance*>(GetManagedWrapper(object));
}

ComputeBuffer*& NativeBuffer(ManagedObjectHeader* self)
{
    return reinterpret_cast<ComputeBuffer*&>(static_cast<ScriptingNativeRecordWrapper*>(self)->nativeRecord);
}

ComputeBuffer* NativeBufferOrNull(ManagedObjectHeader* self) { return self != nullptr ? NativeBuffer(self) : nullptr; }

// Subshader 0 of the material's shader, which script SetPass applies; null without a parsed form.
const Tincture::SubShader* FirstSubShader(const Material& material)
{
    Shader* shader = material.GetShader();
    const Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    return parsed != nullptr && parsed->GetSubShaderCount() > 0 ? parsed->GetSubShader(0) : nullptr;
}
}

bool ShouldRenderPass(int32_t pass, const Material& material)
{
    const Tincture::SubShader* sub = FirstSubShader(material);
    if (sub == nullptr || pass < 0 || pass >= sub->GetPassCount())
        return false;
    const int32_t required = sub->GetPass(pass)->GetSoftVegetation() ? kQualityRenderOptionSoftVegetation : 0;
    return (GetQualityRenderOptions() & required) == required;
}

const ScriptMaterialPass& GetScriptMaterialPass() { return s_CurrentPass; }

void ForgetScriptMaterialPassOf(const Tincture::ParsedShader* parsed)
{
    // The material stays current; only its channel record, which lived in the parsed form, goes.
    if (parsed != nullptr && s_CurrentPass.parsed == parsed)
    {
        s_CurrentPass.channels = nullptr;
        s_CurrentPass.parsed = nullptr;
    }
}

namespace MaterialBindings
{
    void Internal_CreateWithShader(VexelEngine::Object_Instance* mono, VexelEngine::Object_Instance* shader)
    {
        Shader& native = ScriptingObjectToNative<Shader>(shader);
        Material* material = Material::CreateMaterial(&native, 0);
        if (material != nullptr)
            BindManagedWrapper(reinterpret_cast<ScriptingObject>(mono), material);
    }

    void Internal_CreateWithMaterial(VexelEngine::Object_Instance* mono, VexelEngine::Object_Instance* source)
    {
        Material* material = Material::CreateMaterialCopy(Self(source), 0);
        if (material != nullptr)
            BindManagedWrapper(reinterpret_cast<ScriptingObject>(mono), material);
    }

    VexelEngine::Object_Instance* get_shader(VexelEngine::Object_Instance* self) { return Wrapper(Self(self).GetShader()); }
    void set_shader(VexelEngine::Object_Instance* self, VexelEngine::Object_Instance* shader) { Self(self).SetShader(ScriptingObjectToNativeOrNull<Shader>(shader)); }

    void INTERNAL_CALL_SetColor(VexelEngine::Object_Instance* self, int32_t id, VexelEngine::Color* color)
    {
        Self(self).SetColor(id, ScriptingValue<ColorRGBA>(color));
    }

    void INTERNAL_CALL_GetColor(VexelEngine::Object_Instance* self, int32_t id, VexelEngine::Color* color)
    {
        ScriptingValue<ColorRGBA>(color) = Self(self).GetColor(id);
    }

    void SetTexture(VexelEngine::Object_Instance* self, int32_t id, VexelEngine::Object_Instance* texture)
    {
        Self(self).SetTexture(id, ScriptingObjectToNativeOrNull<Texture>(texture));
    }

    VexelEngine::Object_Instance* GetTexture(VexelEngine::Object_Instance* self, int32_t id) { return Wrapper(Self(self).GetTexture(id)); }

    void Internal_GetTextureScaleAndOffset(VexelEngine::Object_Instance* self, ManagedString* name, VexelEngine::Vector4* value)
    {
        ScriptingValue<Vector4f>(value) = Self(self).GetTextureScaleAndOffset(ShaderPropertyNameToID(name));
    }

    void INTERNAL_CALL_SetTextureOffset(VexelEngine::Object_Instance* self, ManagedString* name, VexelEngine::Vector2* offset)
    {
        Material& material = Self(self);
        const int32_t id = ShaderPropertyNameToID(name);
        const Vector4f current = material.GetTextureScaleAndOffset(id);
        material.SetTextureScaleAndOffset(id, Vector2f(current.x, current.y), ScriptingValue<Vector2f>(offset));
    }

    void INTERNAL_CALL_SetTextureScale(VexelEngine::Object_Instance* self, ManagedString* name, VexelEngine::Vector2* scale)
    {
        Material& material = Self(self);
        const int32_t id = ShaderPropertyNameToID(name);
        const Vector4f current = material.GetTextureScaleAndOffset(id);
        material.SetTextureScaleAndOffset(id, ScriptingValue<Vector2f>(scale), Vector2f(current.z, current.w));
    }

    void INTERNAL_CALL_SetMatrix(VexelEngine::Object_Instance* self, int32_t id, VexelEngine::Matrix4x4* matrix)
    {
        Self(self).SetMatrix(id, ScriptingValue<Matrix4x4f>(matrix));
    }

    void SetFloat(VexelEngine::Object_Instance* self, int32_t id, float value) { Self(self).SetFloat(id, value); }
    float GetFloat(VexelEngine::Object_Instance* self, int32_t id) { return Self(self).GetFloat(id); }

    void SetBuffer(VexelEngine::Object_Instance* self, ManagedString* name, ManagedObjectHeader* buffer)
    {
        Material& material = Self(self);
        const ComputeBuffer* native = NativeBufferOrNull(buffer);
        material.SetBuffer(ShaderPropertyNameToID(name), native != nullptr ? native->GetBufferID() : 0);
    }

    ManagedBool HasProperty(VexelEngine::Object_Instance* self, int32_t id) { return ScriptingBool(Self(self).HasProperty(id)); }

    ManagedString* GetTag(VexelEngine::Object_Instance* self, ManagedString* tag, ManagedBool searchFallbacks, ManagedString* defaultValue)
    {
        const std::string value = Self(self).GetTag(ScriptingStringArgument(tag).c_str(), searchFallbacks == 0,
                                                     ScriptingStringArgument(defaultValue).c_str());
        return ScriptingStringNewLength(value.data(), value.size());
    }

    int32_t get_passCount(VexelEngine::Object_Instance* self) { return Self(self).GetPassCount(); }

    ManagedBool SetPass(VexelEngine::Object_Instance* self, int32_t pass)
    {
        Material& material = Self(self);
        // The count is the active subshader's, but the pass applied is subshader 0's: an index
        // within the first and beyond the second is refused as well rather than read past its
        // passes.
        const Tincture::SubShader* first = FirstSubShader(material);
        int32_t count = material.GetPassCount();
        if (pass >= 0 && pass < count && first != nullptr && pass >= first->GetPassCount())
            count = first->GetPassCount();
        if (pass < 0 || pass >= count || first == nullptr)
        {
            ErrorString(FormatString("Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.", pass,
                                     material.GetName(), count)
                            .c_str());
            return 0;
        }
        if (!ShouldRenderPass(pass, material))
            return 0;
        GlobalShaderState* state = GetGlobalShaderState();
        if (state == nullptr)
            return 0;
        s_CurrentPass.material = material.GetInstanceID();
        s_CurrentPass.channels = material.SetPass(pass, *state, 0);
        Shader* shader = material.GetShader();
        s_CurrentPass.parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
        return ScriptingBool(s_CurrentPass.channels != nullptr);
    }

    int32_t get_renderQueue(VexelEngine::Object_Instance* self) { return Self(self).GetActualRenderQueue(); }
    void set_renderQueue(VexelEngine::Object_Instance* self, int32_t queue) { Self(self).SetCustomRenderQueue(queue); }

    void CopyPropertiesFromMaterial(VexelEngine::Object_Instance* self, VexelEngine::Object_Instance* other)
    {
        Material& material = Self(self);
        Material* source = ScriptingObjectToNativeOrNull<Material>(other);
        if (source == nullptr)
        {
            ErrorString("Trying to copy properties from null material.");
            return;
        }
        material.CopyPropertiesFromMaterial(*source);
    }

    void EnableKeyword(VexelEngine::Object_Instance* self, ManagedString* keyword)
    {
        Self(self).EnableKeyword(ScriptingStringArgument(keyword).c_str());
    }

    ManagedArray* get_shaderKeywords(VexelEngine::Object_Instance* self)
    {
        return ScriptingStringArrayResult(Self(self).GetShaderKeywords());
    }
}

namespace ComputeBufferBindings
{
    void InitBuffer(ManagedObjectHeader* self, int32_t count, int32_t stride, int32_t type)
    {
        if (self == nullptr)
            ScriptingRaiseNullReferenceException("GetRef");
        // Negative script counts would wrap to huge sizes; they give an empty buffer instead.
        ComputeBuffer* buffer = new (std::nothrow)
            ComputeBuffer(count > 0 ? size_t(count) : 0, stride > 0 ? size_t(stride) : 0, uint32_t(type));
        if (buffer != nullptr)
            NativeBuffer(self) = buffer;
    }

    void DestroyBuffer(ManagedObjectHeader* self)
    {
        ComputeBuffer* buffer = NativeBufferOrNull(self);
        if (buffer == nullptr)
            return;
        NativeBuffer(self) = nullptr;
        // The finaliser of an undisposed buffer runs on the collector's thread, but the live list
        // and the device belong to the main thread: the buffer is handed over and deleted there.
        if (!CurrentThread::IsMainThread() && PostMainThreadCallback([buffer] { delete buffer; }))
            return;
        delete buffer;
    }

    void InternalSetData(ManagedObjectHeader* self, ManagedArray* data, int32_t elementSize)
    {
        ComputeBuffer* buffer = NativeBufferOrNull(self);
        if (buffer == nullptr)
            ScriptingRaiseNullReferenceException("GetRef");
        if (data == nullptr || elementSize <= 0)
            return;
        const size_t bytes = size_t(GetScriptingArrayLength(data)) * size_t(elementSize);
        if (bytes != 0)
            buffer->SetData(ScriptingArrayElementPtr(data, 0, uint32_t(elementSize)), bytes);
    }

    void CopyCount(ManagedObjectHeader* source, ManagedObjectHeader* destination, int32_t destinationOffset)
    {
        ComputeBuffer::CopyCount(NativeBufferOrNull(source), NativeBufferOrNull(destination), uint32_t(destinationOffset));
    }
}

void RegisterMaterialInternalCalls() { VEXEL_MATERIAL_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL) }
