// DefineWorldRecordClasses: the world's records, the step records and the world files, in the
// order their fields name one another.
#pragma once
#include "Game/GameScript.h"

void DefineWorldRecordClasses(ManagedImage* image);
