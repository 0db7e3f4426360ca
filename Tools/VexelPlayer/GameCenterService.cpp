#include "Tools/VexelPlayer/GameCenterService.h"
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <vector>
#include "Platform/GameKit/GameKit.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"

namespace
{
    struct Service
    {
        bool hasPlayer = false;
        std::string playerID, alias;
        bool hasSignIn = false;
        GameKitAuthenticationOutcome outcome = kGameKitSignsIn;
        std::string refusal;
        std::vector<GameKitAchievementDefinition> achievements;
        std::vector<std::pair<std::string, std::string>> leaderboards;
        struct Score
        {
            std::string leaderboard;
            GKPlayer player;
            int64_t value;
        };
        std::vector<Score> scores;
    };

    // The next space-separated field of line from at (advanced past it and its space); empty when none.
    std::string NextField(const std::string& line, size_t& at)
    {
        if (at >= line.size())
            return std::string();
        const size_t space = line.find(' ', at);
        const size_t end = space == std::string::npos ? line.size() : space;
        std::string field = line.substr(at, end - at);
        at = space == std::string::npos ? line.size() : space + 1;
        return field;
    }

    std::string Rest(const std::string& line, size_t at) { return at < line.size() ? line.substr(at) : std::string(); }

    // Parses one entry into service; the reason when it is not one.
    std::string ParseEntry(const std::string& line, Service& service)
    {
        size_t at = 0;
        const std::string keyword = NextField(line, at);
        if (keyword == "player")
        {
            service.playerID = NextField(line, at);
            service.alias = Rest(line, at);
            if (service.playerID.empty() || service.alias.empty())
                return "a player needs an identifier and an alias";
            service.hasPlayer = true;
            return std::string();
        }
        if (keyword == "signin")
        {
            const std::string outcome = NextField(line, at);
            service.hasSignIn = true;
            service.refusal = Rest(line, at);
            if (outcome == "signs-in" && service.refusal.empty())
                service.outcome = kGameKitSignsIn;
            else if (outcome == "refuses")
                service.outcome = kGameKitRefuses;
            else
                return "a sign-in is \"signs-in\" or \"refuses <error text>\"";
            return std::string();
        }
        if (keyword == "achievement")
        {
            GameKitAchievementDefinition definition;
            definition.identifier = NextField(line, at);
            const std::string points = NextField(line, at);
            definition.title = Rest(line, at);
            char* end = nullptr;
            const long value = std::strtol(points.c_str(), &end, 10);
            if (definition.identifier.empty() || points.empty() || *end != '\0' || value < 0 || value > 1000 || definition.title.empty())
                return "an achievement needs an identifier, its points (0 to 1000) and a title";
            definition.maximumPoints = value;
            service.achievements.push_back(definition);
            return std::string();
        }
        if (keyword == "leaderboard")
        {
            std::string identifier = NextField(line, at);
            std::string title = Rest(line, at);
            if (identifier.empty() || title.empty())
                return "a leaderboard needs an identifier and a title";
            service.leaderboards.emplace_back(std::move(identifier), std::move(title));
            return std::string();
        }
        if (keyword == "score")
        {
            Service::Score score;
            score.leaderboard = NextField(line, at);
            score.player.playerID = NextField(line, at);
            const std::string value = NextField(line, at);
            score.player.alias = Rest(line, at);
            char* end = nullptr;
            errno = 0;
            score.value = std::strtoll(value.c_str(), &end, 10);
            if (score.leaderboard.empty() || score.player.playerID.empty() || value.empty() || *end != '\0' || errno != 0 || score.player.alias.empty())
                return "a score needs a leaderboard, a player identifier, a whole-number value and the player's alias";
            service.scores.push_back(std::move(score));
            return std::string();
        }
        return "unknown entry \"" + keyword + "\"";
    }
}

namespace
{
    // The whole file into service; false with "<file>:<line>: <reason>" in error. With
    // definitionsOnly, achievements and leaderboards are the only entries allowed.
    bool ReadService(const std::filesystem::path& file, Service& service, std::string& error, bool definitionsOnly = false)
    {
        std::ifstream in(file);
        if (!in)
        {
            error = PathForLog(file.string()) + ": cannot be read";
            return false;
        }
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty() || line[0] == '#')
                continue;
            std::string reason;
            if (definitionsOnly && line.rfind("achievement ", 0) != 0 && line.rfind("leaderboard ", 0) != 0)
                reason = "the app's definitions hold achievements and leaderboards only";
            else
                reason = ParseEntry(line, service);
            if (!reason.empty())
            {
                error = PathForLog(file.string()) + ":" + std::to_string(number) + ": " + EscapeForLog(reason);
                return false;
            }
        }
        if (in.bad())
        {
            error = PathForLog(file.string()) + ": cannot be read";
            return false;
        }
        return true;
    }
}

bool CheckGameCenterService(const std::filesystem::path& file, std::string& error)
{
    Service service;
    return ReadService(file, service, error);
}

bool LoadGameCenterService(const std::filesystem::path& file, std::string& error)
{
    Service service;
    if (!ReadService(file, service, error))
        return false;
    // Only a whole file reaches the stand-in.
    if (service.hasPlayer)
        GameKitSetLocalPlayerForTests(service.playerID, service.alias, false);
    if (service.hasSignIn)
        GameKitSetAuthenticationOutcomeForTests(service.outcome, service.refusal);
    for (const GameKitAchievementDefinition& definition : service.achievements)
        GameKitDefineAchievementForTests(definition);
    for (const auto& [identifier, title] : service.leaderboards)
        GameKitDefineLeaderboardForTests(identifier, title);
    for (const Service::Score& score : service.scores)
        GameKitAddScoreForTests(score.leaderboard, score.player, score.value);
    return true;
}

bool LoadAppGameCenterDefinitions(const std::filesystem::path& dataFolder, std::string& error)
{
    const std::filesystem::path file = dataFolder / kGameCenterDefinitionsFile;
    std::error_code failed;
    if (!std::filesystem::is_regular_file(file, failed))
        return true;
    Service service;
    if (!ReadService(file, service, error, true))
        return false;
    for (const GameKitAchievementDefinition& definition : service.achievements)
        GameKitDefineAchievementForTests(definition);
    for (const auto& [identifier, title] : service.leaderboards)
        GameKitDefineLeaderboardForTests(identifier, title);
    // The service's "could not be found" does not say where its definitions came from: a request
    // for one the file lacks (a file cut short, an entry lost) names the file, once an identifier.
    const std::string named = PathForLog(file.string());
    GameKitSetUndefinedListenerForTests([named, told = std::make_shared<std::set<std::string>>()](const char* kind, const std::string& identifier) {
        if (told->insert(std::string(kind) + " " + identifier).second)
            WarningString(FormatString("Game Center: the %s \"%s\" is not among the app's definitions in '%s'", kind, EscapeForLog(identifier).c_str(),
                                       named.c_str())
                              .c_str());
    });
    return true;
}
