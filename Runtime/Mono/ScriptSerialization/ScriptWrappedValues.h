// The managed classes of slots 22 to 25 (VexelEngine.AnimationCurve, Gradient, RectOffset and the
// GUI style class) wrap a native object whose pointer is their first field, made by their
// parameterless constructor. Script fields of these types are stored through the native object's
// own transfer; these helpers move values between a native temporary and the managed object.
#pragma once
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Foundation/Math/Gradient.h"
#include "Runtime/Foundation/Math/RectOffset.h"
#include "Runtime/Mono/ScriptSerialization/ScriptFieldKinds.h"
#include "Runtime/Mono/ScriptSerialization/ScriptGUIStyleValue.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

template<int Slot> struct ScriptWrappedValueType;
template<> struct ScriptWrappedValueType<kScriptSlotAnimationCurve> { typedef AnimationCurve Type; };
template<> struct ScriptWrappedValueType<kScriptSlotGradient> { typedef GradientNEW Type; };
template<> struct ScriptWrappedValueType<kScriptSlotRectOffset> { typedef RectOffset Type; };
template<> struct ScriptWrappedValueType<kScriptSlotGUIStyle> { typedef ScriptGUIStyleValue Type; };

// The native object a wrapper points to; null for a null wrapper or one whose constructor did
// not make its native object.
inline void* GetScriptWrappedNativeObject(ScriptingObject wrapper)
{
    return wrapper != nullptr ? *reinterpret_cast<void**>(reinterpret_cast<char*>(wrapper) + sizeof(ManagedObjectHeader)) : nullptr;
}

// Copies the wrapper's native value into value; a null wrapper (or one without native object)
// leaves the default in value.
template<int Slot>
void CopyFromScriptWrappedValue(ScriptingObject wrapper, typename ScriptWrappedValueType<Slot>::Type& value)
{
    typedef typename ScriptWrappedValueType<Slot>::Type Type;
    const void* native = GetScriptWrappedNativeObject(wrapper);
    if (native == nullptr)
        return;
    if constexpr (Slot == kScriptSlotGUIStyle)
        value.CopyFromNative(native);
    else
        value = *static_cast<const Type*>(native);
}

// Stores value into the wrapper at *slot, making the wrapper (class klass, parameterless
// constructor) when the slot is null. A wrapper without native object is reported with the
// field's name and keeps its contents. A GUI style then runs its InternalOnAfterDeserialize.
template<int Slot>
void StoreScriptWrappedValue(ScriptingObject* slot, ScriptingClassPtr klass, const typename ScriptWrappedValueType<Slot>::Type& value,
                             const char* fieldName);
extern template void StoreScriptWrappedValue<kScriptSlotAnimationCurve>(ScriptingObject*, ScriptingClassPtr, const AnimationCurve&, const char*);
extern template void StoreScriptWrappedValue<kScriptSlotGradient>(ScriptingObject*, ScriptingClassPtr, const GradientNEW&, const char*);
extern template void StoreScriptWrappedValue<kScriptSlotRectOffset>(ScriptingObject*, ScriptingClassPtr, const RectOffset&, const char*);
extern template void StoreScriptWrappedValue<kScriptSlotGUIStyle>(ScriptingObject*, ScriptingClassPtr, const ScriptGUIStyleValue&, const char*);
