// The engine's script assembly "VexelEngine.dll": the image of every VexelEngine class, as the
// binary that links the compiled script code registers it with the managed-code runtime.
#pragma once

struct ManagedImage;

ManagedImage* GetEngineScriptImage();
// Registers the image and the assembly's metadata rows once (later calls do nothing); before the
// runtime starts.
void RegisterEngineScriptImage();
