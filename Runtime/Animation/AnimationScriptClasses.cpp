#include "Runtime/Animation/AnimationScriptClasses.h"
#include <atomic>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"

namespace
{
const char* const kEngineAssembly = "VexelEngine.dll";
std::atomic<AnimationScriptClasses*> s_Current{nullptr};
AnimationScriptClasses s_Empty{};

void ClearAnimationScriptClasses()
{
    AnimationScriptClasses* record = s_Current.exchange(nullptr, std::memory_order_acq_rel);
    if (record != nullptr)
        VEXEL_DELETE(record, kMemScriptManager);
}

void FillAnimationScriptClasses()
{
    AnimationScriptClasses* record = VEXEL_NEW(AnimationScriptClasses, kMemScriptManager);
    *record = AnimationScriptClasses{};
#define VEXEL_LOOKUP_ANIMATION_CLASS(field, name, optional) \
    record->field = (optional) ? FindScriptingClassOptional(kEngineAssembly, "VexelEngine", name) : FindScriptingClass(kEngineAssembly, "VexelEngine", name);
    VEXEL_ANIMATION_SCRIPT_CLASSES(VEXEL_LOOKUP_ANIMATION_CLASS)
#undef VEXEL_LOOKUP_ANIMATION_CLASS
    AnimationScriptClasses* previous = s_Current.exchange(record, std::memory_order_acq_rel);
    if (previous != nullptr)
        VEXEL_DELETE(previous, kMemScriptManager);
}
} // namespace

const AnimationScriptClasses& AnimationScriptClasses::Get()
{
    static std::atomic<bool> s_Registered{false};
    if (!s_Registered.exchange(true, std::memory_order_acq_rel))
    {
        RegisterScriptClassCacheCallbacks(&FillAnimationScriptClasses, &ClearAnimationScriptClasses);
        FillAnimationScriptClasses();
    }
    AnimationScriptClasses* record = s_Current.load(std::memory_order_acquire);
    return record != nullptr ? *record : s_Empty;
}
