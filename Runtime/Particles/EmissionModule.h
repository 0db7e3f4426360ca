// EmissionModule: how many particles a system makes in one step: a rate over the cycle's
// normalized time, per second or per unit the emitter moved, plus up to four bursts at fixed cycle
// times with a random count between a minimum and a maximum. Its generator makes the per-call and
// per-burst draws, so a seeded system repeats its counts from one play to the next.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"

struct ParticleSystemSettings;

class EmissionModule : public ParticleSystemModule
{
public:
    enum { kClassVersion = 2, kMaxBursts = 4 };
    enum EmissionType : int32_t { kOverTime = 0, kOverDistance = 1 };

    EmissionModule() : ParticleSystemModule(true) {}

    // Seeds the generator with the settings' randomSeed, or with NextAutoRandomSeed when it is 0.
    void SeedRandom(const ParticleSystemSettings& settings);
    ParticleRandom& GetRandom() { return m_Random; }

    // The rate's constant at least 0 (its forms rebuilt); each burst in use at time 0 or later with
    // a maximum no smaller than its minimum; at most four bursts in use.
    void CheckConsistency();

    bool EmitsOverDistance() const { return m_Type == kOverDistance; }
    // The bursts in use: the stored count, never past the four slots.
    int32_t GetBurstCount() const { return m_BurstCount < kMaxBursts ? int32_t(m_BurstCount) : int32_t(kMaxBursts); }

    // The particles of the step from t0 to t1 (cycle times; t1 < t0 when the cycle wrapped) of
    // length dt in a cycle of duration D: the rate's share plus, over time, the bursts of the
    // window. The accumulator keeps the fractional particle between steps and gets the spacing of
    // this step's rate particles; rateCount receives how many of the total the rate made (those are
    // spread over the step, burst particles are not). Draws come from random.
    static uint32_t CalculateEmissionCount(EmissionAccumulator& accumulator, uint32_t& rateCount, ParticleRandom& random, const EmissionModule& module,
                                           const Vector3f& emitterVelocity, float t0, float t1, float dt, float D);

    static const char* GetTypeString() { return "EmissionModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kClassVersion);
        TransferEnabled(transfer);
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(rate, "rate");
        static const char* const kMinNames[kMaxBursts] = {"cnt0", "cnt1", "cnt2", "cnt3"};
        static const char* const kMaxNames[kMaxBursts] = {"cntmax0", "cntmax1", "cntmax2", "cntmax3"};
        static const char* const kTimeNames[kMaxBursts] = {"time0", "time1", "time2", "time3"};
        for (int i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(burstMinCount[i], kMinNames[i]);
        for (int i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(burstMaxCount[i], kMaxNames[i]);
        for (int i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(burstTime[i], kTimeNames[i]);
        transfer.Transfer(m_BurstCount, "m_BurstCount");
        transfer.Align();
        if constexpr (TransferFunction::IsReading())
        {
            // Version 1 stored one count a burst: it is the maximum too.
            if (transfer.IsVersionSmallerOrEqual(1))
                for (int i = 0; i < kMaxBursts; ++i)
                    burstMaxCount[i] = burstMinCount[i];
            if (m_BurstCount > kMaxBursts)
                m_BurstCount = kMaxBursts;
        }
    }

    int32_t m_Type = kOverTime;
    // Particles a second (over time) or a unit of distance, over the cycle's normalized time.
    MinMaxCurve rate;
    float burstTime[kMaxBursts] = {0.0f, 0.0f, 0.0f, 0.0f};  // seconds into the cycle
    uint16_t burstMinCount[kMaxBursts] = {30, 30, 30, 30};
    uint16_t burstMaxCount[kMaxBursts] = {30, 30, 30, 30};
    uint8_t m_BurstCount = 0;

private:
    ParticleRandom m_Random;
};
