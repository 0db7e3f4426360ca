// The sky controller's colour work beside a plain loop in the same run (peer_ratio: the peer's
// time over ours). One frame: SkyController::Blend over eight overrides (mixed priorities, each
// setting sun, sky, ambient, screen colour and intensity, fading in) and the five evaluators
// (ambient, sky, sun, screen, intensity), beside the same weights and colour lerps on plain structs.
// Both sides must end with the same colours (a sum of every channel of every frame's results), and
// ours must allocate no collector bytes per frame (collector_bytes_per_frame, reported, must be 0).
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "Game/Core/SkyController.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "bench/ClassLibrary/ClassLibraryBench.h"
#include "bench/Game/GameBench.h"

using namespace VexelEngine;

namespace
{
    constexpr int32_t kSkyOverrides = 8;
    constexpr int32_t kSkyFrames = 256;
    constexpr float kSkyFrameSeconds = 1.0f / 30.0f;

    struct PlainColour
    {
        float r, g, b, a;
    };
    struct PlainOverride
    {
        PlainColour sun, sky, ambient, screen;
        float intensity, duration, blendWeight, blendIn, blendOut, remaining, weight;
        int32_t priority;
    };

    float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
    PlainColour Lerp(PlainColour a, PlainColour b, float t)
    {
        t = Clamp01(t);
        return PlainColour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    PlainColour Of(int32_t r, int32_t g, int32_t b, int32_t a) { return PlainColour{float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f}; }

    // Override i: priority i % 3, long enough to outlast the run, fading in over 2 s.
    void Channels(int32_t i, int32_t out[4][4])
    {
        for (int32_t c = 0; c < 4; ++c)
            for (int32_t k = 0; k < 4; ++k)
                out[c][k] = (i * 37 + c * 53 + k * 71) % 256;
    }

    SkyController_Instance* MakeSky()
    {
        auto* sky = static_cast<SkyController_Instance*>(NewManagedObject(&SkyController_Class));
        sky->overrides = WidgetKit::NewList(&ActiveOverride_Class);
        sky->world = NewWorldData();
        sky->world->sunIntensity = 0.6f;
        for (int32_t i = 0; i < kSkyOverrides; ++i)
        {
            int32_t ch[4][4];
            Channels(i, ch);
            ColorOverride_Instance* request = NewColorOverride();
            request->override_suncolor = request->override_skycolor = request->override_ambientcolor = request->override_screencolor = 1;
            request->override_intensity = 1;
            request->suncolor = NewColorData(ch[0][0], ch[0][1], ch[0][2], ch[0][3]);
            request->skycolor = NewColorData(ch[1][0], ch[1][1], ch[1][2], ch[1][3]);
            request->ambientcolor = NewColorData(ch[2][0], ch[2][1], ch[2][2], 255);
            request->screencolor = NewColorData(ch[3][0], ch[3][1], ch[3][2], ch[3][3] % 200);
            request->intensity = 0.1f * float(i);
            request->duration = 1.0e6f;
            request->blendweight = 0.5f + 0.05f * float(i);
            request->blendintime = 2.0f;
            request->priority = i % 3;
            SkyController_PushOverride(sky, request, nullptr);
        }
        return sky;
    }

    // The same entries in the controller's order (ascending priority, older first among equals).
    std::vector<PlainOverride> PlainOverrides()
    {
        std::vector<PlainOverride> list;
        for (int32_t i = 0; i < kSkyOverrides; ++i)
        {
            int32_t ch[4][4];
            Channels(i, ch);
            PlainOverride o{};
            o.sun = Of(ch[0][0], ch[0][1], ch[0][2], ch[0][3]);
            o.sky = Of(ch[1][0], ch[1][1], ch[1][2], ch[1][3]);
            o.ambient = Of(ch[2][0], ch[2][1], ch[2][2], 255);
            o.screen = Of(ch[3][0], ch[3][1], ch[3][2], ch[3][3] % 200);
            o.intensity = 0.1f * float(i);
            o.duration = o.remaining = 1.0e6f;
            o.blendWeight = 0.5f + 0.05f * float(i);
            o.blendIn = 2.0f;
            o.blendOut = 0.5f;
            o.priority = i % 3;
            size_t at = list.size();
            while (at > 0 && list[at - 1].priority > o.priority)
                --at;
            list.insert(list.begin() + std::ptrdiff_t(at), o);
        }
        return list;
    }

    double Sum(PlainColour c) { return double(c.r) + double(c.g) + double(c.b) + double(c.a); }
    double Sum(Color c) { return double(c.r) + double(c.g) + double(c.b) + double(c.a); }

    double OurFrame(SkyController_Instance* sky)
    {
        SkyController_Blend(sky, kSkyFrameSeconds, nullptr);
        const Color base{0.2f, 0.3f, 0.4f, 1.0f};
        return Sum(SkyController_ApplyAmbientOverrides(sky, base, nullptr)) + Sum(SkyController_ApplySkyOverrides(sky, base, nullptr)) +
               Sum(SkyController_ApplySunOverrides(sky, base, nullptr)) + Sum(SkyController_ApplyScreenOverrides(sky, Color{1, 1, 1, 0}, nullptr)) +
               double(SkyController_ComputeIntensity(sky, nullptr));
    }

    double PlainFrame(std::vector<PlainOverride>& list, float worldIntensity)
    {
        for (size_t n = list.size(); n-- > 0;)
        {
            PlainOverride& o = list[n];
            o.remaining -= kSkyFrameSeconds;
            float w = 1.0f;
            if (o.remaining < 0.0f && o.blendOut > 0.0f)
                w = (o.remaining + o.blendOut) / o.blendOut;
            const float elapsed = o.duration - o.remaining;
            if (o.blendIn > 0.0f && elapsed < o.blendIn)
                w = 1.0f - (o.blendIn - elapsed) / o.blendIn;
            o.weight = w;
        }
        const PlainColour base{0.2f, 0.3f, 0.4f, 1.0f};
        PlainColour ambient = base, sky = base, sun = base, screen{1, 1, 1, 0};
        float intensity = worldIntensity;
        for (size_t i = 0; i < list.size(); ++i)
        {
            const PlainOverride& o = list[i];
            const float t = o.blendWeight * o.weight;
            ambient = Lerp(ambient, o.ambient, t);
            sky = Lerp(sky, o.sky, t);
            sun = Lerp(sun, o.sun, t);
            screen = Lerp(i == 0 ? PlainColour{o.screen.r, o.screen.g, o.screen.b, 0.0f} : screen, o.screen, t);
            intensity = intensity + (o.intensity - intensity) * Clamp01(t);
        }
        return Sum(ambient) + Sum(sky) + Sum(sun) + Sum(screen) + double(intensity);
    }

    void BM_SkyFrameBesideAPlainLoop(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        // One frame first: the class statics the frame reads are made once, not per frame.
        OurFrame(MakeSky());
        size_t collectorBytes = 0;
        int64_t frames = 0;
        SkyController_Instance* sky = nullptr;
        std::vector<PlainOverride> plain;
        RunBesidePeer(
            state,
            [&] {
                sky = MakeSky();
                const size_t before = GCGetTotalAllocatedBytes();
                double sum = 0.0;
                for (int32_t f = 0; f < kSkyFrames; ++f)
                    sum += OurFrame(sky);
                collectorBytes += GCGetTotalAllocatedBytes() - before;
                frames += kSkyFrames;
                return sum;
            },
            [&] {
                plain = PlainOverrides();
                double sum = 0.0;
                for (int32_t f = 0; f < kSkyFrames; ++f)
                    sum += PlainFrame(plain, 0.6f);
                return sum;
            },
            [&](double ours, double peer) {
                if (List_get_Count(sky->overrides) != kSkyOverrides)
                    return std::string("the sky lost overrides: ") + std::to_string(List_get_Count(sky->overrides));
                if (collectorBytes != 0)
                    return std::string("a sky frame allocated ") + std::to_string(collectorBytes) + " collector bytes";
                return vexelbench::DifferentSums("colour checksum", ours, peer);
            });
        state.counters["collector_bytes_per_frame"] = frames > 0 ? double(collectorBytes) / double(frames) : 0.0;
        state.SetItemsProcessed(int64_t(state.iterations()) * kSkyFrames * kSkyOverrides);
    }

    VEXEL_PEER_BENCHMARK(BM_SkyFrameBesideAPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);
}
