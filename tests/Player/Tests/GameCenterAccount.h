// The -gamecenter file of the "game" data's signed-in player runs: the account and the leaderboards
// of the three scored main worlds, the boards the session's score sync looks up.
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
