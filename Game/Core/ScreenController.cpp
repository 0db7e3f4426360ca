#include "Game/Core/ScreenController.h"
#include "Game/Core/StandInCalls.h"

using namespace VexelEngine;

ManagedClassRecord ScreenController_Class;

namespace
{
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    MethodRecord s_GetInstance = MakeMethod<&ScreenController_GetInstance>("GetInstance", kMethodStatic, &ScreenController_Class);
    MethodRecord s_OnStateChanged = WithParameterClasses(MakeMethod<&ScreenController_OnStateChanged>("OnStateChanged"), s_Int);
}

ScreenController_Statics* ScreenControllerStatics() { return WidgetKit::StaticsOf<ScreenController_Statics>(ScreenController_Class); }

MonoBehaviour_Instance* ScreenController_GetInstance(void*, const MethodRecord*)
{
    ScreenController_Statics* statics = ScreenControllerStatics();
    if (WidgetKit::Alive(statics->instance))
        return statics->instance;
    auto* found = static_cast<MonoBehaviour_Instance*>(Object_FindObjectOfType(nullptr, TypeFromHandle(&ScreenController_Class), nullptr));
    if (!WidgetKit::Alive(found))
    {
        auto* holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(holder, Game::Text(kScreenControllerObjectName), nullptr);
        found = static_cast<MonoBehaviour_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&ScreenController_Class), nullptr));
    }
    statics->instance = found;
    return found;
}

void ScreenController_OnStateChanged(MonoBehaviour_Instance* self, int32_t state, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("ScreenController.OnStateChanged " + std::to_string(state));
}

void DefineScreenControllerClass(ManagedImage* image)
{
    ManagedClassBuilder(image, ScreenController_Class, "", "ScreenController", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .StaticField("instance", offsetof(ScreenController_Statics, instance), kTypeClass, &ScreenController_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(ScreenController_Statics))
        .Method(s_GetInstance)
        .Method(s_OnStateChanged);
}
