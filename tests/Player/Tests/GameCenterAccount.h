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

// The signed-in account's file whose daily board (the first scored world's) holds `scores` scores:
// other players' from 100000 down in steps of 100, and the local player's last, below them all.
inline std::string DailyBoardGameCenterFile(int scores)
{
    std::string text = SignedInGameCenterFile();
    const std::string board = std::string(kScoredWorldIds[0]) + kLeaderboardSuffix;
    for (int i = 1; i < scores; ++i)
        text += "score " + board + " P:" + std::to_string(i) + " " + std::to_string(100000 - 100 * (i - 1)) + " Pilot" + std::to_string(i) + "\n";
    return text + "score " + board + " G:7 50 Ada\n";
}
