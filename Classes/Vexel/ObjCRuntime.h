// Replacing an instance method of a platform class at run time.
#pragma once
#include "Platform/ObjCRuntime/ObjCRuntime.h"

// Gives `cls` its own method `selector` with `implementation` and the type encoding of the method
// it answers now (its own or inherited); an own method already there gets the implementation
// instead. The class must answer the selector: anything else is a programming error.
void ObjCSetKnownInstanceMethod(ObjCClass* cls, const char* selector, IMP implementation);
