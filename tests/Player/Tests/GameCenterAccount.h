// The -gamecenter file of the "game" data's player runs: a signed-in account and the leaderboards
// of the three scored main worlds, which the session's start-up synchronises.
#pragma once
#include <string>
#include "Game/Core/SaveData.h"
#include "Game/Services/IosPlatformServices.h"

inline std::string SignedInGameCenterFile()
{
    std::string text = "player G:7 Ada\nsignin signs-in\n";
    for (const char* world : kScoredWorldIds)
        text += std::string("leaderboard ") + world + kLeaderboardSuffix + " " + world + "\n";
    return text;
}
