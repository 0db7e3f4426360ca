#include "Runtime/Mono/ScriptSerialization/ScriptWrappedValues.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Strings/EngineString.h"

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
    Type* native = static_cast<Type*>(GetScriptWrappedNativeObject(wrapper));
    if (native == nullptr)
    {
        ErrorString(FormatString("The '%s' of serialized field '%s' has no engine object; its stored value is not set",
                                 klass != nullptr ? ScriptingClassGetName(klass) : "", fieldName != nullptr ? fieldName : "")
                        .c_str());
        return;
    }
    *native = value;
}

template void StoreScriptWrappedValue<kScriptSlotAnimationCurve>(ScriptingObject*, ScriptingClassPtr, const AnimationCurve&, const char*);
template void StoreScriptWrappedValue<kScriptSlotGradient>(ScriptingObject*, ScriptingClassPtr, const GradientNEW&, const char*);
template void StoreScriptWrappedValue<kScriptSlotRectOffset>(ScriptingObject*, ScriptingClassPtr, const RectOffset&, const char*);
