#include "Tools/VexelPlayer/InputProbe.h"
#include <cstddef>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Rendering/Camera.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_InputProbe_Class;

    struct InputProbe_Instance : MonoBehaviour_Instance
    {
        ManagedArray* watchedKeys;  // serialized: int[]
        ManagedArray* watchedAxes;  // serialized: string[]
    };
    const char* const kPhaseNames[] = {"began", "moved", "stationary", "ended", "cancelled"};

    std::string Utf8(ManagedString* text)
    {
        char* utf8 = StringToUtf8(text);
        std::string result = utf8 != nullptr ? utf8 : "";
        FreeNative(utf8);
        return result;
    }

    std::string DescribeTouches()
    {
        const int32_t count = Input_get_touchCount(nullptr, nullptr);
        std::string text = FormatString(" pressureSupported %d touches %d", int(Input_get_touchPressureSupported(nullptr, nullptr)), count);
        for (int32_t i = 0; i < count; ++i)
        {
            const Touch touch = Input_GetTouch(nullptr, i, nullptr);
            const char* phase = touch.phase >= 0 && touch.phase < 5 ? kPhaseNames[touch.phase] : "unknown";
            text += FormatString(" [%d %s (%g, %g) taps %d pressure %g/%g]", touch.fingerId, phase, touch.position.x, touch.position.y, touch.tapCount,
                                 touch.pressure, touch.maximumPossiblePressure);
        }
        return text;
    }

    std::string DescribeJoysticks()
    {
        ManagedArray* names = Input_GetJoystickNames(nullptr, nullptr);
        NullCheck(names);
        std::string text = " joysticks " + std::to_string(names->GetLength());
        for (int32_t i = 0; i < names->GetLength(); ++i)
            text += " [\"" + EscapeForLog(Utf8(ArrayElement<ManagedString*>(names, i))) + "\"]";
        return text;
    }

    std::string DescribeKeys(ManagedArray* watched)
    {
        std::string text = " keys";
        for (int32_t i = 0; watched != nullptr && i < watched->GetLength(); ++i)
        {
            const int32_t code = ArrayElement<int32_t>(watched, i);
            if (Input_GetKey(nullptr, code, nullptr) != 0)
                text += " " + std::to_string(code);
        }
        return text;
    }

    std::string DescribeAxes(ManagedArray* watched)
    {
        std::string text = " axes";
        for (int32_t i = 0; watched != nullptr && i < watched->GetLength(); ++i)
        {
            ManagedString* name = ArrayElement<ManagedString*>(watched, i);
            text += FormatString(" [\"%s\" %.9g]", EscapeForLog(Utf8(name)).c_str(), Input_GetAxisRaw(nullptr, name, nullptr));
        }
        return text;
    }

    void InputProbe_Update(InputProbe_Instance* self, const MethodRecord*)
    {
        StaticConstructorGuard(&Time_Class);
        const int32_t frame = VEXEL_ICALL(Time_get_frameCount)();
        const float realtime = VEXEL_ICALL(Time_get_realtimeSinceStartup)();
        const std::string line = std::string(kInputProbeLogPrefix) + FormatString("frameCount %d realtime %.9g", frame, realtime) + DescribeTouches() +
                                 DescribeJoysticks() + DescribeKeys(self->watchedKeys) + DescribeAxes(self->watchedAxes);
        Debug_Log(nullptr, StringFromUtf8(line.c_str()), nullptr);

        Camera_Instance* camera = static_cast<Camera_Instance*>(Component_GetComponent(self, TypeFromHandle(&Camera_Class), nullptr));
        NullCheck(camera);
        const ColorRGBA background = InputProbeBackgroundAt(realtime);
        Camera_set_backgroundColor(camera, Color{background.r, background.g, background.b, background.a}, nullptr);
    }

    MethodRecord s_Update = MakeMethod<&InputProbe_Update>("Update");
}

void DefineInputProbeClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_InputProbe_Class, "Driven", "InputProbe", &MonoBehaviour_Class, sizeof(InputProbe_Instance))
        .Field("watchedKeys", offsetof(InputProbe_Instance, watchedKeys), kTypeSzArray, ArrayClassOf(&::Int32_Class), kFieldAttrPublic)
        .Field("watchedAxes", offsetof(InputProbe_Instance, watchedAxes), kTypeSzArray, ArrayClassOf(&::String_Class), kFieldAttrPublic)
        .Method(s_Update);
}
