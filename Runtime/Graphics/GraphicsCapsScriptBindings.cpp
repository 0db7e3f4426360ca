#include "Runtime/Graphics/GraphicsCapsScriptBindings.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"

void RegisterGraphicsCapsInternalCalls() { VEXEL_GRAPHICS_CAPS_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL) }

namespace SystemInfoGraphicsScriptBindings
{
    int32_t get_graphicsDeviceID() { return GetGraphicsCaps().deviceID; }
    ManagedString* get_graphicsDeviceVersion() { return ScriptingStringNew(GetGraphicsCaps().deviceVersionString.c_str()); }
    int32_t get_graphicsShaderLevel() { return GetGraphicsCaps().shaderLevel; }
    ManagedBool get_supportsRenderTextures() { return ScriptingBool(GetGraphicsCaps().hasRenderTextures); }

    ManagedBool get_supportsImageEffects()
    {
        const GraphicsCaps& caps = GetGraphicsCaps();
        return ScriptingBool(caps.hasRenderTextures && caps.npotRenderTextureSupport > 0);
    }

    ManagedBool get_supports3DTextures() { return ScriptingBool(GetGraphicsCaps().has3DTextures); }
    ManagedBool get_supportsComputeShaders() { return ScriptingBool(GetGraphicsCaps().hasComputeShaders); }

    ManagedBool SupportsRenderTextureFormat(int32_t format)
    {
        // Compared unsigned, so a negative format is refused like one past the table.
        if (uint32_t(format) >= uint32_t(kRenderTextureFormatCount))
            ScriptingRaiseArgumentException("Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat");
        const GraphicsCaps& caps = GetGraphicsCaps();
        return ScriptingBool(caps.hasRenderTextures && caps.supportsRenderTextureFormat[format]);
    }
}
