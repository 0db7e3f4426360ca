// The internal calls whose engine side is the iOS layer (its binding block in InternalCallList.h):
// the on-screen keyboard and the local and remote notifications. The no-graphics start registers
// them once the script runtime is up, before any script runs.
#pragma once

void RegisterPlatformInternalCalls();
