// The engine of the game's benchmarks, started once for the binary: the engine's classes with the
// physics module's (the craft's character controller) and the renderer, material and shader
// classes (its power gauge) and the audio classes (its sources), and the script runtime with the kit's and the game's images.
#include "bench/Game/GameBench.h"
#include "Game/GameImage.h"
#include "Platform/WidgetKit/WidgetKitImage.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Audio/AudioClassList.h"
#include "Runtime/Audio/AudioScriptBindings.h"
#include "Runtime/Graphics/Materials/MaterialClassList.h"
#include "Runtime/Graphics/Materials/MaterialInternalCalls.h"
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/Graphics/Renderers/RendererClassList.h"
#include "Runtime/Graphics/Renderers/RendererScriptBindings.h"
#include "Runtime/Graphics/Shaders/ShaderClassList.h"
#include "Runtime/Graphics/Shaders/ShaderInternalCalls.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Physics/PhysicsClassList.h"
#include "Runtime/Physics/PhysicsInternalCalls.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ObjectClassRegistration.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

bool StartGameBenchEngine()
{
    static const bool started = [] {
        StaticCallbackRegistry::RunInitCallbacks();
        RegisterObjectClassesWithTransfers();
        // The physics module's classes, for the craft's character controller; meshes, renderers,
        // materials and shaders, for its power gauge.
        VEXEL_PHYSICS_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        VEXEL_REGISTER_CLASS_WITH_TRANSFERS(Mesh, nullptr, nullptr, nullptr)
        VEXEL_RENDERER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        VEXEL_SHADER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        VEXEL_MATERIAL_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        // The audio sources the craft's set-up adds.
        VEXEL_AUDIO_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        RegisterMonoBehaviourClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        ManagerTable::InitializeClassIDs(GetManagerTable());
        if (!StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, {GetWidgetKitImage(), GetGameImage()}))
            return false;
        RegisterPhysicsInternalCalls();
        RegisterRendererInternalCalls();
        RegisterShaderInternalCalls();
        RegisterMaterialInternalCalls();
        RegisterAudioInternalCalls();
        // The physics module started for the binary (the kit itself starts with its classes), its
        // manager in the context.
        static EngineModuleCallbacks modules;
        RegisterPhysicsModule(modules);
        modules.moduleStart.Invoke();
        auto* physics = static_cast<PhysicsManager*>(Object::Produce(kClassID_PhysicsManager, 0, kMemBaseObject, kRegisterLocking));
        SetManagerInContext(kPhysicsManager, physics);
        // The engine's clock at 60 frames a second, one frame on: a character controller's velocity
        // is its last move over the frame's time.
        auto* time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
        time->SetDefaultValues();
        time->SetCaptureFrameRate(60);
        SetManagerInContext(kTimeManager, time);
        time->ResetTime(true);
        time->Update();
        return true;
    }();
    return started;
}
