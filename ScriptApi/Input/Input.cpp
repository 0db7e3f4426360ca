#include "ScriptApi/Input/Input.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Input/InputEnums.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord Input_Class;

    namespace
    {

        // The class's initialisation check, then the internal call's code (resolved on first use).
        template<class Row>
        typename Row::Type Call()
        {
            StaticConstructorGuard(&Input_Class);
            return InternalCalls::InternalCall<Row>();
        }
    }

    ManagedBool Input_GetKeyInt(void*, int32_t key, const MethodRecord*)
    {
        return Call<InternalCalls::Input_GetKeyInt>()(key);
    }

    ManagedBool Input_GetKeyUpInt(void*, int32_t key, const MethodRecord*)
    {
        return Call<InternalCalls::Input_GetKeyUpInt>()(key);
    }

    ManagedBool Input_GetKeyDownInt(void*, int32_t key, const MethodRecord*)
    {
        return Call<InternalCalls::Input_GetKeyDownInt>()(key);
    }

    float Input_GetAxis(void*, ManagedString* axisName, const MethodRecord*)
    {
        return Call<InternalCalls::Input_GetAxis>()(axisName);
    }

    float Input_GetAxisRaw(void*, ManagedString* axisName, const MethodRecord*)
    {
        return Call<InternalCalls::Input_GetAxisRaw>()(axisName);
    }

    ManagedBool Input_GetButton(void*, ManagedString* buttonName, const MethodRecord*)
    {
        return Call<InternalCalls::Input_GetButton>()(buttonName);
    }

    ManagedArray* Input_GetJoystickNames(void*, const MethodRecord*)
    {
        return Call<InternalCalls::Input_GetJoystickNames>()();
    }

    ManagedBool Input_GetMouseButton(void*, int32_t button, const MethodRecord*)
    {
        return Call<InternalCalls::Input_GetMouseButton>()(button);
    }

    ManagedBool Input_GetMouseButtonDown(void*, int32_t button, const MethodRecord*)
    {
        return Call<InternalCalls::Input_GetMouseButtonDown>()(button);
    }

    ManagedBool Input_GetMouseButtonUp(void*, int32_t button, const MethodRecord*)
    {
        return Call<InternalCalls::Input_GetMouseButtonUp>()(button);
    }

    void Input_INTERNAL_get_mousePosition(void*, Vector3* value, const MethodRecord*)
    {
        Call<InternalCalls::Input_INTERNAL_get_mousePosition>()(value);
    }

    ManagedBool Input_get_anyKeyDown(void*, const MethodRecord*)
    {
        return Call<InternalCalls::Input_get_anyKeyDown>()();
    }

    ManagedString* Input_get_inputString(void*, const MethodRecord*)
    {
        return Call<InternalCalls::Input_get_inputString>()();
    }

    int32_t Input_get_touchCount(void*, const MethodRecord*)
    {
        return Call<InternalCalls::Input_get_touchCount>()();
    }

    void Input_INTERNAL_CALL_GetTouch(void*, int32_t index, Touch* value, const MethodRecord*)
    {
        Call<InternalCalls::Input_INTERNAL_CALL_GetTouch>()(index, value);
    }

    ManagedBool Input_get_touchPressureSupported(void*, const MethodRecord*)
    {
        return Call<InternalCalls::Input_get_touchPressureSupported>()();
    }

    void Input_set_imeCompositionMode(void*, int32_t mode, const MethodRecord*)
    {
        Call<InternalCalls::Input_set_imeCompositionMode>()(mode);
    }

    ManagedString* Input_get_compositionString(void*, const MethodRecord*)
    {
        return Call<InternalCalls::Input_get_compositionString>()();
    }

    void Input_INTERNAL_set_compositionCursorPos(void*, Vector2* value, const MethodRecord*)
    {
        Call<InternalCalls::Input_INTERNAL_set_compositionCursorPos>()(value);
    }

    ManagedBool Input_GetKey(void*, int32_t key, const MethodRecord*)
    {
        StaticConstructorGuard(&Input_Class);
        return Input_GetKeyInt(nullptr, key, nullptr);
    }

    ManagedBool Input_GetKeyDown(void*, int32_t key, const MethodRecord*)
    {
        StaticConstructorGuard(&Input_Class);
        return Input_GetKeyDownInt(nullptr, key, nullptr);
    }

    ManagedBool Input_GetKeyUp(void*, int32_t key, const MethodRecord*)
    {
        StaticConstructorGuard(&Input_Class);
        return Input_GetKeyUpInt(nullptr, key, nullptr);
    }

    Vector3 Input_get_mousePosition(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&Input_Class);
        Vector3 value{};
        Input_INTERNAL_get_mousePosition(nullptr, &value, nullptr);
        return value;
    }

    Touch Input_GetTouch(void*, int32_t index, const MethodRecord*)
    {
        StaticConstructorGuard(&Input_Class);
        Touch value{};
        Input_INTERNAL_CALL_GetTouch(nullptr, index, &value, nullptr);
        return value;
    }

    ManagedArray* Input_get_touches(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&Input_Class);
        int32_t count = Input_get_touchCount(nullptr, nullptr);
        // A negative count from the engine means no touches, not an overflow.
        ManagedArray* touches = NewManagedArray(ArrayClassOf(&Touch_Class), count > 0 ? count : 0);
        for (int32_t i = 0; i < count; ++i)
            ArrayElement<Touch>(touches, i) = Input_GetTouch(nullptr, i, nullptr);
        return touches;
    }

    void Input_set_compositionCursorPos(void*, Vector2 value, const MethodRecord*)
    {
        StaticConstructorGuard(&Input_Class);
        Input_INTERNAL_set_compositionCursorPos(nullptr, &value, nullptr);
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;

        MethodRecord s_Methods[] = {
            MakeMethod<&Input_GetKeyInt>("GetKeyInt", kStatic, &Boolean_Class),
            MakeMethod<&Input_GetKeyUpInt>("GetKeyUpInt", kStatic, &Boolean_Class),
            MakeMethod<&Input_GetKeyDownInt>("GetKeyDownInt", kStatic, &Boolean_Class),
            MakeMethod<&Input_GetAxis>("GetAxis", kStatic, &Single_Class),
            MakeMethod<&Input_GetAxisRaw>("GetAxisRaw", kStatic, &Single_Class),
            MakeMethod<&Input_GetButton>("GetButton", kStatic, &Boolean_Class),
            MakeMethod<&Input_GetJoystickNames>("GetJoystickNames", kStatic),
            MakeMethod<&Input_GetMouseButton>("GetMouseButton", kStatic, &Boolean_Class),
            MakeMethod<&Input_GetMouseButtonDown>("GetMouseButtonDown", kStatic, &Boolean_Class),
            MakeMethod<&Input_GetMouseButtonUp>("GetMouseButtonUp", kStatic, &Boolean_Class),
            MakeMethod<&Input_INTERNAL_get_mousePosition>("INTERNAL_get_mousePosition", kStatic),
            MakeMethod<&Input_get_anyKeyDown>("get_anyKeyDown", kStatic, &Boolean_Class),
            MakeMethod<&Input_get_inputString>("get_inputString", kStatic),
            MakeMethod<&Input_get_touchCount>("get_touchCount", kStatic, &Int32_Class),
            MakeMethod<&Input_INTERNAL_CALL_GetTouch>("INTERNAL_CALL_GetTouch", kStatic),
            MakeMethod<&Input_get_touchPressureSupported>("get_touchPressureSupported", kStatic, &Boolean_Class),
            MakeMethod<&Input_set_imeCompositionMode>("set_imeCompositionMode", kStatic),
            MakeMethod<&Input_get_compositionString>("get_compositionString", kStatic),
            MakeMethod<&Input_INTERNAL_set_compositionCursorPos>("INTERNAL_set_compositionCursorPos", kStatic),
            MakeMethod<&Input_GetKey>("GetKey", kStatic, &Boolean_Class),
            MakeMethod<&Input_GetKeyDown>("GetKeyDown", kStatic, &Boolean_Class),
            MakeMethod<&Input_GetKeyUp>("GetKeyUp", kStatic, &Boolean_Class),
            MakeMethod<&Input_get_mousePosition>("get_mousePosition", kStatic, &Vector3_Class),
            MakeMethod<&Input_GetTouch>("GetTouch", kStatic, &Touch_Class),
            MakeMethod<&Input_get_touches>("get_touches", kStatic),
            MakeMethod<&Input_set_compositionCursorPos>("set_compositionCursorPos", kStatic),
        };
    }

    void DefineInputClass(ManagedImage* image)
    {
        ManagedClassBuilder builder(image, Input_Class, "VexelEngine", "Input", &Object_Class, sizeof(ManagedObjectHeader));
        builder.Sealed();
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
