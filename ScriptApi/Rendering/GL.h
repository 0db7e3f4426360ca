// VexelEngine.GL's matrix calls: PushMatrix saves the device's world, view and projection
// matrices, PopMatrix restores them (at most 15 saved at once). Static members, internal calls.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord GL_Class;

    void GL_PushMatrix(void*, const MethodRecord* method);
    void GL_PopMatrix(void*, const MethodRecord* method);

    void DefineGLClass(ManagedImage* image);
}
