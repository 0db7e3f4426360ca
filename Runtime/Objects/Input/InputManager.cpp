#include "Runtime/Objects/Input/InputManager.h"
#include <cmath>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_MouseDelta{}, m_MousePosition{}, m_JoystickPositions{}, m_CompositionCursorPos{},
      m_TextFieldInput(false), m_IMECompositionMode(0), m_QuitRequested(false), m_TouchesDriveMouse(true)
{
    MakeDefaultAxes();
}

InputManager* GetInputManagerPtr() { return static_cast<InputManager*>(GetManagerFromContext(kInputManager)); }
InputManager& GetInputManager() { return *GetInputManagerPtr(); }

void InputManager::InitializeClass() { InitKeyNames(); }
void InputManager::CleanupClass() { CleanupKeyNames(); }

void InputManager::SetDefaultValues()
{
    m_Axes.clear();
    m_CompositionString.clear();
    MakeDefaultAxes();
}

void InputManager::MakeDefaultAxes()
{
    auto keyPair = [this](const char* name, const char* pos, const char* neg, const char* altPos, const char* altNeg) {
        InputAxis axis(name);
        axis.ConfigureKeyPair(StringToKey(pos), StringToKey(neg), StringToKey(altPos), StringToKey(altNeg));
        m_Axes.push_back(axis);
    };
    auto button = [this](const char* name, const char* pos, const char* altPos) {
        InputAxis axis(name);
        axis.ConfigureButton(StringToKey(pos), StringToKey(altPos));
        m_Axes.push_back(axis);
    };
    auto mouse = [this](const char* name, int number) {
        InputAxis axis(name);
        axis.ConfigureMouseAxis(number);
        m_Axes.push_back(axis);
    };
    auto joystick = [this](const char* name, int number, bool invert) {
        InputAxis axis(name);
        axis.ConfigureJoystickAxis(number);
        axis.SetInvert(invert);
        m_Axes.push_back(axis);
    };

    keyPair("Horizontal", "right", "left", "d", "a");
    keyPair("Vertical", "up", "down", "w", "s");
    button("Fire1", "left ctrl", "mouse 0");
    button("Fire2", "left alt", "mouse 1");
    button("Fire3", "left shift", "mouse 2");
    button("Jump", "space", "");
    mouse("Mouse X", 0);
    mouse("Mouse Y", 1);
    mouse("Mouse ScrollWheel", 2);
    joystick("Horizontal", 0, false);
    joystick("Vertical", 1, true);
    button("Fire1", "joystick button 0", "");
    button("Fire2", "joystick button 1", "");
    button("Fire3", "joystick button 2", "");
    button("Jump", "joystick button 3", "");
    AddSubmitAndCancelAxes();
}

void InputManager::AddSubmitAndCancelAxes()
{
    static const struct { const char* name; const char* pos; const char* altPos; } kRows[] = {
        {"Submit", "return", "joystick button 0"},
        {"Submit", "enter", "space"},
        {"Cancel", "escape", "joystick button 1"},
    };
    for (const auto& row : kRows)
    {
        InputAxis axis(row.name);
        axis.ConfigureButton(StringToKey(row.pos), StringToKey(row.altPos));
        m_Axes.push_back(axis);
    }
}

void InputManager::SetKeyState(int code, bool down)
{
    if (code < 0 || code >= kKeyCodeCount)
    {
        ErrorStringObject(FormatString("InputManager::SetKeyState: key code %d is outside 0-%d; ignored.", code, kKeyCodeCount - 1).c_str(),
                          GetInstanceID());
        return;
    }
    // Code 0 is "no key": setting it would press every axis side that has no key assigned.
    if (code == 0)
        return;
    if (down)
    {
        if (!m_KeyHeld.Test(code))
            m_KeyDownThisFrame.Set(code);
        m_KeyHeld.Set(code);
    }
    else
    {
        if (m_KeyHeld.Test(code))
            m_KeyUpThisFrame.Set(code);
        m_KeyHeld.Reset(code);
    }
}

void InputManager::SetJoystickPosition(int joystick, int axis, float value)
{
    if (joystick < 0 || joystick >= kJoystickRowCount || axis < 0 || axis >= kJoystickAxisCount)
        return;
    m_JoystickPositions[joystick][axis] = value;
}

float InputManager::GetJoystickPosition(int joystick, int axis) const
{
    if (joystick < 0 || joystick >= kJoystickRowCount || axis < 0 || axis >= kJoystickAxisCount)
        return 0.0f;
    return m_JoystickPositions[joystick][axis];
}

void InputManager::SetMouseDelta(float x, float y, float z, float wheel)
{
    m_MouseDelta[0] = x;
    m_MouseDelta[1] = y;
    m_MouseDelta[2] = z;
    m_MouseDelta[3] = wheel;
}

void InputManager::MergeJoysticks()
{
    // Row 0 is "any joystick": per axis the value of largest magnitude, the lower row winning ties.
    float* merged = m_JoystickPositions[0];
    for (int k = 0; k < kJoystickAxisCount; ++k)
        merged[k] = 0.0f;
    for (int row = 1; row < kJoystickRowCount; ++row)
        for (int k = 0; k < kJoystickAxisCount; ++k)
            if (std::fabs(m_JoystickPositions[row][k]) > std::fabs(merged[k]))
                merged[k] = m_JoystickPositions[row][k];
}

void InputManager::ProcessInput()
{
    MergeJoysticks();
    for (InputAxis& axis : m_Axes)
        axis.Update(*this);
}

void InputManager::NewInputFrame()
{
    m_KeyDownThisFrame.Clear();
    m_KeyUpThisFrame.Clear();
    SetMouseDelta(0.0f, 0.0f, 0.0f, 0.0f);
    m_InputString.clear();
}

void InputManager::ResetInputAxes()
{
    for (InputAxis& axis : m_Axes)
        axis.ResetValues();
    m_KeyHeld.Clear();
    m_KeyDownThisFrame.Clear();
    m_KeyUpThisFrame.Clear();
    for (auto& row : m_JoystickPositions)
        for (float& value : row)
            value = 0.0f;
    SetMouseDelta(0.0f, 0.0f, 0.0f, 0.0f);
}

namespace
{
    // Axis names compare by hash first; several axes may share one name.
    template<class Visit>
    void ForEachAxisNamed(const InputManager::Axes& axes, const char* name, Visit visit)
    {
        if (name == nullptr)
            return;
        const uint32_t hash = HashCString(name);
        for (const InputAxis& axis : axes)
            if (axis.GetNameHash() == hash && axis.GetName() == name)
                visit(axis);
    }

    // The strictly largest magnitude wins, so ties keep the earlier axis.
    template<class Read>
    float LargestAxisValue(const InputManager::Axes& axes, const char* name, Read read)
    {
        float result = 0.0f;
        ForEachAxisNamed(axes, name, [&](const InputAxis& axis) {
            const float value = read(axis);
            if (std::fabs(value) > std::fabs(result))
                result = value;
        });
        return result;
    }
}

bool InputManager::GetButton(const char* name) const
{
    bool pressed = false;
    ForEachAxisNamed(m_Axes, name, [&](const InputAxis& axis) { pressed = pressed || axis.AnyKeyActive(*this); });
    return pressed;
}

float InputManager::GetAxis(const char* name) const
{
    return LargestAxisValue(m_Axes, name, [](const InputAxis& axis) { return axis.GetValue(); });
}

float InputManager::GetAxisRaw(const char* name) const
{
    return LargestAxisValue(m_Axes, name, [](const InputAxis& axis) { return axis.GetAxisRaw(); });
}
