#include "Tools/VexelPlayer/HudPanel.h"
#include <cstddef>
#include <cstdio>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUITextField.h"
#include "ScriptApi/Logging/Debug.h"
#include "Tools/ContentBuilder/ShowcaseGuiContent.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_HudPanel_Class;

    struct HudPanel_Instance : MonoBehaviour_Instance
    {
        ManagedString* boxText;
        ManagedString* labelText;
        ManagedString* buttonText;
        ManagedString* fieldText;
        ManagedString* windowTitle;
        ManagedString* windowButtonText;
        ManagedDelegate* windowFunction;
        float slider;
        ManagedBool sliderChanged;  // since the last release
    };

    Rect HudRect(const Rectf& r) { return Rect{r.x, r.y, r.width, r.height}; }

    void HudLog(const std::string& line) { Debug_Log(nullptr, StringFromUtf8((std::string(ShowcaseGui::kLogPrefix) + line).c_str()), nullptr); }

    void HudPanel_Window(HudPanel_Instance* self, int32_t, const MethodRecord*)
    {
        if (GUI_Button_Text(nullptr, HudRect(ShowcaseGui::kWindowButtonRect), self->windowButtonText, nullptr) != 0)
            HudLog(ShowcaseGui::kWindowButtonLog);
    }

    ManagedClassRecord* const s_HudWindowParameters[] = {&::Int32_Class};
    MethodRecord s_HudWindow = WithParameterClasses(MakeMethod<&HudPanel_Window>("DrawWindow"), s_HudWindowParameters);

    void HudPanel_Awake(HudPanel_Instance* self, const MethodRecord*)
    {
        using namespace ShowcaseGui;
        self->boxText = StringFromUtf8(kBoxText);
        self->labelText = StringFromUtf8(kLabelText);
        self->buttonText = StringFromUtf8(kButtonText);
        self->fieldText = StringFromUtf8(kFieldText);
        self->windowTitle = StringFromUtf8(kWindowTitle);
        self->windowButtonText = StringFromUtf8(kWindowButtonText);
        self->windowFunction = NewDelegate(&WindowFunction_Class, self, &s_HudWindow);
        self->slider = kSliderValue;
    }

    void HudPanel_OnGUI(HudPanel_Instance* self, const MethodRecord*)
    {
        using namespace ShowcaseGui;
        // Read before the controls: the one that takes the event marks it used.
        const int32_t type = Event_get_type(Event_get_current(nullptr, nullptr), nullptr);
        GUI_Box_Text(nullptr, HudRect(kBoxRect), self->boxText, nullptr);
        GUI_Label_Text(nullptr, HudRect(kLabelRect), self->labelText, nullptr);
        if (GUI_Button_Text(nullptr, HudRect(kButtonRect), self->buttonText, nullptr) != 0)
            HudLog(kButtonLog);

        GUILayout_BeginArea(nullptr, HudRect(kAreaRect), nullptr);
        const float slider = GUILayout_HorizontalSlider(nullptr, self->slider, kSliderStart, kSliderEnd, nullptr, nullptr);
        if (slider != self->slider)
        {
            self->slider = slider;
            self->sliderChanged = 1;
        }
        if (type == kEventMouseUp && self->sliderChanged != 0)
        {
            self->sliderChanged = 0;
            char value[32];
            std::snprintf(value, sizeof(value), "slider %.3f", double(self->slider));
            HudLog(value);
        }
        self->fieldText = GUI_TextField(nullptr, HudRect(kFieldRectInArea), self->fieldText, nullptr);
        GUILayout_EndArea(nullptr, nullptr);

        GUI_Window(nullptr, kWindowID, HudRect(kWindowRect), self->windowFunction, self->windowTitle, nullptr);
    }

    MethodRecord s_HudAwake = MakeMethod<&HudPanel_Awake>("Awake");
    MethodRecord s_HudOnGUI = MakeMethod<&HudPanel_OnGUI>("OnGUI");
}

void DefineHudPanelClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_HudPanel_Class, "Driven", "HudPanel", &MonoBehaviour_Class, sizeof(HudPanel_Instance))
        .Method(s_HudAwake)
        .Method(s_HudOnGUI)
        .Method(s_HudWindow)
        .Field("boxText", offsetof(HudPanel_Instance, boxText), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("labelText", offsetof(HudPanel_Instance, labelText), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("buttonText", offsetof(HudPanel_Instance, buttonText), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("fieldText", offsetof(HudPanel_Instance, fieldText), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("windowTitle", offsetof(HudPanel_Instance, windowTitle), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("windowButtonText", offsetof(HudPanel_Instance, windowButtonText), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("windowFunction", offsetof(HudPanel_Instance, windowFunction), kTypeClass, &WindowFunction_Class, kFieldAttrPrivate)
        .Field("slider", offsetof(HudPanel_Instance, slider), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("sliderChanged", offsetof(HudPanel_Instance, sliderChanged), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate);
}

ManagedClassRecord& HudPanelClass() { return s_HudPanel_Class; }
