#include "Game/Menus/ProgressPanel.h"
#include "Game/Core/StandInCalls.h"

using namespace VexelEngine;

ManagedClassRecord ProgressPanel_Class;

namespace
{
    ManagedClassRecord* const s_Object[] = {&::Object_Class};
    MethodRecord s_ShowItemSlots = WithParameterClasses(MakeMethod<&ProgressPanel_ShowItemSlots>("ShowItemSlots"), s_Object);
}

void ProgressPanel_ShowItemSlots(MonoBehaviour_Instance* self, ManagedObjectHeader* craft, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall(std::string("ProgressPanel.ShowItemSlots ") + (craft != nullptr ? "craft" : "null"));
}

void DefineProgressPanelClass(ManagedImage* image)
{
    ManagedClassBuilder(image, ProgressPanel_Class, "", "ProgressPanel", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_ShowItemSlots);
}
