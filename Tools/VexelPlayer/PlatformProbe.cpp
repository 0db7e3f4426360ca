#include "Tools/VexelPlayer/PlatformProbe.h"
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Math/AnimationCurve.h"
#include "ScriptApi/Math/Vector3.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_PlatformProbe_Class;

    struct PlatformProbe_Instance : MonoBehaviour_Instance
    {
        ManagedBool askedOnce;
        AnimationCurve_Instance* storedCurve;  // serialized: the data stores its keys
    };

    // RenderTextureFormat.ARGB32, and a number no format has.
    constexpr int32_t kARGB32 = 0;
    constexpr int32_t kNoFormat = 99;
    const char* const kPhaseNames[] = {"began", "moved", "stationary", "ended", "cancelled"};

    std::string Utf8(ManagedString* text)
    {
        char* utf8 = StringToUtf8(text);
        std::string result = utf8 != nullptr ? utf8 : "";
        FreeNative(utf8);
        return result;
    }

    void Log(const std::string& text) { Debug_Log(nullptr, StringFromUtf8((kPlatformProbeLogPrefix + text).c_str()), nullptr); }

    std::string ExceptionText(const KavrelExceptionWrapper& wrapper)
    {
        ManagedException* exception = wrapper.exception;
        return std::string(exception->klass->name) + ": " + Utf8(exception->message);
    }

    std::string DescribeFrame()
    {
        StaticConstructorGuard(&Time_Class);
        std::string line = FormatString("frameCount %d", VEXEL_ICALL(Time_get_frameCount)());
        const int32_t touches = Input_get_touchCount(nullptr, nullptr);
        line += FormatString(" touches %d", touches);
        if (touches > 0)
        {
            const Touch touch = Input_GetTouch(nullptr, 0, nullptr);
            const char* phase = touch.phase >= 0 && touch.phase < 5 ? kPhaseNames[touch.phase] : "unknown";
            line += FormatString(" [%s (%g, %g)]", phase, touch.position.x, touch.position.y);
        }
        ManagedArray* joysticks = Input_GetJoystickNames(nullptr, nullptr);
        NullCheck(joysticks);
        line += FormatString(" joysticks %d", joysticks->GetLength());

        StaticConstructorGuard(&SystemInfo_Class);
        line += " model \"" + Utf8(VEXEL_ICALL(SystemInfo_get_deviceModel)()) + "\"";
        line += FormatString(" memory %d shaderLevel %d argb32 %d", VEXEL_ICALL(SystemInfo_get_systemMemorySize)(),
                             VEXEL_ICALL(SystemInfo_get_graphicsShaderLevel)(), int(VEXEL_ICALL(SystemInfo_SupportsRenderTextureFormat)(kARGB32)));
        line += " version \"" + Utf8(Application_get_version(nullptr, nullptr)) + "\"";
        line += " bundle \"" + Utf8(Application_get_bundleIdentifier(nullptr, nullptr)) + "\"";
        line += FormatString(" installMode %d reachability %d", Application_get_installMode(nullptr, nullptr),
                             Application_get_internetReachability(nullptr, nullptr));
        const Vector3 slerp = Vector3_Slerp(nullptr, Vector3{1.0f, 0.0f, 0.0f}, Vector3{0.0f, 1.0f, 0.0f}, 0.75f, nullptr);
        line += FormatString(" slerp (%.7g, %.7g, %.7g)", slerp.x, slerp.y, slerp.z);
        return line;
    }

    AnimationCurve_Instance* NewCurve(std::initializer_list<Keyframe> keys)
    {
        ManagedArray* array = NewManagedArray(ArrayClassOf(&Keyframe_Class), int32_t(keys.size()));
        int32_t index = 0;
        for (const Keyframe& key : keys)
            ArrayElement<Keyframe>(array, index++) = key;
        AnimationCurve_Instance* curve = static_cast<AnimationCurve_Instance*>(NewManagedObject(&AnimationCurve_Class));
        AnimationCurve_ctor_Keys(curve, array, nullptr);
        return curve;
    }

    std::string DescribeKeys(ManagedArray* keys)
    {
        NullCheck(keys);
        std::string text = FormatString("%d keys", keys->GetLength());
        for (int32_t i = 0; i < keys->GetLength(); ++i)
        {
            const Keyframe& key = ArrayElement<Keyframe>(keys, i);
            text += FormatString(" (%g, %g, %g, %g)", key.m_Time, key.m_Value, key.m_InTangent, key.m_OutTangent);
        }
        return text;
    }

    void AskOnce(PlatformProbe_Instance* self)
    {
        if (self->storedCurve == nullptr)
            Log("stored curve null");
        else
            Log("stored curve " + DescribeKeys(AnimationCurve_get_keys(self->storedCurve, nullptr)));

        try
        {
            StaticConstructorGuard(&SystemInfo_Class);
            Log(FormatString("format 99: answered %d", int(VEXEL_ICALL(SystemInfo_SupportsRenderTextureFormat)(kNoFormat))));
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            Log("format 99: " + ExceptionText(wrapper));
        }

        Keyframe first{}, second{};
        Keyframe_ctor(&first, 0.0f, 0.0f, nullptr);
        Keyframe_ctor(&second, 1.0f, 2.0f, nullptr);
        AnimationCurve_Instance* curve = NewCurve({first, second});
        Log("curve keys " + DescribeKeys(AnimationCurve_get_keys(curve, nullptr)) +
            FormatString(" evaluate(0.5) %g", AnimationCurve_Evaluate(curve, 0.5f, nullptr)));

        AnimationCurve_Instance* three = NewCurve({Keyframe{2.0f, 5.0f, 0.0f, 0.0f}, Keyframe{0.0f, 1.0f, 0.0f, 0.0f}, Keyframe{1.0f, 3.0f, 0.0f, 0.0f}});
        std::string indexed = "curve indexer";
        for (int32_t index = 0; index <= 3; ++index)
        {
            try
            {
                const Keyframe key = AnimationCurve_get_Item(three, index, nullptr);
                indexed += FormatString(" [%d] (%g, %g)", index, key.m_Time, key.m_Value);
            }
            catch (const KavrelExceptionWrapper& wrapper)
            {
                indexed += FormatString(" [%d] ", index) + ExceptionText(wrapper);
            }
        }
        Log(indexed);

        Application_CaptureScreenshot(nullptr, StringFromUtf8("a.png"), 0, nullptr);
        Application_set_runInBackground(nullptr, 1, nullptr);
        Log("screenshot requested, runInBackground on");
    }

    void PlatformProbe_Update(PlatformProbe_Instance* self, const MethodRecord*)
    {
        Log(DescribeFrame());
        if (self->askedOnce == 0)
        {
            self->askedOnce = 1;
            AskOnce(self);
        }
    }

    MethodRecord s_Update = MakeMethod<&PlatformProbe_Update>("Update");
}

void DefinePlatformProbeClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_PlatformProbe_Class, "Driven", "PlatformProbe", &MonoBehaviour_Class, sizeof(PlatformProbe_Instance))
        .Field("askedOnce", offsetof(PlatformProbe_Instance, askedOnce), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("storedCurve", offsetof(PlatformProbe_Instance, storedCurve), kTypeClass, &AnimationCurve_Class, kFieldAttrPublic)
        .Method(s_Update);
}
