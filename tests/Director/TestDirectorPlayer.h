// TestDirectorPlayer: the test-only concrete director player (the animator is the only other):
// counts its topology notices, takes its time mode and stage from its fields, and may ask for a
// stage function of its own at stage 2. The director tests and benchmark register it.
#pragma once
#include <atomic>
#include "Runtime/Director/DirectorPlayer.h"
#include "Runtime/Director/FrameData.h"
#include "Runtime/Director/PlayerClock.h"
#include "tests/Common/TestClassIDs.h"

class TestDirectorPlayer : public DirectorPlayer
{
    VEXEL_DECLARE_OBJECT_CLASS(TestDirectorPlayer, DirectorPlayer, false)
public:
    TestDirectorPlayer(MemoryLabel label, ObjectCreationMode mode) : DirectorPlayer(label, mode) {}

    void RegisterStageCallbacks(dynamic_array<StageFunctionRequest>& requests) override
    {
        DirectorPlayer::RegisterStageCallbacks(requests);
        if (extraStage != nullptr)
            requests.push_back(StageFunctionRequest{extraStage, 2});
    }
    void OnGraphTopologyChanged(FrameData& frameData, Playable*, int32_t) override
    {
        topologyChanges.fetch_add(1);
        lastFlags = frameData.frameFlags;
    }
    int32_t GetTimeUpdateMode() const override { return timeMode; }
    void SetUpdateStage() override
    {
        if (m_Clock != nullptr)
            m_Clock->SetUpdateMode(stage);
    }

    std::atomic<int32_t> topologyChanges{0};
    uint32_t lastFlags = 0;
    int32_t timeMode = 1;
    int32_t stage = 2;
    StageFunction extraStage = nullptr;
};

