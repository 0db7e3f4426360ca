#include "Game/Menus/RunHudScreen.h"
#include "Game/Core/StandInCalls.h"

using namespace VexelEngine;

ManagedClassRecord RunHudScreen_Class;

namespace
{
    MethodRecord s_Refresh = MakeMethod<&RunHudScreen_Refresh>("Refresh");
}

void RunHudScreen_Refresh(MonoBehaviour_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("RunHudScreen.Refresh");
}

void DefineRunHudScreenClass(ManagedImage* image)
{
    ManagedClassBuilder(image, RunHudScreen_Class, "", "RunHudScreen", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_Refresh);
}
