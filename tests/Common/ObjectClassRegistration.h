// For test environments that run without the player: registers the object library's classes with
// their callbacks and transfers from the same list the player's class registration reads. Run it
// before Object::InitializeAllClasses, once per process.
#pragma once
#include "Runtime/Objects/BaseClasses/ObjectClassList.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"

inline void RegisterObjectClassesWithTransfers() { VEXEL_OBJECT_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS) }
