#include "tests/Mono/CullingGroupTestClass.h"
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

ManagedClassRecord CullingGroup_Class;

namespace
{
    void SendEvents(void*, ManagedObjectHeader* group, intptr_t events, int32_t count, const MethodRecord*)
    {
        CullingGroupBatch batch{group, std::vector<CullingGroupEvent>(size_t(count))};
        if (count > 0)
            std::memcpy(batch.events.data(), reinterpret_cast<const void*>(events), size_t(count) * sizeof(CullingGroupEvent));
        CullingGroupBatches().push_back(std::move(batch));
        if (CullingGroupEventHandler())
            CullingGroupEventHandler()(group);
    }
    ManagedClassRecord* const s_SendEventsParameters[] = {&CullingGroup_Class, &::IntPtr_Class, &::Int32_Class};
    MethodRecord s_SendEvents = WithParameterClasses(MakeMethod<&SendEvents>("SendEvents", kMethodStatic), s_SendEventsParameters);
}

std::vector<CullingGroupBatch>& CullingGroupBatches()
{
    static std::vector<CullingGroupBatch> batches;
    return batches;
}

std::function<void(ManagedObjectHeader*)>& CullingGroupEventHandler()
{
    static std::function<void(ManagedObjectHeader*)> handler;
    return handler;
}

void DefineCullingGroupTestClass(ManagedImage* image)
{
    ManagedClassBuilder(image, CullingGroup_Class, "VexelEngine", "CullingGroup", &::Object_Class, sizeof(ScriptingNativeRecordWrapper))
        .Method(s_SendEvents);
}
