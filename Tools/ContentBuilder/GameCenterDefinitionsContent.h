// The game's Game Center definitions as the device knows them for the app, written into the data
// folder as kGameCenterDefinitionsFile (Tools/VexelPlayer/GameCenterService.h): one achievement
// entry per goal of the achievement table (Game/Services/IosPlatformServices.h) and one leaderboard
// per main-list world that keeps scores, in the -gamecenter file's form.
#pragma once
#include <string>

std::string GameCenterDefinitionsText();
bool WriteGameCenterDefinitions(const std::string& folder);
