// CommandLineStub: the component whose operations do nothing; the session's command-line pass
// calls its static hook as its last step, the place for a build's own switches.
#pragma once
#include "Game/GameScript.h"

extern ManagedClassRecord CommandLineStub_Class;

void CommandLineStub_Apply(void*, const MethodRecord* method);

void DefineCommandLineStubClass(ManagedImage* image);
