#include "Runtime/Mono/ScriptSerialization/ScriptStreamedWriterCommands.h"
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Mono/ScriptSerialization/ScriptNestedInstance.h"
#include "Runtime/Mono/ScriptSerialization/ScriptValueLayout.h"
#include "Runtime/Mono/ScriptSerialization/ScriptWrappedValues.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"

namespace
{
    StreamedDataWriter& WriterOf(ScriptTransferRunState* state) { return *static_cast<StreamedDataWriter*>(state->backend); }

    // Writes one value of a fixed-size slot from native memory of its managed layout.
    template<int Slot>
    void WriteValue(StreamedDataWriter& writer, const uint8_t* source)
    {
        constexpr ScriptValueLayout layout = kScriptValueLayouts[Slot];
        for (int i = 0; i < layout.componentCount; ++i)
        {
            const uint8_t* component = source + size_t(ScriptValueMemoryIndex(Slot, i)) * layout.componentSize;
            if constexpr (layout.componentSize == 1)
                writer.GetCache().Write(*component);
            else
            {
                uint8_t bytes[layout.componentSize];
                std::memcpy(bytes, component, sizeof(bytes));
                writer.GetCache().Write(bytes);
            }
        }
    }

    // The UTF-8 text of a managed string up to its first zero byte; empty for null.
    std::string TextOf(ScriptingStringPtr string)
    {
        if (string == nullptr)
            return std::string();
        const EngineString text = ScriptingStringToUtf8(string);
        return std::string(text.c_str());
    }

    void WriteText(StreamedDataWriter& writer, ScriptingStringPtr string)
    {
        std::string text = TextOf(string);
        writer.TransferString(text);
        writer.Align();
    }

    void WriteReference(StreamedDataWriter& writer, ScriptingObject object)
    {
        InstanceID id = ScriptingObjectGetInstanceID(object);
        TransferPPtr(id, writer);
    }

    template<int Slot>
    void WriteWrapped(StreamedDataWriter& writer, ScriptingObject wrapper)
    {
        typename ScriptWrappedValueType<Slot>::Type value;
        CopyFromScriptWrappedValue<Slot>(wrapper, value);
        value.Transfer(writer);
    }

    // Single-field commands. Without an instance (never the case for the writer's own runs, but
    // a nested object may fail to be made) the field's default is written.

    template<int Slot>
    void WriteValueField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        StreamedDataWriter& writer = WriterOf(state);
        uint8_t value[ScriptValueSize(Slot)] = {};
        if (const void* address = ScriptFieldAddress(*state, data->field.offset))
            std::memcpy(value, address, sizeof(value));
        WriteValue<Slot>(writer, value);
        if constexpr (IsPaddedScriptValue(Slot))
            writer.Align();
    }

    template<class T>
    T FieldValue(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        const void* address = ScriptFieldAddress(*state, data->field.offset);
        return address != nullptr ? *static_cast<const T*>(address) : T();
    }

    void WriteStringField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        WriteText(WriterOf(state), FieldValue<ScriptingStringPtr>(data, state));
    }

    void WriteReferenceField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        WriteReference(WriterOf(state), FieldValue<ScriptingObject>(data, state));
    }

    // A null wrapper is written as the default value and stays null.
    template<int Slot>
    void WriteWrappedField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        WriteWrapped<Slot>(WriterOf(state), FieldValue<ScriptingObject>(data, state));
    }

    // Element functions: the count, then the holder's first count elements.

    int32_t HolderCount(const ScriptArrayHolder& holder)
    {
        if (holder.array == nullptr || holder.count < 0)
            return 0;
        const int32_t length = GetScriptingArrayLength(holder.array);
        return holder.count < length ? holder.count : length;
    }

    template<int Slot>
    void WriteValueElements(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        StreamedDataWriter& writer = WriterOf(state);
        constexpr size_t size = ScriptValueSize(Slot);
        int32_t n = HolderCount(*state->holder);
        // An array whose elements are not of the slot's size cannot be written element by
        // element; it is written empty, so that the stream stays readable.
        if (n != 0 && ScriptingClassGetArrayElementSize(data->field.classTransferred) != size)
        {
            ErrorString(FormatString("Serialized script array '%s' holds elements of an unexpected size; it is written empty",
                                     data->field.fieldName != nullptr ? data->field.fieldName : "")
                            .c_str());
            n = 0;
        }
        writer.GetCache().Write(n);
        const uint8_t* elements = n != 0 ? static_cast<const uint8_t*>(state->holder->array->Elements()) : nullptr;
        if constexpr (Slot != kScriptSlotMatrix4x4)
        {
            if (n != 0)
                writer.GetCache().WriteDirect(elements, size_t(n) * size);
        }
        else
        {
            for (int32_t i = 0; i < n; ++i)
                WriteValue<Slot>(writer, elements + size_t(i) * size);
        }
        if constexpr (IsPaddedScriptValue(Slot))
            writer.Align();
    }

    template<class Element, class Write>
    void WriteReferenceTypedElements(ScriptTransferRunState* state, Write write)
    {
        StreamedDataWriter& writer = WriterOf(state);
        const int32_t n = HolderCount(*state->holder);
        writer.GetCache().Write(n);
        for (int32_t i = 0; i < n; ++i)
            write(writer, state->holder->array->template At<Element>(uint32_t(i)));
    }

    void WriteStringElements(const ScriptTransferCommandData*, ScriptTransferRunState* state)
    {
        WriteReferenceTypedElements<ScriptingStringPtr>(state, &WriteText);
    }

    void WriteReferenceElements(const ScriptTransferCommandData*, ScriptTransferRunState* state)
    {
        WriteReferenceTypedElements<ScriptingObject>(state, &WriteReference);
    }

    template<int Slot>
    void WriteWrappedElements(const ScriptTransferCommandData*, ScriptTransferRunState* state)
    {
        WriteReferenceTypedElements<ScriptingObject>(state, &WriteWrapped<Slot>);
    }

    // Arrays and lists: a null array or list is written as count 0 and stays null.
    void WriteArrayField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        ScriptArrayHolder holder = {nullptr, 0};
        if (state->instance != nullptr)
        {
            ScriptArrayFieldAccessor accessor(data->field.field, *state);
            holder = accessor.Get();
            if (holder.count < 0)
                holder = ScriptArrayHolder{nullptr, 0};
        }
        ScriptTransferRunState elementState = *state;
        elementState.holder = &holder;
        if (ScriptTransferCommandFunction element = reinterpret_cast<ScriptTransferCommandFunction>(data->field.elementFunction))
            element(data, &elementState);
    }

    // Arrays and lists of serializable classes and structures: the count, then the element
    // class's commands over every element (a null class element is made and stored first).
    void WriteClassArrayElements(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        WriterOf(state).GetCache().Write(HolderCount(*state->holder));
        RunScriptClassArrayElements(*state->holder, data->field.classTransferred, data->field.nestedCommandCount, *state);
    }

    // A nested serializable class (made and stored when null) or structure (in place).
    void WriteNestedClassField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        RunScriptNestedCommands(GetNestedScriptInstance(data->field, *state), data->field.nestedCommandCount, *state);
    }

    template<int... Slots>
    ScriptTransferBackendFunctions MakeWriterFunctions(std::integer_sequence<int, Slots...>)
    {
        ScriptTransferBackendFunctions functions = {};
        ((functions.fieldCommands[kScriptSlotSInt8 + Slots] = &WriteValueField<kScriptSlotSInt8 + Slots>), ...);
        ((functions.elementFunctions[kScriptSlotSInt8 + Slots] = &WriteValueElements<kScriptSlotSInt8 + Slots>), ...);
        functions.fieldCommands[kScriptSlotString] = &WriteStringField;
        functions.elementFunctions[kScriptSlotString] = &WriteStringElements;
        functions.fieldCommands[kScriptSlotObjectReference] = &WriteReferenceField;
        functions.elementFunctions[kScriptSlotObjectReference] = &WriteReferenceElements;
        functions.fieldCommands[kScriptSlotAnimationCurve] = &WriteWrappedField<kScriptSlotAnimationCurve>;
        functions.elementFunctions[kScriptSlotAnimationCurve] = &WriteWrappedElements<kScriptSlotAnimationCurve>;
        functions.fieldCommands[kScriptSlotGradient] = &WriteWrappedField<kScriptSlotGradient>;
        functions.elementFunctions[kScriptSlotGradient] = &WriteWrappedElements<kScriptSlotGradient>;
        functions.fieldCommands[kScriptSlotRectOffset] = &WriteWrappedField<kScriptSlotRectOffset>;
        functions.elementFunctions[kScriptSlotRectOffset] = &WriteWrappedElements<kScriptSlotRectOffset>;
        functions.fieldCommands[kScriptSlotGUIStyle] = &WriteWrappedField<kScriptSlotGUIStyle>;
        functions.elementFunctions[kScriptSlotGUIStyle] = &WriteWrappedElements<kScriptSlotGUIStyle>;
        functions.arrayCommand = &WriteArrayField;
        functions.nestedClassCommand = &WriteNestedClassField;
        functions.classArrayElementCommand = &WriteClassArrayElements;
        return functions;
    }

    using FixedSizeSlots = std::make_integer_sequence<int, kScriptSlotLayerMask - kScriptSlotSInt8 + 1>;
}

const ScriptTransferBackendFunctions& GetStreamedDataWriterScriptCommands()
{
    static const ScriptTransferBackendFunctions s_Functions = MakeWriterFunctions(FixedSizeSlots{});
    return s_Functions;
}
