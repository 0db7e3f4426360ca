// The player's pause state for shell tests: build settings in their slot, so that pausing and
// resuming the player take effect (they do nothing before the global managers exist), and the
// player running again at the end.
#pragma once
#include <gtest/gtest.h>
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Player/PlayerPause.h"
#include "tests/Platform/iOS/PlatformScriptTestSupport.h"

class ShellPauseFixture
{
public:
    ShellPauseFixture()
    {
        EXPECT_TRUE(StartPlatformScriptRuntime());
        m_Saved = GetManagerFromContext(kBuildSettings);
        m_Build = static_cast<BuildSettings*>(Object::Produce(BuildSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
        SetManagerInContext(kBuildSettings, m_Build);
        SetPlayerPause(kPlayerRunning, false);
    }
    ~ShellPauseFixture()
    {
        SetPlayerPause(kPlayerRunning, false);
        SetManagerInContext(kBuildSettings, m_Saved);
        Object::DeleteObject(m_Build);
    }

private:
    GameManager* m_Saved = nullptr;
    BuildSettings* m_Build = nullptr;
};
