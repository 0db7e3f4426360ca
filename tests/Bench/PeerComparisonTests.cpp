// The work checks of the rows against a peer, run through Google Benchmark itself: a row whose
// peer side is broken on purpose (one pixel off, one pixel short, nothing made) must stop with
// SkipWithError naming the difference and report no peer_ratio; the intact row reports its ratio.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "bench/PeerComparison.h"

namespace
{
enum class Broken { kNothing, kOnePixelOff, kOnePixelShort, kBothEmpty };

std::vector<uint8_t> Gradient(size_t pixels)
{
    std::vector<uint8_t> rgba(pixels * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = uint8_t(i * 7);
    return rgba;
}

// A row in the shape the bench rows have: both sides make their output every iteration, the check
// compares the outputs after the loop and only then sets the ratio.
void PixelRow(benchmark::State& state, Broken broken)
{
    std::vector<uint8_t> ours, peer;
    for (auto _ : state)
    {
        ours = broken == Broken::kBothEmpty ? std::vector<uint8_t>() : Gradient(64);
        peer = broken == Broken::kBothEmpty ? std::vector<uint8_t>() : Gradient(broken == Broken::kOnePixelShort ? 63 : 64);
        if (broken == Broken::kOnePixelOff)
            peer[4 * 17 + 2] ^= 1;
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(peer.data());
    }
    const std::string mismatch = vexelbench::DifferentOutputs("pixels", ours, peer);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(1.0, 1.0);
}

struct Collect : benchmark::BenchmarkReporter
{
    std::vector<Run> runs;
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& report) override { runs.insert(runs.end(), report.begin(), report.end()); }
};
}

TEST(PeerComparison, ARowWhoseSidesMadeDifferentOutputsStopsWithAnError)
{
    struct Case
    {
        const char* name;
        Broken broken;
        const char* error;  // null: the row reports its ratio
    };
    const Case cases[] = {
        {"PeerCheck/intact", Broken::kNothing, nullptr},
        {"PeerCheck/one_pixel_off", Broken::kOnePixelOff, "pixels differ at byte 70 (234 ours, 235 peer)"},
        {"PeerCheck/one_pixel_short", Broken::kOnePixelShort, "pixels of 256 bytes (ours) against 252 bytes (peer)"},
        {"PeerCheck/both_empty", Broken::kBothEmpty, "ours and the peer did no work"},
    };
    for (const Case& c : cases)
        benchmark::RegisterBenchmark(c.name, &PixelRow, c.broken)->Iterations(3);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter, "^PeerCheck/");
    ASSERT_EQ(reporter.runs.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const benchmark::BenchmarkReporter::Run& run = reporter.runs[i];
        const Case& c = cases[i];
        EXPECT_EQ(run.run_name.function_name, c.name);
        if (c.error == nullptr)
        {
            EXPECT_FALSE(run.error_occurred) << c.name << ": " << run.error_message;
            EXPECT_EQ(run.counters.count("peer_ratio"), 1u) << c.name;
            continue;
        }
        EXPECT_TRUE(run.error_occurred) << c.name;
        EXPECT_NE(run.error_message.find(c.error), std::string::npos) << c.name << ": " << run.error_message;
        EXPECT_EQ(run.counters.count("peer_ratio"), 0u) << c.name;
    }
}
