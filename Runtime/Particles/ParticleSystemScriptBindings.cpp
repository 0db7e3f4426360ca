#include "Runtime/Particles/ParticleSystemScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemManager.h"

namespace
{
    ParticleSystem& Self(const void* managed)
    {
        SyncParticleJobs(true);
        return ScriptingObjectToNative<ParticleSystem>(managed);
    }
}

namespace ParticleSystemScriptBindings
{
void set_time(ParticleSystem_Instance* self, float value) { Self(self).SetTime(value); }

ManagedBool Internal_Simulate(ParticleSystem_Instance* self, float t, ManagedBool restart)
{
    Self(self).Simulate(restart != 0, t);
    return 0;
}

ManagedBool Internal_Play(ParticleSystem_Instance* self)
{
    Self(self).Play(true);
    return 0;
}
}

void RegisterParticlesInternalCalls()
{
    VEXEL_PARTICLES_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL)
}
