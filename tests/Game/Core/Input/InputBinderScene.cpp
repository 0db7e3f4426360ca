#include "tests/Game/Core/Input/InputBinderScene.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Preferences/PlayerPrefs.h"

using namespace VexelEngine;

ManagedString* BinderText(const char* text) { return Game::Text(text); }
std::string BinderUtf8(ManagedString* text) { return Game::Utf8(text); }

void InputBinderSceneTest::SetUp()
{
    GameSceneTest::SetUp();
    m_Input = static_cast<InputManager*>(Object::Produce(kClassID_InputManager, 0, kMemBaseObject, kRegisterLocking));
    m_Input->SetDefaultValues();
    for (int32_t row = 0; row <= kInputBinderJoystickRows; ++row)
        for (int32_t k = 1; k <= kInputBinderJoystickAxes; ++k)
        {
            const std::string name = row == 0 ? kInputAnyJoystickPrefix + std::to_string(k)
                                              : kInputJoystickPrefix + std::to_string(row) + kInputJoystickAxisInfix + std::to_string(k);
            InputAxis axis(name.c_str());
            axis.ConfigureJoystickAxis(k - 1);
            axis.SetJoyNum(row);
            axis.SetDead(0.0f);
            m_Input->GetAxes().push_back(axis);
        }
    SetManagerInContext(kInputManager, m_Input);
}

void InputBinderSceneTest::RestartProcess()
{
    if (MonoBehaviour_Instance* binder = InputBinderStatics()->instance)
        if (WidgetKit::Alive(binder))
            Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(binder), nullptr);
    ResetInputBinderStatics();
}

std::string InputBinderSceneTest::Pref(const char* key)
{
    if (PlayerPrefs_HasKey(nullptr, Game::Text(key), nullptr) == 0)
        return "<absent>";
    return Game::Utf8(PlayerPrefs_GetString(nullptr, Game::Text(key), Game::Text(""), nullptr));
}

void InputBinderSceneTest::SetPref(const char* key, const std::string& value)
{
    PlayerPrefs_SetString(nullptr, Game::Text(key), Game::Text(value), nullptr);
}

void InputBinderSceneTest::TearDown()
{
    RestartProcess();
    SetManagerInContext(kInputManager, nullptr);
    Object::DeleteObject(m_Input);
    GameSceneTest::TearDown();
}

void InputBinderSceneTest::Step(double dt, const std::set<int32_t>& press, const std::set<int32_t>& release)
{
    m_Input->NewInputFrame();
    m_Input->SetMouseDelta(0.0f, 0.0f, 0.0f, m_Wheel);
    for (int32_t code : press)
        m_Input->SetKeyState(code, true);
    for (int32_t code : release)
        m_Input->SetKeyState(code, false);
    m_Input->ProcessInput();
    RunFrame(dt);
}

void InputBinderSceneTest::SetStick(int32_t joystick, int32_t axis, float value) { m_Input->SetJoystickPosition(joystick, axis - 1, value); }

void InputBinderSceneTest::SetWheel(float wheel) { m_Wheel = wheel; }

void InputBinderSceneTest::StartBinder()
{
    InputBinder_Init(nullptr, nullptr);
    Step(1.0 / 60.0);
}
