// The game tests' scene: the object registry, the engine's script assembly, the widget kit's, the
// game's and the tests' own over the managed runtime with the engine's internal calls and the
// physics module, started once; a fixture with the engine's clock, frames of its script passes
// (Update and the coroutine steps), game objects made through the script API and destroyed after
// each test, the game's statics put back and the error lines logged during the test.
#pragma once
#include <functional>
#include <string>
#include <set>
#include <vector>
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/Random.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "tests/Objects/Time/ManualClock.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

// The tests' coroutine: "Driven steps": each step logs "<label> <n>" (n from 1) into the events and
// yields null, until it has yielded the given number of times; -1 yields forever.
ManagedObjectHeader* NewGameTestRoutine(const char* label, int32_t yields);

// "GameTests.PagedScreen": a MenuScreen whose next-page and previous-page operations log the test
// events "paged next" and "paged previous".
ManagedClassRecord& GameTestPagedScreenClass();

// A "GameTests.FallSettings" object: float fields gravityFactor and inheritFactor.
ManagedObjectHeader* NewGameTestFallSettings(float gravityFactor, float inheritFactor);

// A PooledTask/FinishedHandler that logs "<label> finished <true|false>".
ManagedDelegate* NewGameTestFinishedHandler(const char* label);

// "GameTests.Mood": Calm = 0 (described "calm and steady"), Plain = 1 (no description), Eager = 5
// (described "eager to start").
extern ManagedClassRecord GameTestMood_Class;

// A UiCallback that logs "<label> pressed" and a FloatCallback that logs "<label> value <v>".
ManagedDelegate* NewGameTestPressCallback(const char* label);
ManagedDelegate* NewGameTestValueCallback(const char* label);
// A kit click delegate that logs "<label> clicked <object name>".
ManagedDelegate* NewGameTestClickCallback(const char* label);

// "GameTests.MenuMessageLog": a component that logs each of the craft's messages to the menu root's
// object it receives as the event "menu <message>".
ManagedClassRecord& GameTestMenuMessageLog();

// A System.Random whose NextDouble always answers the value (for GameRandom's generator).
ManagedRandom* NewGameTestFixedRandom(double value);

// Everything the tests' coroutines and handlers logged since the last TakeGameTestEvents.
std::vector<std::string> TakeGameTestEvents();
void AddGameTestEvent(std::string event);

// The instance ids of every game object alive now, for tests that show a pass made none.
std::set<int> LiveGameObjectIds();

// The class and message of a managed exception ("<none>" for null).
std::string DescribeGameException(ManagedException* exception);

// The tests' player preferences: in memory, emptied before each test.
void SetGameTestIntPref(const std::string& key, int32_t value);
size_t GameTestPrefCount();
std::vector<std::string> GameTestPrefKeys();
// How often the player preferences were deleted as a whole since the test began.
int GameTestPrefsDeleteAllCount();

// The controllers VexelEngine.Input.GetJoystickNames reports, by name as the shell names them;
// emptied before each test (a device without controllers).
std::vector<std::string>& GameTestControllerNames();

class GameSceneTest : public ClockFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame of the script passes: Update with the frame's coroutine steps, LateUpdate, the
    // end of the frame.
    void RunFrame(double seconds = 0.02);
    // Error lines logged since the test began.
    const std::vector<std::string>& Errors() const;
    // Every line logged since the test began, as "error: ", "warning: " or "log: " and the text
    // without its closing line breaks.
    const std::vector<std::string>& Logged() const;
    // The logged lines (with their level prefix) that contain the text.
    std::vector<std::string> LoggedWith(const std::string& text) const;

private:
    bool m_WasPlaying = false;
};
