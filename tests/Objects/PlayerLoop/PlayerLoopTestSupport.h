// Shared fixture of the player loop tests: a manual clock with fresh time and delayed call
// managers, every hook and engine step replaced by a recorder, and a probe behaviour that joins
// the update managers directly and records each pass.
#pragma once
#include <string>
#include <vector>
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopSteps.h"
#include "tests/Objects/Time/ManualClock.h"

// What the recorders saw this test, in order ("FrameStartHookA", "RenderCameras:0", "FixedUpdate:a").
std::vector<std::string>& LoopEvents();

// The answer every recorded query gives (0 unless a test sets it).
int& StepAnswer(PlayerLoopStepIndex step);

// A behaviour in the fixed, script, late and native update managers, never registered as an
// object: the managers only need its list nodes.
class LoopProbe : public Behaviour
{
public:
    explicit LoopProbe(const char* tag, bool native = false);
    ~LoopProbe() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void FixedUpdate() override { LoopEvents().push_back("FixedUpdate:" + tag); }
    void Update() override { LoopEvents().push_back((native ? "NativeUpdate:" : "Update:") + tag); }
    void LateUpdate() override { LoopEvents().push_back("LateUpdate:" + tag); }

    std::string tag;
    bool native;
    BehaviourListNode fixedNode;
    BehaviourListNode lateNode;
};

class PlayerLoopFixture : public ClockFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Fills every hook and step with its recorder.
    void RecordEverything();
    // A frame advanced by `seconds` of real time.
    void Loop(double seconds, int flags = 0, bool rendering = true);
    int Count(const std::string& event) const;
    // Position of the first event equal to `event`, or -1.
    int IndexOf(const std::string& event) const;

    bool m_WasPlaying = true;
};
