// InputAxis: one named virtual axis ("Horizontal", "Fire1", ...) that the input manager updates
// each frame from keys, mouse movement or a joystick axis, with smoothing, dead zone and inversion.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Hash/StringHash.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/Input/KeyCodeNames.h"

class InputManager;

class InputAxis
{
public:
    enum Type { kKeyOrButton = 0, kMouseMovement = 1, kJoystickAxis = 2 };

    InputAxis();
    explicit InputAxis(const char* name);
    virtual ~InputAxis() = default;
    InputAxis(const InputAxis&) = default;
    InputAxis& operator=(const InputAxis&) = default;

    // Reads the input manager's state for this frame; dt comes from the time manager.
    virtual void Update(const InputManager& input);

    // Name and hash change together.
    void SetName(const char* name);
    const EngineString& GetName() const { return m_Name; }
    uint32_t GetNameHash() const { return nameHash; }

    // The four shapes of the default axes.
    void ConfigureKeyPair(int positive, int negative, int altPositive, int altNegative);
    void ConfigureButton(int positive, int altPositive);
    void ConfigureMouseAxis(int axisNumber);
    void ConfigureJoystickAxis(int axisNumber);

    // rawValue for keys; value (already scaled) for mouse and joystick axes.
    float GetAxisRaw() const { return type == kKeyOrButton ? rawValue : value; }
    float GetValue() const { return value; }
    float GetRawValue() const { return rawValue; }
    void ResetValues() { value = 0.0f; rawValue = 0.0f; }
    // True when any of the four keys is held or went down this frame.
    bool AnyKeyActive(const InputManager& input) const;

    const EngineString& GetDescriptiveName() const { return descriptiveName; }
    void SetDescriptiveName(const char* name) { descriptiveName = name; }
    const EngineString& GetDescriptiveNegativeName() const { return descriptiveNegativeName; }
    void SetDescriptiveNegativeName(const char* name) { descriptiveNegativeName = name; }
    int GetPositiveButton() const { return positiveButton; }
    void SetPositiveButton(int code) { positiveButton = code; }
    int GetNegativeButton() const { return negativeButton; }
    void SetNegativeButton(int code) { negativeButton = code; }
    int GetAltPositiveButton() const { return altPositiveButton; }
    void SetAltPositiveButton(int code) { altPositiveButton = code; }
    int GetAltNegativeButton() const { return altNegativeButton; }
    void SetAltNegativeButton(int code) { altNegativeButton = code; }
    int GetJoyNum() const { return joyNum; }
    void SetJoyNum(int joystick) { joyNum = joystick; }
    int GetType() const { return type; }
    void SetType(int axisType) { type = axisType; }
    int GetAxisNumber() const { return axis; }
    void SetAxisNumber(int axisNumber) { axis = axisNumber; }
    float GetGravity() const { return gravity; }
    void SetGravity(float speed) { gravity = speed; }
    float GetDead() const { return dead; }
    void SetDead(float zone) { dead = zone; }
    float GetSensitivity() const { return sensitivity; }
    void SetSensitivity(float speed) { sensitivity = speed; }
    bool GetSnap() const { return snap; }
    void SetSnap(bool on) { snap = on; }
    bool GetInvert() const { return invert; }
    void SetInvert(bool on) { invert = on; }

    static const char* GetTypeString() { return "InputAxis"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void ApplyGravity(float dt);
    template<class TransferFunction> static void TransferKey(TransferFunction& transfer, int& code, const char* name);

    EngineString m_Name;
    uint32_t nameHash;
    EngineString descriptiveName;
    EngineString descriptiveNegativeName;
    int32_t positiveButton;
    int32_t negativeButton;
    int32_t altPositiveButton;
    int32_t altNegativeButton;
    int32_t joyNum;
    int32_t type;
    float value;
    float rawValue;
    int32_t axis;
    float gravity;
    float dead;
    float sensitivity;
    bool snap;
    bool invert;
};

// Keys are stored by name, so stored settings survive renumbering; an unknown name loads as 0.
template<class TransferFunction>
void InputAxis::TransferKey(TransferFunction& transfer, int& code, const char* name)
{
    // Key-name fields carry meta flag 0x800 in stored type trees.
    const int kKeyNameMetaFlags = 0x800;
    EngineString keyName(KeyToString(code));
    transfer.Transfer(keyName, name, kKeyNameMetaFlags);
    if constexpr (TransferFunction::IsReading())
        code = StringToKey(keyName.c_str());
}

template<class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    const int kFlaggedField = 0x800;
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    TransferKey(transfer, negativeButton, "negativeButton");
    TransferKey(transfer, positiveButton, "positiveButton");
    TransferKey(transfer, altNegativeButton, "altNegativeButton");
    TransferKey(transfer, altPositiveButton, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", kFlaggedField);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    transfer.Align();
    transfer.Transfer(type, "type", kFlaggedField);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
    nameHash = HashCString(m_Name.c_str());
}
