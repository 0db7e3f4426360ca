// Single text both ways over 10^5 values of every magnitude: the round-trip "R" text
// (Single.ToString("R"), managed strings) beside std::to_chars' shortest text, and
// Single.Parse(text, NumberStyles.Float) of those texts beside std::from_chars of the same bytes,
// each pair in the same iteration. Before timing, every text of both sides reads back to its
// value's bits; each parse row checks that both sides read the same bits. peer_ratio is the
// standard library's time over ours.
#include <benchmark/benchmark.h>
#include "bench/ClassLibrary/ClassLibraryBench.h"
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"

namespace
{
    constexpr int32_t kValues = 100000;

    std::vector<float> Values()
    {
        std::vector<float> values;
        values.reserve(kValues);
        uint32_t bits = 12345u;
        while (values.size() < size_t(kValues))
        {
            bits = bits * 1664525u + 1013904223u;
            float value;
            std::memcpy(&value, &bits, sizeof(value));
            if (std::isfinite(value))
                values.push_back(value);
        }
        return values;
    }

    uint32_t Bits(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        return bits;
    }

    std::string Utf8(ManagedString* text)
    {
        char* utf8 = StringToUtf8(text);
        std::string result = utf8;
        FreeNative(utf8);
        return result;
    }

    float PeerParse(const std::string& text)
    {
        float value = 0.0f;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }

    std::string PeerPrint(float value)
    {
        char buffer[32];
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof(buffer), value).ptr);
    }

    void BM_SingleRoundTripPrint(benchmark::State& state)
    {
        std::vector<float> values = Values();
        ManagedString* format = StringFromUtf8("R");
        for (float& value : values)
        {
            ManagedString* ours = Single_ToString_Format(&value, format, nullptr);
            if (Bits(Single_Parse_Style(nullptr, ours, NumberStyles_Float, nullptr)) != Bits(value) || Bits(PeerParse(PeerPrint(value))) != Bits(value))
            {
                state.SkipWithError(("a text does not read back: " + Utf8(ours)).c_str());
                return;
            }
        }
        RunBesidePeer(
            state,
            [&] {
                int64_t printed = 0;
                for (float& value : values)
                    printed += Single_ToString_Format(&value, format, nullptr) != nullptr;
                return printed;
            },
            [&] {
                int64_t printed = 0;
                char buffer[32];
                for (float value : values)
                {
                    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof(buffer), value);
                    benchmark::DoNotOptimize(buffer);
                    printed += written.ptr != buffer;
                }
                return printed;
            },
            [](int64_t ours, int64_t peer) {
                if (ours != kValues)
                    return std::string("our side printed fewer values");
                return vexelbench::DifferentWork("values printed", uint64_t(ours), uint64_t(peer));
            });
        state.SetItemsProcessed(int64_t(state.iterations()) * kValues);
    }
    VEXEL_PEER_BENCHMARK(BM_SingleRoundTripPrint)->UseManualTime()->Unit(benchmark::kMillisecond);

    void BM_SingleParse(benchmark::State& state)
    {
        std::vector<float> values = Values();
        ManagedString* format = StringFromUtf8("R");
        // The texts both sides read: managed strings held by a managed array, their bytes natively.
        ManagedArray* texts = NewManagedArray(ArrayClassOf(&String_Class), kValues);
        std::vector<std::string> peerTexts(static_cast<size_t>(kValues));
        for (int32_t i = 0; i < kValues; ++i)
        {
            ManagedString* text = Single_ToString_Format(&values[size_t(i)], format, nullptr);
            texts->At<ManagedString*>(uint32_t(i)) = text;
            peerTexts[size_t(i)] = Utf8(text);
        }
        RunBesidePeer(
            state,
            [&] {
                uint64_t sum = 0;
                for (int32_t i = 0; i < kValues; ++i)
                    sum += Bits(Single_Parse_Style(nullptr, texts->At<ManagedString*>(uint32_t(i)), NumberStyles_Float, nullptr));
                return sum;
            },
            [&] {
                uint64_t sum = 0;
                for (const std::string& text : peerTexts)
                    sum += Bits(PeerParse(text));
                return sum;
            },
            [](uint64_t ours, uint64_t peer) { return vexelbench::DifferentWork("sum of the bits read", ours, peer); });
        state.SetItemsProcessed(int64_t(state.iterations()) * kValues);
    }
    VEXEL_PEER_BENCHMARK(BM_SingleParse)->UseManualTime()->Unit(benchmark::kMillisecond);
}
