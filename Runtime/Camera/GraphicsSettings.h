// GraphicsSettings (class 30, manager slot 6): the project-wide graphics configuration: the shaders
// of the deferred lighting passes, the shaders every build keeps, the shader variant collections
// warmed up when graphics start, and whether directional shadows are screen-space.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Objects/Managers/GameManager.h"

// The shader one built-in render path uses; a mode of 0 switches the deferred reflections off.
struct BuiltinShaderSettings
{
    int32_t m_Mode = 1;
    InstanceID m_Shader = 0; // stored as "PPtr<Shader>"

    static const char* GetTypeString() { return "BuiltinShaderSettings"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct PlatformShaderSettings
{
    bool useScreenSpaceShadows = false;

    static const char* GetTypeString() { return "PlatformShaderSettings"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

enum BuiltinShaderType
{
    kBuiltinShaderDeferred = 0,
    kBuiltinShaderDeferredReflections = 1,
    kBuiltinShaderLegacyDeferred = 2
};

class GraphicsSettings : public GlobalGameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(GraphicsSettings, GlobalGameManager, false)
public:
    enum { kClassVersion = 5 };

    GraphicsSettings(MemoryLabel label, ObjectCreationMode mode);

    // The class start-up creates the render manager; its clean-up destroys it.
    static void InitializeClass();
    static void CleanupClass();

    // The three modes back to 1 and screen-space shadows off; references and lists stay.
    void Reset() override;

    // 1: deferred reflections, 2: legacy deferred, anything else: deferred.
    BuiltinShaderSettings& GetBuiltinShaderSettings(int type);
    // Resolves each preloaded collection in order and hands the ones that resolve to the warm-up
    // hook; unresolved ones are skipped quietly.
    void WarmUpPreloadedShaders();

    bool GetUseScreenSpaceShadows() const { return m_ShaderSettings.useScreenSpaceShadows; }
    const dynamic_array<InstanceID>& GetAlwaysIncludedShaders() const { return m_AlwaysIncludedShaders; }
    const dynamic_array<InstanceID>& GetPreloadedShaders() const { return m_PreloadedShaders; }
    dynamic_array<InstanceID>& GetPreloadedShaders() { return m_PreloadedShaders; }

    BuiltinShaderSettings m_Deferred;
    BuiltinShaderSettings m_DeferredReflections;
    BuiltinShaderSettings m_LegacyDeferred;
    PlatformShaderSettings m_ShaderSettings;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    dynamic_array<InstanceID> m_AlwaysIncludedShaders{kMemDynamicArray};
    dynamic_array<InstanceID> m_PreloadedShaders{kMemDynamicArray};
};

// The warm-up of one shader variant collection; installed by the shader layer (none: skipped).
typedef void (*ShaderVariantCollectionWarmUpFunction)(Object& collection);
void SetShaderVariantCollectionWarmUp(ShaderVariantCollectionWarmUpFunction function);

// The manager of slot 6; the pointer form is null before the global managers are loaded.
GraphicsSettings& GetGraphicsSettings();
GraphicsSettings* GetGraphicsSettingsPtr();
