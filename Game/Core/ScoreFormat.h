// The number formats of scores: the one managed format the score popups and the leaderboards'
// rows show a score with, and the grouped text (digits in threes: 1,234,567) the in-run score
// display and the results screen's score show.
#pragma once
#include <cstdint>
#include <string>

constexpr const char* kScoreNumberFormat = "F0";

inline std::string GroupedScoreText(int64_t score)
{
    const uint64_t magnitude = score < 0 ? uint64_t(0) - uint64_t(score) : uint64_t(score);
    std::string digits = std::to_string(magnitude);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(size_t(i), ",");
    return score < 0 ? "-" + digits : digits;
}
