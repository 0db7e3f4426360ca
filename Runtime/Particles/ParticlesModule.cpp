#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Particles/ParticleSystemManager.h"

namespace
{
    class ParticlesModule : public IParticleSystem
    {
    public:
        void SyncParticleJobs() override { ::SyncParticleJobs(true); }
    };

    ParticlesModule* s_Module = nullptr;  // main thread only

    void InitializeParticlesModule()
    {
        if (s_Module == nullptr)
            s_Module = VEXEL_NEW(ParticlesModule, kMemParticles);
        SetIParticleSystem(s_Module);
    }

    void ParticlesModuleRegistered() {}

    void CleanupParticlesModule()
    {
        if (GetIParticleSystem() == s_Module)
            SetIParticleSystem(nullptr);
        VEXEL_DELETE(s_Module, kMemParticles);
        s_Module = nullptr;
    }
}

void RegisterParticleSystemModule(EngineModuleCallbacks& callbacks)
{
    callbacks.moduleStart.Register(&InitializeParticlesModule);
    callbacks.moduleRegistered.Register(&ParticlesModuleRegistered);
    callbacks.moduleStop.Register(&CleanupParticlesModule);
}
