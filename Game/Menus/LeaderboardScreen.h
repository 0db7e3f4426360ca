// LeaderboardScreen's static time-left text, which the leaderboard screen and the results screen
// show: the time left in the current challenge period as hours (of the day), minutes and seconds.
// The screen's own class is not built yet; its issue adds it beside this function.
#pragma once
#include "Game/GameScript.h"

constexpr const char* kLeaderboardTimeSeparator = ":";

// False (the text empty) without a session or while no challenge period runs; else true with the
// text, negative milliseconds counting as 0 and whole days left out.
ManagedBool LeaderboardScreen_GetTimeLeftText(void*, ManagedString** text, const MethodRecord* method);
