#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Objects/BaseClasses/EventManager.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
    struct Listener
    {
        std::vector<int> codes;
        bool removeSelf = false;
    };

    void Record(void* userData, Object* sender, int code)
    {
        Listener* listener = static_cast<Listener*>(userData);
        listener->codes.push_back(code);
        if (listener->removeSelf)
            sender->RemoveEvent(&Record, userData);
    }

    void Other(void*, Object*, int) {}

    class ObjectEvents : public testing::Test
    {
    protected:
        void SetUp() override { object = Object::Produce(Component::kClassID, 0, kMemBaseObject, kRegisterLocking); }
        void TearDown() override { Object::DeleteObject(object); }
        Object* object = nullptr;
        // Members, so that they outlive the destroy event the fixture's object sends in TearDown.
        Listener listener, stranger, first, selfRemoving, last;
    };
}

TEST_F(ObjectEvents, TwiceRegisteredIsCalledTwiceAndRemovedOneAtATime)
{
    object->AddEvent(&Record, &listener);
    object->AddEvent(&Record, &listener);
    object->InvokeEvent(kObjectEventBecameVisible);
    EXPECT_EQ(listener.codes, (std::vector<int>{0, 0}));
    object->RemoveEvent(&Record, &listener);
    EXPECT_TRUE(object->HasEvent(&Record, &listener));
    object->InvokeEvent(kObjectEventBecameInvisible);
    EXPECT_EQ(listener.codes, (std::vector<int>{0, 0, 1}));
    object->RemoveEvent(&Record, &listener);
    EXPECT_FALSE(object->HasEvent(&Record, &listener));
}

TEST_F(ObjectEvents, RemovingAnUnknownEntryChangesNothing)
{
    object->AddEvent(&Record, &listener);
    object->RemoveEvent(&Record, &stranger); // same callback, other user data
    object->RemoveEvent(&Other, &listener);  // same user data, other callback
    EXPECT_TRUE(object->HasEvent(&Record, &listener));
    EXPECT_FALSE(object->HasEvent(&Other, &listener));
    object->InvokeEvent(kObjectEventAnimatorReset);
    EXPECT_EQ(listener.codes, (std::vector<int>{3}));
}

TEST_F(ObjectEvents, CallbackRemovingItselfDoesNotStopTheOthers)
{
    selfRemoving.removeSelf = true;
    object->AddEvent(&Record, &last);
    object->AddEvent(&Record, &selfRemoving);
    object->AddEvent(&Record, &first);
    object->InvokeEvent(kObjectEventBecameVisible);
    EXPECT_EQ(first.codes.size(), 1u);
    EXPECT_EQ(selfRemoving.codes.size(), 1u);
    EXPECT_EQ(last.codes.size(), 1u);
    EXPECT_FALSE(object->HasEvent(&Record, &selfRemoving));
    object->InvokeEvent(kObjectEventBecameVisible);
    EXPECT_EQ(selfRemoving.codes.size(), 1u);
    EXPECT_EQ(last.codes.size(), 2u);
}

TEST_F(ObjectEvents, DestroyingReturnsEveryEntryToThePool)
{
    // Entries freed by the destroy event are reused by the next registrations, so the pool does not grow.
    object->AddEvent(&Record, &listener);
    size_t bubbles = GetEventManager().GetPool().GetBubbleCount();
    for (int round = 0; round < 3; ++round)
    {
        Object* other = Object::Produce(Component::kClassID, 0, kMemBaseObject, kRegisterLocking);
        for (int i = 0; i < 200; ++i)
            other->AddEvent(&Record, &listener);
        Object::DeleteObject(other);
    }
    EXPECT_EQ(listener.codes.size(), 600u);
    EXPECT_LE(GetEventManager().GetPool().GetBubbleCount(), bubbles + 2);
}
