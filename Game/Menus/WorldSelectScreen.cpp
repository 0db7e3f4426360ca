#include "Game/Menus/WorldSelectScreen.h"
#include "Game/Core/StandInCalls.h"

ManagedClassRecord WorldSelectScreen_Class;

namespace
{
    MethodRecord s_Ctor = MakeMethod<&MenuScreen_ctor>(".ctor");
    MethodRecord s_Methods[] = {
        MakeMethod<&WorldSelectScreen_AskNewWorldName>("AskNewWorldName"),
        MakeMethod<&WorldSelectScreen_EditSelected>("EditSelected"),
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

void DefineWorldSelectScreenClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, WorldSelectScreen_Class, "", "WorldSelectScreen", &PlainMenuScreen_Class, sizeof(MenuScreen_Instance));
    builder.Method(s_Ctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
