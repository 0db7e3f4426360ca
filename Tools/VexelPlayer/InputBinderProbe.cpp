#include "Tools/VexelPlayer/InputBinderProbe.h"
#include <string>
#include "Game/Core/Input/ControllerButtonMap.h"
#include "Game/Core/Input/InputBinder.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Logging/Debug.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_Probe_Class;

    constexpr int32_t kSpaceKey = 32;
    constexpr int32_t kAnyControllerButtonA = 344;

    ManagedString* Text(const char* text) { return StringFromUtf8(text); }

    void Probe_Awake(MonoBehaviour_Instance*, const MethodRecord*)
    {
        InputBinder_DefineButtonOneKey(nullptr, Text("Sink"), Text("LetterS"), nullptr);
        InputBinder_DefineButtonTwoKeys(nullptr, Text("Rise"), Text("Space"), Text("Pad1Axis1+"), nullptr);
        InputBinder_DefineAxisDefaults(nullptr, Text("Lift"), Text("Sink"), Text("Rise"), nullptr);
        ControllerButtonMap_ExcludeControllerKeyCodes(nullptr, nullptr);
    }

    void Probe_LateUpdate(MonoBehaviour_Instance*, const MethodRecord*)
    {
        StaticConstructorGuard(&Time_Class);
        const int32_t frame = VEXEL_ICALL(Time_get_frameCount)();
        if (Input_GetKeyDownInt(nullptr, kInputBinderProbeRebindKey, nullptr) != 0)
            InputBinder_StartListeningByName(nullptr, Text("Sink"), 2, nullptr);
        const float dt = VEXEL_ICALL(Time_get_deltaTime)();
        const float stick = Input_GetAxisRaw(nullptr, Text("Pad1Axis1"), nullptr);
        char* sink2 = StringToUtf8(InputBinder_GetBindingText(nullptr, Text("Sink"), 2, nullptr));
        const std::string line =
            FormatString("%sframe %d dt %.9g space %d stick %.9g button %d lift %.9g raw %.9g listening %d sink2 %s", kInputBinderProbeLogPrefix,
                         int(frame), double(dt), int(Input_GetKey(nullptr, kSpaceKey, nullptr) != 0), double(stick),
                         int(Input_GetKey(nullptr, kAnyControllerButtonA, nullptr) != 0), double(InputBinder_GetAxis(nullptr, Text("Lift"), nullptr)),
                         double(InputBinder_GetAxisRaw(nullptr, Text("Lift"), nullptr)), int(InputBinder_IsListening(nullptr, nullptr) != 0),
                         sink2 != nullptr ? sink2 : "");
        FreeNative(sink2);
        Debug_Log(nullptr, StringFromUtf8(line.c_str()), nullptr);
    }

    MethodRecord s_Awake = MakeMethod<&Probe_Awake>("Awake");
    MethodRecord s_LateUpdate = MakeMethod<&Probe_LateUpdate>("LateUpdate");
}

void DefineInputBinderProbeClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_Probe_Class, "Driven", "InputBinderProbe", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_Awake)
        .Method(s_LateUpdate);
}
