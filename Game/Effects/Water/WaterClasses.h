// The water components' classes of the game's image, in definition order, and their statics put
// back as a fresh run has them.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

void DefineWaterClasses(ManagedImage* image);
void ResetWaterStatics();
