#include "Game/Core/Input/InputBinder.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"
#include <array>
#include "Platform/ManagedRuntime/ClassLibrary/Enum.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Input/InputEnums.h"
#include "ScriptApi/Objects/Object.h"

using namespace VexelEngine;

ManagedClassRecord InputBinder_Class;
ManagedClassRecord InputBinding_Class;
ManagedClassRecord InputAxisSlot_Class;

namespace
{
    constexpr float kMouseDirections[6] = {-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, -1.0f};
    constexpr const char* kMouseAxes[6] = {kInputMouseXAxis, kInputMouseXAxis, kInputMouseYAxis, kInputMouseYAxis, kInputMouseWheelAxis,
                                           kInputMouseWheelAxis};

    ManagedClassRecord* s_KeyNameMapClass = nullptr;
    ManagedClassRecord* s_SnapshotClass = nullptr;
    ManagedClassRecord* s_IntListClass = nullptr;

    InputBinder_Statics* Guarded()
    {
        StaticConstructorGuard(&InputBinder_Class);
        return InputBinderStatics();
    }

    bool IsEmpty(ManagedString* text) { return text == nullptr || text->length == 0; }
    std::string Quote(ManagedString* text) { return Game::Utf8(text); }

    ManagedString* StringAt(ManagedArray* array, int32_t index) { return array == nullptr ? nullptr : ArrayElement<ManagedString*>(array, index); }

    bool TablesBuilt(InputBinder_Statics* statics) { return statics->keyNames != nullptr && Dictionary_get_Count(statics->keyNames) > 0; }

    // The names of one row of controller axes: row 0 any controller's, row j controller j's.
    void FillJoystickRow(InputBinder_Statics* statics, int32_t row)
    {
        for (int32_t k = 1; k <= kInputBinderJoystickAxes; ++k)
        {
            const std::string base = row == 0 ? kInputAnyJoystickPrefix + std::to_string(k)
                                              : kInputJoystickPrefix + std::to_string(row) + kInputJoystickAxisInfix + std::to_string(k);
            const int32_t entry = row * kInputBinderJoystickAxes + k - 1;
            ArrayStoreReference(statics->joystickBase, entry, Game::Text(base));
            ArrayStoreReference(statics->joystickPositive, entry, Game::Text(base + kInputPositiveSuffix));
            ArrayStoreReference(statics->joystickNegative, entry, Game::Text(base + kInputNegativeSuffix));
        }
    }

    int32_t MouseIndexOf(InputBinder_Statics* statics, ManagedString* name)
    {
        if (name == nullptr)
            return -1;
        for (int32_t i = 0; i < 6; ++i)
            if (String_op_Equality(nullptr, name, StringAt(statics->mouseNames, i), nullptr) != 0)
                return i;
        return -1;
    }

    // The joystick direction-name entry (row * 10 + axis - 1) and its sign, rows 0 (when asked and
    // built) then 1..4; -1 when the name is none of them.
    int32_t JoystickEntryOf(InputBinder_Statics* statics, ManagedString* name, bool withAnyRow, float* sign)
    {
        if (name == nullptr || statics->joystickPositive == nullptr)
            return -1;
        const int32_t firstRow = withAnyRow && statics->anyRowBuilt != 0 ? 0 : 1;
        for (int32_t row = firstRow; row <= kInputBinderJoystickRows; ++row)
            for (int32_t k = 0; k < kInputBinderJoystickAxes; ++k)
            {
                const int32_t entry = row * kInputBinderJoystickAxes + k;
                if (String_op_Equality(nullptr, name, StringAt(statics->joystickPositive, entry), nullptr) != 0)
                {
                    if (sign != nullptr)
                        *sign = 1.0f;
                    return entry;
                }
                if (String_op_Equality(nullptr, name, StringAt(statics->joystickNegative, entry), nullptr) != 0)
                {
                    if (sign != nullptr)
                        *sign = -1.0f;
                    return entry;
                }
            }
        return -1;
    }

    // Calibration entry of a joystick table entry: rows 1..4 first, row 0 last.
    int32_t CalibrationEntryOf(int32_t tableEntry)
    {
        const int32_t row = tableEntry / kInputBinderJoystickAxes, k = tableEntry % kInputBinderJoystickAxes;
        return row == 0 ? 40 + k : (row - 1) * kInputBinderJoystickAxes + k;
    }

    float Calibrated(InputBinder_Statics* statics, int32_t calibration, float v)
    {
        const int32_t sign = ArrayElement<int32_t>(statics->calibrationSigns, calibration);
        if (sign == -1)
            return (v - 1.0f) * 0.5f;
        if (sign == 1)
            return (v + 1.0f) * 0.5f;
        return v;
    }

    float ReadResolved(InputBinder_Statics* statics, ManagedString* analog, ManagedString* axis, int32_t calibration)
    {
        const float v = Input_GetAxisRaw(nullptr, axis, nullptr);
        if (calibration == -1)
            return v;
        if (calibration >= 0)
            return Calibrated(statics, calibration, v);
        Game::LogWarning("InputBinder: '" + Quote(analog) + "' is no analog direction (read as engine axis '" + Quote(axis) + "', value " +
                         Game::Utf8(Single_ToString(const_cast<float*>(&v), nullptr)) + ").");
        return v;
    }

    // a or b of a slot: a key's 0/1 or the analog read times its direction.
    float SlotInput(InputBinder_Statics* statics, ManagedString* analog, ManagedString* axis, int32_t calibration, float direction, bool key)
    {
        if (IsEmpty(analog))
            return key ? 1.0f : 0.0f;
        return ReadResolved(statics, analog, axis, calibration) * direction;
    }

    InputAxisSlot_Instance* FindAxisOrLog(ManagedString* axis, const char* lead)
    {
        const int32_t index = InputBinder_FindAxis(nullptr, axis, nullptr);
        if (index < 0)
        {
            Game::LogError(std::string(lead) + Quote(axis) + "' is not a defined axis.");
            return nullptr;
        }
        return InputBinderAxis(index);
    }

    void SetOverride(ManagedString* axis, float value, const char* lead, float InputBinding_Instance::*field)
    {
        InputBinder_EnsureInstance(nullptr, nullptr);
        InputAxisSlot_Instance* slot = FindAxisOrLog(axis, lead);
        if (slot == nullptr)
            return;
        InputBinderBinding(slot->negative)->*field = value;
        if (slot->positive >= 0)
            InputBinderBinding(slot->positive)->*field = value;
    }

    float GetOverride(ManagedString* axis, const char* lead, float InputBinding_Instance::*field)
    {
        InputBinder_EnsureInstance(nullptr, nullptr);
        InputAxisSlot_Instance* slot = FindAxisOrLog(axis, lead);
        return slot == nullptr ? -1.0f : InputBinderBinding(slot->negative)->*field;
    }

    InputBinding_Instance* ButtonFor(ManagedString* name)
    {
        InputBinder_EnsureInstance(nullptr, nullptr);
        if (Guarded()->loaded == 0)
            return nullptr;
        const int32_t index = InputBinder_FindBinding(nullptr, name, nullptr);
        if (index < 0)
        {
            Game::LogError("InputBinder: the button '" + Quote(name) + "' is not defined.");
            return nullptr;
        }
        return InputBinderBinding(index);
    }

    void InputBinder_cctor(void*, const MethodRecord*)
    {
        InputBinder_Statics* statics = InputBinderStatics();
        *statics = InputBinder_Statics{};
        statics->sensitivity = 3.0f;
        statics->gravity = 3.0f;
        statics->deadZone = 0.001f;
        statics->joystickCount = kInputBinderJoystickRows;
        statics->lastBinding = -1;
        statics->lastAxis = -1;
        statics->captureMouseButtons = 1;
        statics->captureJoystickAxes = 1;
        statics->captureJoystickButtons = 1;
        statics->captureKeyboard = 1;
        statics->bindings = NewManagedArray(ArrayClassOf(&InputBinding_Class), kInputBinderCapacity);
        statics->axes = NewManagedArray(ArrayClassOf(&InputAxisSlot_Class), kInputBinderCapacity);
        for (int32_t i = 0; i < kInputBinderCapacity; ++i)
        {
            auto* binding = static_cast<InputBinding_Instance*>(NewManagedObject(&InputBinding_Class));
            binding->sensitivity = binding->gravity = binding->deadZone = kInputBinderNoOverride;
            binding->primaryCalibration = binding->secondaryCalibration = -1;
            ArrayStoreReference(statics->bindings, i, binding);
            ArrayStoreReference(statics->axes, i, NewManagedObject(&InputAxisSlot_Class));
        }
        statics->excludedKeys = static_cast<ManagedList*>(CreateInstanceOfClass(s_IntListClass));
        statics->modifierKeys = static_cast<ManagedList*>(CreateInstanceOfClass(s_IntListClass));
        statics->pairedBindings = static_cast<ManagedList*>(CreateInstanceOfClass(s_IntListClass));
        statics->captureSnapshot = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_SnapshotClass));
        statics->calibrationSnapshot = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_SnapshotClass));
        statics->calibrationSigns = NewManagedArray(ArrayClassOf(&::Int32_Class), kInputBinderCalibrationCount);
        statics->exportTexts = NewManagedArray(ArrayClassOf(&::String_Class), kInputBinderExportTextCount);
        statics->keyNames = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_KeyNameMapClass));
        statics->keyNameOf = NewManagedArray(ArrayClassOf(&::String_Class), kInputBinderKeyNameCount);
        statics->mouseNames = NewManagedArray(ArrayClassOf(&::String_Class), 6);
        for (int32_t i = 0; i < 6; ++i)
            ArrayStoreReference(statics->mouseNames, i, Game::Text(kInputMouseDirectionNames[i]));
    }

    void InputBinder_Awake(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        Object_DontDestroyOnLoad(nullptr, WidgetKit::GameObjectOf(self), nullptr);
        for (int32_t i = 0; i < kInputBinderCapacity; ++i)
        {
            InputBinding_Instance* binding = InputBinderBinding(i);
            binding->sensitivity = binding->gravity = binding->deadZone = kInputBinderNoOverride;
        }
    }

    void InputBinder_Start(MonoBehaviour_Instance*, const MethodRecord*)
    {
        InputBinder_Statics* statics = Guarded();
        InputBinder_BuildKeyNameTable(nullptr, nullptr);
        if (statics->imported != 0)
            InputBinder_LoadFromExportTexts(nullptr, nullptr);
        else
            InputBinder_LoadFromPreferences(nullptr, nullptr);
        List_Add<int32_t>(statics->modifierKeys, 0);
    }

    ManagedString* SlotText(InputBinding_Instance* binding, int32_t slot)
    {
        ManagedString* analog = slot == 1 ? binding->primaryAnalog : binding->secondaryAnalog;
        if (!IsEmpty(analog))
            return analog;
        return InputBinder_KeyName(nullptr, slot == 1 ? binding->primaryKey : binding->secondaryKey, nullptr);
    }

    void InputBinder_Update(MonoBehaviour_Instance*, const MethodRecord*)
    {
        InputBinder_Statics* statics = Guarded();
        if (statics->listening == 0)
        {
            InputBinder_UpdateStates(nullptr, nullptr);
            return;
        }
        if (statics->listenedSlot != 0)
        {
            InputBinder_CaptureInput(nullptr, nullptr);
            return;
        }
        const int32_t index = statics->listenedBinding;
        if (index >= 0 && index < kInputBinderCapacity)
        {
            InputBinding_Instance* binding = InputBinderBinding(index);
            InputBinder_ApplyBinding(nullptr, index, binding->name, SlotText(binding, 1), SlotText(binding, 2), nullptr);
            InputBinder_SaveBindings(nullptr, nullptr);
        }
        statics->listening = 0;
    }

    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_TextText[] = {&::String_Class, &::String_Class};
    ManagedClassRecord* const s_TextTextText[] = {&::String_Class, &::String_Class, &::String_Class};
    ManagedClassRecord* const s_FiveTexts[] = {&::String_Class, &::String_Class, &::String_Class, &::String_Class, &::String_Class};
    ManagedClassRecord* const s_AxisDefinition[] = {&::String_Class, &::String_Class, &::String_Class,
                                                    &::Single_Class, &::Single_Class, &::Single_Class};
    ManagedClassRecord* const s_TextFloat[] = {&::String_Class, &::Single_Class};
    ManagedClassRecord* const s_TextBool[] = {&::String_Class, &::Boolean_Class};
    ManagedClassRecord* const s_TextInt[] = {&::String_Class, &::Int32_Class};
    ManagedClassRecord* const s_IntInt[] = {&::Int32_Class, &::Int32_Class};
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    ManagedClassRecord* const s_FourTexts[] = {&::String_Class, &::String_Class, &::String_Class, &::String_Class};
    ManagedClassRecord* const s_TextsFloat[] = {&::String_Class, &::String_Class, &::String_Class, &::Single_Class};
    ManagedClassRecord* const s_TextsFloatFloat[] = {&::String_Class, &::String_Class, &::String_Class, &::Single_Class, &::Single_Class};
    ManagedClassRecord* const s_TextTextFloat[] = {&::String_Class, &::String_Class, &::Single_Class};
    ManagedClassRecord* const s_TextTextFloatFloat[] = {&::String_Class, &::String_Class, &::Single_Class, &::Single_Class};
    ManagedClassRecord* const s_TextTextFloats[] = {&::String_Class, &::String_Class, &::Single_Class, &::Single_Class, &::Single_Class};
    // StartListening's forms: a binding index or name, the slot, then up to five flags.
    ManagedClassRecord* const s_IndexListen[] = {&::Int32_Class, &::Int32_Class, &::Boolean_Class, &::Boolean_Class,
                                                 &::Boolean_Class, &::Boolean_Class, &::Boolean_Class};
    ManagedClassRecord* const s_NameListen[] = {&::String_Class, &::Int32_Class, &::Boolean_Class, &::Boolean_Class,
                                                &::Boolean_Class, &::Boolean_Class, &::Boolean_Class};
    constexpr uint16_t kStatic = kMethodStatic;

    MethodRecord s_Cctor = MakeMethod<&InputBinder_cctor>(".cctor", kStatic);
    MethodRecord s_Methods[] = {
        MakeMethod<&InputBinder_Awake>("Awake"),
        MakeMethod<&InputBinder_Start>("Start"),
        MakeMethod<&InputBinder_Update>("Update"),
        MakeMethod<&InputBinder_EnsureInstance>("EnsureInstance", kStatic),
        MakeMethod<&InputBinder_Init>("Init", kStatic),
        WithParameterClasses(MakeMethod<&InputBinder_DefineButton>("DefineButton", kStatic), s_FiveTexts),
        WithParameterClasses(MakeMethod<&InputBinder_DefineButtonOneKey>("DefineButtonOneKey", kStatic), s_TextText),
        WithParameterClasses(MakeMethod<&InputBinder_DefineButtonTwoKeys>("DefineButtonTwoKeys", kStatic), s_TextTextText),
        WithParameterClasses(MakeMethod<&InputBinder_DefineButtonThreeKeys>("DefineButton", kStatic), s_FourTexts),
        WithParameterClasses(MakeMethod<&InputBinder_DefineAxis>("DefineAxis", kStatic), s_AxisDefinition),
        WithParameterClasses(MakeMethod<&InputBinder_DefineAxisDefaults>("DefineAxisDefaults", kStatic), s_TextTextText),
        WithParameterClasses(MakeMethod<&InputBinder_DefineAxisSensitivity>("DefineAxis", kStatic), s_TextsFloat),
        WithParameterClasses(MakeMethod<&InputBinder_DefineAxisSensitivityGravity>("DefineAxis", kStatic), s_TextsFloatFloat),
        WithParameterClasses(MakeMethod<&InputBinder_DefineAxisOne>("DefineAxisOne", kStatic), s_TextText),
        WithParameterClasses(MakeMethod<&InputBinder_DefineAxisOneSensitivity>("DefineAxisOne", kStatic), s_TextTextFloat),
        WithParameterClasses(MakeMethod<&InputBinder_DefineAxisOneSensitivityGravity>("DefineAxisOne", kStatic), s_TextTextFloatFloat),
        WithParameterClasses(MakeMethod<&InputBinder_DefineAxisOneFull>("DefineAxisOne", kStatic), s_TextTextFloats),
        WithParameterClasses(MakeMethod<&InputBinder_IsButtonDefined>("IsButtonDefined", kStatic, &::Boolean_Class), s_Text),
        WithParameterClasses(MakeMethod<&InputBinder_IsAxisDefined>("IsAxisDefined", kStatic, &::Boolean_Class), s_Text),
        WithParameterClasses(MakeMethod<&InputBinder_GetButton>("GetButton", kStatic, &::Boolean_Class), s_Text),
        WithParameterClasses(MakeMethod<&InputBinder_GetButtonDown>("GetButtonDown", kStatic, &::Boolean_Class), s_Text),
        WithParameterClasses(MakeMethod<&InputBinder_GetButtonUp>("GetButtonUp", kStatic, &::Boolean_Class), s_Text),
        WithParameterClasses(MakeMethod<&InputBinder_GetAxis>("GetAxis", kStatic, &::Single_Class), s_Text),
        WithParameterClasses(MakeMethod<&InputBinder_GetAxisRaw>("GetAxisRaw", kStatic, &::Single_Class), s_Text),
        WithParameterClasses(MakeMethod<&InputBinder_SetAxisSensitivity>("SetAxisSensitivity", kStatic), s_TextFloat),
        WithParameterClasses(MakeMethod<&InputBinder_SetAxisGravity>("SetAxisGravity", kStatic), s_TextFloat),
        WithParameterClasses(MakeMethod<&InputBinder_SetAxisDeadZone>("SetAxisDeadZone", kStatic), s_TextFloat),
        WithParameterClasses(MakeMethod<&InputBinder_GetAxisSensitivity>("GetAxisSensitivity", kStatic, &::Single_Class), s_Text),
        WithParameterClasses(MakeMethod<&InputBinder_GetAxisGravity>("GetAxisGravity", kStatic, &::Single_Class), s_Text),
        WithParameterClasses(MakeMethod<&InputBinder_GetAxisDeadZone>("GetAxisDeadZone", kStatic, &::Single_Class), s_Text),
        WithParameterClasses(MakeMethod<&InputBinder_SetAxisInverted>("SetAxisInverted", kStatic), s_TextBool),
        WithParameterClasses(MakeMethod<&InputBinder_IsAxisInverted>("IsAxisInverted", kStatic, &::Boolean_Class), s_Text),
        WithParameterClasses(MakeMethod<&InputBinder_LookupNamedValue>("LookupNamedValue", kStatic, &::Int32_Class), s_Text),
        MakeMethod<&InputBinder_GetBindingCount>("GetBindingCount", kStatic, &::Int32_Class),
        MakeMethod<&InputBinder_GetFlag>("GetFlag", kStatic, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&InputBinder_SetFlag>("SetFlag", kStatic), s_Bool),
        MakeMethod<&InputBinder_OpenEditorWindow>("OpenEditorWindow", kStatic),
        MakeMethod<&InputBinder_ShowCalibrationPanel>("ShowCalibrationPanel", kStatic),
        MakeMethod<&InputBinder_DrawBindingOverlay>("DrawBindingOverlay", kStatic),
        MakeMethod<&InputBinder_EnableRawInput>("EnableRawInput", kStatic),
        MakeMethod<&InputBinder_RefreshDeviceList>("RefreshDeviceList", kStatic),
        WithParameterClasses(MakeMethod<&InputBinder_UseBindingProfile>("UseBindingProfile", kStatic), s_Text),
        MakeMethod<&InputBinder_ExportAll>("ExportAll", kStatic, &::String_Class),
        WithParameterClasses(MakeMethod<&InputBinder_ImportAll>("ImportAll", kStatic), s_Text),
        MakeMethod<&InputBinder_ResetToDefaults>("ResetToDefaults", kStatic),
        MakeMethod<&InputBinder_DeleteStoredBindings>("DeleteStoredBindings", kStatic),
        MakeMethod<&InputBinder_CalibrateAxes>("CalibrateAxes", kStatic),
        WithParameterClasses(MakeMethod<&InputBinder_StartListeningIndex>("StartListening", kStatic), s_IndexListen),
        WithParameterClasses(MakeMethod<&InputBinder_StartListening>("StartListening", kStatic), s_IndexListen),
        WithParameterClasses(MakeMethod<&InputBinder_StartListening3>("StartListening", kStatic), s_IndexListen),
        WithParameterClasses(MakeMethod<&InputBinder_StartListening4>("StartListening", kStatic), s_IndexListen),
        WithParameterClasses(MakeMethod<&InputBinder_StartListening5>("StartListening", kStatic), s_IndexListen),
        WithParameterClasses(MakeMethod<&InputBinder_StartListening6>("StartListening", kStatic), s_IndexListen),
        WithParameterClasses(MakeMethod<&InputBinder_StartListeningAt>("StartListening", kStatic), s_IndexListen),
        WithParameterClasses(MakeMethod<&InputBinder_StartListeningName>("StartListeningByName", kStatic), s_NameListen),
        WithParameterClasses(MakeMethod<&InputBinder_StartListeningByName>("StartListeningByName", kStatic), s_NameListen),
        WithParameterClasses(MakeMethod<&InputBinder_StartListeningByName3>("StartListeningByName", kStatic), s_NameListen),
        WithParameterClasses(MakeMethod<&InputBinder_StartListeningByName4>("StartListeningByName", kStatic), s_NameListen),
        WithParameterClasses(MakeMethod<&InputBinder_StartListeningByName5>("StartListeningByName", kStatic), s_NameListen),
        WithParameterClasses(MakeMethod<&InputBinder_StartListeningByName6>("StartListeningByName", kStatic), s_NameListen),
        WithParameterClasses(MakeMethod<&InputBinder_StartListeningByNameAt>("StartListeningByName", kStatic), s_NameListen),
        MakeMethod<&InputBinder_IsListening>("IsListening", kStatic, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&InputBinder_ChangeBindingPrimary>("ChangeBinding", kStatic), s_TextText),
        WithParameterClasses(MakeMethod<&InputBinder_ChangeBinding>("ChangeBinding", kStatic), s_TextTextText),
        WithParameterClasses(MakeMethod<&InputBinder_ChangeBindingThree>("ChangeBinding", kStatic), s_FourTexts),
        WithParameterClasses(MakeMethod<&InputBinder_ChangeBindingFour>("ChangeBinding", kStatic), s_FiveTexts),
        WithParameterClasses(MakeMethod<&InputBinder_GetBindingTextPrimary>("GetBindingText", kStatic, &::String_Class), s_Text),
        WithParameterClasses(MakeMethod<&InputBinder_GetBindingText>("GetBindingText", kStatic, &::String_Class), s_TextInt),
        WithParameterClasses(MakeMethod<&InputBinder_GetBindingTextAtName>("GetBindingTextAt", kStatic, &::String_Class), s_Int),
        WithParameterClasses(MakeMethod<&InputBinder_GetBindingTextAt>("GetBindingTextAt", kStatic, &::String_Class), s_IntInt),
        WithParameterClasses(MakeMethod<&InputBinder_ExcludeKey>("ExcludeKey", kStatic), s_Int),
        WithParameterClasses(MakeMethod<&InputBinder_ExcludeKeyByName>("ExcludeKeyByName", kStatic), s_Text),
        WithParameterClasses(MakeMethod<&InputBinder_UnexcludeKey>("UnexcludeKey", kStatic, &::Boolean_Class), s_Int),
        WithParameterClasses(MakeMethod<&InputBinder_AddModifierKey>("AddModifierKey", kStatic), s_Int),
        WithParameterClasses(MakeMethod<&InputBinder_AddModifierKeyByName>("AddModifierKeyByName", kStatic), s_Text),
        WithParameterClasses(MakeMethod<&InputBinder_RemoveModifierKey>("RemoveModifierKey", kStatic, &::Boolean_Class), s_Int),
        WithParameterClasses(MakeMethod<&InputBinder_RemoveModifierKeyByName>("RemoveModifierKeyByName", kStatic, &::Boolean_Class), s_Text),
    };
}

InputBinder_Statics* InputBinderStatics() { return WidgetKit::StaticsOf<InputBinder_Statics>(InputBinder_Class); }
InputBinding_Instance* InputBinderBinding(int32_t index) { return ArrayElement<InputBinding_Instance*>(Guarded()->bindings, index); }
InputAxisSlot_Instance* InputBinderAxis(int32_t index) { return ArrayElement<InputAxisSlot_Instance*>(Guarded()->axes, index); }

int32_t InputBinderNameHash(ManagedString* name)
{
    uint32_t h = 0;
    if (name == nullptr)
        return 0;
    int32_t i = 0;
    for (; i + 1 < name->length; i += 2)
        h = h * 961u + uint32_t(name->chars[i]) * 31u + uint32_t(name->chars[i + 1]);
    if (i < name->length)
        h = h * 31u + uint32_t(name->chars[i]);
    return int32_t(h);
}

void InputBinder_EnsureInstance(void*, const MethodRecord*)
{
    InputBinder_Statics* statics = Guarded();
    if (WidgetKit::Alive(statics->instance))
        return;
    ManagedString* objectName = Game::Text(kInputBinderObjectName);
    GameObject_Instance* holder = GameObject_Find(nullptr, objectName, nullptr);
    if (!WidgetKit::Alive(holder))
    {
        holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor(holder, nullptr);
        Object_set_name(holder, objectName, nullptr);
    }
    auto* binder = static_cast<MonoBehaviour_Instance*>(GameObject_GetComponent(holder, TypeFromHandle(&InputBinder_Class), nullptr));
    if (!WidgetKit::Alive(binder))
        binder = static_cast<MonoBehaviour_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&InputBinder_Class), nullptr));
    statics->instance = binder;
}

void InputBinder_Init(void*, const MethodRecord*) { InputBinder_EnsureInstance(nullptr, nullptr); }

void InputBinder_DefineButton(void*, ManagedString* name, ManagedString* primary, ManagedString* secondary, ManagedString* altPrimary,
                              ManagedString* altSecondary, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    if (IsEmpty(altPrimary))
        altPrimary = primary;
    if (IsEmpty(altSecondary))
        altSecondary = secondary;
    if (InputBinder_FindBinding(nullptr, name, nullptr) >= 0)
        return;
    InputBinder_DefineButtonAt(nullptr, Guarded()->lastBinding + 1, name, primary, secondary, altPrimary, altSecondary, nullptr);
}

void InputBinder_DefineButtonOneKey(void*, ManagedString* name, ManagedString* primary, const MethodRecord*)
{
    InputBinder_DefineButton(nullptr, name, primary, nullptr, primary, nullptr, nullptr);
}

void InputBinder_DefineButtonTwoKeys(void*, ManagedString* name, ManagedString* primary, ManagedString* secondary, const MethodRecord*)
{
    InputBinder_DefineButton(nullptr, name, primary, secondary, primary, secondary, nullptr);
}

void InputBinder_DefineButtonThreeKeys(void*, ManagedString* name, ManagedString* primary, ManagedString* secondary, ManagedString* altPrimary,
                                       const MethodRecord*)
{
    InputBinder_DefineButton(nullptr, name, primary, secondary, altPrimary, secondary, nullptr);
}

void InputBinder_DefineButtonAt(void*, int32_t index, ManagedString* name, ManagedString* primary, ManagedString* secondary,
                                ManagedString* altPrimary, ManagedString* altSecondary, const MethodRecord*)
{
    InputBinder_Statics* statics = Guarded();
    if (index < 0 || index >= kInputBinderCapacity)
    {
        Game::LogError("InputBinder: the button '" + Quote(name) + "' is refused: the table holds " + std::to_string(kInputBinderCapacity) +
                       " bindings.");
        return;
    }
    InputBinding_Instance* binding = InputBinderBinding(index);
    binding->definitionName = name;
    binding->defaultPrimary = primary;
    binding->defaultSecondary = IsEmpty(secondary) ? InputBinder_KeyName(nullptr, 0, nullptr) : secondary;
    binding->altPrimary = IsEmpty(altPrimary) ? primary : altPrimary;
    binding->altSecondary = IsEmpty(altSecondary) ? secondary : altSecondary;
    if (statics->lastBinding < index)
        statics->lastBinding = index;
    InputBinder_ApplyBinding(nullptr, index, name, primary, secondary, nullptr);
    InputBinder_SaveDefinitions(nullptr, nullptr);
}

void InputBinderSetAnalog(InputBinding_Instance* binding, int32_t slot, ManagedString* analog)
{
    InputBinder_Statics* statics = Guarded();
    ManagedString* axis = nullptr;
    float direction = 1.0f;
    int32_t calibration = -2;
    if (IsEmpty(analog))
        analog = nullptr;
    else
    {
        axis = InputBinder_EngineAxisOf(nullptr, analog, nullptr);
        direction = InputBinder_AnalogDirectionOf(nullptr, analog, nullptr);
        if (MouseIndexOf(statics, analog) >= 0)
            calibration = -1;
        else
        {
            const int32_t entry = JoystickEntryOf(statics, analog, true, nullptr);
            if (entry >= 0)
                calibration = CalibrationEntryOf(entry);
        }
    }
    if (slot == 1)
    {
        binding->primaryAnalog = analog;
        binding->primaryAxis = axis;
        binding->primaryDirection = direction;
        binding->primaryCalibration = calibration;
    }
    else if (slot == 2)
    {
        binding->secondaryAnalog = analog;
        binding->secondaryAxis = axis;
        binding->secondaryDirection = direction;
        binding->secondaryCalibration = calibration;
    }
}

void InputBinder_ApplyBinding(void*, int32_t index, ManagedString* name, ManagedString* primary, ManagedString* secondary, const MethodRecord*)
{
    InputBinder_Statics* statics = Guarded();
    if (index < 0 || index >= kInputBinderCapacity)
        return;
    InputBinding_Instance* binding = InputBinderBinding(index);
    binding->name = name;
    binding->nameHash = InputBinderNameHash(name);
    InputBinderSetAnalog(binding, 1, nullptr);
    if (!TablesBuilt(statics))
        return;
    if (!IsEmpty(primary))
    {
        binding->primaryKey = InputBinder_KeyCodeFromName(nullptr, primary, nullptr);
        if (String_op_Inequality(nullptr, InputBinder_EngineAxisOf(nullptr, primary, nullptr), primary, nullptr) != 0)
            InputBinderSetAnalog(binding, 1, primary);
    }
    InputBinderSetAnalog(binding, 2, nullptr);
    if (!IsEmpty(secondary))
    {
        binding->secondaryKey = InputBinder_KeyCodeFromName(nullptr, secondary, nullptr);
        if (String_op_Inequality(nullptr, InputBinder_EngineAxisOf(nullptr, secondary, nullptr), secondary, nullptr) != 0)
            InputBinderSetAnalog(binding, 2, secondary);
    }
}

void InputBinder_DefineAxis(void*, ManagedString* axis, ManagedString* negative, ManagedString* positive, float sensitivity, float gravity,
                            float deadZone, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    InputBinder_Statics* statics = Guarded();
    const int32_t negativeIndex = InputBinder_FindBinding(nullptr, negative, nullptr);
    auto missing = [&](ManagedString* binding) {
        Game::LogError("InputBinder: the axis '" + Quote(axis) + "' names the binding '" + Quote(binding) + "', which is not defined.");
    };
    if (negativeIndex < 0)
    {
        missing(negative);
        return;
    }
    int32_t index = InputBinder_FindAxis(nullptr, axis, nullptr);
    if (index < 0)
        index = statics->lastAxis + 1;
    if (index >= kInputBinderCapacity)
    {
        Game::LogError("InputBinder: the axis '" + Quote(axis) + "' is refused: the table holds " + std::to_string(kInputBinderCapacity) +
                       " axes.");
        return;
    }
    const int32_t positiveIndex = InputBinder_FindBinding(nullptr, positive, nullptr);
    if (positiveIndex >= 0)
    {
        List_Add<int32_t>(statics->pairedBindings, positiveIndex);
        List_Add<int32_t>(statics->pairedBindings, negativeIndex);
    }
    else if (!StringEqualsUtf8(positive, kInputNoSecondBinding))
    {
        missing(positive);
        return;
    }
    InputBinder_DefineAxisAt(nullptr, index, axis, negativeIndex, positiveIndex, nullptr);
    for (int32_t bindingIndex : {negativeIndex, positiveIndex})
    {
        if (bindingIndex < 0)
            continue;
        InputBinding_Instance* binding = InputBinderBinding(bindingIndex);
        binding->sensitivity = sensitivity;
        binding->gravity = gravity;
        binding->deadZone = deadZone;
    }
    // Stored again with the settings just written, so the next start loads them for this axis too.
    InputBinder_SaveAxes(nullptr, nullptr);
}

void InputBinder_DefineAxisDefaults(void*, ManagedString* axis, ManagedString* negative, ManagedString* positive, const MethodRecord*)
{
    InputBinder_Statics* statics = Guarded();
    InputBinder_DefineAxis(nullptr, axis, negative, positive, statics->sensitivity, statics->gravity, statics->deadZone, nullptr);
}

void InputBinder_DefineAxisSensitivity(void*, ManagedString* axis, ManagedString* negative, ManagedString* positive, float sensitivity,
                                       const MethodRecord*)
{
    InputBinder_Statics* statics = Guarded();
    InputBinder_DefineAxis(nullptr, axis, negative, positive, sensitivity, statics->gravity, statics->deadZone, nullptr);
}

void InputBinder_DefineAxisSensitivityGravity(void*, ManagedString* axis, ManagedString* negative, ManagedString* positive, float sensitivity,
                                              float gravity, const MethodRecord*)
{
    InputBinder_DefineAxis(nullptr, axis, negative, positive, sensitivity, gravity, Guarded()->deadZone, nullptr);
}

void InputBinder_DefineAxisOne(void*, ManagedString* axis, ManagedString* binding, const MethodRecord*)
{
    InputBinder_DefineAxisDefaults(nullptr, axis, binding, Game::Text(kInputNoSecondBinding), nullptr);
}

void InputBinder_DefineAxisOneSensitivity(void*, ManagedString* axis, ManagedString* binding, float sensitivity, const MethodRecord*)
{
    InputBinder_DefineAxisSensitivity(nullptr, axis, binding, Game::Text(kInputNoSecondBinding), sensitivity, nullptr);
}

void InputBinder_DefineAxisOneSensitivityGravity(void*, ManagedString* axis, ManagedString* binding, float sensitivity, float gravity,
                                                 const MethodRecord*)
{
    InputBinder_DefineAxisSensitivityGravity(nullptr, axis, binding, Game::Text(kInputNoSecondBinding), sensitivity, gravity, nullptr);
}

void InputBinder_DefineAxisOneFull(void*, ManagedString* axis, ManagedString* binding, float sensitivity, float gravity, float deadZone,
                                   const MethodRecord*)
{
    InputBinder_DefineAxis(nullptr, axis, binding, Game::Text(kInputNoSecondBinding), sensitivity, gravity, deadZone, nullptr);
}

void InputBinder_DefineAxisAt(void*, int32_t index, ManagedString* axis, int32_t negative, int32_t positive, const MethodRecord*)
{
    InputBinder_Statics* statics = Guarded();
    if (index < 0 || index >= kInputBinderCapacity)
        return;
    if (statics->lastAxis < index)
        statics->lastAxis = index;
    InputAxisSlot_Instance* slot = InputBinderAxis(index);
    slot->name = axis;
    slot->nameHash = InputBinderNameHash(axis);
    slot->negative = negative;
    slot->positive = positive;
    InputBinder_SaveAxes(nullptr, nullptr);
}

int32_t InputBinder_FindBinding(void*, ManagedString* name, const MethodRecord*)
{
    const int32_t hash = InputBinderNameHash(name);
    for (int32_t i = 0; i < kInputBinderCapacity; ++i)
    {
        InputBinding_Instance* binding = InputBinderBinding(i);
        if (IsEmpty(binding->name))
            return -1;
        if (binding->nameHash == hash)
            return i;
    }
    return -1;
}

int32_t InputBinder_FindAxis(void*, ManagedString* axis, const MethodRecord*)
{
    const int32_t hash = InputBinderNameHash(axis);
    for (int32_t i = 0; i < kInputBinderCapacity; ++i)
    {
        InputAxisSlot_Instance* slot = InputBinderAxis(i);
        if (IsEmpty(slot->name))
            return -1;
        if (slot->nameHash == hash)
            return i;
    }
    return -1;
}

ManagedBool InputBinder_IsButtonDefined(void*, ManagedString* name, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    return InputBinder_FindBinding(nullptr, name, nullptr) >= 0 ? 1 : 0;
}

ManagedBool InputBinder_IsAxisDefined(void*, ManagedString* axis, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    return InputBinder_FindAxis(nullptr, axis, nullptr) >= 0 ? 1 : 0;
}

ManagedString* InputBinder_KeyName(void*, int32_t code, const MethodRecord*)
{
    InputBinder_Statics* statics = Guarded();
    if (code >= 0 && code < kInputBinderKeyNameCount)
        if (ManagedString* known = StringAt(statics->keyNameOf, code))
            return known;
    return Enum_ToString(BoxValue(&KeyCode_Class, &code), nullptr);
}

void InputBinder_BuildKeyNameTable(void*, const MethodRecord*)
{
    InputBinder_Statics* statics = Guarded();
    if (TablesBuilt(statics))
    {
        // The any-controller axes switched on after the tables were made: their row is added then.
        if (statics->anyRowBuilt == 0 && statics->anyJoystickAxes != 0)
        {
            FillJoystickRow(statics, 0);
            statics->anyRowBuilt = 1;
        }
        return;
    }
    for (int32_t code = 0; code < kInputBinderKeyNameCount; ++code)
    {
        ManagedString* name = Enum_ToString(BoxValue(&KeyCode_Class, &code), nullptr);
        ArrayStoreReference(statics->keyNameOf, code, name);
        Dictionary_set_Item<ManagedString*, int32_t>(statics->keyNames, name, code);
    }
    const int32_t entries = (kInputBinderJoystickRows + 1) * kInputBinderJoystickAxes;
    statics->joystickBase = NewManagedArray(ArrayClassOf(&::String_Class), entries);
    statics->joystickPositive = NewManagedArray(ArrayClassOf(&::String_Class), entries);
    statics->joystickNegative = NewManagedArray(ArrayClassOf(&::String_Class), entries);
    statics->anyRowBuilt = statics->anyJoystickAxes;
    for (int32_t row = statics->anyRowBuilt != 0 ? 0 : 1; row <= kInputBinderJoystickRows; ++row)
        FillJoystickRow(statics, row);
}

int32_t InputBinder_KeyCodeFromName(void*, ManagedString* name, const MethodRecord*)
{
    InputBinder_Statics* statics = Guarded();
    if (IsEmpty(name))
        return 0;
    InputBinder_BuildKeyNameTable(nullptr, nullptr);
    int32_t code = 0;
    if (Dictionary_TryGetValue<ManagedString*, int32_t>(statics->keyNames, name, &code) != 0)
        return code;
    if (InputBinder_IsAnalogInputName(nullptr, name, nullptr) != 0)
        return 0;
    Game::LogWarning("InputBinder: '" + Quote(name) + "' is no input name; it binds no key.");
    return 0;
}

int32_t InputBinder_LookupNamedValue(void*, ManagedString* name, const MethodRecord*) { return InputBinder_KeyCodeFromName(nullptr, name, nullptr); }

ManagedBool InputBinder_IsAnalogInputName(void*, ManagedString* name, const MethodRecord*)
{
    InputBinder_Statics* statics = Guarded();
    if (MouseIndexOf(statics, name) >= 0)
        return 1;
    return JoystickEntryOf(statics, name, statics->anyJoystickAxes != 0, nullptr) >= 0 ? 1 : 0;
}

ManagedString* InputBinder_JoystickAxisOf(void*, ManagedString* name, const MethodRecord*)
{
    InputBinder_Statics* statics = Guarded();
    const int32_t entry = JoystickEntryOf(statics, name, statics->anyJoystickAxes != 0, nullptr);
    return entry < 0 ? nullptr : StringAt(statics->joystickBase, entry);
}

ManagedString* InputBinder_EngineAxisOf(void*, ManagedString* name, const MethodRecord*)
{
    InputBinder_Statics* statics = Guarded();
    const int32_t mouse = MouseIndexOf(statics, name);
    if (mouse >= 0)
        return Game::Text(kMouseAxes[mouse]);
    if (ManagedString* axis = InputBinder_JoystickAxisOf(nullptr, name, nullptr))
        return axis;
    return name;
}

float InputBinder_AnalogDirectionOf(void*, ManagedString* name, const MethodRecord*)
{
    InputBinder_Statics* statics = Guarded();
    const int32_t mouse = MouseIndexOf(statics, name);
    if (mouse >= 0)
        return kMouseDirections[mouse];
    float sign = 1.0f;
    return JoystickEntryOf(statics, name, statics->anyJoystickAxes != 0, &sign) >= 0 ? sign : 1.0f;
}

float InputBinder_ReadAnalogInput(void*, ManagedString* name, const MethodRecord*)
{
    InputBinder_Statics* statics = Guarded();
    ManagedString* axis = InputBinder_EngineAxisOf(nullptr, name, nullptr);
    int32_t calibration = -2;
    if (MouseIndexOf(statics, name) >= 0)
        calibration = -1;
    else
    {
        const int32_t entry = JoystickEntryOf(statics, name, true, nullptr);
        if (entry >= 0)
            calibration = CalibrationEntryOf(entry);
    }
    return ReadResolved(statics, name, axis, calibration);
}

void InputBinder_UpdateStates(void*, const MethodRecord*)
{
    InputBinder_Statics* statics = Guarded();
    const float configuredDead = statics->deadZone;
    float dt = VEXEL_ICALL(Time_get_deltaTime)();
    if (dt == 0.0f)
        dt = kInputBinderZeroFrameTime;
    for (int32_t i = 0; i <= statics->lastBinding; ++i)
    {
        InputBinding_Instance* binding = InputBinderBinding(i);
        const bool kp = Input_GetKey(nullptr, binding->primaryKey, nullptr) != 0;
        const bool ks = Input_GetKey(nullptr, binding->secondaryKey, nullptr) != 0;
        const bool primaryAnalog = !IsEmpty(binding->primaryAnalog), secondaryAnalog = !IsEmpty(binding->secondaryAnalog);
        const float a = SlotInput(statics, binding->primaryAnalog, binding->primaryAxis, binding->primaryCalibration, binding->primaryDirection, kp);
        const float b = SlotInput(statics, binding->secondaryAnalog, binding->secondaryAxis, binding->secondaryCalibration,
                                  binding->secondaryDirection, ks);
        binding->held = (kp || ks || (primaryAnalog && a > configuredDead) || (secondaryAnalog && b > configuredDead)) ? 1 : 0;

        if (Input_GetKeyDown(nullptr, binding->primaryKey, nullptr) != 0 || Input_GetKeyDown(nullptr, binding->secondaryKey, nullptr) != 0)
            binding->wentDown = 1;
        else
        {
            binding->wentDown = 0;
            if (primaryAnalog && a > configuredDead && binding->primaryActive == 0)
                binding->primaryActive = binding->wentDown = 1;
            if (secondaryAnalog && b > configuredDead && binding->secondaryActive == 0)
                binding->secondaryActive = binding->wentDown = 1;
        }
        if (Input_GetKeyUp(nullptr, binding->primaryKey, nullptr) != 0 || Input_GetKeyUp(nullptr, binding->secondaryKey, nullptr) != 0)
            binding->wentUp = 1;
        else
        {
            binding->wentUp = 0;
            if (primaryAnalog && a <= configuredDead && binding->primaryActive != 0)
            {
                binding->primaryActive = 0;
                binding->wentUp = 1;
            }
            if (secondaryAnalog && b <= configuredDead && binding->secondaryActive != 0)
            {
                binding->secondaryActive = 0;
                binding->wentUp = 1;
            }
        }

        const float S = binding->sensitivity == kInputBinderNoOverride ? statics->sensitivity : binding->sensitivity;
        const float G = binding->gravity == kInputBinderNoOverride ? statics->gravity : binding->gravity;
        const float D = binding->deadZone == kInputBinderNoOverride ? configuredDead : binding->deadZone;
        if (a > D || b > D)
        {
            binding->rawValue = a > b ? a : b;
            if (binding->value < binding->rawValue)
                binding->value = std::min(binding->value + dt * S, binding->rawValue);
            if (binding->value > binding->rawValue)
                binding->value = std::max(binding->rawValue, binding->value - dt * G);
        }
        else
        {
            binding->rawValue = 0.0f;
            if (binding->value > 0.0f)
                binding->value = std::max(0.0f, binding->value - dt * G);
        }
    }
    for (int32_t k = 0; k <= statics->lastAxis; ++k)
    {
        InputAxisSlot_Instance* slot = InputBinderAxis(k);
        InputBinding_Instance* negative = InputBinderBinding(slot->negative);
        if (slot->positive < 0)
        {
            slot->value = negative->value;
            slot->rawValue = negative->rawValue;
            continue;
        }
        InputBinding_Instance* positive = InputBinderBinding(slot->positive);
        slot->value = positive->value - negative->value;
        slot->rawValue = positive->rawValue - negative->rawValue;
    }
}

ManagedBool InputBinder_GetButton(void*, ManagedString* name, const MethodRecord*)
{
    InputBinding_Instance* binding = ButtonFor(name);
    return binding != nullptr ? binding->held : 0;
}

ManagedBool InputBinder_GetButtonDown(void*, ManagedString* name, const MethodRecord*)
{
    InputBinding_Instance* binding = ButtonFor(name);
    return binding != nullptr ? binding->wentDown : 0;
}

ManagedBool InputBinder_GetButtonUp(void*, ManagedString* name, const MethodRecord*)
{
    InputBinding_Instance* binding = ButtonFor(name);
    return binding != nullptr ? binding->wentUp : 0;
}

float InputBinder_GetAxis(void*, ManagedString* axis, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    InputAxisSlot_Instance* slot = FindAxisOrLog(axis, "InputBinder: GetAxis: '");
    if (slot == nullptr)
        return 0.0f;
    return slot->inverted != 0 ? -slot->value : slot->value;
}

float InputBinder_GetAxisRaw(void*, ManagedString* axis, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    InputAxisSlot_Instance* slot = FindAxisOrLog(axis, "InputBinder: GetAxisRaw: '");
    if (slot == nullptr)
        return 0.0f;
    return slot->inverted != 0 ? -slot->rawValue : slot->rawValue;
}

void InputBinder_SetAxisSensitivity(void*, ManagedString* axis, float value, const MethodRecord*)
{
    SetOverride(axis, value, "InputBinder: SetAxisSensitivity: '", &InputBinding_Instance::sensitivity);
}
void InputBinder_SetAxisGravity(void*, ManagedString* axis, float value, const MethodRecord*)
{
    SetOverride(axis, value, "InputBinder: SetAxisGravity: '", &InputBinding_Instance::gravity);
}
void InputBinder_SetAxisDeadZone(void*, ManagedString* axis, float value, const MethodRecord*)
{
    SetOverride(axis, value, "InputBinder: SetAxisDeadZone: '", &InputBinding_Instance::deadZone);
}
float InputBinder_GetAxisSensitivity(void*, ManagedString* axis, const MethodRecord*)
{
    return GetOverride(axis, "InputBinder: GetAxisSensitivity: '", &InputBinding_Instance::sensitivity);
}
float InputBinder_GetAxisGravity(void*, ManagedString* axis, const MethodRecord*)
{
    return GetOverride(axis, "InputBinder: GetAxisGravity: '", &InputBinding_Instance::gravity);
}
float InputBinder_GetAxisDeadZone(void*, ManagedString* axis, const MethodRecord*)
{
    return GetOverride(axis, "InputBinder: GetAxisDeadZone: '", &InputBinding_Instance::deadZone);
}

void InputBinder_SetAxisInverted(void*, ManagedString* axis, ManagedBool inverted, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    const int32_t index = InputBinder_FindAxis(nullptr, axis, nullptr);
    if (index < 0)
    {
        Game::LogWarning("InputBinder: '" + Quote(axis) + "' is not a defined axis; SetAxisInverted changes nothing.");
        return;
    }
    InputBinderAxis(index)->inverted = inverted != 0 ? 1 : 0;
    InputBinder_SaveInversion(nullptr, nullptr);
}

ManagedBool InputBinder_IsAxisInverted(void*, ManagedString* axis, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    const int32_t index = InputBinder_FindAxis(nullptr, axis, nullptr);
    if (index < 0)
    {
        Game::LogWarning("InputBinder: '" + Quote(axis) + "' is not a defined axis; IsAxisInverted answers false.");
        return 0;
    }
    return InputBinderAxis(index)->inverted;
}

int32_t InputBinder_GetBindingCount(void*, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    return Guarded()->lastBinding + 1;
}

ManagedBool InputBinder_GetFlag(void*, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    return Guarded()->allowDuplicates;
}

namespace
{
    void LogRetired(const char* text)
    {
        InputBinder_EnsureInstance(nullptr, nullptr);
        Game::LogError(text);
    }
}

void InputBinder_OpenEditorWindow(void*, const MethodRecord*) { LogRetired(kInputBinderRetiredText); }
void InputBinder_ShowCalibrationPanel(void*, const MethodRecord*) { LogRetired(kInputBinderRetiredText); }
void InputBinder_DrawBindingOverlay(void*, const MethodRecord*) { LogRetired(kInputBinderRetiredText); }
void InputBinder_EnableRawInput(void*, const MethodRecord*) { LogRetired(kInputBinderRetiredText); }
void InputBinder_RefreshDeviceList(void*, const MethodRecord*) { LogRetired(kInputBinderRetiredText); }
void InputBinder_UseBindingProfile(void*, ManagedString*, const MethodRecord*) { LogRetired(kInputBinderNoProfilesText); }

void ResetInputBinderStatics()
{
    StaticConstructorGuard(&InputBinder_Class);
    InputBinder_cctor(nullptr, nullptr);
}

void DefineInputBinderClasses(ManagedImage* image)
{
    s_KeyNameMapClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::Int32_Class}.data(), 2);
    s_SnapshotClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::Single_Class}.data(), 2);
    s_IntListClass = MakeGenericClass(&List_Class, std::array<ManagedClassRecord*, 1>{&::Int32_Class}.data(), 1);
    {
        using T = InputBinding_Instance;
        ManagedClassBuilder(image, InputBinding_Class, "", "InputBinding", &::Object_Class, sizeof(T))
            .Field("definitionName", offsetof(T, definitionName), kTypeString, &::String_Class)
            .Field("defaultPrimary", offsetof(T, defaultPrimary), kTypeString, &::String_Class)
            .Field("defaultSecondary", offsetof(T, defaultSecondary), kTypeString, &::String_Class)
            .Field("altPrimary", offsetof(T, altPrimary), kTypeString, &::String_Class)
            .Field("altSecondary", offsetof(T, altSecondary), kTypeString, &::String_Class)
            .Field("name", offsetof(T, name), kTypeString, &::String_Class)
            .Field("primaryAnalog", offsetof(T, primaryAnalog), kTypeString, &::String_Class)
            .Field("secondaryAnalog", offsetof(T, secondaryAnalog), kTypeString, &::String_Class)
            .Field("primaryAxis", offsetof(T, primaryAxis), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("secondaryAxis", offsetof(T, secondaryAxis), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("nameHash", offsetof(T, nameHash), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("primaryKey", offsetof(T, primaryKey), kTypeI4, &::Int32_Class)
            .Field("secondaryKey", offsetof(T, secondaryKey), kTypeI4, &::Int32_Class)
            .Field("primaryDirection", offsetof(T, primaryDirection), kTypeR4, &::Single_Class, kFieldAttrPrivate)
            .Field("secondaryDirection", offsetof(T, secondaryDirection), kTypeR4, &::Single_Class, kFieldAttrPrivate)
            .Field("primaryCalibration", offsetof(T, primaryCalibration), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("secondaryCalibration", offsetof(T, secondaryCalibration), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("sensitivity", offsetof(T, sensitivity), kTypeR4, &::Single_Class)
            .Field("gravity", offsetof(T, gravity), kTypeR4, &::Single_Class)
            .Field("deadZone", offsetof(T, deadZone), kTypeR4, &::Single_Class)
            .Field("value", offsetof(T, value), kTypeR4, &::Single_Class)
            .Field("rawValue", offsetof(T, rawValue), kTypeR4, &::Single_Class)
            .Field("held", offsetof(T, held), kTypeBoolean, &::Boolean_Class)
            .Field("wentDown", offsetof(T, wentDown), kTypeBoolean, &::Boolean_Class)
            .Field("wentUp", offsetof(T, wentUp), kTypeBoolean, &::Boolean_Class)
            .Field("primaryActive", offsetof(T, primaryActive), kTypeBoolean, &::Boolean_Class)
            .Field("secondaryActive", offsetof(T, secondaryActive), kTypeBoolean, &::Boolean_Class);
    }
    {
        using T = InputAxisSlot_Instance;
        ManagedClassBuilder(image, InputAxisSlot_Class, "", "InputAxisSlot", &::Object_Class, sizeof(T))
            .Field("name", offsetof(T, name), kTypeString, &::String_Class)
            .Field("nameHash", offsetof(T, nameHash), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("negative", offsetof(T, negative), kTypeI4, &::Int32_Class)
            .Field("positive", offsetof(T, positive), kTypeI4, &::Int32_Class)
            .Field("value", offsetof(T, value), kTypeR4, &::Single_Class)
            .Field("rawValue", offsetof(T, rawValue), kTypeR4, &::Single_Class)
            .Field("inverted", offsetof(T, inverted), kTypeBoolean, &::Boolean_Class);
    }
    using S = InputBinder_Statics;
    ManagedClassBuilder builder(image, InputBinder_Class, "", "InputBinder", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance));
    builder.StaticField("sensitivity", offsetof(S, sensitivity), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .StaticField("gravity", offsetof(S, gravity), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .StaticField("deadZone", offsetof(S, deadZone), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .StaticField("allowDuplicates", offsetof(S, allowDuplicates), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .StaticField("AnyJoystickAxes", offsetof(S, anyJoystickAxes), kTypeBoolean, &::Boolean_Class)
        .StaticField("loaded", offsetof(S, loaded), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .StaticField("imported", offsetof(S, imported), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .StaticField("listening", offsetof(S, listening), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .StaticField("lastBinding", offsetof(S, lastBinding), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticField("lastAxis", offsetof(S, lastAxis), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticField("bindings", offsetof(S, bindings), kTypeSzArray, ArrayClassOf(&InputBinding_Class), kFieldAttrPrivate)
        .StaticField("axes", offsetof(S, axes), kTypeSzArray, ArrayClassOf(&InputAxisSlot_Class), kFieldAttrPrivate)
        .StaticField("excludedKeys", offsetof(S, excludedKeys), kTypeClass, s_IntListClass, kFieldAttrPrivate)
        .StaticField("modifierKeys", offsetof(S, modifierKeys), kTypeClass, s_IntListClass, kFieldAttrPrivate)
        .StaticField("pairedBindings", offsetof(S, pairedBindings), kTypeClass, s_IntListClass, kFieldAttrPrivate)
        .StaticField("captureSnapshot", offsetof(S, captureSnapshot), kTypeClass, s_SnapshotClass, kFieldAttrPrivate)
        .StaticField("calibrationSnapshot", offsetof(S, calibrationSnapshot), kTypeClass, s_SnapshotClass, kFieldAttrPrivate)
        .StaticField("calibrationSigns", offsetof(S, calibrationSigns), kTypeSzArray, ArrayClassOf(&::Int32_Class), kFieldAttrPrivate)
        .StaticField("exportTexts", offsetof(S, exportTexts), kTypeSzArray, ArrayClassOf(&::String_Class), kFieldAttrPrivate)
        .StaticField("keyNames", offsetof(S, keyNames), kTypeClass, s_KeyNameMapClass, kFieldAttrPrivate)
        .StaticField("keyNameOf", offsetof(S, keyNameOf), kTypeSzArray, ArrayClassOf(&::String_Class), kFieldAttrPrivate)
        .StaticField("mouseNames", offsetof(S, mouseNames), kTypeSzArray, ArrayClassOf(&::String_Class), kFieldAttrPrivate)
        .StaticField("joystickBase", offsetof(S, joystickBase), kTypeSzArray, ArrayClassOf(&::String_Class), kFieldAttrPrivate)
        .StaticField("joystickPositive", offsetof(S, joystickPositive), kTypeSzArray, ArrayClassOf(&::String_Class), kFieldAttrPrivate)
        .StaticField("joystickNegative", offsetof(S, joystickNegative), kTypeSzArray, ArrayClassOf(&::String_Class), kFieldAttrPrivate)
        .StaticField("instance", offsetof(S, instance), kTypeClass, &InputBinder_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
