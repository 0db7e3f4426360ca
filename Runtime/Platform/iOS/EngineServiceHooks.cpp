// Engine entries whose services are not built on this platform: camera frames. The entry keeps
// its argument list and answers as the absent service would (nothing registered), so the shell can
// call every entry already.
#include "Runtime/Platform/iOS/EngineEntryPoints.h"

void EngineCameraCaptureFrame(void*, void*) {}
