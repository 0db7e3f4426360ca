// TimeManager: the player's clocks. The frame clock advances once per frame, the fixed clock in
// constant steps that catch up with it, and readers see whichever one is active.
#pragma once
#include <cstdint>
#include "Runtime/Objects/Managers/GameManager.h"

// Seconds on the device's monotonic clock (mach_absolute_time, which a virtual clock may drive);
// tests install their own source to drive the clock.
typedef double (*RealTimeSource)();
void SetRealTimeSource(RealTimeSource source); // null restores the monotonic clock
double GetSecondsSinceStart();

class TimeManager : public GlobalGameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(TimeManager, GlobalGameManager, false)
public:
    struct TimeHolder
    {
        double currentTime;
        double lastTime;
        float deltaTime;
        float smoothDeltaTime;
        float smoothingWeight;
        float inverseDeltaTime;
    };

    TimeManager(MemoryLabel label, ObjectCreationMode mode);
    ~TimeManager() override;

    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void SetDefaultValues() override;

    virtual void Update();
    bool StepFixedFrame();
    void ResetTime(bool nominalFirstDelta);
    void SetPause(bool paused);
    void DidLoadLevel();
    void SetTimeScale(float scale);
    double GetRealtimeSinceStartup() const;

    // Readers: time and delta come from the active holder.
    double GetCurTime() const { return m_ActiveTime.currentTime; }
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.currentTime + m_LevelLoadOffset; }
    float GetDeltaTime() const { return m_ActiveTime.deltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.smoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.inverseDeltaTime; }
    double GetFixedTime() const { return m_FixedTime.currentTime; }
    double GetDynamicTime() const { return m_DynamicTime.currentTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.deltaTime; }
    void SetFixedDeltaTime(float delta);
    float GetMaximumDeltaTime() const { return m_MaximumDeltaTime; }
    void SetMaximumDeltaTime(float delta);
    float GetTimeScale() const { return m_TimeScale; }
    uint32_t GetFrameCount() const { return m_FrameCount; }
    uint32_t GetRenderedFrameCount() const { return m_RenderedFrameCount; }
    int32_t GetCaptureFrameRate() const { return m_CaptureFrameRate; }
    void SetCaptureFrameRate(int32_t rate) { m_CaptureFrameRate = rate; }
    double GetRealtimeSinceStartupAtFrame() const { return m_RealtimeSinceStartup; }
    double GetUnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    bool IsInFixedStep() const { return m_InFixedStep; }
    void SetFrozen(bool frozen) { m_Frozen = frozen; }
    int32_t GetVSyncFrameRate() const { return m_VSyncFrameRate; }
    void SetVSyncFrameRate(int32_t rate) { m_VSyncFrameRate = rate; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_FixedTime.deltaTime, "Fixed Timestep");
        transfer.Transfer(m_MaximumDeltaTime, "Maximum Allowed Timestep");
        transfer.Transfer(m_TimeScale, "m_TimeScale");
    }

private:
    void RefuseUnusableSettings();

    TimeHolder m_FixedTime;
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime;
    bool m_FirstFrame;
    bool m_AfterPause;
    bool m_FirstFixedFrame;
    uint32_t m_FrameCount;
    uint32_t m_RenderedFrameCount;
    int32_t m_CaptureFrameRate;
    double m_ZeroTime;
    double m_StartTime;
    double m_LevelLoadOffset;
    double m_RealtimeSinceStartup;
    double m_UnscaledDeltaTime;
    bool m_Frozen;
    bool m_InFixedStep;
    float m_TimeScale;
    float m_MaximumDeltaTime;
    int32_t m_VSyncFrameRate;
};

// The manager of slot 7, or null.
TimeManager* GetTimeManagerPtr();
