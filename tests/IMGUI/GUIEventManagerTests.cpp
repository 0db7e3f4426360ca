// The GUI event queue: what it refuses, how the newest event of a display is found, removal of
// used events in place, and command names that outlive the queued record.
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/IMGUI/GUIEventManager.h"

namespace
{
    InputEvent Event(int64_t type, int display = 0, float x = 0)
    {
        InputEvent event(display);
        event.type = type;
        event.mousePosition = Vector2f(x, 0);
        return event;
    }
}

TEST(GUIEventManager, IgnoreAndType16AreNotQueuedOthersAre)
{
    GUIEventManager queue;
    const struct
    {
        int64_t type;
        bool queued;
    } cases[] = {{InputEvent::kIgnore, false}, {16, false}, {InputEvent::kMouseDown, true}, {InputEvent::kMouseMove, true},
                 {InputEvent::kUsed, true},    {15, true},  {99, true}};
    size_t expected = 0;
    for (const auto& c : cases)
    {
        queue.QueueEvent(Event(c.type));
        expected += c.queued;
        EXPECT_EQ(queue.GetEventCount(), expected) << "type " << c.type;
    }
}

TEST(GUIEventManager, FindLastEventForDisplayGivesTheNewestOfThatDisplay)
{
    GUIEventManager queue;
    queue.QueueEvent(Event(InputEvent::kMouseDown, 0, 1));
    queue.QueueEvent(Event(InputEvent::kMouseDrag, 0, 2));
    queue.QueueEvent(Event(InputEvent::kMouseUp, 0, 3));
    const InputEvent* last = queue.FindLastEventForDisplay(0);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->type, InputEvent::kMouseUp);
    EXPECT_EQ(last->mousePosition.x, 3.0f);
    EXPECT_EQ(queue.FindLastEventForDisplay(1), nullptr);
    queue.Clear();
    EXPECT_EQ(queue.GetEventCount(), 0u);
    EXPECT_EQ(queue.FindLastEventForDisplay(0), nullptr);
}

TEST(GUIEventManager, RemovingUsedEventsOneAndThreeKeepsTheOthersInOrder)
{
    GUIEventManager queue;
    for (int i = 0; i < 5; ++i)
        queue.QueueEvent(Event(InputEvent::kMouseDown, 0, float(i)));
    // Highest first, as the GUI manager removes them.
    queue.RemoveEventAt(3);
    queue.RemoveEventAt(1);
    ASSERT_EQ(queue.GetEventCount(), 3u);
    EXPECT_EQ(queue.GetEventAt(0).mousePosition.x, 0.0f);
    EXPECT_EQ(queue.GetEventAt(1).mousePosition.x, 2.0f);
    EXPECT_EQ(queue.GetEventAt(2).mousePosition.x, 4.0f);
}

TEST(GUIEventManager, CopiesOwnTheirCommandNames)
{
    GUIEventManager queue;
    InputEvent event = Event(InputEvent::kKeyDown);
    event.SetCommandName("Copy");
    queue.QueueEvent(event);
    event.SetCommandName("Paste");
    InputEvent copy = queue.GetEventAt(0);
    queue.RemoveEventAt(0);
    ASSERT_NE(copy.commandName, nullptr);
    EXPECT_STREQ(copy.commandName, "Copy");
    EXPECT_STREQ(event.commandName, "Paste");
    InputEvent assigned(3);
    assigned = copy;
    EXPECT_NE(assigned.commandName, copy.commandName);
    EXPECT_STREQ(assigned.commandName, "Copy");
    EXPECT_EQ(assigned.displayIndex, 0);
    EXPECT_EQ(InputEvent(2).commandName, nullptr);
    EXPECT_EQ(InputEvent(2).type, InputEvent::kIgnore);
}
