#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/EditorExtension.h"
#include "tests/Objects/Time/ManualClock.h"

namespace
{
    std::vector<std::string> s_Log;

    struct Tag
    {
        const char* name;
        DelayedCallManager* manager;
    };

    void Record(Object*, void* userData) { s_Log.push_back(static_cast<Tag*>(userData)->name); }
    void RecordOther(Object*, void* userData) { s_Log.push_back(std::string("other:") + static_cast<Tag*>(userData)->name); }
    void Cleanup(void* userData) { s_Log.push_back(std::string("cleanup:") + static_cast<Tag*>(userData)->name); }

    class DelayedCallTest : public ClockFixture
    {
    protected:
        void SetUp() override
        {
            ClockFixture::SetUp();
            s_Log.clear();
            target = Object::Produce(EditorExtension::kClassID, 0, kMemBaseObject, kRegisterLocking);
            Frame(0.0); // consumed
            Frame(0.1); // time 0.02, frame 2
        }
        void TearDown() override
        {
            Object::DeleteObject(target);
            ClockFixture::TearDown();
        }
        Object* target = nullptr;
    };
}

TEST_F(DelayedCallTest, PassMasksPickTheCalls)
{
    Tag destroy{"destroy-like", nullptr}, coroutine{"coroutine", nullptr}, fixed{"fixed", nullptr}, endOfFrame{"end", nullptr},
        start{"start", nullptr};
    calls->CallDelayed(&Record, target->GetInstanceID(), &destroy, nullptr, 0x43, 0.0f);
    calls->CallDelayed(&Record, target->GetInstanceID(), &coroutine, nullptr, 0xa, 0.0f);
    calls->CallDelayed(&Record, target->GetInstanceID(), &fixed, nullptr, 1, 0.0f);
    calls->CallDelayed(&Record, target->GetInstanceID(), &endOfFrame, nullptr, 0x20, -1.0f);
    calls->CallDelayed(&Record, target->GetInstanceID(), &start, nullptr, 7, -10.0f);

    // The start-of-frame pass takes only the delayed start.
    calls->Update(4);
    EXPECT_EQ(s_Log, (std::vector<std::string>{"start"}));
    s_Log.clear();
    calls->Update(0x20);
    EXPECT_EQ(s_Log, (std::vector<std::string>{"end"}));
    s_Log.clear();
    calls->Update(1);
    EXPECT_EQ(s_Log, (std::vector<std::string>{"destroy-like", "fixed"}));
    s_Log.clear();
    // Mode 8: not before the next frame, even though its time is due.
    calls->Update(2);
    EXPECT_TRUE(s_Log.empty());
    Frame(0.1);
    calls->Update(2);
    EXPECT_EQ(s_Log, (std::vector<std::string>{"coroutine"}));
    EXPECT_EQ(calls->GetCallCount(), 0u);
}

TEST_F(DelayedCallTest, DelaysEqualTimesAndCallsQueuedInsideAPass)
{
    Tag a{"a", nullptr}, b{"b", nullptr}, c{"c", nullptr}, later{"later", nullptr};
    calls->CallDelayed(&Record, target->GetInstanceID(), &later, nullptr, 2, 0.5f);
    calls->CallDelayed(&Record, target->GetInstanceID(), &a, nullptr, 2, 0.0f);
    calls->CallDelayed(&Record, target->GetInstanceID(), &b, nullptr, 2, 0.0f);

    // A call queued from a callback with delay 0 and a matching mode waits for the next pass.
    static Tag inner{"inner", nullptr};
    inner.manager = calls;
    c.manager = calls;
    calls->CallDelayed([](Object* o, void* data) {
        s_Log.push_back("c");
        static_cast<Tag*>(data)->manager->CallDelayed(&Record, o->GetInstanceID(), &inner, nullptr, 2, 0.0f);
    }, target->GetInstanceID(), &c, nullptr, 2, 0.0f);

    calls->Update(2);
    EXPECT_EQ(s_Log, (std::vector<std::string>{"a", "b", "c"}));
    s_Log.clear();
    calls->Update(2);
    EXPECT_EQ(s_Log, (std::vector<std::string>{"inner"}));
    s_Log.clear();
    // Under the maximum delta per frame: two frames to pass the half second.
    Frame(0.3);
    Frame(0.3);
    calls->Update(2);
    EXPECT_EQ(s_Log, (std::vector<std::string>{"later"}));
}

TEST_F(DelayedCallTest, CancellationAndDestroyedTargets)
{
    Tag keep{"keep", nullptr}, drop{"drop", nullptr}, other{"x", nullptr}, orphan{"orphan", nullptr};
    calls->CallDelayed(&Record, target->GetInstanceID(), &keep, &Cleanup, 2, 0.0f);
    calls->CallDelayed(&Record, target->GetInstanceID(), &drop, &Cleanup, 2, 0.0f);
    calls->CallDelayed(&RecordOther, target->GetInstanceID(), &other, &Cleanup, 2, 0.0f);

    EXPECT_TRUE(calls->HasDelayedCall(target->GetInstanceID(), &Record, nullptr, nullptr));
    auto isDrop = [](void* userData, void*) { return std::string(static_cast<Tag*>(userData)->name) == "drop"; };
    calls->CancelCallDelayed(target->GetInstanceID(), &Record, isDrop, nullptr);
    EXPECT_EQ(s_Log, (std::vector<std::string>{"cleanup:drop"}));
    EXPECT_FALSE(calls->HasDelayedCall(target->GetInstanceID(), &Record, isDrop, nullptr));
    s_Log.clear();
    calls->CancelCallDelayed2(target->GetInstanceID(), &RecordOther, nullptr);
    EXPECT_EQ(s_Log, (std::vector<std::string>{"cleanup:x"}));
    s_Log.clear();

    // A call whose object is gone runs only its clean-up.
    Object* doomed = Object::Produce(EditorExtension::kClassID, 0, kMemBaseObject, kRegisterLocking);
    calls->CallDelayed(&Record, doomed->GetInstanceID(), &orphan, &Cleanup, 2, 0.0f);
    Object::DeleteObject(doomed);
    calls->Update(2);
    EXPECT_EQ(s_Log, (std::vector<std::string>{"keep", "cleanup:keep", "cleanup:orphan"}));
}

TEST_F(DelayedCallTest, CancellingTheCallUnderTheCursorContinuesWithTheNextOne)
{
    static Tag first{"first", nullptr}, second{"second", nullptr}, third{"third", nullptr};
    first.manager = calls;
    const InstanceID id = target->GetInstanceID();
    calls->CallDelayed([](Object* o, void* data) {
        s_Log.push_back("first");
        auto isSecond = [](void* userData, void*) { return userData == &second; };
        static_cast<Tag*>(data)->manager->CancelCallDelayed(o->GetInstanceID(), &Record, isSecond, nullptr);
    }, id, &first, nullptr, 2, 0.0f);
    calls->CallDelayed(&Record, id, &second, &Cleanup, 2, 0.0f);
    calls->CallDelayed(&Record, id, &third, nullptr, 2, 0.0f);
    calls->Update(2);
    EXPECT_EQ(s_Log, (std::vector<std::string>{"first", "cleanup:second", "third"}));
}

TEST_F(DelayedCallTest, RepeatingCallsAndRatesThatDoNotAdvance)
{
    Tag tick{"tick", nullptr};
    const InstanceID id = target->GetInstanceID();
    calls->CallDelayed(&Record, id, &tick, nullptr, 2, 0.0f, 0.1f);
    calls->Update(2);
    EXPECT_EQ(s_Log.size(), 1u);
    Frame(0.35);
    // A repeating call that fell behind catches up inside one pass.
    calls->Update(2);
    EXPECT_EQ(s_Log.size(), 4u);
    calls->CancelCallDelayed(id, &Record, nullptr, nullptr);

    // Rates that would leave the time where it is (negative, or lost in rounding) run once per pass
    // instead of looping for ever.
    const float stuckRates[] = {-1.0f, 1e-30f};
    for (float rate : stuckRates)
    {
        s_Log.clear();
        calls->CallDelayed(&Record, id, &tick, nullptr, 2, 0.0f, rate);
        calls->Update(2);
        calls->Update(2);
        EXPECT_EQ(s_Log.size(), 2u) << rate;
        calls->CancelCallDelayed(id, &Record, nullptr, nullptr);
    }
    // With mode bit 3 a negative rate runs once per frame.
    s_Log.clear();
    calls->CallDelayed(&Record, id, &tick, nullptr, 2 | 8, 0.0f, -1.0f);
    Frame(0.1);
    calls->Update(2);
    calls->Update(2);
    EXPECT_EQ(s_Log.size(), 1u);
    Frame(0.1);
    calls->Update(2);
    EXPECT_EQ(s_Log.size(), 2u);
}

TEST_F(DelayedCallTest, ClearAllRunsFlaggedCallsOfLiveObjects)
{
    Tag flagged{"flagged", nullptr}, plain{"plain", nullptr}, dead{"dead", nullptr};
    Object* doomed = Object::Produce(EditorExtension::kClassID, 0, kMemBaseObject, kRegisterLocking);
    calls->CallDelayed(&Record, target->GetInstanceID(), &flagged, &Cleanup, 0x43, 5.0f);
    calls->CallDelayed(&Record, target->GetInstanceID(), &plain, &Cleanup, 2, 6.0f);
    calls->CallDelayed(&Record, doomed->GetInstanceID(), &dead, &Cleanup, 0x43, 7.0f);
    Object::DeleteObject(doomed);
    calls->ClearAll();
    EXPECT_EQ(s_Log, (std::vector<std::string>{"flagged", "cleanup:flagged", "cleanup:plain", "cleanup:dead"}));
    EXPECT_EQ(calls->GetCallCount(), 0u);
}
