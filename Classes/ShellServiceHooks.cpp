// Shell functions without a home of their own: the GL context calls and the release of objects
// handed to the engine.
#include <cstring>
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/UIKit/UIDevice.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

void ShellMakeGLContextCurrent(void* context) { EAGLContext::SetCurrentContext(static_cast<EAGLContext*>(context)); }
void* ShellGetCurrentGLContext() { return EAGLContext::CurrentContext(); }

// Objects handed to the engine are owned by the shell here; nothing is retained for the engine.
void ShellReleaseObject(void*) {}
void ShellReleaseObjectIfAny(void*) {}
