// Shell functions without a home of their own: the GL context calls and the objects handed to
// the engine.
#include <cstring>
#include <map>
#include "Classes/ShellServiceHooks.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/UIKit/UIDevice.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

void ShellMakeGLContextCurrent(void* context) { EAGLContext::SetCurrentContext(static_cast<EAGLContext*>(context)); }
void* ShellGetCurrentGLContext() { return EAGLContext::CurrentContext(); }

namespace
{
    // Objects whose last reference the engine holds, with what releases each.
    std::map<void*, void (*)(void*)>& HandedObjects()
    {
        static std::map<void*, void (*)(void*)> objects;
        return objects;
    }
}

void ShellHandObjectToEngine(void* object, void (*release)(void*))
{
    if (object != nullptr && release != nullptr)
        HandedObjects()[object] = release;
}

size_t ShellObjectsHeldByEngine() { return HandedObjects().size(); }

void ShellReleaseObject(void* object)
{
    auto found = HandedObjects().find(object);
    if (found == HandedObjects().end())
        return;
    void (*release)(void*) = found->second;
    HandedObjects().erase(found);
    release(object);
}

void ShellReleaseObjectIfAny(void* object)
{
    if (object != nullptr)
        ShellReleaseObject(object);
}
