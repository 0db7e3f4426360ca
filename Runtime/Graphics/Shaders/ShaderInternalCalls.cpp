#include "Runtime/Graphics/Shaders/ShaderInternalCalls.h"
#include "Runtime/Graphics/Shaders/ShaderPropertyNames.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallList.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"

namespace
{
void SwitchGlobalKeyword(ManagedString* keyword, bool enable)
{
    GlobalShaderState* state = GetGlobalShaderState();
    const EngineString name = ScriptingStringArgument(keyword);
    // A null or empty name is no keyword: it would take one of the 128 indices for nothing.
    if (state == nullptr || name.empty())
        return;
    const int32_t index = ShaderKeywordMap::Create(name.c_str());
    if (enable)
        state->keywords.Enable(index);
    else
        state->keywords.Disable(index);
}
}

namespace ShaderBindings
{
    VexelEngine::Object_Instance* Find(ManagedString* name)
    {
        const ScriptMapper* mapper = GetScriptMapperPtr();
        Shader* shader = mapper != nullptr ? mapper->FindShader(ScriptingStringArgument(name).c_str()) : nullptr;
        return reinterpret_cast<VexelEngine::Object_Instance*>(GetManagedWrapper(shader));
    }

    ManagedBool get_isSupported(VexelEngine::Object_Instance* self)
    {
        return ScriptingBool(ScriptingObjectToNative<Shader>(self).IsSupported());
    }

    void EnableKeyword(ManagedString* keyword) { SwitchGlobalKeyword(keyword, true); }
    void DisableKeyword(ManagedString* keyword) { SwitchGlobalKeyword(keyword, false); }

    void set_maximumLOD(VexelEngine::Object_Instance* self, int32_t lod) { ScriptingObjectToNative<Shader>(self).SetMaximumLOD(lod); }

    void INTERNAL_CALL_SetGlobalMatrix(int32_t nameID, VexelEngine::Matrix4x4* matrix)
    {
        if (GlobalShaderState* state = GetGlobalShaderState())
            state->properties.SetMatrix(nameID, ScriptingValue<Matrix4x4f>(matrix));
    }

    int32_t PropertyToID(ManagedString* name) { return ShaderPropertyNameToID(name); }
}

void RegisterShaderInternalCalls() { VEXEL_SHADER_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL) }
