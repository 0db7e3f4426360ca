// Shell functions of services whose shell side is not built yet: web transfers. Each keeps its
// argument list and answers as the absent service would (no request). The GL context calls are real.
#include <cstring>
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/UIKit/UIDevice.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

void ShellMakeGLContextCurrent(void* context) { EAGLContext::SetCurrentContext(static_cast<EAGLContext*>(context)); }
void* ShellGetCurrentGLContext() { return EAGLContext::CurrentContext(); }

void* ShellWWWCreateRequest(void*, const char*, const char*, const void*, size_t, const char* const*, int) { return nullptr; }
void ShellWWWStartRequest(void*) {}
bool ShellWWWIsDone(void*) { return true; }
void ShellWWWWaitForCompletion(void*) {}
void ShellWWWAbort(void*) {}
void ShellWWWDestroy(void*) {}

// Objects handed to the engine are owned by the shell here; nothing is retained for the engine.
void ShellReleaseObject(void*) {}
void ShellReleaseObjectIfAny(void*) {}
