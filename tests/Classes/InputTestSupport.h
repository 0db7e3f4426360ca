// Shell input tests: the engine's classes registered once, a fresh input manager in its slot, the
// screen state of a 640x960 pixel screen, and a capture of logged messages.
#pragma once
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>
#include "Runtime/Foundation/Logging/LogMessageCallbacks.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"
#include "Runtime/Player/PlayerClasses.h"

class ShellLogCapture
{
public:
    ShellLogCapture()
    {
        Messages().clear();
        GetLogMessageCallbacks().Register(&Capture);
    }
    ~ShellLogCapture() { GetLogMessageCallbacks().Unregister(&Capture); }
    int Count(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(Lock());
        int count = 0;
        for (const std::string& message : Messages())
            count += message.find(text) != std::string::npos;
        return count;
    }

private:
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> s_Messages;
        return s_Messages;
    }
    static std::mutex& Lock()
    {
        static std::mutex s_Mutex;
        return s_Mutex;
    }
    static void Capture(const std::string& message, const std::string&, LogType, bool)
    {
        std::lock_guard<std::mutex> lock(Lock());
        Messages().push_back(message);
    }
};

class ShellInputFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        static bool s_ClassesReady = false;
        if (!s_ClassesReady)
        {
            s_ClassesReady = true;
            RegisterPlayerClasses();
            ManagerTable::InitializeClassIDs(GetManagerTable());
            Object::CallInitializeClassCallbacks();
        }
        input = static_cast<InputManager*>(Object::Produce(InputManager::kClassID, 0, kMemManager, kRegisterLocking));
        ASSERT_NE(input, nullptr);
        SetManagerInContext(kInputManager, input);
        savedState = gShellState;
        gShellState.osAtLeast80 = gShellState.osAtLeast90 = gShellState.osAtLeast91 = true;
        ResetScreenStateIPhone();
        GetScreenStateIPhone().screenWidth = 640;
        GetScreenStateIPhone().screenHeight = 960;
    }
    void TearDown() override
    {
        SetManagerInContext(kInputManager, nullptr);
        Object::DeleteObject(input);
        gShellState = savedState;
        ResetScreenStateIPhone();
    }

    InputManager* input = nullptr;
    ShellState savedState;
};
