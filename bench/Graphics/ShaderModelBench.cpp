// The shader model's hot paths, each beside a peer measured in the same run: the variant of an
// already seen keyword set and the id of a registered property name (against std::unordered_map),
// a value found in property sheets of 8, 16 and 64 properties (against reading it by a known index),
// and the content hash of a flat sheet (against memcpy of the same bytes).
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Foundation/Hash/MurmurHash.h"
#include "Runtime/Graphics/Shaders/ShaderProgram.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "bench/PeerComparison.h"

namespace
{
enum { kKeySets = 64, kNames = 256 };

std::vector<ShaderKeywordSet> KeySets()
{
    std::vector<ShaderKeywordSet> sets;
    for (int i = 0; i < kKeySets; ++i)
    {
        ShaderKeywordSet set;
        set.Enable(i % 32);
        set.Enable((i * 5 + 3) % 128);
        set.Enable(64 + i % 64);
        sets.push_back(set);
    }
    return sets;
}

struct KeySetHash
{
    size_t operator()(const ShaderKeywordSet& s) const { return std::hash<uint64_t>()(s.words[0] ^ (s.words[1] * 0x9E3779B97F4A7C15ull)); }
};

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i)
        names.push_back("_BenchProperty" + std::to_string(i));
    return names;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration times one batch of ours and one batch of the peer over the same keys, back to back;
// peer_ratio is the peer's time over ours (1 or more: as fast as the peer or faster). Each call
// returns what it found (a pointer, an id, a value or the bytes hashed): both sides' sums must agree.
template<class Ours, class Peer>
void RunPair(benchmark::State& state, size_t keyCount, Ours ours, Peer peer)
{
    constexpr size_t kBatch = 1024;
    for (int warm = 0; warm < 4; ++warm)
        for (size_t i = 0; i < kBatch; ++i)
        {
            benchmark::DoNotOptimize(ours(i % keyCount));
            benchmark::DoNotOptimize(peer(i % keyCount));
        }
    double oursTime = 0.0, peerTime = 0.0;
    uint64_t oursFound = 0, peerFound = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < kBatch; ++i)
            oursFound += ours((i * 7) % keyCount);
        benchmark::DoNotOptimize(oursFound);
        oursTime += SecondsSince(start);
        start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < kBatch; ++i)
            peerFound += peer((i * 7) % keyCount);
        benchmark::DoNotOptimize(peerFound);
        peerTime += SecondsSince(start);
    }
    const double lookups = double(state.iterations()) * kBatch;
    state.counters["ns_per_lookup"] = oursTime * 1e9 / lookups;
    state.counters["peer_ns_per_lookup"] = peerTime * 1e9 / lookups;
    const std::string mismatch = vexelbench::DifferentWork("the sum of what the lookups found", oursFound, peerFound);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerTime, oursTime);
}

// The variant of a seen keyword set (KeywordVariantCache) against std::unordered_map.
void BM_VariantLookupOfSeenKeywordSet(benchmark::State& state)
{
    const std::vector<ShaderKeywordSet> sets = KeySets();
    Tincture::Program* program = VEXEL_NEW(Tincture::Program, kMemShader, kKeySets, kProgramStageVertex);
    std::unordered_map<ShaderKeywordSet, Tincture::SubProgram*, KeySetHash> peer;
    for (const ShaderKeywordSet& set : sets)
    {
        Tincture::SubProgram* sub = VEXEL_NEW(Tincture::SubProgram, kMemShader, 1, "x", 1, nullptr);
        sub->SetKeywords(set);
        program->AddSubProgram(sub);
        peer[set] = sub;
    }
    // No device: variants stay without GPU programs, and each set is scored once here.
    for (const ShaderKeywordSet& set : sets)
    {
        ShaderKeywordSet actual;
        int32_t status;
        program->GetSubProgram(set, actual, status);
    }
    RunPair(
        state, sets.size(),
        [&](size_t i) {
            ShaderKeywordSet actual;
            int32_t status;
            benchmark::DoNotOptimize(program->GetSubProgram(sets[i], actual, status));
            return uint64_t(KeySetHash()(actual));
        },
        [&](size_t i) { return uint64_t(KeySetHash()(peer.find(sets[i])->second->GetKeywords())); });
    program->Release();
}

// The id of a registered name (PropertyNameToID) against std::unordered_map.
void BM_IdLookupOfRegisteredName(benchmark::State& state)
{
    const std::vector<std::string> names = Names();
    std::unordered_map<std::string, int32_t> peer;
    for (const std::string& name : names)
        peer[name] = PropertyNameToID(name.c_str());
    RunPair(
        state, names.size(), [&](size_t i) { return uint64_t(PropertyNameToID(names[i].c_str())); },
        [&](size_t i) { return uint64_t(peer.find(names[i])->second); });
}

// A sheet of n properties as a material's: a quarter floats, half vectors, the rest textures (each
// with its three vector companions), until n are held.
std::vector<int32_t> FillSheet(ShaderPropertySheet& sheet, int32_t count)
{
    std::vector<int32_t> vectors;
    for (int32_t i = 0; sheet.GetPropertyCount() < count; ++i)
    {
        const int32_t id = PropertyNameToID(("_BenchSheet" + std::to_string(i)).c_str());
        if (i % 4 == 0)
            sheet.SetFloat(id, float(i));
        else if (i % 4 == 3 && sheet.GetPropertyCount() + 4 <= count)
            sheet.AddTexture(id, nullptr);
        else
        {
            sheet.SetVector(id, Vector4f(float(i), 0, 0, 1));
            vectors.push_back(id);
        }
    }
    return vectors;
}

// A vector found by id in the sheet (a linear scan of its group) against the same values read from
// an array by an index known beforehand.
void BM_SheetVectorLookup(benchmark::State& state)
{
    ShaderPropertySheet sheet;
    const std::vector<int32_t> ids = FillSheet(sheet, int32_t(state.range(0)));
    std::vector<Vector4f> byIndex;
    for (int32_t id : ids)
        byIndex.push_back(sheet.GetVectorAtOffset(sheet.FindVector(id)));
    RunPair(
        state, ids.size(), [&](size_t i) { return uint64_t(sheet.GetVectorAtOffset(sheet.FindVector(ids[i])).x); },
        [&](size_t i) { return uint64_t(byIndex[i].x); });
    state.counters["properties"] = double(sheet.GetPropertyCount());
}

// MurmurHash2A over a sheet's flat form against memcpy of the same bytes.
void BM_FlatSheetHash(benchmark::State& state)
{
    ShaderPropertySheet sheet;
    FillSheet(sheet, int32_t(state.range(0)));
    std::vector<uint8_t> flat(sheet.GetFlatSize()), copy(flat.size());
    sheet.WriteFlat(flat.data());
    RunPair(
        state, 1,
        [&](size_t) {
            benchmark::DoNotOptimize(MurmurHash2A(flat.data(), uint32_t(flat.size()), kMurmurSeedShader));
            return uint64_t(flat.size());
        },
        [&](size_t) {
            std::memcpy(copy.data(), flat.data(), flat.size());
            benchmark::ClobberMemory();
            return uint64_t(copy.size());
        });
    state.counters["bytes"] = double(flat.size());
}
}

VEXEL_PEER_BENCHMARK(BM_VariantLookupOfSeenKeywordSet);
VEXEL_PEER_BENCHMARK(BM_IdLookupOfRegisteredName);
VEXEL_PEER_BENCHMARK(BM_SheetVectorLookup)->Arg(8)->Arg(16)->Arg(64);
VEXEL_PEER_BENCHMARK(BM_FlatSheetHash)->Arg(8)->Arg(16)->Arg(64);
