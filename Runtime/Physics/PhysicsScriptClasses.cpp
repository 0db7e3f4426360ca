#include "Runtime/Physics/PhysicsScriptClasses.h"
#include <atomic>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"

namespace
{
const char* const kEngineAssembly = "VexelEngine.dll";
std::atomic<PhysicsScriptClasses*> s_Current{nullptr};
PhysicsScriptClasses s_Empty{};

void ClearPhysicsScriptClasses()
{
    PhysicsScriptClasses* record = s_Current.exchange(nullptr, std::memory_order_acq_rel);
    if (record != nullptr)
        VEXEL_DELETE(record, kMemScriptManager);
}

void FillPhysicsScriptClasses()
{
    PhysicsScriptClasses* record = VEXEL_NEW(PhysicsScriptClasses, kMemScriptManager);
    *record = PhysicsScriptClasses{};
#define VEXEL_LOOKUP_PHYSICS_CLASS(field, name, optional) \
    record->field = (optional) ? FindScriptingClassOptional(kEngineAssembly, "VexelEngine", name) : FindScriptingClass(kEngineAssembly, "VexelEngine", name);
    VEXEL_PHYSICS_SCRIPT_CLASSES(VEXEL_LOOKUP_PHYSICS_CLASS)
#undef VEXEL_LOOKUP_PHYSICS_CLASS
    PhysicsScriptClasses* previous = s_Current.exchange(record, std::memory_order_acq_rel);
    if (previous != nullptr)
        VEXEL_DELETE(previous, kMemScriptManager);
}
} // namespace

const PhysicsScriptClasses& PhysicsScriptClasses::Get()
{
    static std::atomic<bool> s_Registered{false};
    if (!s_Registered.exchange(true, std::memory_order_acq_rel))
    {
        RegisterScriptClassCacheCallbacks(&FillPhysicsScriptClasses, &ClearPhysicsScriptClasses);
        FillPhysicsScriptClasses();
    }
    PhysicsScriptClasses* record = s_Current.load(std::memory_order_acquire);
    return record != nullptr ? *record : s_Empty;
}
