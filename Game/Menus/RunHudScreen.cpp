#include "Game/Menus/RunHudScreen.h"
#include "Game/Core/StandInCalls.h"

using namespace VexelEngine;

ManagedClassRecord RunHudScreen_Class;

namespace
{
    using Hud = RunHudScreen_Instance;

    std::string TextOf(ManagedString* text) { return text != nullptr ? Game::Utf8(text) : std::string("<null>"); }

    ManagedClassRecord* const s_String[] = {&::String_Class};
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_RowParameters[] = {&::Int32_Class, &::Int32_Class, &::Int32_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&RunHudScreen_Refresh>("Refresh"),
        WithParameterClasses(MakeMethod<&RunHudScreen_SetScoreText>("SetScoreText"), s_String),
        WithParameterClasses(MakeMethod<&RunHudScreen_SetMessageText>("SetMessageText"), s_String),
        WithParameterClasses(MakeMethod<&RunHudScreen_SetMultiplierText>("SetMultiplierText"), s_String),
        WithParameterClasses(MakeMethod<&RunHudScreen_ShowValuePopup>("ShowValuePopup"), s_Int),
        WithParameterClasses(MakeMethod<&RunHudScreen_SetRow>("SetRow"), s_RowParameters),
        MakeMethod<&RunHudScreen_StepStreak>("StepStreak"),
        MakeMethod<&RunHudScreen_ResetCells>("ResetCells"),
        MakeMethod<&RunHudScreen_RefreshGoalRows>("RefreshGoalRows"),
        MakeMethod<&RunHudScreen_Restore>("Restore"),
        MakeMethod<&RunHudScreen_ShowMobileHints>("ShowMobileHints"),
        MakeMethod<&RunHudScreen_IsPanelActive>("IsPanelActive", 0, &::Boolean_Class),
        MakeMethod<&RunHudScreen_OnShowPanel>(kRunHudShowPanelMessage),
        MakeMethod<&RunHudScreen_OnHidePanel>(kRunHudHidePanelMessage),
        MakeMethod<&RunHudScreen_OnStreakBonus>(kRunHudStreakMessage),
        MakeMethod<&RunHudScreen_OnMultiplierLost>(kRunHudMultiplierLostMessage),
        MakeMethod<&RunHudScreen_OnPauseHint>(kRunHudPauseHintMessage),
    };
}

void RunHudScreen_Refresh(MonoBehaviour_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("RunHudScreen.Refresh");
}

void RunHudScreen_SetScoreText(Hud* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("RunHudScreen.SetScoreText " + TextOf(text));
}

void RunHudScreen_SetMessageText(Hud* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    self->messageText = text;
    RecordStandInCall("RunHudScreen.SetMessageText " + TextOf(text));
}

void RunHudScreen_SetMultiplierText(Hud* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("RunHudScreen.SetMultiplierText " + TextOf(text));
}

void RunHudScreen_ShowValuePopup(Hud* self, int32_t value, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("RunHudScreen.ShowValuePopup " + std::to_string(value));
}

void RunHudScreen_SetRow(Hud* self, int32_t row, int32_t count, int32_t level, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("RunHudScreen.SetRow " + std::to_string(row) + " " + std::to_string(count) + " " + std::to_string(level));
}

void RunHudScreen_StepStreak(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("RunHudScreen.StepStreak");
}

void RunHudScreen_ResetCells(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("RunHudScreen.ResetCells");
}

void RunHudScreen_RefreshGoalRows(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("RunHudScreen.RefreshGoalRows");
}

void RunHudScreen_Restore(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("RunHudScreen.Restore");
}

void RunHudScreen_ShowMobileHints(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("RunHudScreen.ShowMobileHints");
}

void RunHudScreen_OnShowPanel(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall(std::string("RunHudScreen.") + kRunHudShowPanelMessage);
}

void RunHudScreen_OnHidePanel(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall(std::string("RunHudScreen.") + kRunHudHidePanelMessage);
}

void RunHudScreen_OnStreakBonus(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall(std::string("RunHudScreen.") + kRunHudStreakMessage);
}

void RunHudScreen_OnMultiplierLost(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall(std::string("RunHudScreen.") + kRunHudMultiplierLostMessage);
}

void RunHudScreen_OnPauseHint(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall(std::string("RunHudScreen.") + kRunHudPauseHintMessage);
}

ManagedBool RunHudScreen_IsPanelActive(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    return WidgetKit::Alive(self->messagePanel) && GameObject_get_activeSelf(self->messagePanel, nullptr) != 0 ? 1 : 0;
}

void DefineRunHudScreenClass(ManagedImage* image)
{
    using T = RunHudScreen_Instance;
    ManagedClassBuilder builder(image, RunHudScreen_Class, "", "RunHudScreen", &MonoBehaviour_Class, sizeof(T));
    builder.Field("messageText", offsetof(T, messageText), kTypeString, &::String_Class)
        .Field("messagePanel", offsetof(T, messagePanel), kTypeClass, &GameObject_Class)
        .Field("optionalChild", offsetof(T, optionalChild), kTypeClass, &GameObject_Class);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
