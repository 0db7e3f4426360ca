// Rows that time ours beside a peer (another library, a plain loop or a bare call) in the same run.
// VEXEL_PEER_BENCHMARK registers such a row instead of BENCHMARK: scripts/bench then requires each
// of its runs to report "peer_ratio", the peer's time over ours (above 1: faster than the peer).
// Before setting it a row checks that both sides did the same work (the same draws, items, bytes or
// a checksum of the output) and otherwise stops with SkipWithError naming both counts, which
// scripts/bench reports as a failure: a ratio over different work, or over none, measures nothing.
#pragma once
#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

#define VEXEL_PEER_BENCHMARK(function) BENCHMARK(function)

namespace vexelbench
{
// Empty when ours and the peer did the same work, and some; otherwise the text that names both
// counts. Both sides counting nothing is an error too: their times would say nothing of the work.
inline std::string DifferentWork(const char* what, uint64_t ours, uint64_t peer)
{
    if (ours == peer && ours != 0)
        return std::string();
    const char* why = ours == peer ? "ours and the peer did no work: " : "ours and the peer did different work: ";
    return std::string(why) + what + " " + std::to_string(ours) + " (ours) against " + std::to_string(peer) + " (peer)";
}

// The same for a sum of the output both sides produced (colours, positions): equal and not zero.
inline std::string DifferentSums(const char* what, double ours, double peer)
{
    if (ours == peer && ours != 0.0)
        return std::string();
    const char* why = ours == peer ? "ours and the peer did no work: " : "ours and the peer did different work: ";
    return std::string(why) + what + " " + std::to_string(ours) + " (ours) against " + std::to_string(peer) + " (peer)";
}

// The peer's time over ours; 0 when ours took no time.
inline double PeerRatio(double peerSeconds, double ourSeconds) { return ourSeconds > 0.0 ? peerSeconds / ourSeconds : 0.0; }
}
