#include "Game/Menus/LeaderboardScreen.h"
#include <cstdio>
#include "Game/Core/GameSession.h"

ManagedBool LeaderboardScreen_GetTimeLeftText(void*, ManagedString** text, const MethodRecord*)
{
    *text = Game::Text("");
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (!WidgetKit::Alive(session))
        return 0;
    int64_t ms = GameSession_GetChallengeTimeLeft(session, nullptr);
    if (ms == -1)
        return 0;
    if (ms < 0)
        ms = 0;
    const int64_t seconds = ms / 1000;
    // Two digits each, as a clock shows them.
    char parts[3][24];
    std::snprintf(parts[0], sizeof(parts[0]), "%02d", int((seconds / 3600) % 24));
    std::snprintf(parts[1], sizeof(parts[1]), "%02d", int((seconds / 60) % 60));
    std::snprintf(parts[2], sizeof(parts[2]), "%02d", int(seconds % 60));
    *text = Game::Text(std::string(parts[0]) + kLeaderboardTimeSeparator + parts[1] + kLeaderboardTimeSeparator + parts[2]);
    return 1;
}
