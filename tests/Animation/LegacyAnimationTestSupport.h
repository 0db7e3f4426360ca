// What the legacy component's tests share: a clock in the time manager's slot that the tests step,
// a playing world, clips of one position curve along x (x = the time, so a sampled x is the state
// time), Animation components made over them, and a native probe component with a float field
// that counts the after-load calls animation makes on it.
#pragma once
#include <vector>
#include "Runtime/Animation/Animation.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "tests/Animation/AnimationTestSupport.h"

class LegacyProbe : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(LegacyProbe, Component, false)
public:
    LegacyProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Level, "m_Level");
        transfer.Transfer(m_Other, "m_Other");
    }
    void AwakeAfterLoad(int mode) override
    {
        if (mode == 16)
            ++animatedCalls;
        Super::AwakeAfterLoad(mode);
    }

    float m_Level = 0.0f;
    float m_Other = 0.0f;
    int animatedCalls = 0;
};

class LegacyAnimationTest : public AnimationEventTest
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The clock's time manager advances by `seconds` (frames of 0.1 s).
    void Advance(double seconds);
    double Now() const;

    // A legacy clip of `length` s moving x from 0 to length (path "" unless given); wrap as given.
    AnimationClip& MovingClip(const char* name, float length, int32_t wrapMode, const char* path = "");
    // An Animation on the game object over the clips (default clip: the first, unless given).
    Animation& AddAnimation(GameObject& gameObject, const std::vector<AnimationClip*>& clips, AnimationClip* defaultClip = nullptr);
    // One update of every listed component at the clock's time, as the player loop's hook runs it.
    void Update() { UpdateLegacyAnimations(); }

    float X(GameObject& gameObject) { return gameObject.QueryComponent<Transform>()->GetLocalPosition().x; }

private:
    GameManager* m_PreviousTime = nullptr;
    TimeManager* m_Time = nullptr;
    bool m_WasPlaying = false;
};

// Live allocations under the labels sampling could use.
int32_t LiveAnimationAllocations();
