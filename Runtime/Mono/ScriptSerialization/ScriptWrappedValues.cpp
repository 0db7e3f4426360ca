#include "Runtime/Mono/ScriptSerialization/ScriptWrappedValues.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Mono/ScriptSerialization/ScriptNestedInstance.h"

template<int Slot>
void StoreScriptWrappedValue(ScriptingObject* slot, ScriptingClassPtr klass, const typename ScriptWrappedValueType<Slot>::Type& value,
                             const char* fieldName)
{
    typedef typename ScriptWrappedValueType<Slot>::Type Type;
    ScriptingObject wrapper = *slot;
    if (wrapper == nullptr && klass != nullptr)
    {
        wrapper = ScriptingObjectNew(klass);
        if (wrapper != nullptr)
        {
            ScriptingRunConstructorAndLog(wrapper);
            *slot = wrapper;
        }
    }
    void* native = GetScriptWrappedNativeObject(wrapper);
    if (native == nullptr)
    {
        ErrorString(FormatString("The '%s' of serialized field '%s' has no engine object; its stored value is not set",
                                 klass != nullptr ? ScriptingClassGetName(klass) : "", fieldName != nullptr ? fieldName : "")
                        .c_str());
        return;
    }
    if constexpr (Slot == kScriptSlotGUIStyle)
    {
        value.CopyToNative(native);
        InvokeInternalOnAfterDeserialize(wrapper);
    }
    else
        *static_cast<Type*>(native) = value;
}

template void StoreScriptWrappedValue<kScriptSlotAnimationCurve>(ScriptingObject*, ScriptingClassPtr, const AnimationCurve&, const char*);
template void StoreScriptWrappedValue<kScriptSlotGradient>(ScriptingObject*, ScriptingClassPtr, const GradientNEW&, const char*);
template void StoreScriptWrappedValue<kScriptSlotRectOffset>(ScriptingObject*, ScriptingClassPtr, const RectOffset&, const char*);
template void StoreScriptWrappedValue<kScriptSlotGUIStyle>(ScriptingObject*, ScriptingClassPtr, const ScriptGUIStyleValue&, const char*);
