// The clip formats' heavy paths against the plainest peers, measured in the same run:
// - BM_ExpandRotationCurvesAgainstMemcpy: ExpandRotationCurves of 100 compressed curves of 60 keys
//   against a memcpy of the keys it produces.
// - BM_ExpandRotationCurvesAgainstBitExtract: the same expansion against a plain loop extracting
//   the same bits (times, rotations and slopes) one bit at a time.
// - BM_StreamedReadOfTheSixSetsAgainstMemcpy: a streamed read of the six curve sets (100 records of
//   60 keys each) against a memcpy of their key arrays.
// - BM_StreamedReadOfAMuscleClipAgainstMemcpy: a streamed read of a muscle clip of 200 curves by 300
//   dense frames, into a clip's fresh allocator, against a memcpy of its sample array.
// - BM_ChainedAllocatorAgainstMalloc: 4096 pieces of mixed sizes and alignments from a
//   ChainedAllocator, then the chain freed, against malloc of the same sizes, then free.
// Each reports peer_ratio, the peer's time over ours, once both sides did the same work.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "bench/PeerComparison.h"
#include "tests/Common/ClipFormatRecords.h"

namespace
{
using Clock = std::chrono::steady_clock;
const int kCurves = 100;
const int kKeys = 60;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Report(benchmark::State& state, const std::string& mismatch, Clock::duration peer, Clock::duration ours)
{
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(Seconds(peer), Seconds(ours));
}

uint64_t KeyCount(const QuaternionCurveSet& curves)
{
    uint64_t keys = 0;
    for (const QuaternionCurve& curve : curves)
        keys += uint64_t(curve.curve.GetKeyCount());
    return keys;
}

// The bits one expanded curve of keyCount keys took from its record.
uint64_t BitsOf(const CompressedAnimationCurve& record, uint64_t keyCount)
{
    const uint64_t slopesPerKey = keyCount != 0 ? record.m_Slopes.m_NumItems / keyCount : 0;
    return keyCount * (record.m_Times.m_BitSize + 32 + slopesPerKey * record.m_Slopes.m_BitSize);
}

// Reads count values of bits bits each, bit by bit, adding them to sum; returns the bits read.
uint64_t ExtractBits(const std::vector<uint8_t>& data, uint64_t count, int bits, uint64_t& sum)
{
    uint64_t bit = 0;
    for (uint64_t i = 0; i < count; ++i)
    {
        uint64_t value = 0;
        for (int b = 0; b < bits; ++b, ++bit)
            value |= uint64_t((data[bit >> 3] >> (bit & 7)) & 1u) << b;
        sum += value;
    }
    return bit;
}

void BM_ExpandRotationCurvesAgainstMemcpy(benchmark::State& state)
{
    const ClipFormatRecords clip = ClipFormatSamples::Clip(kCurves, kKeys);
    QuaternionCurveSet expanded;
    ExpandRotationCurves(clip.m_CompressedRotationCurves, expanded, "Bench", 0);
    std::vector<uint8_t> copy(KeyCount(expanded) * sizeof(KeyframeTpl<Quaternionf>));
    Clock::duration oursTime{}, peerTime{};
    uint64_t oursKeys = 0, peerKeys = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        ExpandRotationCurves(clip.m_CompressedRotationCurves, expanded, "Bench", 0);
        benchmark::DoNotOptimize(expanded.data());
        const Clock::time_point middle = Clock::now();
        size_t at = 0;
        for (const QuaternionCurve& curve : expanded)
        {
            const size_t bytes = curve.curve.GetKeys().size() * sizeof(KeyframeTpl<Quaternionf>);
            std::memcpy(copy.data() + at, curve.curve.GetKeys().data(), bytes);
            at += bytes;
        }
        benchmark::DoNotOptimize(copy.data());
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        peerTime += end - middle;
        oursKeys += KeyCount(expanded);
        peerKeys += at / sizeof(KeyframeTpl<Quaternionf>);
    }
    Report(state, vexelbench::DifferentWork("keys", oursKeys, peerKeys), peerTime, oursTime);
}
VEXEL_PEER_BENCHMARK(BM_ExpandRotationCurvesAgainstMemcpy)->Unit(benchmark::kMicrosecond);

void BM_ExpandRotationCurvesAgainstBitExtract(benchmark::State& state)
{
    const ClipFormatRecords clip = ClipFormatSamples::Clip(kCurves, kKeys);
    const CompressedAnimationCurveSet& compressed = clip.m_CompressedRotationCurves;
    QuaternionCurveSet expanded;
    Clock::duration oursTime{}, peerTime{};
    uint64_t oursBits = 0, peerBits = 0, sum = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        ExpandRotationCurves(compressed, expanded, "Bench", 0);
        benchmark::DoNotOptimize(expanded.data());
        const Clock::time_point middle = Clock::now();
        for (const CompressedAnimationCurve& record : compressed)
        {
            peerBits += ExtractBits(record.m_Times.m_Data, record.m_Times.m_NumItems, record.m_Times.m_BitSize, sum);
            peerBits += ExtractBits(record.m_Values.m_Data, record.m_Values.m_NumItems, 32, sum);
            peerBits += ExtractBits(record.m_Slopes.m_Data, record.m_Slopes.m_NumItems, record.m_Slopes.m_BitSize, sum);
        }
        benchmark::DoNotOptimize(sum);
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        peerTime += end - middle;
        for (size_t i = 0; i < expanded.size(); ++i)
            oursBits += BitsOf(compressed[i], uint64_t(expanded[i].curve.GetKeyCount()));
    }
    Report(state, vexelbench::DifferentWork("bits", oursBits, peerBits), peerTime, oursTime);
}
VEXEL_PEER_BENCHMARK(BM_ExpandRotationCurvesAgainstBitExtract)->Unit(benchmark::kMicrosecond);

template<class Record>
void CopyKeys(const CurveSet<Record>& set, std::vector<uint8_t>& to, size_t& at)
{
    for (const Record& record : set)
    {
        const auto& keys = record.curve.GetKeys();
        const size_t bytes = keys.size() * sizeof(keys[0]);
        std::memcpy(to.data() + at, keys.data(), bytes);
        at += bytes;
    }
}

template<class Record>
uint64_t KeyBytes(const CurveSet<Record>& set)
{
    uint64_t bytes = 0;
    for (const Record& record : set)
        bytes += record.curve.GetKeys().size() * sizeof(record.curve.GetKeys()[0]);
    return bytes;
}

void CopyKeys(const PPtrCurveSet& set, std::vector<uint8_t>& to, size_t& at)
{
    for (const PPtrCurve& record : set)
    {
        std::memcpy(to.data() + at, record.curve.data(), record.curve.size() * sizeof(PPtrKeyframe));
        at += record.curve.size() * sizeof(PPtrKeyframe);
    }
}

uint64_t KeyBytes(const PPtrCurveSet& set)
{
    uint64_t bytes = 0;
    for (const PPtrCurve& record : set)
        bytes += record.curve.size() * sizeof(PPtrKeyframe);
    return bytes;
}

uint64_t SixSetKeyBytes(const ClipFormatRecords& clip)
{
    return KeyBytes(clip.m_RotationCurves) + KeyBytes(clip.m_EulerCurves) + KeyBytes(clip.m_PositionCurves) +
           KeyBytes(clip.m_ScaleCurves) + KeyBytes(clip.m_FloatCurves) + KeyBytes(clip.m_PPtrCurves);
}

void BM_StreamedReadOfTheSixSetsAgainstMemcpy(benchmark::State& state)
{
    ClipFormatRecords clip = ClipFormatSamples::Clip(kCurves, kKeys);
    clip.m_CompressedRotationCurves.clear();
    clip.m_ClipBindingConstant = AnimationClipBindingConstant();
    dynamic_array<uint8_t> stored(kMemAnimation);
    {
        MemoryCacheWriter cacher(stored);
        StreamedDataWriter writer;
        writer.SetupWrite(cacher);
        writer.Transfer(clip, "Base");
        writer.CompleteWriting();
    }
    std::vector<uint8_t> copy(SixSetKeyBytes(clip)), readBack(copy.size());
    ClipFormatRecords read;
    // The keys read must be the keys written before either side is timed.
    auto readAll = [&] {
        MemoryCacheReader cacher(stored);
        StreamedDataReader reader(kNoTransferInstructionFlags, kMemAnimation);
        reader.SetupRead(cacher, 0, stored.size());
        reader.Transfer(read, "Base");
        reader.EndReading();
    };
    auto copyAll = [](const ClipFormatRecords& from, std::vector<uint8_t>& to) {
        size_t at = 0;
        CopyKeys(from.m_RotationCurves, to, at);
        CopyKeys(from.m_EulerCurves, to, at);
        CopyKeys(from.m_PositionCurves, to, at);
        CopyKeys(from.m_ScaleCurves, to, at);
        CopyKeys(from.m_FloatCurves, to, at);
        CopyKeys(from.m_PPtrCurves, to, at);
        return at;
    };
    readAll();
    copyAll(clip, copy);
    if (SixSetKeyBytes(read) != copy.size() || copyAll(read, readBack) != copy.size() || readBack != copy)
    {
        state.SkipWithError("the streamed read did not give back the keys written");
        return;
    }
    Clock::duration oursTime{}, peerTime{};
    uint64_t oursBytes = 0, peerBytes = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        readAll();
        benchmark::DoNotOptimize(read.m_RotationCurves.data());
        const Clock::time_point middle = Clock::now();
        const size_t at = copyAll(clip, copy);
        benchmark::DoNotOptimize(copy.data());
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        peerTime += end - middle;
        oursBytes += SixSetKeyBytes(read);
        peerBytes += at;
    }
    Report(state, vexelbench::DifferentWork("key bytes", oursBytes, peerBytes), peerTime, oursTime);
}
VEXEL_PEER_BENCHMARK(BM_StreamedReadOfTheSixSetsAgainstMemcpy)->Unit(benchmark::kMicrosecond);

void BM_StreamedReadOfAMuscleClipAgainstMemcpy(benchmark::State& state)
{
    MuscleClipRecords source;
    ClipFormatSamples::MuscleClip(source, {0, 200, 300, 0});
    const kinetra::DenseClip& dense = source.m_MuscleClip.Get()->m_Clip->m_DenseClip;
    const size_t sampleBytes = size_t(dense.m_SampleArraySize) * sizeof(float);
    dynamic_array<uint8_t> stored(kMemAnimation);
    {
        MemoryCacheWriter cacher(stored);
        StreamedDataWriter writer;
        writer.SetupWrite(cacher);
        writer.Transfer(source, "Base");
        writer.CompleteWriting();
    }
    // The samples read, or 0 when the clip did not come back whole.
    auto readAll = [&stored, sampleBytes](std::vector<uint8_t>* into) -> uint64_t {
        MuscleClipRecords read;
        MemoryCacheReader cacher(stored);
        StreamedDataReader reader(kNoTransferInstructionFlags, kMemAnimation);
        reader.SetupRead(cacher, 0, stored.size());
        reader.Transfer(read, "Base");
        reader.EndReading();
        const kinetra::ClipMuscleConstant* m = read.m_MuscleClip.Get();
        if (m == nullptr || reader.IsOutOfBounds() || m->m_Clip->m_DenseClip.m_SampleArraySize * sizeof(float) != sampleBytes)
            return 0;
        if (into != nullptr)
            std::memcpy(into->data(), m->m_Clip->m_DenseClip.m_SampleArray.Get(), sampleBytes);
        benchmark::DoNotOptimize(m->m_Clip->m_DenseClip.m_SampleArray.Get());
        return sampleBytes;
    };
    std::vector<uint8_t> copy(sampleBytes), readBack(sampleBytes);
    if (readAll(&readBack) != sampleBytes || std::memcmp(readBack.data(), dense.m_SampleArray.Get(), sampleBytes) != 0)
    {
        state.SkipWithError("the streamed read did not give back the samples written");
        return;
    }
    Clock::duration oursTime{}, peerTime{};
    uint64_t oursBytes = 0, peerBytes = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        oursBytes += readAll(nullptr);
        const Clock::time_point middle = Clock::now();
        std::memcpy(copy.data(), dense.m_SampleArray.Get(), sampleBytes);
        benchmark::DoNotOptimize(copy.data());
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        peerTime += end - middle;
        peerBytes += sampleBytes;
    }
    Report(state, vexelbench::DifferentWork("sample bytes", oursBytes, peerBytes), peerTime, oursTime);
}
VEXEL_PEER_BENCHMARK(BM_StreamedReadOfAMuscleClipAgainstMemcpy)->Unit(benchmark::kMicrosecond);

void BM_ChainedAllocatorAgainstMalloc(benchmark::State& state)
{
    const int kPieces = 4096;
    const uint64_t kSizes[] = {4, 12, 16, 48, 8, 100, 20, 64};
    const uint64_t kAlignments[] = {4, 4, 16, 16, 8, 4, 4, 16};
    std::vector<void*> pieces(kPieces);
    Clock::duration oursTime{}, peerTime{};
    uint64_t oursPieces = 0, peerPieces = 0, oursBytes = 0, peerBytes = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        {
            kinetra::memory::ChainedAllocator chain;
            for (int i = 0; i < kPieces; ++i)
            {
                void* piece = chain.Allocate(kSizes[i % 8], kAlignments[i % 8]);
                if (piece == nullptr)
                    break;
                static_cast<uint8_t*>(piece)[0] = uint8_t(i);
                benchmark::DoNotOptimize(piece);
                ++oursPieces;
                oursBytes += kSizes[i % 8];
            }
        }
        const Clock::time_point middle = Clock::now();
        for (int i = 0; i < kPieces; ++i)
        {
            pieces[i] = std::malloc(kSizes[i % 8]);
            if (pieces[i] == nullptr)
            {
                std::fill(pieces.begin() + i, pieces.end(), nullptr);
                break;
            }
            static_cast<uint8_t*>(pieces[i])[0] = uint8_t(i);
            benchmark::DoNotOptimize(pieces[i]);
            ++peerPieces;
            peerBytes += kSizes[i % 8];
        }
        for (void* piece : pieces)
            std::free(piece);
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        peerTime += end - middle;
    }
    std::string mismatch = vexelbench::DifferentWork("pieces", oursPieces, peerPieces);
    if (mismatch.empty())
        mismatch = vexelbench::DifferentWork("bytes", oursBytes, peerBytes);
    Report(state, mismatch, peerTime, oursTime);
}
VEXEL_PEER_BENCHMARK(BM_ChainedAllocatorAgainstMalloc)->Unit(benchmark::kMicrosecond);
}
