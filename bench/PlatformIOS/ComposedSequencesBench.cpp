// The keyboard's composed character sequences over 10,000 mixed characters (letters, combining
// marks, emoji with skin tones, joined families, flags, Hangul, CJK), beside ICU's character break
// iterator used directly on the same UTF-16 text, in the same iteration. The row reports
// `peer_ratio` (ICU's time over ours) and skips with an error unless both found the same sequence
// ends (their count and the sum of their offsets).
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>
#include <unicode/ubrk.h>
#include "Classes/UI/ComposedSequences.h"
#include "bench/PeerComparison.h"

namespace
{
    using Clock = std::chrono::steady_clock;
    constexpr int kCharacters = 10000;

    // The text: the pieces in turn, each one user-perceived character.
    std::u16string MixedText()
    {
        const char16_t* const pieces[] = {
            u"a", u"e\u0301", u"\U0001F44D\U0001F3FD", u"Z", u"\U0001F1EB\U0001F1F7", u"\u1100\u1161\u11A8", u"7",
            u"\U0001F468\u200D\U0001F469\u200D\U0001F467", u"\u6F22", u"o\u0308\u0323", u" ", u"\u2764\uFE0F", u"1\uFE0F\u20E3",
        };
        std::u16string text;
        for (int i = 0; i < kCharacters; ++i)
            text += pieces[size_t(i) % (sizeof(pieces) / sizeof(pieces[0]))];
        return text;
    }

    uint64_t Sum(const std::vector<size_t>& ends)
    {
        uint64_t sum = 0;
        for (size_t end : ends)
            sum += end;
        return sum;
    }

    void BM_ComposedSequencesBesideICU(benchmark::State& state)
    {
        const std::u16string text = MixedText();
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* icu = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        if (U_FAILURE(status))
        {
            state.SkipWithError("ICU's character break iterator did not open");
            return;
        }
        std::vector<size_t> ours, peer;
        ours.reserve(kCharacters);
        peer.reserve(kCharacters);
        bool split = true;
        double ourSeconds = 0.0, peerSeconds = 0.0;
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            split = ComposedSequenceEnds(text.data(), text.size(), ours) && split;
            benchmark::DoNotOptimize(ours.data());
            const Clock::time_point middle = Clock::now();
            peer.clear();
            ubrk_setText(icu, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()), &status);
            ubrk_first(icu);
            for (int32_t at = ubrk_next(icu); at != UBRK_DONE; at = ubrk_next(icu))
                peer.push_back(size_t(at));
            benchmark::DoNotOptimize(peer.data());
            const Clock::time_point end = Clock::now();
            ourSeconds += std::chrono::duration<double>(middle - start).count();
            peerSeconds += std::chrono::duration<double>(end - middle).count();
        }
        ubrk_close(icu);
        if (!split || U_FAILURE(status))
            state.SkipWithError("a split failed");
        else if (const std::string different = vexelbench::DifferentWork("sequences", ours.size(), peer.size()); !different.empty())
            state.SkipWithError(different.c_str());
        else if (const std::string offsets = vexelbench::DifferentWork("sum of sequence ends", Sum(ours), Sum(peer)); !offsets.empty())
            state.SkipWithError(offsets.c_str());
        else if (ours.size() != size_t(kCharacters))
            state.SkipWithError(("the text split into " + std::to_string(ours.size()) + " sequences, not " + std::to_string(kCharacters)).c_str());
        state.SetItemsProcessed(int64_t(state.iterations()) * kCharacters);
        if (!state.error_occurred())
            state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, ourSeconds);
    }
    VEXEL_PEER_BENCHMARK(BM_ComposedSequencesBesideICU);
}
