// The platform's stat categories: the key texts IPlatformServices::ReportStat takes, numbered 0
// to 6. 0 is the player's level, 1 the run score; 2 to 6 carry five of the progression's
// statistics.
#pragma once
#include <cstdint>

constexpr int32_t kStatCategoryCount = 7;
constexpr const char* kStatCategoryKeys[kStatCategoryCount] = {"stat.level",  "stat.score",      "stat.gates",        "stat.relays",
                                                               "stat.days",   "stat.best-chain", "stat.clean-landing"};
constexpr int32_t kStatCategoryLevel = 0;
constexpr int32_t kStatCategoryScore = 1;
