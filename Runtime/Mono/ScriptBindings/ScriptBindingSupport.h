// What every native implementation of an internal call shares: the managed engine object to its
// native object (a null reference or a wrapper without native object raises the script's
// NullReferenceException), the value types' pointers to the engine's math types (one layout on
// both sides), and strings in and out.
#pragma once
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/BaseClasses/Object.h"

static_assert(sizeof(Vector3f) == 12 && sizeof(Quaternionf) == 16 && sizeof(Matrix4x4f) == 64 && sizeof(Vector2f) == 8);

// An optional engine-object argument: null for a null reference, a destroyed object or one of
// another class.
template<class T>
inline T* ScriptingObjectToNativeOrNull(const void* managed)
{
    return dynamic_pptr_cast<T>(ScriptingObjectGetCachedPtr(static_cast<ScriptingObject>(const_cast<void*>(managed))));
}

// The native object behind the reference; raises with an empty message when there is none or it
// is of another class (a wrapper bound to a foreign object is no object of this type).
template<class T>
inline T& ScriptingObjectToNative(const void* managed)
{
    T* native = ScriptingObjectToNativeOrNull<T>(managed);
    if (native == nullptr)
        ScriptingRaiseNullExceptionForObject();
    return *native;
}

// The script-side value types by address as the engine's.
template<class T>
inline T& ScriptingValue(void* value)
{
    return *static_cast<T*>(value);
}

// A string argument as UTF-8 for the call (null: empty).
inline EngineString ScriptingStringArgument(ManagedString* text)
{
    return ScriptingStringRefToUtf8(text);
}
inline ManagedString* ScriptingStringResult(const EngineString& text)
{
    return ScriptingStringNewLength(text.c_str(), text.size());
}
// A new string[] of the texts (any container of strings with data() and size()), in their order.
template<class Texts>
inline ManagedArray* ScriptingStringArrayResult(const Texts& texts)
{
    ManagedArray* array = ScriptingArrayNew(&String_Class, sizeof(void*), int32_t(texts.size()));
    int32_t index = 0;
    for (const auto& text : texts)
        ScriptingArraySetRef(array, index++, reinterpret_cast<ScriptingObject>(ScriptingStringNewLength(text.data(), text.size())));
    return array;
}

// Managed booleans cross as one byte: 0 or 1 out, any non-zero value in is true.
inline ManagedBool ScriptingBool(bool value)
{
    return value ? 1 : 0;
}
