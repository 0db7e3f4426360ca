#include "Runtime/Mono/ScriptSerialization/ScriptRemapperCommands.h"
#include <vector>
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Mono/ScriptSerialization/ScriptNestedInstance.h"
#include "Runtime/Mono/ScriptSerialization/ScriptWrappedValues.h"
#include "Runtime/Serialization/Transfer/PPtrRemapper.h"

namespace
{
    PPtrRemapper& RemapperOf(ScriptTransferRunState* state) { return *static_cast<PPtrRemapper*>(state->backend); }

    // Pushes a field's meta flags for the span of one command.
    class ScopedMetaFlags
    {
    public:
        ScopedMetaFlags(PPtrRemapper& remapper, int32_t flags) : m_Remapper(remapper), m_Pushed(flags != 0)
        {
            if (m_Pushed)
                m_Remapper.PushMetaFlag(flags);
        }
        ~ScopedMetaFlags()
        {
            if (m_Pushed)
                m_Remapper.PopMetaFlag();
        }

    private:
        PPtrRemapper& m_Remapper;
        bool m_Pushed;
    };

    // The object a (possibly remapped) reference names now; the field is re-resolved on every
    // pass, so a reference to a destroyed object becomes null even when nothing is stored back.
    ScriptingObject Remap(PPtrRemapper& remapper, ScriptingObject object, ScriptingClassPtr klass, const char* fieldName)
    {
        InstanceID id = ScriptingObjectGetInstanceID(object);
        const InstanceID mapped = remapper.MapInstanceID(id);
        if (remapper.IsWritingBackIDs())
            id = mapped;
        return ResolveScriptReference(id, klass, fieldName, int(remapper.GetFlags()));
    }

    void RemapReferenceField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        ScriptingObject* slot = static_cast<ScriptingObject*>(ScriptFieldAddress(*state, data->field.offset));
        if (slot == nullptr)
            return;
        PPtrRemapper& remapper = RemapperOf(state);
        ScopedMetaFlags flags(remapper, data->field.metaFlags);
        *slot = Remap(remapper, *slot, data->field.classTransferred, data->field.fieldName);
    }

    // References of an array or list, remapped in place under one push of the field's flags.
    void RemapReferenceElements(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        const ScriptArrayHolder& holder = *state->holder;
        if (holder.array == nullptr)
            return;
        PPtrRemapper& remapper = RemapperOf(state);
        ScopedMetaFlags flags(remapper, data->field.metaFlags);
        const int32_t length = GetScriptingArrayLength(holder.array);
        const int32_t n = holder.count < length ? holder.count : length;
        for (int32_t i = 0; i < n; ++i)
        {
            ScriptingObject& element = holder.array->At<ScriptingObject>(uint32_t(i));
            element = Remap(remapper, element, data->field.classTransferred, data->field.fieldName);
        }
    }

    // Slot 25: the nine references inside a copy of each style's native style (a null style holds
    // none); a pass that stores ids back puts the copy back into the style, which then runs its
    // InternalOnAfterDeserialize.
    void RemapGUIStyles(const ScriptTransferCommandData* data, ScriptTransferRunState* state, ScriptingObject* styles, int32_t count)
    {
        PPtrRemapper& remapper = RemapperOf(state);
        std::vector<ScriptGUIStyleValue, StlLabelAllocator<ScriptGUIStyleValue, kMemTempAlloc>> values(static_cast<size_t>(count));
        {
            ScopedMetaFlags flags(remapper, data->field.metaFlags);
            for (int32_t i = 0; i < count; ++i)
            {
                if (styles[i] == nullptr)
                    continue;
                CopyFromScriptWrappedValue<kScriptSlotGUIStyle>(styles[i], values[size_t(i)]);
                values[size_t(i)].Transfer(remapper);
            }
        }
        if (!remapper.IsWritingBackIDs())
            return;
        for (int32_t i = 0; i < count; ++i)
            if (styles[i] != nullptr)
                StoreScriptWrappedValue<kScriptSlotGUIStyle>(&styles[i], data->field.classTransferred, values[size_t(i)], data->field.fieldName);
    }

    void RemapGUIStyleField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        if (ScriptingObject* slot = static_cast<ScriptingObject*>(ScriptFieldAddress(*state, data->field.offset)))
            RemapGUIStyles(data, state, slot, 1);
    }

    void RemapGUIStyleElements(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        const ScriptArrayHolder& holder = *state->holder;
        if (holder.array == nullptr)
            return;
        const int32_t length = GetScriptingArrayLength(holder.array);
        const int32_t n = holder.count < length ? holder.count : length;
        if (n > 0)
            RemapGUIStyles(data, state, &holder.array->At<ScriptingObject>(0), n);
    }

    // A field without array gets an empty one, stored back only by passes that store ids back.
    void RemapArrayField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        ScriptArrayFieldAccessor accessor(data->field.field, *state);
        ScriptArrayHolder holder = {nullptr, -1};
        if (state->instance != nullptr)
            holder = accessor.Get();
        ScriptingClassPtr elementClass = data->field.classTransferred;
        if (holder.count == -1 && elementClass != nullptr)
            if (ScriptingArrayPtr empty = ScriptingArrayNew(elementClass, ScriptingClassGetArrayElementSize(elementClass), 0))
                holder = ScriptArrayHolder{empty, 0};
        ScriptTransferRunState elementState = *state;
        elementState.holder = &holder;
        if (ScriptTransferCommandFunction element = reinterpret_cast<ScriptTransferCommandFunction>(data->field.elementFunction))
            element(data, &elementState);
        if (RemapperOf(state).IsWritingBackIDs() && holder.count != -1)
            accessor.Set(holder);
    }

    void RemapClassArrayElements(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        ScopedMetaFlags flags(RemapperOf(state), data->field.metaFlags);
        RunScriptClassArrayElements(*state->holder, data->field.classTransferred, data->field.nestedCommandCount, *state);
    }

    void RemapNestedClassField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        const ScriptInstanceRef nested = GetNestedScriptInstance(data->field, *state);
        ScopedMetaFlags flags(RemapperOf(state), data->field.metaFlags);
        RunScriptNestedCommands(nested, data->field.nestedCommandCount, *state);
    }
}

const ScriptTransferBackendFunctions& GetPPtrRemapperScriptCommands()
{
    static const ScriptTransferBackendFunctions s_Functions = [] {
        ScriptTransferBackendFunctions functions = {};
        functions.fieldCommands[kScriptSlotObjectReference] = &RemapReferenceField;
        functions.elementFunctions[kScriptSlotObjectReference] = &RemapReferenceElements;
        functions.fieldCommands[kScriptSlotGUIStyle] = &RemapGUIStyleField;
        functions.elementFunctions[kScriptSlotGUIStyle] = &RemapGUIStyleElements;
        functions.arrayCommand = &RemapArrayField;
        functions.nestedClassCommand = &RemapNestedClassField;
        functions.classArrayElementCommand = &RemapClassArrayElements;
        return functions;
    }();
    return s_Functions;
}
