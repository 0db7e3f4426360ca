// Engine entries whose services are not built on this platform yet: the launch screen and camera
// frames. Each keeps its argument
// list and answers as the absent service would (nothing registered, nothing pending), so the
// shell can call every entry already.
#include "Runtime/Platform/iOS/EngineEntryPoints.h"

const char* EngineGetLaunchScreenName() { return nullptr; }
void EngineCameraCaptureFrame(void*, void*) {}
