// The GUI's copy buffer: one process-wide UTF-8 text that scripts copy to and paste from; the
// platform clipboard is not used. Empty at start; the GUI module's stop empties it. Main thread
// only.
#pragma once
#include "Runtime/Foundation/Strings/EngineString.h"

const EngineString& GetGUISystemCopyBuffer();
void SetGUISystemCopyBuffer(const EngineString& text);
void ClearGUISystemCopyBuffer();
