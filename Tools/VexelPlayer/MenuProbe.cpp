#include "Tools/VexelPlayer/MenuProbe.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "Game/Core/MenuHub.h"
#include "Game/Core/UiListBuilder.h"
#include "Game/Menus/MessageBox.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/WidgetKit/KitCommon.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_MenuProbe_Class;

    // What the probe reported last, so that it logs changes only.
    struct ProbeState
    {
        bool up = false;
        bool boxShown = false;
        GameObject_Instance* focus = nullptr;
    };
    ProbeState s_State;

    ManagedString* ProbeText(const char* text) { return StringFromUtf8(text); }

    std::string NameOf(GameObject_Instance* object)
    {
        if (!WidgetKit::Alive(object))
            return "-";
        char* utf8 = StringToUtf8(Object_get_name(object, nullptr));
        const std::string name = utf8 != nullptr ? EscapeForLog(utf8) : "";
        FreeNative(utf8);
        return name;
    }

    void ProbeLog(const std::string& what)
    {
        StaticConstructorGuard(&Time_Class);
        const std::string line = std::string(kMenuProbeLogPrefix) + what + " frame " + std::to_string(VEXEL_ICALL(Time_get_frameCount)());
        Debug_Log(nullptr, StringFromUtf8(line.c_str()), nullptr);
    }

    void ProbeClicked(void*, GameObject_Instance* clicked, const MethodRecord*) { ProbeLog("click " + NameOf(clicked)); }
    void ProbeCallback1(void*, const MethodRecord*) { ProbeLog("callback 1"); }
    void ProbeCallback2(void*, const MethodRecord*) { ProbeLog("callback 2"); }
    void ProbeCallback3(void*, const MethodRecord*) { ProbeLog("callback 3"); }

    ManagedClassRecord* const s_ClickParams[] = {&GameObject_Class};
    MethodRecord s_Clicked = WithParameterClasses(MakeMethod<&ProbeClicked>("OnProbeClick", kMethodStatic), s_ClickParams);
    MethodRecord s_Callbacks[3] = {MakeMethod<&ProbeCallback1>("OnCallback1", kMethodStatic), MakeMethod<&ProbeCallback2>("OnCallback2", kMethodStatic),
                                   MakeMethod<&ProbeCallback3>("OnCallback3", kMethodStatic)};

    int32_t ActiveChildren(GameObject_Instance* object)
    {
        int32_t count = 0;
        Transform_Instance* transform = WidgetKit::TransformOf(object);
        for (int32_t i = 0, n = Transform_get_childCount(transform, nullptr); i < n; ++i)
            count += GameObject_get_activeSelf(WidgetKit::GameObjectOf(Transform_GetChild(transform, i, nullptr)), nullptr) != 0 ? 1 : 0;
        return count;
    }

    // The first object of the name below the transform, active or not.
    GameObject_Instance* FindBelow(Transform_Instance* transform, const char* name)
    {
        for (int32_t i = 0, n = Transform_get_childCount(transform, nullptr); i < n; ++i)
        {
            auto* child = static_cast<Transform_Instance*>(Transform_GetChild(transform, i, nullptr));
            GameObject_Instance* object = WidgetKit::GameObjectOf(child);
            if (String_op_Equality(nullptr, Object_get_name(object, nullptr), ProbeText(name), nullptr) != 0)
                return object;
            if (GameObject_Instance* found = FindBelow(child, name))
                return found;
        }
        return nullptr;
    }

    // The shown buttons of the box left to right on screen, each "<caption>@<x>" (its x in panel
    // units, rounded), joined by spaces.
    std::string BoxRow(MenuHub_Instance* hub)
    {
        auto* box = static_cast<MessageBox_Instance*>(IsInst(hub->messageBox, &MessageBox_Class));
        if (box == nullptr)
            return "none";
        struct Shown
        {
            float x;
            std::string caption;
        };
        std::vector<Shown> shown;
        for (GameObject_Instance* button : {box->buttonA, box->buttonB, box->buttonC})
        {
            if (!WidgetKit::Alive(button) || GameObject_get_activeInHierarchy(button, nullptr) == 0)
                continue;
            auto* label = static_cast<UILabel_Instance*>(IsInst(GameObject_GetComponentInChildren(button, TypeFromHandle(&UILabel_Class), 1, nullptr), &UILabel_Class));
            char* utf8 = label != nullptr ? StringToUtf8(UILabel_get_text(label, nullptr)) : nullptr;
            shown.push_back(Shown{Transform_get_localPosition(WidgetKit::TransformOf(button), nullptr).x, utf8 != nullptr ? EscapeForLog(utf8) : "-"});
            FreeNative(utf8);
        }
        std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.x < b.x; });
        std::string row;
        for (const Shown& button : shown)
            row += (row.empty() ? "" : " ") + button.caption + "@" + std::to_string(int(std::lround(button.x)));
        return row.empty() ? "none" : row;
    }

    void BringMenusUp()
    {
        MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
        // The session's start-up has set the controls and the hub up, which hid the screens.
        GameObject_Instance* screenObject = hub != nullptr ? FindBelow(WidgetKit::TransformOf(hub), kMenuProbeTestScreenName) : nullptr;
        auto* screen = WidgetKit::FindComponent<MenuScreen_Instance>(screenObject, &MenuScreen_Class);
        if (hub == nullptr || screen == nullptr)
        {
            Debug_LogError(nullptr, ProbeText("Driven.MenuProbe: no menu root or test screen"), nullptr);
            return;
        }
        // Hiding the text-input screen suspends the kit's navigation until the main menu opens;
        // the test screen stands in for the main menu here and lifts it as that would.
        UICameraStatics()->inputBlocked = 0;
        // The main menu opened in the touch scheme before a controller connected (input reaches
        // the game from frame 2, the menu opens on it): with one connected now the probe's screen
        // takes the controller scheme, so its default control is focused.
        ManagedArray* joysticks = Input_GetJoystickNames(nullptr, nullptr);
        if (joysticks != nullptr && joysticks->GetLength() > 0)
            UICameraStatics()->controlScheme = kKitSchemeController;
        MenuScreen_Show(screen);
        MenuScreen_Push(screen, nullptr);
        Transform_Instance* screenTransform = WidgetKit::TransformOf(screenObject);
        for (const char* name : kMenuProbeButtonNames)
        {
            auto* button = static_cast<Transform_Instance*>(Transform_Find(screenTransform, ProbeText(name), nullptr));
            // Without the kit's scripts in the data no listener can be added: the missing-script
            // line says so, and the button stays unhooked.
            KitEventListener_Instance* listener = button != nullptr ? KitEventListener_Get(nullptr, WidgetKit::GameObjectOf(button), nullptr) : nullptr;
            if (listener != nullptr)
                listener->onClick = NewKitClickDelegate(nullptr, &s_Clicked);
        }
        auto* listTransform = static_cast<Transform_Instance*>(Transform_Find(screenTransform, ProbeText(kMenuProbeListName), nullptr));
        GameObject_Instance* list = listTransform != nullptr ? WidgetKit::GameObjectOf(listTransform) : nullptr;
        auto* builder = WidgetKit::FindComponent<UiListBuilder_Instance>(list, &UiListBuilder_Class);
        if (builder != nullptr)
        {
            ManagedList* items = WidgetKit::NewList(&ListItem_Class);
            for (int32_t i = 1; i <= kMenuProbeListRows; ++i)
            {
                auto* item = static_cast<ListItem_Instance*>(NewManagedObject(&ListItem_Class));
                ListItem_ctor(item, nullptr);
                ListItem_Set(item, ProbeText(kMenuProbeListLabelKey), ProbeText(("Row " + std::to_string(i)).c_str()), nullptr);
                List_Add<ListItem_Instance*>(items, item);
            }
            UiListBuilder_Populate(builder, items, nullptr);
        }
        s_State.up = true;
        ProbeLog("menus up rows " + std::to_string(list != nullptr ? ActiveChildren(list) : -1));
    }

    void MenuProbe_Awake(MonoBehaviour_Instance*, const MethodRecord*) { s_State = ProbeState{}; }

    void MenuProbe_Update(MonoBehaviour_Instance*, const MethodRecord*)
    {
        if (!s_State.up)
        {
            if (Input_GetKeyDown(nullptr, kMenuProbeStartKey, nullptr) != 0)
                BringMenusUp();
            return;
        }
        MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
        const int32_t kinds[] = {2, 3, 1};
        const int32_t keys[] = {kMenuProbeBoxKey, kMenuProbeQuestionKey, kMenuProbeConfirmKey};
        for (int32_t i = 0; i < 3; ++i)
            if (hub != nullptr && Input_GetKeyDown(nullptr, keys[i], nullptr) != 0)
                MenuHub_ShowMessageBox(hub, ProbeText("Probe"), ProbeText(("Kind " + std::to_string(kinds[i])).c_str()), kinds[i],
                                       NewDelegate(&UiCallback_Class, nullptr, &s_Callbacks[0]), NewDelegate(&UiCallback_Class, nullptr, &s_Callbacks[1]),
                                       NewDelegate(&UiCallback_Class, nullptr, &s_Callbacks[2]), nullptr);
    }

    void MenuProbe_LateUpdate(MonoBehaviour_Instance*, const MethodRecord*)
    {
        MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
        if (!s_State.up || hub == nullptr)
            return;
        GameObject_Instance* focus = MenuHub_GetSelectedObject(nullptr, nullptr);
        if (focus != s_State.focus)
        {
            s_State.focus = focus;
            ProbeLog("focus " + NameOf(focus));
        }
        const bool shown = MenuHub_IsMessageBoxShown(hub, nullptr) != 0;
        if (shown != s_State.boxShown)
        {
            s_State.boxShown = shown;
            ProbeLog(std::string("box ") + (shown ? "1" : "0"));
            if (shown)
                ProbeLog("row " + BoxRow(hub));
        }
    }

    MethodRecord s_Awake = MakeMethod<&MenuProbe_Awake>("Awake");
    MethodRecord s_Update = MakeMethod<&MenuProbe_Update>("Update");
    MethodRecord s_LateUpdate = MakeMethod<&MenuProbe_LateUpdate>("LateUpdate");
}

void DefineMenuProbeClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, s_MenuProbe_Class, "Driven", "MenuProbe", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance));
    builder.Method(s_Awake).Method(s_Update).Method(s_LateUpdate).Method(s_Clicked);
    for (MethodRecord& callback : s_Callbacks)
        builder.Method(callback);
}
