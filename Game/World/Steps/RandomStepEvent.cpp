#include "Game/World/Steps/RandomStepEvent.h"
#include "Game/World/WorldXmlNames.h"

using namespace VexelEngine;

ManagedClassRecord RandomStepEvent_Class;

namespace
{
    ManagedObjectHeader* Random_Execute(StepEvent_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId, const MethodRecord*)
    {
        return NewStepEventRoutine(self, owner, contextId, true);
    }

    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&StepEvent_ctor>(".ctor");
    MethodRecord s_Execute = WithParameterClasses(MakeMethod<&Random_Execute>("Execute", kMethodVirtual, &IEnumerator_Class), s_OwnerContext);
}

StepEvent_Instance* NewRandomStepEvent(const char* name)
{
    auto* event = static_cast<StepEvent_Instance*>(NewManagedObject(&RandomStepEvent_Class));
    StepEvent_ctor(event, nullptr);
    event->name = Game::Text(name);
    return event;
}

void DefineRandomStepEventClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, RandomStepEvent_Class, "", WorldXml::kRandomStepEvent, &StepEvent_Class, sizeof(StepEvent_Instance));
    builder.Method(s_Ctor).Virtual(kSlotStepExecute, s_Execute);
    StepEventVirtuals(builder);
}
