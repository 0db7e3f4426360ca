// DefineWorldRecordClasses: the world's records, the step records, the world files, the pooled
// world object and the step registry and runner, in the order their fields name one another.
#pragma once
#include "Game/GameScript.h"

void DefineWorldRecordClasses(ManagedImage* image);
