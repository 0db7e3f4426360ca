#include "Runtime/Animation/AnimationStateScriptBindings.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

namespace
{
    AnimationState& Required(ManagedObjectHeader* self)
    {
        AnimationState* state = self != nullptr ? static_cast<AnimationState*>(static_cast<ScriptingNativeRecordWrapper*>(self)->nativeRecord) : nullptr;
        if (state == nullptr)
            ScriptingRaiseNullReferenceException("GetRef");
        return *state;
    }
}

namespace AnimationStateScriptBindings
{
float get_time(ManagedObjectHeader* self) { return float(Required(self).GetTime()); }
void set_time(ManagedObjectHeader* self, float value) { Required(self).SetTime(double(value)); }
float get_speed(ManagedObjectHeader* self) { return Required(self).GetSpeed(); }
void set_speed(ManagedObjectHeader* self, float value) { Required(self).SetSpeed(value); }
float get_length(ManagedObjectHeader* self) { return Required(self).GetLength(); }

ManagedString* get_name(ManagedObjectHeader* self)
{
    const EngineString& name = Required(self).GetName();
    return ScriptingStringNewLength(name.data(), name.size());
}
}

void RegisterAnimationInternalCalls()
{
    VEXEL_ANIMATION_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL)
}
