// The calls the recording stand-ins receive (code whose issues have not built it yet: the main
// menu's news feed, which MainMenuScreen::StartRoutine starts as "MainMenuScreen.NewsRoutine"),
// one line each, kept in order for tests. Each stand-in's issue
// replaces it with the real class; this file goes with the last of them.
#pragma once
#include <string>
#include <vector>

void RecordStandInCall(const std::string& call);
// The lines recorded since the last take, oldest first.
std::vector<std::string> TakeStandInCalls();
