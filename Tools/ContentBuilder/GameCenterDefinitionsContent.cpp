#include "Tools/ContentBuilder/GameCenterDefinitionsContent.h"
#include <filesystem>
#include <fstream>
#include "Game/Core/GameSession.h"
#include "Game/Services/IosPlatformServices.h"
#include "Game/World/WorldXmlNames.h"
#include "Tools/VexelPlayer/GameCenterService.h"

namespace
{
    // Every achievement is worth the same; the service only checks the points' range.
    constexpr int kAchievementPoints = 20;
}

std::string GameCenterDefinitionsText()
{
    std::string text = "# The game's achievements and leaderboards.\n";
    for (const AchievementGoalRow& goal : kAchievementGoals)
        text += std::string("achievement ") + goal.id + " " + std::to_string(kAchievementPoints) + " " + goal.id + "\n";
    for (int32_t i = 0; i < kMainWorldCount; ++i)
        if (kMainWorldLeaderboards[i])
            text += std::string("leaderboard ") + WorldXml::kBuiltInWorldIds[i] + kLeaderboardSuffix + " " + WorldXml::kBuiltInWorldIds[i] + "\n";
    return text;
}

bool WriteGameCenterDefinitions(const std::string& folder)
{
    const std::string text = GameCenterDefinitionsText();
    std::ofstream file(std::filesystem::path(folder) / kGameCenterDefinitionsFile, std::ios::binary | std::ios::trunc);
    file.write(text.data(), std::streamsize(text.size()));
    return bool(file);
}
