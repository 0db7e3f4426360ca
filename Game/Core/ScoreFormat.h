// The one number format of scores: the in-run score display, the score popups and the score rows
// of the leaderboards all show a score with it.
#pragma once

constexpr const char* kScoreNumberFormat = "F0";
