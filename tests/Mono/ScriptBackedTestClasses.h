// Script classes of the script-backed object tests: "ScriptTests.GameSettings", a scriptable
// object that records its Awake, OnEnable and OnDisable.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

struct ManagedImage;

extern ManagedClassRecord GameSettings_Class;

// Called from the test image's define function after the script test classes.
void DefineScriptBackedTestClasses(ManagedImage* image);
