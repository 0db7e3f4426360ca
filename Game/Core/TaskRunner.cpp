#include "Game/Core/TaskRunner.h"

using namespace VexelEngine;

ManagedClassRecord TaskRunner_Class;

namespace
{
    // A runner that goes away takes the stored instance with it.
    void TaskRunner_OnDestroy(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        TaskRunner_Statics* statics = TaskRunnerStatics();
        if (statics->instance == self)
            statics->instance = nullptr;
    }

    MethodRecord s_OnDestroy = MakeMethod<&TaskRunner_OnDestroy>("OnDestroy");
    MethodRecord s_GetInstance = MakeMethod<&TaskRunner_GetInstance>("GetInstance", kMethodStatic, &TaskRunner_Class);
}

TaskRunner_Statics* TaskRunnerStatics() { return WidgetKit::StaticsOf<TaskRunner_Statics>(TaskRunner_Class); }

MonoBehaviour_Instance* TaskRunner_GetInstance(void*, const MethodRecord*)
{
    TaskRunner_Statics* statics = TaskRunnerStatics();
    if (WidgetKit::Alive(statics->instance))
        return statics->instance;
    auto* found = static_cast<MonoBehaviour_Instance*>(Object_FindObjectOfType(nullptr, TypeFromHandle(&TaskRunner_Class), nullptr));
    if (!WidgetKit::Alive(found))
    {
        auto* holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(holder, Game::Text(kTaskRunnerObjectName), nullptr);
        found = static_cast<MonoBehaviour_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&TaskRunner_Class), nullptr));
    }
    statics->instance = found;
    return found;
}

void DefineTaskRunnerClass(ManagedImage* image)
{
    ManagedClassBuilder(image, TaskRunner_Class, "", "TaskRunner", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .StaticField("instance", offsetof(TaskRunner_Statics, instance), kTypeClass, &TaskRunner_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(TaskRunner_Statics))
        .Method(s_OnDestroy)
        .Method(s_GetInstance);
}
