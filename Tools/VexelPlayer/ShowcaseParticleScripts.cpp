#include "Tools/VexelPlayer/ShowcaseParticleScripts.h"
#include <cstdio>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Rendering/ParticleSystem.h"
#include "Tools/ContentBuilder/ShowcaseParticlesContent.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_ParticleProbe_Class;
    // The step whose lines the printing visitor writes; main thread only.
    const char* s_Step = "";

    // The system's state as one data line on the output.
    ManagedBool ParticleProbe_Print(void*, ParticleSystem_Instance* managed, const MethodRecord*)
    {
        const ParticleSystem* system =
            managed != nullptr ? dynamic_pptr_cast<ParticleSystem>(IDToPointer(ScriptingObjectGetInstanceID(managed))) : nullptr;
        if (system == nullptr)
            return 0;
        const ParticleSystemPlayState& state = system->GetState();
        const ParticleSystemSettings& settings = system->GetSettings();
        const bool paused = !state.playing && !state.restartOnPlay;
        std::printf("Driven.ParticleProbe: %s: %s: playing %d paused %d time %.4f length %.4f looping %d seed %u lifetime %.4f\n", s_Step,
                    system->GetGameObject().GetName(), state.playing ? 1 : 0, paused ? 1 : 0, state.time, settings.lengthInSec,
                    settings.looping ? 1 : 0, settings.randomSeed, system->GetInitialModule().startLifetime.scalar);
        std::fflush(stdout);
        return 0;
    }
    // The receiver's particles after a simulation: their count, the bounds the engine reports and
    // the box of their world positions.
    void PrintParticles(ParticleSystem_Instance* managed)
    {
        ParticleSystem* system = dynamic_pptr_cast<ParticleSystem>(IDToPointer(ScriptingObjectGetInstanceID(managed)));
        if (system == nullptr)
            return;
        const ParticleBuffer& particles = system->GetParticles();
        const Matrix4x4f& localToWorld = system->GetState().localToWorld;
        const bool local = system->GetSettings().moveWithTransform;
        Vector3f low(0.0f, 0.0f, 0.0f), high(0.0f, 0.0f, 0.0f);
        for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        {
            const Vector3f at = local ? localToWorld.MultiplyPoint3(particles.position[i]) : particles.position[i];
            low = i == 0 ? at : Min(low, at);
            high = i == 0 ? at : Max(high, at);
        }
        const AABB bounds = system->GetLocalBounds();
        const Vector3f boundsLow = bounds.GetMin(), boundsHigh = bounds.GetMax();
        std::printf("Driven.ParticleProbe: %s: %s: particles %zu bounds %.4f %.4f %.4f %.4f %.4f %.4f spread %.4f %.4f %.4f %.4f %.4f %.4f\n", s_Step,
                    system->GetGameObject().GetName(), particles.GetParticleCount(), boundsLow.x, boundsLow.y, boundsLow.z, boundsHigh.x,
                    boundsHigh.y, boundsHigh.z, low.x, low.y, low.z, high.x, high.y, high.z);
        std::fflush(stdout);
    }

    ManagedClassRecord* const s_SystemParameter[] = {&ParticleSystem_Class};
    MethodRecord s_Print = WithParameterClasses(MakeMethod<&ParticleProbe_Print>("Print", kMethodStatic, &::Boolean_Class), s_SystemParameter);

    void ParticleProbe_Start(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        using namespace ShowcaseParticles;
        auto* system = static_cast<ParticleSystem_Instance*>(Component_GetComponent(self, TypeFromHandle(&ParticleSystem_Class), nullptr));
        NullCheck(system);
        ManagedDelegate* printer = NewDelegate(&SystemVisitor_Class, nullptr, &s_Print);
        for (int step = 0; step < kProbeStepCount; ++step)
        {
            switch (step)
            {
                case kProbePlay: ParticleSystem_Play(system, nullptr); break;
                case kProbePlayAlone: ParticleSystem_Play_Children(system, 0, nullptr); break;
                case kProbeSetTime: ParticleSystem_set_time(system, kProbeTime, nullptr); break;
                case kProbeSimulate: ParticleSystem_Simulate_Restart(system, 0.0f, 1, 0, nullptr); break;
                case kProbeSimulateRestart: ParticleSystem_Simulate_Restart(system, kProbeSimulateTime, 1, 1, nullptr); break;
            }
            s_Step = kProbeSteps[step];
            ParticleSystem_VisitSystems(system, 1, printer, nullptr);
        }
        PrintParticles(system);
    }
    MethodRecord s_Start = MakeMethod<&ParticleProbe_Start>("Start");
}

void DefineShowcaseParticleScriptClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, s_ParticleProbe_Class, "Driven", ShowcaseParticles::kProbeScriptClass, &MonoBehaviour_Class,
                        sizeof(MonoBehaviour_Instance))
        .Method(s_Start)
        .Method(s_Print);
}
