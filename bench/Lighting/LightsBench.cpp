// A colour change on 1,000 lights, each a Light component on its own game object: with nobody else
// holding the lights' blocks (changed in place), and with an active-light record of the running
// frame holding each block (the light continues with a private copy, which takes the old block's
// place on the light list). The peer is a plain loop over 1,000 LightParameters that copies each
// struct, stores the colour and derives the colour the frame reads (colour x intensity). Both run
// in the same iteration; `peer_ratio` is the loop's time over ours (the price of the component's
// bookkeeping and of the copies shows as a ratio below 1). Both sides must end with the same sum of
// final colours, and the held row with one private copy per light and iteration, else the row fails.
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightList.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Player/PlayerClasses.h"
#include "bench/PeerComparison.h"

namespace
{
typedef std::chrono::steady_clock Clock;
constexpr size_t kLights = 1000;

class LightRig
{
public:
    LightRig()
    {
        static const bool registered = (RegisterPlayerClasses(), Object::CallInitializeClassCallbacks(), Object::CallPostInitializeClassCallbacks(),
                                        ManagerTable::InitializeClassIDs(GetManagerTable()), true);
        (void)registered;
        static const char* const kComponents[] = {"Transform", "Light", nullptr};
        for (size_t i = 0; i < kLights; ++i)
        {
            GameObject& go = CreateGameObjectWithHideFlags("Bench Light", true, 0, kComponents);
            m_Objects.push_back(&go);
            Light* light = static_cast<Light*>(go.FindComponentByClassID(Light::kClassID));
            light->SetIntensity(0.5f + float(i % 7) * 0.25f);
            lights.push_back(light);
            plain.push_back(light->GetLightData());
        }
    }
    ~LightRig()
    {
        for (GameObject* go : m_Objects)
            DestroyObjectHighLevel(go);
    }

    std::vector<Light*> lights;
    std::vector<LightParameters> plain;

private:
    std::vector<GameObject*> m_Objects;
};

ColorRGBA ColorFor(size_t iteration, size_t light)
{
    const float t = float((iteration * 31 + light) % 255) / 255.0f;
    return ColorRGBA(t, 1.0f - t, 0.5f, 1.0f);
}

void LightColorChange(benchmark::State& state)
{
    const bool held = state.range(0) != 0;
    LightRig rig;
    std::vector<LightParameters> copies(kLights);
    std::vector<SharedLightData*> records(kLights, nullptr);
    double ours = 0.0, peer = 0.0, oursSum = 0.0, peerSum = 0.0;
    size_t iteration = 0, privateCopies = 0;
    for (auto _ : state)
    {
        if (held)
            for (size_t i = 0; i < kLights; ++i)
                (records[i] = &rig.lights[i]->GetLightData())->Retain();
        const Clock::time_point start = Clock::now();
        for (size_t i = 0; i < kLights; ++i)
            rig.lights[i]->SetColor(ColorFor(iteration, i));
        const Clock::time_point middle = Clock::now();
        for (size_t i = 0; i < kLights; ++i)
        {
            copies[i] = rig.plain[i];
            copies[i].m_Color = ColorFor(iteration, i);
            const ColorRGBA& c = copies[i].m_Color;
            const float intensity = copies[i].m_Intensity;
            copies[i].m_FinalColor = ColorRGBA(c.r * intensity, c.g * intensity, c.b * intensity, c.a * intensity);
        }
        benchmark::DoNotOptimize(copies.data());
        const Clock::time_point end = Clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        peer += std::chrono::duration<double>(end - middle).count();
        oursSum = peerSum = 0.0;
        for (size_t i = 0; i < kLights; ++i)
        {
            oursSum += rig.lights[i]->GetLightData().m_FinalColor.r + rig.lights[i]->GetLightData().m_FinalColor.g;
            peerSum += copies[i].m_FinalColor.r + copies[i].m_FinalColor.g;
        }
        if (held)
            for (size_t i = 0; i < kLights; ++i)
            {
                privateCopies += &rig.lights[i]->GetLightData() != records[i] ? 1 : 0;
                records[i]->Release();
            }
        ++iteration;
    }
    if (const std::string different = vexelbench::DifferentSums("final colour sum", oursSum, peerSum); !different.empty())
    {
        state.SkipWithError(different.c_str());
        return;
    }
    // Held lights copy their data once per change; lights nobody holds are changed in place.
    const size_t expectedCopies = held ? iteration * kLights : 0;
    if (privateCopies != expectedCopies)
    {
        const std::string copies = "private copies " + std::to_string(privateCopies) + ", expected " + std::to_string(expectedCopies);
        state.SkipWithError(copies.c_str());
        return;
    }
    if (GetLightList().Count() != kLights)
    {
        state.SkipWithError("the light list does not hold every light");
        return;
    }
    state.counters["peer_ratio"] = vexelbench::PeerRatio(peer, ours);
    state.counters["private_copies_per_iteration"] = iteration > 0 ? double(privateCopies) / double(iteration) : 0.0;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kLights));
}
VEXEL_PEER_BENCHMARK(LightColorChange)->ArgName("held")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}
