// The calls the recording stand-ins receive (routines no game code provides yet: the two a closed
// settings screen and a progress reset start, "MenuHub.SettingsClosedRoutine" and
// "GameSession.WorldListRefreshRoutine 1"), one line each, kept in order for tests. Each stand-in's issue
// replaces it with the real class; this file goes with the last of them.
#pragma once
#include <string>
#include <vector>

void RecordStandInCall(const std::string& call);
// The lines recorded since the last take, oldest first.
std::vector<std::string> TakeStandInCalls();
