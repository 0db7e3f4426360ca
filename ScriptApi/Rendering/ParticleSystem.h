// VexelEngine.ParticleSystem: the script face of the engine's particle system, a Component without
// script-side fields. `time` (set), `Simulate` and `Play` (with or without the children) call the
// engine once per system they reach: the receiver, then depth first in child order every
// descendant reachable through an unbroken chain of children that carry a live particle system.
// A child without one hides its whole subtree.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Transforms/Transform.h"

namespace VexelEngine
{
    struct ParticleSystem_Instance : Component_Instance
    {
    };
    static_assert(sizeof(ParticleSystem_Instance) == sizeof(Object_Instance));

    struct ParticleSystem_Statics
    {
        // The visitor of Play, made on the first Play with an argument and kept.
        ManagedDelegate* cachedPlayVisitor;
    };

    // ParticleSystem/SimulateClosure: one per Simulate call.
    struct SimulateClosure_Instance : ManagedObjectHeader
    {
        float t;
        ManagedBool restart;
    };
    static_assert(offsetof(SimulateClosure_Instance, t) == 16 && offsetof(SimulateClosure_Instance, restart) == 20);

    extern ManagedClassRecord ParticleSystem_Class;
    // ParticleSystem/SystemVisitor: bool (ParticleSystem); true stops the walk at its level.
    extern ManagedClassRecord SystemVisitor_Class;
    extern ManagedClassRecord SimulateClosure_Class;

    ParticleSystem_Statics* ParticleSystemStatics();

    void ParticleSystem_set_time(ParticleSystem_Instance* self, float value, const MethodRecord* method);
    // The engine's answer is always false.
    ManagedBool ParticleSystem_Internal_Simulate(void*, ParticleSystem_Instance* system, float t, ManagedBool restart, const MethodRecord* method);
    ManagedBool ParticleSystem_Internal_Play(void*, ParticleSystem_Instance* system, const MethodRecord* method);
    // Simulate (t, withChildren) restarts.
    void ParticleSystem_Simulate(ParticleSystem_Instance* self, float t, ManagedBool withChildren, const MethodRecord* method);
    void ParticleSystem_Simulate_Restart(ParticleSystem_Instance* self, float t, ManagedBool withChildren, ManagedBool restart,
                                         const MethodRecord* method);
    void ParticleSystem_Play(ParticleSystem_Instance* self, const MethodRecord* method);
    void ParticleSystem_Play_Children(ParticleSystem_Instance* self, ManagedBool withChildren, const MethodRecord* method);
    // The visitor on the receiver, then (recurse) on its child systems, which run whatever the
    // receiver's visit answered; true when either said so.
    ManagedBool ParticleSystem_VisitSystems(ParticleSystem_Instance* self, ManagedBool recurse, ManagedDelegate* visitor, const MethodRecord* method);
    // Visits the child systems of transform depth first; true as soon as one visit answers true.
    // The child enumerator is disposed whichever way the walk ends.
    ManagedBool ParticleSystem_VisitChildSystems(void*, Transform_Instance* transform, ManagedDelegate* visitor, const MethodRecord* method);

    ManagedBool SystemVisitor_Invoke(ManagedDelegate* self, ParticleSystem_Instance* system, const MethodRecord* method);
    ManagedBool SimulateClosure_Simulate(SimulateClosure_Instance* self, ParticleSystem_Instance* system, const MethodRecord* method);

    void DefineParticleSystemClasses(ManagedImage* image);
}
