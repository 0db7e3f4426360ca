#include "Tools/VexelPlayer/ShowcaseParticleScripts.h"
#include <cstdio>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Objects/Object.h"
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
        // Both play on from there.
        ParticleSystem_Play(system, nullptr);
    }
    MethodRecord s_Start = MakeMethod<&ParticleProbe_Start>("Start");

    const ParticleSystem* NativeSystem(ParticleSystem_Instance* managed)
    {
        return managed != nullptr ? dynamic_pptr_cast<ParticleSystem>(IDToPointer(ScriptingObjectGetInstanceID(managed))) : nullptr;
    }

    // The particle systems playing, as a script finds them.
    int32_t PlayingSystems()
    {
        ManagedArray* systems = Object_FindObjectsOfType(nullptr, TypeFromHandle(&ParticleSystem_Class), nullptr);
        int32_t playing = 0;
        for (int32_t i = 0; systems != nullptr && i < systems->GetLength(); ++i)
        {
            const ParticleSystem* system = NativeSystem(static_cast<ParticleSystem_Instance*>(ArrayElement<ManagedObjectHeader*>(systems, i)));
            playing += system != nullptr && system->GetState().playing ? 1 : 0;
        }
        return playing;
    }

    // At the load: the delta time and the playing systems of the update the loaded scene's systems
    // get at once.
    void ParticleProbe_Awake(MonoBehaviour_Instance*, const MethodRecord*)
    {
        StaticConstructorGuard(&Time_Class);
        std::printf("Driven.ParticleProbe load: delta %.9g playing %d\n", double(VEXEL_ICALL(Time_get_deltaTime)()), PlayingSystems());
        std::fflush(stdout);
    }
    MethodRecord s_Awake = MakeMethod<&ParticleProbe_Awake>("Awake");

    // "Burst"'s system, found at the first frame, and its particle count and playing state as last
    // printed.
    InstanceID s_Burst = 0;
    std::string s_BurstLast;

    std::string FrameLine(int32_t frame, const ParticleSystem& system)
    {
        char text[192];
        std::snprintf(text, sizeof(text), "Driven.ParticleProbe frame %d: %s: particles %zu time %.4f playing %d", frame, system.GetGameObject().GetName(),
                      system.GetParticleCount(), system.GetState().time, system.GetState().playing ? 1 : 0);
        return text;
    }

    // Before the frame's particle update, so everything read is as the last frame left it: the
    // frame's time and delta time and the systems playing, which this frame's update takes; every
    // kProbeEveryFrames-th frame "Sparks"' and "Burst"'s lines, and "Burst"'s whenever its particle
    // count or playing state changed.
    void ParticleProbe_Update(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        using namespace ShowcaseParticles;
        StaticConstructorGuard(&Time_Class);
        const int32_t frame = VEXEL_ICALL(Time_get_frameCount)();
        std::printf("Driven.ParticleProbe frame %d: time %.6f delta %.9g playing %d\n", frame, double(VEXEL_ICALL(Time_get_time)()),
                    double(VEXEL_ICALL(Time_get_deltaTime)()), PlayingSystems());
        const bool every = frame % kProbeEveryFrames == 0;
        if (every)
            if (const ParticleSystem* sparks = NativeSystem(static_cast<ParticleSystem_Instance*>(
                    Component_GetComponent(self, TypeFromHandle(&ParticleSystem_Class), nullptr))))
                std::printf("%s\n", FrameLine(frame, *sparks).c_str());
        if (s_Burst == 0)
            if (GameObject_Instance* burst = GameObject_Find(nullptr, StringFromUtf8(kBurst.name), nullptr))
                if (Component_Instance* component = GameObject_GetComponent(burst, TypeFromHandle(&ParticleSystem_Class), nullptr))
                    s_Burst = ScriptingObjectGetInstanceID(component);
        if (const ParticleSystem* burst = dynamic_pptr_cast<ParticleSystem>(IDToPointer(s_Burst)))
        {
            char state[64];
            std::snprintf(state, sizeof(state), "particles %zu playing %d", burst->GetParticleCount(), burst->GetState().playing ? 1 : 0);
            if (every || state != s_BurstLast)
                std::printf("%s\n", FrameLine(frame, *burst).c_str());
            s_BurstLast = state;
        }
        std::fflush(stdout);
    }
    MethodRecord s_Update = MakeMethod<&ParticleProbe_Update>("Update");
}

void DefineShowcaseParticleScriptClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, s_ParticleProbe_Class, "Driven", ShowcaseParticles::kProbeScriptClass, &MonoBehaviour_Class,
                        sizeof(MonoBehaviour_Instance))
        .Method(s_Awake)
        .Method(s_Start)
        .Method(s_Update)
        .Method(s_Print);
}
