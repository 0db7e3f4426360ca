// What the director tests share: the player's class list (the director manager with it) started
// once per process with the test player, the script runtime with the tests' script playables
// ("DirectorTests.dll": Recorder defines all four frame methods, ProcessOnly only "ProcessFrame",
// Plain none), and the calls those scripts record.
#pragma once
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <vector>
#include "Runtime/Director/DirectorManager.h"
#include "Runtime/Director/DirectorPlayer.h"
#include "Runtime/Director/Playable.h"
#include "Runtime/Director/PlayerClock.h"
#include "ScriptApi/Director/Playable.h"
#include "tests/Director/TestDirectorPlayer.h"
#include "tests/Foundation/Logging/LogCapture.h"

namespace DirectorTestScripts
{
    extern ManagedClassRecord Recorder_Class;
    extern ManagedClassRecord ProcessOnly_Class;
    extern ManagedClassRecord Plain_Class;

    // "<method>:<tag>" per call, in call order.
    std::vector<std::string>& Calls();
    // A script playable of the class with its engine node; the tag names it in Calls().
    VexelEngine::Playable_Instance* New(ManagedClassRecord& klass, const std::string& tag);
    // The engine node of a handle.
    Playable* Native(VexelEngine::Playable_Instance* handle);
}

class DirectorTest : public testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    // Every player and native playable the test made goes; the manager drains.
    void TearDown() override;

public:

    static DirectorManager& Manager() { return DirectorManager::Get(); }
    // An active game object holding a test player.
    TestDirectorPlayer& NewPlayer();
    // A native playable without a class, destroyed with the test unless released first.
    Playable& NewNative();
    // Destroys a playable the test made with NewNative (connections are undone first).
    void DestroyNative(Playable& playable);
    // Error-level messages logged since the test began.
    std::vector<std::string> Errors() const;

    LogCapture m_Log;

private:
    std::vector<InstanceID> m_GameObjects;
    std::vector<Playable*> m_Natives;
};
