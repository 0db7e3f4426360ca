// OutsideLimits: the game's bounds on what reaches it from outside (a news answer, the score
// tables' names), in one place, applied before any row is built: a larger answer is refused, the
// entries past the count are dropped and longer texts are shortened.
#pragma once
#include <cstdint>
#include "Game/GameScript.h"

// A list answer's text, in UTF-16 units: a longer one is refused as unreadable.
constexpr int32_t kOutsideAnswerMaxLength = 256 * 1024;
// The news entries kept from one answer, and the rows of one score page.
constexpr int32_t kOutsideListMaxEntries = 50;
constexpr int32_t kOutsideScoreMaxRows = 100;
// Texts shown in a row, in UTF-16 units: a news entry's id, title, summary and date, a player's
// name on a score page. A link that does not fit is dropped instead, as a cut link leads nowhere.
constexpr int32_t kOutsideIdMaxLength = 128;
constexpr int32_t kOutsideTitleMaxLength = 120;
constexpr int32_t kOutsideSummaryMaxLength = 600;
constexpr int32_t kOutsideDateMaxLength = 64;
constexpr int32_t kOutsideLinkMaxLength = 2048;
constexpr int32_t kOutsideNameMaxLength = 64;
// What ends a shortened text.
constexpr const char* kOutsideShortenedMark = "...";

namespace Game
{
    // The text when it fits in maxLength UTF-16 units; else its start (a surrogate pair is never
    // split) followed by kOutsideShortenedMark, maxLength units in all. Null stays null.
    ManagedString* Shortened(ManagedString* text, int32_t maxLength);
}
