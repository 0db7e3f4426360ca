// The binder's calibration of joystick axes that rest away from zero, and the interactive
// rebinding: listening for one slot, the capture step run each frame instead of the state update,
// the duplicate removal, the binding texts and the excluded and modifier keys. A binding name that
// is not defined logs and changes nothing; a listened index outside the table ends the listening.
#include <cmath>
#include "Game/Core/Input/InputBinder.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"
#include "Game/Core/Input/InputBinderStore.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Input/InputEnums.h"
#include "ScriptApi/Preferences/PlayerPrefs.h"

using namespace VexelEngine;

namespace
{
    constexpr int32_t kEscapeKey = 27;
    constexpr int32_t kCaptureKeyCount = 450;
    constexpr float kCaptureThreshold = 0.25f;

    InputBinder_Statics* Statics()
    {
        StaticConstructorGuard(&InputBinder_Class);
        return InputBinderStatics();
    }

    std::string BaseName(int32_t row, int32_t k)
    {
        return row == 0 ? kInputAnyJoystickPrefix + std::to_string(k)
                        : kInputJoystickPrefix + std::to_string(row) + kInputJoystickAxisInfix + std::to_string(k);
    }

    float Raw(const std::string& axis) { return Input_GetAxisRaw(nullptr, Game::Text(axis), nullptr); }
    float Smoothed(const std::string& axis) { return Input_GetAxis(nullptr, Game::Text(axis), nullptr); }

    bool ListHas(ManagedList* list, int32_t value)
    {
        for (int32_t i = 0; i < List_get_Count(list); ++i)
            if (List_get_Item<int32_t>(list, i) == value)
                return true;
        return false;
    }

    bool ListRemove(ManagedList* list, int32_t value)
    {
        for (int32_t i = 0; i < List_get_Count(list); ++i)
            if (List_get_Item<int32_t>(list, i) == value)
            {
                List_RemoveAt<int32_t>(list, i);
                return true;
            }
        return false;
    }

    bool StartsWith(ManagedString* text, const char* prefix)
    {
        const std::string name = Game::Utf8(text);
        return name.rfind(prefix, 0) == 0;
    }

    bool CategoryAllowed(InputBinder_Statics* statics, int32_t code)
    {
        ManagedString* name = InputBinder_KeyName(nullptr, code, nullptr);
        if (StartsWith(name, kKeyCodeMousePrefix))
            return statics->captureMouseButtons != 0;
        if (StartsWith(name, kKeyCodeGamepadPrefix))
            return statics->captureJoystickButtons != 0;
        return statics->captureKeyboard != 0;
    }

    // Writes the captured key into the listened slot (1 or 2; other slots are left alone).
    void SetSlotKey(InputBinding_Instance* binding, int32_t slot, int32_t code)
    {
        if (slot == 1)
            binding->primaryKey = code;
        else if (slot == 2)
            binding->secondaryKey = code;
        else
            return;
        InputBinderSetAnalog(binding, slot, nullptr);
    }

    void SetSlotAnalog(InputBinding_Instance* binding, int32_t slot, ManagedString* analog)
    {
        if (slot == 1 || slot == 2)
            InputBinderSetAnalog(binding, slot, analog);
    }

    void CaptureAnalog(InputBinder_Statics* statics, InputBinding_Instance* binding, ManagedString* analog)
    {
        SetSlotAnalog(binding, statics->listenedSlot, analog);
        InputBinder_RemoveDuplicateAnalogInputs(nullptr, statics->listenedBinding, statics->listenedSlot, nullptr);
        statics->listenedSlot = 0;
    }

    ManagedString* MouseName(InputBinder_Statics* statics, int32_t entry) { return ArrayElement<ManagedString*>(statics->mouseNames, entry); }

    bool ApproximatelyEqual(float r, float s)
    {
        if (r == 0.0f && s == 0.0f)
            return true;
        return std::fabs(r - s) < 1e-6f * std::max(std::fabs(r), std::fabs(s));
    }

    // False for a name that is not defined, after its log line.
    bool Defined(int32_t index, ManagedString* name, const char* operation)
    {
        if (index >= 0)
            return true;
        Game::LogError(std::string("InputBinder: ") + operation + ": the binding '" + Game::Utf8(name) + "' is not defined.");
        return false;
    }
}

ManagedDictionary* InputBinder_SnapshotAxes(void*, const MethodRecord*)
{
    InputBinder_Statics* statics = Statics();
    auto* map = static_cast<ManagedDictionary*>(CreateInstanceOfClass(statics->calibrationSnapshot->klass));
    for (const char* axis : kInputSnapshotAxes)
        Dictionary_set_Item<ManagedString*, float>(map, Game::Text(axis), Raw(axis));
    for (int32_t row = 0; row <= kInputBinderJoystickRows; ++row)
        for (int32_t k = 1; k <= kInputBinderJoystickAxes; ++k)
            Dictionary_set_Item<ManagedString*, float>(map, Game::Text(BaseName(row, k)), Smoothed(BaseName(row, k)));
    return map;
}

ManagedString* InputBinder_SerializeCalibration(void*, const MethodRecord*)
{
    std::string text;
    ManagedDictionaryEnumerator entries = Dictionary_GetEnumerator(Statics()->calibrationSnapshot);
    ManagedString* name = nullptr;
    float value = 0.0f;
    while (DictionaryEnumerator_MoveNext<ManagedString*, float>(entries, &name, &value))
        text += Game::Utf8(name) + "*" + Game::Utf8(Single_ToString(&value, nullptr)) + "#";
    return Game::Text(text);
}

void InputBinder_ParseCalibration(void*, ManagedString* text, const MethodRecord*)
{
    InputBinder_Statics* statics = Statics();
    statics->calibrationSnapshot = static_cast<ManagedDictionary*>(CreateInstanceOfClass(statics->calibrationSnapshot->klass));
    std::vector<std::pair<std::string, float>> entries;
    std::string fault;
    const bool read = ReadInputCalibrationText(Game::Utf8(text), entries, fault);
    for (const auto& entry : entries)
        Dictionary_set_Item<ManagedString*, float>(statics->calibrationSnapshot, Game::Text(entry.first), entry.second);
    if (!read)
        Game::LogError("InputBinder: the calibration text does not read: " + fault + ".");
}

void InputBinder_CalibrateAxes(void*, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    InputBinder_Statics* statics = Statics();
    statics->calibrationSnapshot = InputBinder_SnapshotAxes(nullptr, nullptr);
    ManagedString* snapshot = InputBinder_SerializeCalibration(nullptr, nullptr);
    PlayerPrefs_SetString(nullptr, Game::Text(kInputStoreSnapshotKey), snapshot, nullptr);
    ArrayStoreReference(statics->exportTexts, 6, snapshot);
    const float D = statics->deadZone;
    std::string signs;
    for (int32_t entry = 0; entry < kInputBinderCalibrationCount; ++entry)
    {
        const int32_t row = entry < 40 ? entry / kInputBinderJoystickAxes + 1 : 0;
        const int32_t k = entry % kInputBinderJoystickAxes + 1;
        // Without the any-controller row in the vocabulary its ten entries read as resting.
        const float v = row == 0 && statics->anyRowBuilt == 0 ? 0.0f : Raw(BaseName(row, k));
        const int32_t sign = v < -D ? 1 : v > D ? -1 : 0;
        ArrayElement<int32_t>(statics->calibrationSigns, entry) = sign;
        signs += std::to_string(sign) + "*";
    }
    PlayerPrefs_SetString(nullptr, Game::Text(kInputStoreSignsKey), Game::Text(signs), nullptr);
    ArrayStoreReference(statics->exportTexts, 5, Game::Text(signs));
}

void InputBinder_StartListeningAt(void*, int32_t index, int32_t slot, ManagedBool mouseMovement, ManagedBool mouseButtons,
                                  ManagedBool joystickAxes, ManagedBool joystickButtons, ManagedBool keyboard, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    InputBinder_Statics* statics = Statics();
    statics->captureMouseMovement = mouseMovement;
    statics->captureMouseButtons = mouseButtons;
    statics->captureJoystickAxes = joystickAxes;
    statics->captureJoystickButtons = joystickButtons;
    statics->captureKeyboard = keyboard;
    statics->listenedSlot = slot;
    statics->listenedBinding = index;
    statics->listening = 1;
    statics->captureSnapshot = InputBinder_SnapshotAxes(nullptr, nullptr);
}

// The shorter forms pass the omitted flags' current values, each through the next longer form.
void InputBinder_StartListening6(void*, int32_t index, int32_t slot, ManagedBool mouseMovement, ManagedBool mouseButtons,
                                 ManagedBool joystickAxes, ManagedBool joystickButtons, const MethodRecord*)
{
    InputBinder_StartListeningAt(nullptr, index, slot, mouseMovement, mouseButtons, joystickAxes, joystickButtons, Statics()->captureKeyboard,
                                 nullptr);
}

void InputBinder_StartListening5(void*, int32_t index, int32_t slot, ManagedBool mouseMovement, ManagedBool mouseButtons,
                                 ManagedBool joystickAxes, const MethodRecord*)
{
    InputBinder_StartListening6(nullptr, index, slot, mouseMovement, mouseButtons, joystickAxes, Statics()->captureJoystickButtons, nullptr);
}

void InputBinder_StartListening4(void*, int32_t index, int32_t slot, ManagedBool mouseMovement, ManagedBool mouseButtons, const MethodRecord*)
{
    InputBinder_StartListening5(nullptr, index, slot, mouseMovement, mouseButtons, Statics()->captureJoystickAxes, nullptr);
}

void InputBinder_StartListening3(void*, int32_t index, int32_t slot, ManagedBool mouseMovement, const MethodRecord*)
{
    InputBinder_StartListening4(nullptr, index, slot, mouseMovement, Statics()->captureMouseButtons, nullptr);
}

void InputBinder_StartListening(void*, int32_t index, int32_t slot, const MethodRecord*)
{
    InputBinder_StartListening3(nullptr, index, slot, Statics()->captureMouseMovement, nullptr);
}

void InputBinder_StartListeningIndex(void*, int32_t index, const MethodRecord*) { InputBinder_StartListening(nullptr, index, 1, nullptr); }

namespace
{
    // The binding index of a name for the by-name forms; -1 after the log line.
    int32_t ListenedIndex(ManagedString* name)
    {
        InputBinder_EnsureInstance(nullptr, nullptr);
        const int32_t index = InputBinder_FindBinding(nullptr, name, nullptr);
        return Defined(index, name, "StartListening") ? index : -1;
    }
}

void InputBinder_StartListeningName(void*, ManagedString* name, const MethodRecord*)
{
    if (const int32_t index = ListenedIndex(name); index >= 0)
        InputBinder_StartListeningIndex(nullptr, index, nullptr);
}

void InputBinder_StartListeningByName(void*, ManagedString* name, int32_t slot, const MethodRecord*)
{
    if (const int32_t index = ListenedIndex(name); index >= 0)
        InputBinder_StartListening(nullptr, index, slot, nullptr);
}

void InputBinder_StartListeningByName3(void*, ManagedString* name, int32_t slot, ManagedBool mouseMovement, const MethodRecord*)
{
    if (const int32_t index = ListenedIndex(name); index >= 0)
        InputBinder_StartListening3(nullptr, index, slot, mouseMovement, nullptr);
}

void InputBinder_StartListeningByName4(void*, ManagedString* name, int32_t slot, ManagedBool mouseMovement, ManagedBool mouseButtons,
                                       const MethodRecord*)
{
    if (const int32_t index = ListenedIndex(name); index >= 0)
        InputBinder_StartListening4(nullptr, index, slot, mouseMovement, mouseButtons, nullptr);
}

void InputBinder_StartListeningByName5(void*, ManagedString* name, int32_t slot, ManagedBool mouseMovement, ManagedBool mouseButtons,
                                       ManagedBool joystickAxes, const MethodRecord*)
{
    if (const int32_t index = ListenedIndex(name); index >= 0)
        InputBinder_StartListening5(nullptr, index, slot, mouseMovement, mouseButtons, joystickAxes, nullptr);
}

void InputBinder_StartListeningByName6(void*, ManagedString* name, int32_t slot, ManagedBool mouseMovement, ManagedBool mouseButtons,
                                       ManagedBool joystickAxes, ManagedBool joystickButtons, const MethodRecord*)
{
    if (const int32_t index = ListenedIndex(name); index >= 0)
        InputBinder_StartListening6(nullptr, index, slot, mouseMovement, mouseButtons, joystickAxes, joystickButtons, nullptr);
}

void InputBinder_StartListeningByNameAt(void*, ManagedString* name, int32_t slot, ManagedBool mouseMovement, ManagedBool mouseButtons,
                                        ManagedBool joystickAxes, ManagedBool joystickButtons, ManagedBool keyboard, const MethodRecord*)
{
    if (const int32_t index = ListenedIndex(name); index >= 0)
        InputBinder_StartListeningAt(nullptr, index, slot, mouseMovement, mouseButtons, joystickAxes, joystickButtons, keyboard, nullptr);
}

ManagedBool InputBinder_IsListening(void*, const MethodRecord*) { return Statics()->listening; }

void InputBinder_ChangeBinding(void*, ManagedString* name, ManagedString* primary, ManagedString* secondary, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    const int32_t index = InputBinder_FindBinding(nullptr, name, nullptr);
    if (!Defined(index, name, "ChangeBinding"))
        return;
    InputBinder_ApplyBinding(nullptr, index, name, primary, secondary, nullptr);
    InputBinder_SaveBindings(nullptr, nullptr);
}

void InputBinder_ChangeBindingPrimary(void*, ManagedString* name, ManagedString* primary, const MethodRecord*)
{
    InputBinder_ChangeBinding(nullptr, name, primary, nullptr, nullptr);
}

void InputBinder_ChangeBindingThree(void*, ManagedString* name, ManagedString* primary, ManagedString* secondary, ManagedString*,
                                    const MethodRecord*)
{
    InputBinder_ChangeBinding(nullptr, name, primary, secondary, nullptr);
}

void InputBinder_ChangeBindingFour(void*, ManagedString* name, ManagedString* primary, ManagedString* secondary, ManagedString*, ManagedString*,
                                   const MethodRecord*)
{
    InputBinder_ChangeBinding(nullptr, name, primary, secondary, nullptr);
}

ManagedString* InputBinder_GetBindingTextAt(void*, int32_t index, int32_t slot, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    InputBinder_Statics* statics = Statics();
    if (index < 0 || index >= kInputBinderCapacity)
    {
        Game::LogError("InputBinder: GetBindingText: no binding has the index " + std::to_string(index) + ".");
        return Game::Text("");
    }
    InputBinding_Instance* binding = InputBinderBinding(index);
    if (slot < 0 || slot > 2)
    {
        Game::LogWarning("InputBinder: slot " + std::to_string(slot) + " of the binding '" + Game::Utf8(binding->name) +
                         "' does not exist; slots are 0 to 2.");
        slot = slot < 0 ? 0 : 2;
    }
    if (slot == 0)
        return binding->name;
    if (statics->listening != 0 && statics->listenedBinding == index && statics->listenedSlot == slot)
        return Game::Text(kInputWaitingText);
    ManagedString* analog = slot == 1 ? binding->primaryAnalog : binding->secondaryAnalog;
    if (analog != nullptr && analog->length > 0)
        return analog;
    return InputBinder_KeyName(nullptr, slot == 1 ? binding->primaryKey : binding->secondaryKey, nullptr);
}

ManagedString* InputBinder_GetBindingText(void*, ManagedString* name, int32_t slot, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    const int32_t index = InputBinder_FindBinding(nullptr, name, nullptr);
    if (!Defined(index, name, "GetBindingText"))
        return Game::Text("");
    return InputBinder_GetBindingTextAt(nullptr, index, slot, nullptr);
}

ManagedString* InputBinder_GetBindingTextPrimary(void*, ManagedString* name, const MethodRecord*)
{
    return InputBinder_GetBindingText(nullptr, name, 1, nullptr);
}

ManagedString* InputBinder_GetBindingTextAtName(void*, int32_t index, const MethodRecord*)
{
    return InputBinder_GetBindingTextAt(nullptr, index, 0, nullptr);
}

void InputBinder_ExcludeKey(void*, int32_t code, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    InputBinder_Statics* statics = Statics();
    if (!ListHas(statics->excludedKeys, code))
        List_Add<int32_t>(statics->excludedKeys, code);
}

namespace
{
    // The key code of a name for the by-name key-list forms; -1 for a name that names no key
    // (after KeyCodeFromName's warning), so that it neither adds nor removes code 0's entry.
    int32_t NamedKey(ManagedString* name)
    {
        const int32_t code = InputBinder_KeyCodeFromName(nullptr, name, nullptr);
        if (code != 0 || String_op_Equality(nullptr, name, InputBinder_KeyName(nullptr, 0, nullptr), nullptr) != 0)
            return code;
        return -1;
    }
}

void InputBinder_ExcludeKeyByName(void*, ManagedString* name, const MethodRecord*)
{
    if (const int32_t code = NamedKey(name); code >= 0)
        InputBinder_ExcludeKey(nullptr, code, nullptr);
}

ManagedBool InputBinder_UnexcludeKey(void*, int32_t code, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    return ListRemove(Statics()->excludedKeys, code) ? 1 : 0;
}

void InputBinder_AddModifierKey(void*, int32_t code, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    List_Add<int32_t>(Statics()->modifierKeys, code);
}

ManagedBool InputBinder_RemoveModifierKey(void*, int32_t code, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    return ListRemove(Statics()->modifierKeys, code) ? 1 : 0;
}

void InputBinder_AddModifierKeyByName(void*, ManagedString* name, const MethodRecord*)
{
    if (const int32_t code = NamedKey(name); code >= 0)
        InputBinder_AddModifierKey(nullptr, code, nullptr);
}

ManagedBool InputBinder_RemoveModifierKeyByName(void*, ManagedString* name, const MethodRecord*)
{
    const int32_t code = NamedKey(name);
    return code >= 0 ? InputBinder_RemoveModifierKey(nullptr, code, nullptr) : 0;
}

void InputBinder_RemoveDuplicateKeys(void*, int32_t a, int32_t slot, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    InputBinder_Statics* statics = Statics();
    if (statics->allowDuplicates != 0 || a < 0 || a >= kInputBinderCapacity || (slot != 1 && slot != 2))
        return;
    InputBinding_Instance* captured = InputBinderBinding(a);
    const int32_t key = slot == 1 ? captured->primaryKey : captured->secondaryKey;
    for (int32_t i = 0; i <= statics->lastBinding; ++i)
    {
        InputBinding_Instance* binding = InputBinderBinding(i);
        if (slot == 1)
        {
            if (i != a && binding->primaryKey == key)
                binding->primaryKey = 0;
            if (binding->secondaryKey == key)
                binding->secondaryKey = 0;
        }
        else
        {
            if (binding->primaryKey == key)
                binding->primaryKey = 0;
            if (i != a && binding->secondaryKey == key)
                binding->secondaryKey = 0;
        }
    }
}

void InputBinder_RemoveDuplicateAnalogInputs(void*, int32_t a, int32_t slot, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    InputBinder_Statics* statics = Statics();
    if (statics->allowDuplicates != 0 || a < 0 || a >= kInputBinderCapacity || (slot != 1 && slot != 2))
        return;
    InputBinding_Instance* captured = InputBinderBinding(a);
    ManagedString* analog = slot == 1 ? captured->primaryAnalog : captured->secondaryAnalog;
    for (int32_t i = 0; i <= statics->lastBinding; ++i)
    {
        InputBinding_Instance* binding = InputBinderBinding(i);
        const bool primaryMatch = String_op_Equality(nullptr, binding->primaryAnalog, analog, nullptr) != 0;
        const bool secondaryMatch = String_op_Equality(nullptr, binding->secondaryAnalog, analog, nullptr) != 0;
        if (primaryMatch && (slot == 2 || i != a))
        {
            InputBinderSetAnalog(binding, 1, nullptr);
            binding->primaryKey = 0;
        }
        if (secondaryMatch && (slot == 1 || i != a))
        {
            InputBinderSetAnalog(binding, 2, nullptr);
            binding->secondaryKey = 0;
        }
    }
}

void InputBinder_CaptureInput(void*, const MethodRecord*)
{
    InputBinder_Statics* statics = Statics();
    const int32_t index = statics->listenedBinding;
    if (index < 0 || index >= kInputBinderCapacity)
    {
        Game::LogError("InputBinder: listening for the binding index " + std::to_string(index) + ", which is outside the table; listening ends.");
        statics->listening = 0;
        statics->listenedSlot = 0;
        return;
    }
    InputBinding_Instance* binding = InputBinderBinding(index);
    const bool escape = Input_GetKey(nullptr, kEscapeKey, nullptr) != 0;
    if (escape)
    {
        if (statics->listenedSlot == 1 || statics->listenedSlot == 2)
        {
            SetSlotKey(binding, statics->listenedSlot, 0);
            statics->listenedSlot = 0;
        }
        return;
    }

    if (Input_get_anyKeyDown(nullptr, nullptr) != 0)
    {
        const bool paired = ListHas(statics->pairedBindings, index);
        int32_t candidate = 0;
        for (int32_t c = 0; c < kCaptureKeyCount; ++c)
        {
            if (!CategoryAllowed(statics, c))
                continue;
            for (int32_t m = 0; m < List_get_Count(statics->modifierKeys); ++m)
            {
                const int32_t modifier = List_get_Item<int32_t>(statics->modifierKeys, m);
                if (Input_GetKeyDown(nullptr, modifier, nullptr) != 0)
                    return;
                if (Input_GetKeyDown(nullptr, c, nullptr) != 0 && !ListHas(statics->excludedKeys, c))
                {
                    candidate = c;
                    if (Input_GetKey(nullptr, modifier, nullptr) != 0 && !paired)
                        break;
                }
            }
        }
        if (candidate != 0 && !ListHas(statics->excludedKeys, candidate))
        {
            SetSlotKey(binding, statics->listenedSlot, candidate);
            InputBinder_RemoveDuplicateKeys(nullptr, index, statics->listenedSlot, nullptr);
        }
        if (candidate != 0)
            statics->listenedSlot = 0;
    }

    if (statics->captureMouseButtons != 0)
    {
        const float wheel = Input_GetAxis(nullptr, Game::Text(kInputMouseWheelAxis), nullptr);
        if (wheel > 0.0f)
            CaptureAnalog(statics, binding, MouseName(statics, 4));
        else if (wheel < 0.0f)
            CaptureAnalog(statics, binding, MouseName(statics, 5));
    }

    if (statics->captureMouseMovement != 0)
    {
        const float D = statics->deadZone;
        const float x = Input_GetAxis(nullptr, Game::Text(kInputMouseXAxis), nullptr);
        const float y = Input_GetAxis(nullptr, Game::Text(kInputMouseYAxis), nullptr);
        if (x < -D)
            CaptureAnalog(statics, binding, MouseName(statics, 0));
        if (x > D)
            CaptureAnalog(statics, binding, MouseName(statics, 1));
        if (y > D)
            CaptureAnalog(statics, binding, MouseName(statics, 2));
        if (y < -D)
            CaptureAnalog(statics, binding, MouseName(statics, 3));
    }

    if (statics->captureJoystickAxes == 0 || statics->joystickBase == nullptr)
        return;
    for (int32_t row = statics->anyJoystickAxes != 0 ? 0 : 1; row <= kInputBinderJoystickRows; ++row)
    {
        if (row == 0 && statics->anyRowBuilt == 0)
            continue;
        for (int32_t k = 1; k <= kInputBinderJoystickAxes; ++k)
        {
            const int32_t entry = row * kInputBinderJoystickAxes + k - 1;
            ManagedString* base = ArrayElement<ManagedString*>(statics->joystickBase, entry);
            const float r = Input_GetAxisRaw(nullptr, base, nullptr);
            float s = 0.0f;
            Dictionary_TryGetValue<ManagedString*, float>(statics->captureSnapshot, base, &s);
            if (ApproximatelyEqual(r, s))
                continue;
            ManagedString* P = ArrayElement<ManagedString*>(statics->joystickPositive, entry);
            ManagedString* N = ArrayElement<ManagedString*>(statics->joystickNegative, entry);
            if (k == 3)
                for (int32_t stand : {9, 10})
                {
                    ManagedString* standIn = ArrayElement<ManagedString*>(statics->joystickPositive, row * kInputBinderJoystickAxes + stand - 1);
                    if (InputBinder_ReadAnalogInput(nullptr, standIn, nullptr) > kCaptureThreshold)
                    {
                        P = N = standIn;
                        break;
                    }
                }
            const float v = InputBinder_ReadAnalogInput(nullptr, r < 0.0f ? N : P, nullptr);
            if (std::fabs(v) > kCaptureThreshold && (statics->listenedSlot == 1 || statics->listenedSlot == 2))
            {
                CaptureAnalog(statics, binding, v > kCaptureThreshold ? P : N);
                break;
            }
        }
    }
}
