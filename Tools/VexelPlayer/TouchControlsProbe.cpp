#include "Tools/VexelPlayer/TouchControlsProbe.h"
#include <string>
#include "Game/Core/Input/AxisTransformController.h"
#include "Game/Core/Input/BindingMenuSettings.h"
#include "Game/Core/Input/InputBinder.h"
#include "Game/Core/Input/InputBinderStore.h"
#include "Game/Core/Input/KeyBindingMenu.h"
#include "Game/Core/Input/TouchJoystick.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Preferences/PlayerPrefs.h"
#include "ScriptApi/Transforms/Transform.h"
#include "Tools/ContentBuilder/TouchControlsContent.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_Probe_Class;

    ManagedString* Text(const char* text) { return StringFromUtf8(text); }

    std::string Utf8(ManagedString* text)
    {
        if (text == nullptr)
            return std::string();
        char* bytes = StringToUtf8(text);
        std::string copy(bytes != nullptr ? bytes : "");
        FreeNative(bytes);
        return copy;
    }

    template<class T>
    T* ComponentOn(const char* objectName, ManagedClassRecord& klass)
    {
        GameObject_Instance* object = GameObject_Find(nullptr, Text(objectName), nullptr);
        if (object == nullptr)
            return nullptr;
        return static_cast<T*>(GameObject_GetComponent(object, TypeFromHandle(&klass), nullptr));
    }

    void Probe_Awake(MonoBehaviour_Instance*, const MethodRecord*)
    {
        // The menu's backgrounds in the skin's own colours (the default tint draws none).
        BindingMenuSettings_SetColor(nullptr, 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
        for (const TouchControlsBinding& binding : kTouchControlsBindings)
            InputBinder_DefineButtonOneKey(nullptr, Text(binding.name), Text(binding.key), nullptr);
    }

    void Probe_LateUpdate(MonoBehaviour_Instance*, const MethodRecord*)
    {
        StaticConstructorGuard(&Time_Class);
        const int32_t frame = VEXEL_ICALL(Time_get_frameCount)();
        if (frame == kTouchControlsMenuFrame)
            BindingMenuSettings_ShowBindingPage(nullptr, nullptr);
        auto* pad = ComponentOn<TouchJoystick_Instance>(TouchControls::kPadName, TouchJoystick_Class);
        auto* pitcher = ComponentOn<AxisTransformController_Instance>(TouchControls::kCubeName, AxisTransformController_Class);
        const Vector2 value = pad != nullptr ? pad->stickValue : Vector2{0.0f, 0.0f};
        const float pitch =
            pitcher != nullptr ? Transform_get_localEulerAngles(static_cast<Transform_Instance*>(Component_get_transform(pitcher, nullptr)), nullptr).x : -1.0f;
        auto* menu = ComponentOn<KeyBindingMenu_Instance>(TouchControls::kMenuName, KeyBindingMenu_Class);
        const std::string slot = Utf8(InputBinder_GetBindingTextAt(nullptr, 0, 1, nullptr));
        const std::string stored = Utf8(PlayerPrefs_GetString(nullptr, Text(kInputStorePrimariesKey), Text(""), nullptr));
        const std::string line = FormatString("%sframe %d pad %.9g %.9g taps %d pitch %.9g shown %d prompt %d listening %d slot %s stored %s",
                                              kTouchControlsProbeLogPrefix, int(frame), double(value.x), double(value.y),
                                              pad != nullptr ? int(pad->tapCount) : -1, double(pitch),
                                              int(BindingMenuSettings_IsBindingPageShown(nullptr, nullptr) != 0),
                                              menu != nullptr ? int(menu->promptOpen != 0) : -1,
                                              int(InputBinder_IsListening(nullptr, nullptr) != 0), slot.c_str(), stored.empty() ? "-" : stored.c_str());
        Debug_Log(nullptr, StringFromUtf8(line.c_str()), nullptr);
    }

    MethodRecord s_Awake = MakeMethod<&Probe_Awake>("Awake");
    MethodRecord s_LateUpdate = MakeMethod<&Probe_LateUpdate>("LateUpdate");
}

void DefineTouchControlsProbeClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_Probe_Class, "Driven", "TouchControlsProbe", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_Awake)
        .Method(s_LateUpdate);
}
