#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include <atomic>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"

namespace
{
    const char* const kEngineAssembly = "VexelEngine.dll";
    // Written at domain load on the main thread; read by any attached thread afterwards.
    std::atomic<CommonScriptingClasses*> s_Current{nullptr};
    // Stands in while no record has been built, so readers never see a null record.
    CommonScriptingClasses s_Empty{};

    void ReleaseCommonScriptingClasses()
    {
        CommonScriptingClasses* record = s_Current.exchange(nullptr, std::memory_order_acq_rel);
        if (record != nullptr)
            VEXEL_DELETE(record, kMemScriptManager);
    }

    void BuildCommonScriptingClasses()
    {
        CommonScriptingClasses* record = VEXEL_NEW(CommonScriptingClasses, kMemScriptManager);
        *record = CommonScriptingClasses{};
#define VEXEL_LOOKUP_CLASS(field, ns, name, optional) \
    record->field = (optional) ? FindScriptingClassOptional(kEngineAssembly, ns, name) : FindScriptingClass(kEngineAssembly, ns, name);
#define VEXEL_LOOKUP_METHOD(field, ns, klass, name, optional) \
    record->field = (optional) ? FindScriptingMethodOptional(kEngineAssembly, ns, klass, name) : FindScriptingMethod(kEngineAssembly, ns, klass, name);
        VEXEL_COMMON_SCRIPTING_CLASSES(VEXEL_LOOKUP_CLASS, VEXEL_LOOKUP_METHOD)
#undef VEXEL_LOOKUP_CLASS
#undef VEXEL_LOOKUP_METHOD
        // The previous record is freed: every reader takes the record afresh at the time of use.
        CommonScriptingClasses* previous = s_Current.exchange(record, std::memory_order_acq_rel);
        if (previous != nullptr)
            VEXEL_DELETE(previous, kMemScriptManager);
    }
}

const CommonScriptingClasses& GetCommonScriptingClasses()
{
    static std::atomic<bool> s_Registered{false};
    if (!s_Registered.exchange(true, std::memory_order_acq_rel))
    {
        RegisterScriptClassCacheCallbacks(&BuildCommonScriptingClasses, &ReleaseCommonScriptingClasses);
        BuildCommonScriptingClasses();
    }
    CommonScriptingClasses* record = s_Current.load(std::memory_order_acquire);
    return record != nullptr ? *record : s_Empty;
}
