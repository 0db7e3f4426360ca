// The calls the recording stand-ins receive, one line each, kept in order for tests: the one
// routine the game starts that no Part gives behaviour, the menu root's coroutine for a closed
// settings screen ("MenuHub.SettingsClosedRoutine").
#pragma once
#include <string>
#include <vector>

void RecordStandInCall(const std::string& call);
// The lines recorded since the last take, oldest first.
std::vector<std::string> TakeStandInCalls();
