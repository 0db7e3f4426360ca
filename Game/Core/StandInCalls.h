// The calls the recording stand-ins receive (RunHudScreen, ProgressPanel, PlayerCraft: classes
// whose issues have not built them), one line each ("RunHudScreen.Refresh"), kept in order for
// tests. Each stand-in's issue replaces it with the real class; this file goes with the last of
// them.
#pragma once
#include <string>
#include <vector>

void RecordStandInCall(const std::string& call);
// The lines recorded since the last take, oldest first.
std::vector<std::string> TakeStandInCalls();
