// The script log listener: every log entry is handed to the script's log handler through the
// managed Application.CallLogCallback.
#pragma once

// True adds the listener to the engine's listener list (once), false removes it.
void SetScriptLogCallbackDefined(bool defined);
bool IsScriptLogCallbackDefined();
