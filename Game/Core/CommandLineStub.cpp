#include "Game/Core/CommandLineStub.h"

using namespace VexelEngine;

ManagedClassRecord CommandLineStub_Class;

namespace
{
    MethodRecord s_Apply = MakeMethod<&CommandLineStub_Apply>("Apply", kMethodStatic);
}

void CommandLineStub_Apply(void*, const MethodRecord*) {}

void DefineCommandLineStubClass(ManagedImage* image)
{
    ManagedClassBuilder(image, CommandLineStub_Class, "", "CommandLineStub", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_Apply);
}
