// The camera image effects' classes of the game's image, in definition order (bases first), and
// their statics put back as a fresh run has them.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

void DefineEffectClasses(ManagedImage* image);
void ResetEffectStatics();
