// InputManager: the global manager (slot 1) that turns raw key, mouse, touch and controller state,
// written by the platform layer between frames, into what scripts read: named virtual axes and
// buttons, per-key held / went-down / went-up state, mouse position and movement, joystick axes.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/Input/InputAxis.h"
#include "Runtime/Objects/Input/KeyCodeNames.h"
#include "Runtime/Objects/Managers/GameManager.h"

// One bit per key code, in 32-bit words; the bits above code 569 stay clear.
class KeyBitSet
{
public:
    enum { kWordCount = (kKeyCodeCount + 31) / 32 };
    KeyBitSet() { Clear(); }
    void Clear() { std::memset(m_Words, 0, sizeof(m_Words)); }
    bool Test(int code) const { return (m_Words[code >> 5] >> (code & 31)) & 1u; }
    void Set(int code) { m_Words[code >> 5] |= 1u << (code & 31); }
    void Reset(int code) { m_Words[code >> 5] &= ~(1u << (code & 31)); }
    bool Any() const
    {
        for (uint32_t word : m_Words)
            if (word != 0)
                return true;
        return false;
    }

private:
    uint32_t m_Words[kWordCount];
};

class InputManager : public GlobalGameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(InputManager, GlobalGameManager, false)
public:
    enum { kJoystickRowCount = 12, kJoystickAxisCount = 28 };
    typedef std::vector<InputAxis, StlLabelAllocator<InputAxis, kMemInput>> Axes;

    InputManager(MemoryLabel label, ObjectCreationMode mode);

    // Class callbacks: the key-name map lives from class initialisation to class cleanup.
    static void InitializeClass();
    static void CleanupClass();

    void CheckConsistency() override { ResetInputAxes(); }
    void SetDefaultValues() override;

    // The default axes, then Submit and Cancel.
    void MakeDefaultAxes();
    // Appends the two "Submit" axes and the "Cancel" axis after the existing ones.
    void AddSubmitAndCancelAxes();
    Axes& GetAxes() { return m_Axes; }
    const Axes& GetAxes() const { return m_Axes; }

    // Platform layer, between frames. Codes outside 0-569 are refused with an error.
    void SetKeyState(int code, bool down);
    void SetJoystickPosition(int joystick, int axis, float value);
    float GetJoystickPosition(int joystick, int axis) const;
    void SetMousePosition(float x, float y) { m_MousePosition[0] = x; m_MousePosition[1] = y; }
    void SetMouseDelta(float x, float y, float z, float wheel);
    const float* GetMousePosition() const { return m_MousePosition; }
    const float* GetMouseDelta() const { return m_MouseDelta; }
    bool GetTouchesDriveMouse() const { return m_TouchesDriveMouse; }
    void SetTouchesDriveMouse(bool drive) { m_TouchesDriveMouse = drive; }

    // Player loop: axes once per frame while playing, the frame reset at the end of every frame.
    void ProcessInput();
    void NewInputFrame();
    void ResetInputAxes();
    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool active) { m_TextFieldInput = active; }

    // Queries of the Input bindings. Unknown axis names give false / 0, never an error.
    bool GetButton(const char* name) const;
    float GetAxis(const char* name) const;
    float GetAxisRaw(const char* name) const;
    bool GetAnyKeyDown() const { return m_KeyDownThisFrame.Any(); }
    // Held counts a key that went down and up since the last frame. Code 0 (no key) and codes
    // outside the table are never pressed.
    bool GetKey(int code) const { return IsValidKey(code) && (m_KeyHeld.Test(code) || m_KeyDownThisFrame.Test(code)); }
    bool GetKeyDown(int code) const { return IsValidKey(code) && m_KeyDownThisFrame.Test(code); }
    bool GetKeyUp(int code) const { return IsValidKey(code) && m_KeyUpThisFrame.Test(code); }

    // Text input and the application quit flag.
    const EngineString& GetInputString() const { return m_InputString; }
    void SetInputString(const char* text) { m_InputString = text; }
    const EngineString& GetCompositionString() const { return m_CompositionString; }
    void SetCompositionString(const char* text) { m_CompositionString = text; }
    const float* GetCompositionCursorPos() const { return m_CompositionCursorPos; }
    void SetCompositionCursorPos(float x, float y) { m_CompositionCursorPos[0] = x; m_CompositionCursorPos[1] = y; }
    int GetIMECompositionMode() const { return m_IMECompositionMode; }
    void SetIMECompositionMode(int mode) { m_IMECompositionMode = mode; }
    bool GetQuitRequested() const { return m_QuitRequested; }
    void SetQuitRequested() { m_QuitRequested = true; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    static bool IsValidKey(int code) { return code > 0 && code < kKeyCodeCount; }
    void MergeJoysticks();

    Axes m_Axes;
    KeyBitSet m_KeyHeld;
    KeyBitSet m_KeyDownThisFrame;
    KeyBitSet m_KeyUpThisFrame;
    float m_MouseDelta[4];
    float m_MousePosition[2];
    float m_JoystickPositions[kJoystickRowCount][kJoystickAxisCount];
    EngineString m_InputString;
    EngineString m_CompositionString;
    float m_CompositionCursorPos[2];
    bool m_TextFieldInput;
    int32_t m_IMECompositionMode;
    bool m_QuitRequested;
    bool m_TouchesDriveMouse;
};

// The manager of slot 1, or null.
InputManager* GetInputManagerPtr();
InputManager& GetInputManager();

template<class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    const int kAxesMetaFlags = 0x800;
    transfer.Transfer(m_Axes, "m_Axes", kAxesMetaFlags);
    // Settings stored before the Submit and Cancel axes existed gain them.
    if constexpr (TransferFunction::IsReading())
        if (transfer.IsVersionSmallerOrEqual(1))
            AddSubmitAndCancelAxes();
}
