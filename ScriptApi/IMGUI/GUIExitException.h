// VexelEngine.GUIExitException: a script raises it to leave its OnGUI at once;
// GUIUtility.EndGUIFromException recognises it by exact type (the class is sealed).
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord GUIExitException_Class;

    void GUIExitException_ctor(ManagedException* self, const MethodRecord* method);

    void DefineGUIExitExceptionClass(ManagedImage* image);
}
