#include "tests/Player/Host/ShaderScenario.h"
#include <cstdio>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopSteps.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"

namespace
{
// Main thread only.
Shader* s_Queued = nullptr;
bool s_QueuedWhileDrawing = false;
int s_SupportedAtEndOfFrame = -1;

// The null device of the renderer that takes every program, as the shader tests' devices do: the
// host's own null device renders OpenGL ES 3 and can make none of the built-in programs.
GfxDevice* CreateDeviceTakingEveryProgram(int32_t) { return VEXEL_NEW(GfxDeviceNull, kMemGfxDevice, kGfxRendererNone); }

CameraPassEntry s_PlayerCameraStep = nullptr;

void QueueWhileDrawing(Camera& camera, CameraPassStage stage, CullResults& results)
{
    if (s_PlayerCameraStep != nullptr)
        s_PlayerCameraStep(camera, stage, results);
    if (stage == kCameraPassRender && s_Queued != nullptr && !s_QueuedWhileDrawing)
    {
        Shader::QueueResetToDefault(s_Queued);
        s_QueuedWhileDrawing = true;
    }
}

// After the cameras and before the frame's clean-up steps.
void RecordAtEndOfFrame() { s_SupportedAtEndOfFrame = s_Queued != nullptr && s_Queued->IsSupported() ? 1 : 0; }
}

int ShaderScenario(const std::string& data, const PlayerHostServices& s)
{
    if (!s.startPlayerWithoutGraphics(data))
        return 1;
    s.check(GetShaderAssetServices().findShaderForReference != nullptr && GetShaderAssetServices().queueForErrorShader != nullptr,
            "the start-up installed the shader asset's services");
    s.check(GetScriptMapperPtr() == nullptr, "the script mapper comes with the graphics start");
    // A built-in shader loaded before the device exists waits for it.
    Shader* early = PPtr<Shader>(GetPersistentManager()->GetInstanceIDOfPath("Library/vexel default resources", 18)).Get();
    s.check(early != nullptr && early->NeedsParse() && !early->IsSupported(), "a shader loaded before the device waits to be parsed");
    if (!s.startPlayerGraphics(&CreateDeviceTakingEveryProgram))
        return 1;
    if (early == nullptr)
        return 3;
    s.check(!early->NeedsParse() && early->IsSupported() && std::string(early->GetName()) == "Unlit/Color",
            "the graphics start parsed the shader that waited for the device");

    BuiltinResourceManager& resources = GetBuiltinResourceManager();
    Object* error = FindObjectInMemory(resources.GetResourceInstanceID(Shader::kClassID, "Internal-ErrorShader.shader"));
    Object* clear = FindObjectInMemory(resources.GetResourceInstanceID(Shader::kClassID, "Internal-Clear.shader"));
    s.check(error != nullptr && error == Shader::GetDefault() && !Shader::GetDefault()->IsSupported(),
            "the graphics start loaded the error shader");
    s.check(clear != nullptr && clear == Shader::GetClearShader() && Shader::GetClearShader()->IsSupported() &&
                Shader::GetClearShader()->GetParsedForm()->GetActiveSubShader()->GetPassCount() == 8,
            "the graphics start loaded the clear shader with its eight passes");

    const ScriptMapper* mapper = GetScriptMapperPtr();
    s.check(mapper != nullptr, "the script mapper is loaded in its slot");
    if (mapper == nullptr)
        return 3;
    s.check(mapper->FindShader("Unlit/Color") == early && mapper->FindShader("Internal-ErrorShader") == Shader::GetDefault() &&
                mapper->FindShader("Hidden/Internal-Clear") == Shader::GetClearShader(),
            "the script mapper finds the built-in shaders by name");

    // Queued while the camera draws: reset at the end of that camera, before the end of the frame.
    PlayerStartFirstScene();
    GameObject* cameraObject = s.findGameObject("Main Camera");
    Camera* camera = cameraObject != nullptr ? cameraObject->QueryComponent<Camera>() : nullptr;
    s.check(camera != nullptr, "the first scene has its camera");
    if (camera == nullptr)
        return 3;
    s.check(GetPlayerLoopSteps().ProcessPendingShaderChanges != nullptr, "the frame works off the shader queues");
    s_Queued = early;
    s_PlayerCameraStep = GetCameraPassEntry();
    SetCameraPassEntry(&QueueWhileDrawing);
    GetPlayerLoopHooks().EndOfFrameHook = &RecordAtEndOfFrame;
    s.runFrame();
    s.check(s_QueuedWhileDrawing && s_SupportedAtEndOfFrame == 0, "a shader queued while the camera drew is reset after the camera");
    s.check(!early->IsSupported(), "the reset shader stays on the error form");

    // Queued with no camera drawing: the frame's own step resets it after the end of the frame.
    s.check(early->SetScript(early->GetScriptText()), "new text makes the shader usable again");
    camera->SetEnabled(false);
    Shader::QueueResetToDefault(early);
    s.runFrame();
    s.check(s_SupportedAtEndOfFrame == 1 && !early->IsSupported(), "the frame's step resets a shader queued outside rendering");
    std::printf("shaders: %s reset, %zu shaders found by name\n", early->GetName(), mapper->GetShaders().GetObjectToName().size());

    GetPlayerLoopHooks().EndOfFrameHook = nullptr;
    SetCameraPassEntry(s_PlayerCameraStep);
    s_Queued = nullptr;
    s.stopPlayer();
    return 0;
}
