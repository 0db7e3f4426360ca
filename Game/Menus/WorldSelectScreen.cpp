#include "Game/Menus/WorldSelectScreen.h"
#include "Game/Core/StandInCalls.h"
#include <string>

ManagedClassRecord WorldSelectScreen_Class;

namespace
{
    ManagedClassRecord* const s_TwoFlags[] = {&::Boolean_Class, &::Boolean_Class};
    ManagedClassRecord* const s_Mode[] = {&::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&MenuScreen_ctor>(".ctor");
    MethodRecord s_Methods[] = {
        MakeMethod<&WorldSelectScreen_AskNewWorldName>("AskNewWorldName"),
        MakeMethod<&WorldSelectScreen_EditSelected>("EditSelected"),
        WithParameterClasses(MakeMethod<&WorldSelectScreen_SetListFlags>("SetListFlags", kMethodStatic), s_TwoFlags),
        WithParameterClasses(MakeMethod<&WorldSelectScreen_SetMode>("SetMode", kMethodStatic), s_Mode),
        WithParameterClasses(MakeMethod<&WorldSelectScreen_OpenInMode>("OpenInMode"), s_Mode),
    };
}

void WorldSelectScreen_AskNewWorldName(MenuScreen_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("WorldSelectScreen.AskNewWorldName");
}

void WorldSelectScreen_EditSelected(MenuScreen_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("WorldSelectScreen.EditSelected");
}

void WorldSelectScreen_SetListFlags(void*, ManagedBool first, ManagedBool second, const MethodRecord*)
{
    RecordStandInCall("WorldSelectScreen.SetListFlags " + std::to_string(int(first)) + " " + std::to_string(int(second)));
}

void WorldSelectScreen_SetMode(void*, int32_t mode, const MethodRecord*)
{
    RecordStandInCall("WorldSelectScreen.SetMode " + std::to_string(mode));
}

void WorldSelectScreen_OpenInMode(MenuScreen_Instance* self, int32_t mode, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("WorldSelectScreen.OpenInMode " + std::to_string(mode));
}

void DefineWorldSelectScreenClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, WorldSelectScreen_Class, "", "WorldSelectScreen", &PlainMenuScreen_Class, sizeof(MenuScreen_Instance));
    builder.Method(s_Ctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
