#include "Game/Core/MenuHub.h"
#include "Game/Core/StandInCalls.h"
#include "Game/Menus/ProgressPanel.h"
#include "Game/Menus/RunHudScreen.h"

using namespace VexelEngine;

ManagedClassRecord MenuHub_Class;

namespace
{
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_TwoTexts[] = {&::String_Class, &::String_Class};
    MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&MenuHub_OnGameStateChanged>("OnGameStateChanged"), s_Int),
        MakeMethod<&MenuHub_IsPromptActive>("IsPromptActive", 0, &::Boolean_Class),
        MakeMethod<&MenuHub_OpenOverlay>("OpenOverlay"),
        MakeMethod<&MenuHub_CloseOverlay>("CloseOverlay"),
        WithParameterClasses(MakeMethod<&MenuHub_SendMessageToObject>("SendMessageToObject"), s_TwoTexts),
    };
}

void MenuHub_OnGameStateChanged(MenuHub_Instance* self, int32_t state, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("MenuHub.OnGameStateChanged " + std::to_string(state));
}

ManagedBool MenuHub_IsPromptActive(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->promptActive;
}

void MenuHub_OpenOverlay(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("MenuHub.OpenOverlay");
}

void MenuHub_CloseOverlay(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("MenuHub.CloseOverlay");
}

void MenuHub_SendMessageToObject(MenuHub_Instance* self, ManagedString* objectName, ManagedString* message, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("MenuHub.SendMessageToObject " + Game::Utf8(objectName) + " " + Game::Utf8(message));
}

void DefineMenuHubClass(ManagedImage* image)
{
    using T = MenuHub_Instance;
    ManagedClassBuilder builder(image, MenuHub_Class, "", "MenuHub", &MonoBehaviour_Class, sizeof(T));
    builder.Field("runHud", offsetof(T, runHud), kTypeClass, &RunHudScreen_Class)
        .Field("progressPanel", offsetof(T, progressPanel), kTypeClass, &ProgressPanel_Class)
        .Field("promptActive", offsetof(T, promptActive), kTypeBoolean, &::Boolean_Class);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
