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

    Rect ToRect(const Rectf& r) { return Rect{r.x, r.y, r.width, r.height}; }

    void Log(const std::string& line) { Debug_Log(nullptr, StringFromUtf8((std::string(ShowcaseGui::kLogPrefix) + line).c_str()), nullptr); }

    void HudPanel_Window(HudPanel_Instance* self, int32_t, const MethodRecord*)
    {
        if (GUI_Button_Text(nullptr, ToRect(ShowcaseGui::kWindowButtonRect), self->windowButtonText, nullptr) != 0)
            Log(ShowcaseGui::kWindowButtonLog);
    }

    ManagedClassRecord* const s_WindowParameters[] = {&::Int32_Class};
    MethodRecord s_Window = WithParameterClasses(MakeMethod<&HudPanel_Window>("DrawWindow"), s_WindowParameters);

    void HudPanel_Awake(HudPanel_Instance* self, const MethodRecord*)
    {
        using namespace ShowcaseGui;
        self->boxText = StringFromUtf8(kBoxText);
        self->labelText = StringFromUtf8(kLabelText);
        self->buttonText = StringFromUtf8(kButtonText);
        self->fieldText = StringFromUtf8(kFieldText);
        self->windowTitle = StringFromUtf8(kWindowTitle);
        self->windowButtonText = StringFromUtf8(kWindowButtonText);
        self->windowFunction = NewDelegate(&WindowFunction_Class, self, &s_Window);
        self->slider = kSliderValue;
    }

    void HudPanel_OnGUI(HudPanel_Instance* self, const MethodRecord*)
    {
        using namespace ShowcaseGui;
        // Read before the controls: the one that takes the event marks it used.
        const int32_t type = Event_get_type(Event_get_current(nullptr, nullptr), nullptr);
        GUI_Box_Text(nullptr, ToRect(kBoxRect), self->boxText, nullptr);
        GUI_Label_Text(nullptr, ToRect(kLabelRect), self->labelText, nullptr);
        if (GUI_Button_Text(nullptr, ToRect(kButtonRect), self->buttonText, nullptr) != 0)
            Log(kButtonLog);

        GUILayout_BeginArea(nullptr, ToRect(kAreaRect), nullptr);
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
            Log(value);
        }
        self->fieldText = GUI_TextField(nullptr, ToRect(kFieldRectInArea), self->fieldText, nullptr);
        GUILayout_EndArea(nullptr, nullptr);

        GUI_Window(nullptr, kWindowID, ToRect(kWindowRect), self->windowFunction, self->windowTitle, nullptr);
    }

    MethodRecord s_Awake = MakeMethod<&HudPanel_Awake>("Awake");
    MethodRecord s_OnGUI = MakeMethod<&HudPanel_OnGUI>("OnGUI");
}

void DefineHudPanelClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_HudPanel_Class, "Driven", "HudPanel", &MonoBehaviour_Class, sizeof(HudPanel_Instance))
        .Method(s_Awake)
        .Method(s_OnGUI)
        .Method(s_Window)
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
