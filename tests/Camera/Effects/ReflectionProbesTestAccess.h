// Registration of probe records with the reflection probes' manager: the probe component that
// would register them is not part of this system, so tests do it through this access struct.
#pragma once
#include "Runtime/Camera/Effects/ReflectionProbes.h"

struct ReflectionProbesTestAccess
{
    static void Add(ReflectionProbes& manager, ReflectionProbeRecord& probe) { manager.AddProbe(probe); }
    static void Remove(ReflectionProbes& manager, ReflectionProbeRecord& probe) { manager.RemoveProbe(probe); }
};
