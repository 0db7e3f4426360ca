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

// The same for what both sides produced (pixels, encoded bytes, positions): empty when both hold
// the same bytes, and some; otherwise the text naming the sizes or the first byte where they part.
// A count of items says nothing of whether each side made the right ones.
inline std::string DifferentOutputs(const char* what, const void* ours, size_t oursBytes, const void* peer, size_t peerBytes)
{
    if (oursBytes == 0 && peerBytes == 0)
        return std::string("ours and the peer did no work: ") + what + " empty on both sides";
    if (oursBytes != peerBytes)
        return std::string("ours and the peer did different work: ") + what + " of " + std::to_string(oursBytes) +
               " bytes (ours) against " + std::to_string(peerBytes) + " bytes (peer)";
    const unsigned char* a = static_cast<const unsigned char*>(ours);
    const unsigned char* b = static_cast<const unsigned char*>(peer);
    for (size_t i = 0; i < oursBytes; ++i)
        if (a[i] != b[i])
            return std::string("ours and the peer did different work: ") + what + " differ at byte " + std::to_string(i) +
                   " (" + std::to_string(unsigned(a[i])) + " ours, " + std::to_string(unsigned(b[i])) + " peer)";
    return std::string();
}
// For two contiguous containers of plain values (std::vector, dynamic_array).
template<class A, class B>
inline std::string DifferentOutputs(const char* what, const A& ours, const B& peer)
{
    return DifferentOutputs(what, ours.data(), ours.size() * sizeof(*ours.data()), peer.data(), peer.size() * sizeof(*peer.data()));
}

// The peer's time over ours; 0 when ours took no time.
inline double PeerRatio(double peerSeconds, double ourSeconds) { return ourSeconds > 0.0 ? peerSeconds / ourSeconds : 0.0; }
}
