// Engine entries whose services are not built on this platform yet: web transfers and camera
// frames. Each keeps its argument
// list and answers as the absent service would (nothing registered, nothing pending), so the
// shell can call every entry already.
#include "Runtime/Platform/iOS/EngineEntryPoints.h"

const char* EngineGetLaunchScreenName() { return nullptr; }
void EngineCameraCaptureFrame(void*, void*) {}

void EngineWWWOnStatus(void*, int, const char*) {}
void EngineWWWOnResponseHeaders(void*, int, int64_t, const char*) {}
void EngineWWWOnData(void*, const void*, int64_t, int64_t) {}
void EngineWWWOnDone(void*) {}
void EngineWWWOnUploadProgress(void*, int64_t, int64_t) {}
