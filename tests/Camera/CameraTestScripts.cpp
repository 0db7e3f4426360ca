#include "tests/Camera/CameraTestScripts.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Records/RecordAttributes.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/RenderTexture.h"

ManagedClassRecord RecordingEffect_Class;
ManagedClassRecord OpaqueToLDREffect_Class;
ManagedClassRecord RenderObjectRecorder_Class;
ManagedClassRecord VisibilityRecorder_Class;

namespace
{
using namespace VexelEngine;

Object* Native(void* managed) { return managed != nullptr ? static_cast<Object*>(ScriptingObjectGetCachedPtr(static_cast<ScriptingObject>(managed))) : nullptr; }

void Record(const char* what, void* self, void* first, void* second)
{
    RecordedRenderCalls().push_back({what, Native(self), Native(first), Native(second), first == nullptr, second == nullptr});
}

void Effect_OnRenderImage(MonoBehaviour_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
{
    Record("OnRenderImage", self, source, destination);
    Graphics_Blit(nullptr, source, destination, nullptr);
}
void Recorder_Start(MonoBehaviour_Instance* self, const MethodRecord*) { Record("Start", self, nullptr, nullptr); }
void Recorder_OnRenderObject(MonoBehaviour_Instance* self, const MethodRecord*)
{
    Record("OnRenderObject", self, Camera_get_current(nullptr, nullptr), nullptr);
}

void Visibility_OnBecameVisible(MonoBehaviour_Instance* self, const MethodRecord*)
{
    Record("OnBecameVisible", self, nullptr, nullptr);
    if (const int32_t victim = VisibilityRecorderVictim())
    {
        VisibilityRecorderVictim() = 0;
        Object_DestroyImmediate(nullptr, static_cast<Object_Instance*>(ScriptingWrapperForInstanceID(victim, 0)), nullptr);
    }
}
void Visibility_OnBecameInvisible(MonoBehaviour_Instance* self, const MethodRecord*) { Record("OnBecameInvisible", self, nullptr, nullptr); }

ManagedClassRecord* const s_ImageParameters[] = {&RenderTexture_Class, &RenderTexture_Class};
MethodRecord s_RenderImage = WithParameterClasses(MakeMethod<&Effect_OnRenderImage>("OnRenderImage"), s_ImageParameters);
MethodRecord s_OpaqueRenderImage = WithParameterClasses(MakeMethod<&Effect_OnRenderImage>("OnRenderImage"), s_ImageParameters);
MethodRecord s_Start = MakeMethod<&Recorder_Start>("Start");
MethodRecord s_RenderObject = MakeMethod<&Recorder_OnRenderObject>("OnRenderObject");
MethodRecord s_BecameVisible = MakeMethod<&Visibility_OnBecameVisible>("OnBecameVisible");
MethodRecord s_BecameInvisible = MakeMethod<&Visibility_OnBecameInvisible>("OnBecameInvisible");

void DefineClasses(ManagedImage* image)
{
    const uint32_t size = sizeof(MonoBehaviour_Instance);
    ManagedClassBuilder(image, RecordingEffect_Class, "CameraTests", "RecordingEffect", &MonoBehaviour_Class, size).Method(s_RenderImage);
    ManagedClassBuilder(image, OpaqueToLDREffect_Class, "CameraTests", "OpaqueToLDREffect", &MonoBehaviour_Class, size)
        .Method(s_OpaqueRenderImage)
        .MethodAttribute(&ImageEffectOpaque_Class)
        .MethodAttribute(&ImageEffectTransformsToLDR_Class);
    ManagedClassBuilder(image, RenderObjectRecorder_Class, "CameraTests", "RenderObjectRecorder", &MonoBehaviour_Class, size)
        .Method(s_Start)
        .Method(s_RenderObject);
    ManagedClassBuilder(image, VisibilityRecorder_Class, "CameraTests", "VisibilityRecorder", &MonoBehaviour_Class, size)
        .Method(s_BecameVisible)
        .Method(s_BecameInvisible);
}

ManagedImage s_Image = {"CameraTests.dll", &DefineClasses, nullptr, nullptr};
}

ManagedImage* GetCameraTestScriptImage() { return &s_Image; }

std::vector<RecordedRenderCall>& RecordedRenderCalls()
{
    static std::vector<RecordedRenderCall> calls;
    return calls;
}

int32_t& VisibilityRecorderVictim()
{
    static int32_t victim = 0;
    return victim;
}
