#include "Tools/VexelPlayer/KitClickLogger.h"
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/WidgetKit/KitCommon.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Objects/Object.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_KitClickLogger_Class;

    std::string Utf8(ManagedString* text)
    {
        char* utf8 = StringToUtf8(text);
        std::string result = utf8 != nullptr ? utf8 : "";
        FreeNative(utf8);
        return result;
    }

    void KitClickLogger_OnClick(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        StaticConstructorGuard(&Time_Class);
        const int32_t frame = VEXEL_ICALL(Time_get_frameCount)();
        ManagedString* name = Object_get_name(Component_get_gameObject(self, nullptr), nullptr);
        const std::string line = std::string(kKitClickLoggerLogPrefix) + "click " + EscapeForLog(Utf8(name)) + " frame " + std::to_string(frame);
        Debug_Log(nullptr, StringFromUtf8(line.c_str()), nullptr);
    }

    MethodRecord s_OnClick = MakeMethod<&KitClickLogger_OnClick>(WidgetKit::kClickMessage);
}

void DefineKitClickLoggerClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_KitClickLogger_Class, "Driven", "KitClickLogger", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_OnClick);
}
