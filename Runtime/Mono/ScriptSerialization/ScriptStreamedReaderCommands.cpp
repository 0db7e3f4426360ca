#include "Runtime/Mono/ScriptSerialization/ScriptStreamedReaderCommands.h"
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Mono/ScriptSerialization/ScriptNestedInstance.h"
#include "Runtime/Mono/ScriptSerialization/ScriptValueLayout.h"
#include "Runtime/Mono/ScriptSerialization/ScriptWrappedValues.h"
#include "Runtime/Mono/ScriptSerialization/TransferScriptInstance.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

namespace
{
    template<class Reader>
    Reader& ReaderOf(ScriptTransferRunState* state)
    {
        return *static_cast<Reader*>(state->backend);
    }

    template<class Reader, class T>
    void ReadComponent(Reader& reader, uint8_t* destination)
    {
        T value = 0;
        // The swapped reader reverses multi-byte numbers; single bytes are never changed.
        reader.TransferBasicData(value);
        std::memcpy(destination, &value, sizeof(T));
    }

    // Reads one value of a fixed-size slot into native memory of its managed layout.
    template<class Reader, int Slot>
    void ReadValue(Reader& reader, uint8_t* destination)
    {
        constexpr ScriptValueLayout layout = kScriptValueLayouts[Slot];
        for (int i = 0; i < layout.componentCount; ++i)
        {
            uint8_t* component = destination + size_t(ScriptValueMemoryIndex(Slot, i)) * layout.componentSize;
            if constexpr (layout.componentSize == 1)
                ReadComponent<Reader, uint8_t>(reader, component);
            else if constexpr (layout.componentSize == 2)
                ReadComponent<Reader, uint16_t>(reader, component);
            else if constexpr (layout.componentSize == 4)
                ReadComponent<Reader, uint32_t>(reader, component);
            else
                ReadComponent<Reader, uint64_t>(reader, component);
        }
    }

    // A stored element count, checked against the bytes that remain (minElementBytes each)
    // before anything is sized to it. A negative count or one the data cannot hold reports the
    // corrupted file (as every streamed read does) and reads as 0; later reads give zeros.
    template<class Reader>
    uint32_t ReadElementCount(Reader& reader, size_t minElementBytes)
    {
        int32_t count = 0;
        reader.TransferBasicData(count);
        if (count <= 0)
        {
            if (count < 0)
                reader.GetCache().ValidateRead(SIZE_MAX);
            return 0;
        }
        if (!reader.GetCache().ValidateRead(size_t(count) * minElementBytes))
            return 0;
        return uint32_t(count);
    }

    // The fewest stream bytes a value of slots 22 to 25 takes: a curve's key count and three
    // ints, a gradient's keys, times and counts padded to 4, a rectangle offset's four ints, and a
    // GUI style with an empty name (length, eight states of a reference and a colour, four
    // offsets, the font reference, five ints, four padded bools, an offset and two floats).
    constexpr size_t kWrappedValueMinimumBytes[4] = {16, 68, 16, 348};

    // Whether an element of a class array takes stream bytes: every field command takes at
    // least 4 (padded values, counts, lengths); callbacks and nested-class commands take none of
    // their own, and the commands they hold are part of the range.
    bool ClassElementTakesBytes(const ScriptTransferCursor& outer, int32_t nested, uint8_t kind)
    {
        const ScriptTransferBackendFunctions* functions = GetScriptTransferBackendFunctions(kind);
        const int32_t available = int32_t(outer.end - (outer.current + 1));
        const int32_t count = nested < 0 ? 0 : (nested > available ? available : nested);
        for (const ScriptTransferCommand* command = outer.current + 1; command != outer.current + 1 + count; ++command)
        {
            const bool holdsNoBytes = functions != nullptr && (command->function == functions->callbackCommand ||
                                                               command->function == functions->nestedClassCommand);
            if (!holdsNoBytes)
                return true;
        }
        return false;
    }

    // A class array's stored count, bounded by what its elements can occupy: at least 4 bytes
    // each when they hold fields, otherwise a fixed limit.
    template<class Reader>
    uint32_t ReadClassElementCount(Reader& reader, const ScriptTransferCursor& outer, int32_t nested, uint8_t kind)
    {
        if (ClassElementTakesBytes(outer, nested, kind))
            return ReadElementCount(reader, 4);
        int32_t count = 0;
        reader.TransferBasicData(count);
        if (count < 0 || uint32_t(count) > kMaxEmptyElementCount)
        {
            reader.GetCache().ValidateRead(SIZE_MAX);
            return 0;
        }
        return uint32_t(count);
    }

    // Single-field commands. Every command consumes its bytes even without an instance to store into.

    template<class Reader, int Slot>
    void ReadValueField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        Reader& reader = ReaderOf<Reader>(state);
        uint8_t value[ScriptValueSize(Slot)];
        ReadValue<Reader, Slot>(reader, value);
        if constexpr (IsPaddedScriptValue(Slot))
            reader.Align();
        if (void* address = ScriptFieldAddress(*state, data->field.offset))
            std::memcpy(address, value, sizeof(value));
    }

    template<class Reader>
    void ReadStringField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        Reader& reader = ReaderOf<Reader>(state);
        TempString text;
        reader.TransferString(text);
        reader.Align();
        // Taken as zero-terminated text: a zero byte ends the string.
        if (void* address = ScriptFieldAddress(*state, data->field.offset))
            ScriptingStringRefSet(static_cast<ScriptingStringPtr*>(address), ScriptingStringNew(text.c_str()));
    }

    template<class Reader>
    void ReadReferenceField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        Reader& reader = ReaderOf<Reader>(state);
        InstanceID id = 0;
        TransferPPtr(id, reader);
        if (void* address = ScriptFieldAddress(*state, data->field.offset))
            *static_cast<ScriptingObject*>(address) = ResolveScriptReference(id, data->field.classTransferred, data->field.fieldName, reader.GetFlags());
    }

    // Element functions: count, then the elements into a native temporary, then into the
    // holder's array (kept when its count is the stream's).

    template<class Reader, int Slot>
    void ReadValueElements(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        Reader& reader = ReaderOf<Reader>(state);
        constexpr size_t size = ScriptValueSize(Slot);
        const uint32_t n = ReadElementCount(reader, size);
        dynamic_array<uint8_t> values(kMemTempAlloc);
        values.resize_initialized(size_t(n) * size, 0);
        // A block copy would transpose matrices; the swapped reader reverses element by element.
        if constexpr (std::is_same_v<Reader, StreamedDataReader> && Slot != kScriptSlotMatrix4x4)
        {
            if (n != 0)
                reader.GetCache().ReadDirect(values.data(), values.size());
        }
        else
        {
            for (uint32_t i = 0; i < n; ++i)
                ReadValue<Reader, Slot>(reader, values.data() + size_t(i) * size);
        }
        if constexpr (IsPaddedScriptValue(Slot))
            reader.Align();
        if (state->instance == nullptr)
            return;

        StoreScriptValueElements(*state->holder, data->field.classTransferred, data->field.fieldName, values.data(), n, size);
    }

    template<class Reader>
    void ReadStringElements(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        Reader& reader = ReaderOf<Reader>(state);
        // Each element is at least its 32-bit length.
        const uint32_t n = ReadElementCount(reader, 4);
        std::vector<TempString, StlLabelAllocator<TempString, kMemTempAlloc>> texts(n);
        for (TempString& text : texts)
        {
            reader.TransferString(text);
            reader.Align();
        }
        if (state->instance == nullptr)
            return;
        ScriptingArrayPtr array = ScriptHolderArrayFor(*state->holder, data->field.classTransferred, n);
        if (array == nullptr)
            return;
        for (uint32_t i = 0; i < n; ++i)
            ScriptingArraySetRef(array, int32_t(i), ScriptingStringNew(texts[i].c_str()));
    }

    template<class Reader>
    void ReadReferenceElements(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        Reader& reader = ReaderOf<Reader>(state);
        const uint32_t n = ReadElementCount(reader, kScriptReferenceStreamBytes);
        dynamic_array<InstanceID> ids(kMemTempAlloc);
        ids.resize_initialized(n, 0);
        for (uint32_t i = 0; i < n; ++i)
            TransferPPtr(ids[i], reader);
        if (state->instance == nullptr)
            return;
        ScriptingClassPtr elementClass = data->field.classTransferred;
        ScriptingArrayPtr array = ScriptHolderArrayFor(*state->holder, elementClass, n);
        if (array == nullptr)
            return;
        for (uint32_t i = 0; i < n; ++i)
            ScriptingArraySetRef(array, int32_t(i), ResolveScriptReference(ids[i], elementClass, data->field.fieldName, reader.GetFlags()));
    }

    // Arrays and lists: the holder starts from the field's current array (or list items and
    // count), the element function fills or replaces it, and the result is stored back.
    void ReadArrayField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        ScriptArrayFieldAccessor accessor(data->field.field, *state);
        ScriptArrayHolder holder = {nullptr, -1};
        if (state->instance != nullptr)
            holder = accessor.Get();
        ScriptTransferRunState elementState = *state;
        elementState.holder = &holder;
        if (ScriptTransferCommandFunction element = reinterpret_cast<ScriptTransferCommandFunction>(data->field.elementFunction))
            element(data, &elementState);
        if (holder.count == -1)
            return;
        accessor.Set(holder);
    }

    // Arrays and lists of serializable classes and structures: the element class's commands
    // follow this one and run over every element.
    template<class Reader>
    void ReadClassArrayElements(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        Reader& reader = ReaderOf<Reader>(state);
        const int32_t nested = data->field.nestedCommandCount;
        const uint32_t n = ReadClassElementCount(reader, *state->cursor, nested, ScriptTransferBackendTraits<Reader>::kKey.kind);
        ScriptingClassPtr elementClass = data->field.classTransferred;
        if (state->instance != nullptr && ScriptHolderArrayFor(*state->holder, elementClass, n) != nullptr)
        {
            RunScriptClassArrayElements(*state->holder, elementClass, nested, *state);
            return;
        }
        // No array to fill: the elements' bytes are still consumed, each element read into nothing.
        ScriptTransferCursor& outer = *state->cursor;
        const int32_t available = int32_t(outer.end - (outer.current + 1));
        const int32_t count = nested < 0 ? 0 : (nested > available ? available : nested);
        const ScriptTransferCommand* first = outer.current + 1;
        for (uint32_t i = 0; i < n; ++i)
        {
            ScriptTransferCursor cursor = {first, first, first + count, count, count};
            ScriptTransferRunState elementState = {};
            elementState.isObject = 1;
            elementState.klass = elementClass;
            RunScriptTransferCommandRange(cursor, state->backend, elementState);
        }
        outer.next = first + count;
    }

    // A nested serializable class (made when null) or structure (in place): its commands follow.
    // Without instance (the validating pass) they run over nothing.
    void ReadNestedClassField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        const ScriptInstanceRef nested = state->instance != nullptr ? GetNestedScriptInstance(data->field, *state)
                                                                    : ScriptInstanceRef{1, nullptr, data->field.classTransferred};
        RunScriptNestedCommands(nested, data->field.nestedCommandCount, *state);
    }

    // Slots 22 to 25: the native value's own transfer into a temporary, then into the wrapper
    // (made when the field is null).
    template<class Reader, int Slot>
    void ReadWrappedField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        typename ScriptWrappedValueType<Slot>::Type value;
        value.Transfer(ReaderOf<Reader>(state));
        if (void* address = ScriptFieldAddress(*state, data->field.offset))
            StoreScriptWrappedValue<Slot>(static_cast<ScriptingObject*>(address), data->field.classTransferred, value, data->field.fieldName);
    }

    template<class Reader, int Slot>
    void ReadWrappedElements(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        typedef typename ScriptWrappedValueType<Slot>::Type Type;
        Reader& reader = ReaderOf<Reader>(state);
        const uint32_t n = ReadElementCount(reader, kWrappedValueMinimumBytes[Slot - kScriptSlotAnimationCurve]);
        std::vector<Type, StlLabelAllocator<Type, kMemTempAlloc>> values(n);
        for (Type& value : values)
            value.Transfer(reader);
        if (state->instance == nullptr)
            return;
        ScriptingClassPtr elementClass = data->field.classTransferred;
        ScriptingArrayPtr array = ScriptHolderArrayFor(*state->holder, elementClass, n);
        if (array == nullptr)
            return;
        for (uint32_t i = 0; i < n; ++i)
            StoreScriptWrappedValue<Slot>(&array->At<ScriptingObject>(i), elementClass, values[i], data->field.fieldName);
    }

    template<class Reader, int... Slots>
    ScriptTransferBackendFunctions MakeReaderFunctions(std::integer_sequence<int, Slots...>)
    {
        ScriptTransferBackendFunctions functions = {};
        ((functions.fieldCommands[kScriptSlotSInt8 + Slots] = &ReadValueField<Reader, kScriptSlotSInt8 + Slots>), ...);
        ((functions.elementFunctions[kScriptSlotSInt8 + Slots] = &ReadValueElements<Reader, kScriptSlotSInt8 + Slots>), ...);
        functions.fieldCommands[kScriptSlotString] = &ReadStringField<Reader>;
        functions.elementFunctions[kScriptSlotString] = &ReadStringElements<Reader>;
        functions.fieldCommands[kScriptSlotObjectReference] = &ReadReferenceField<Reader>;
        functions.elementFunctions[kScriptSlotObjectReference] = &ReadReferenceElements<Reader>;
        functions.fieldCommands[kScriptSlotAnimationCurve] = &ReadWrappedField<Reader, kScriptSlotAnimationCurve>;
        functions.elementFunctions[kScriptSlotAnimationCurve] = &ReadWrappedElements<Reader, kScriptSlotAnimationCurve>;
        functions.fieldCommands[kScriptSlotGradient] = &ReadWrappedField<Reader, kScriptSlotGradient>;
        functions.elementFunctions[kScriptSlotGradient] = &ReadWrappedElements<Reader, kScriptSlotGradient>;
        functions.fieldCommands[kScriptSlotRectOffset] = &ReadWrappedField<Reader, kScriptSlotRectOffset>;
        functions.elementFunctions[kScriptSlotRectOffset] = &ReadWrappedElements<Reader, kScriptSlotRectOffset>;
        functions.fieldCommands[kScriptSlotGUIStyle] = &ReadWrappedField<Reader, kScriptSlotGUIStyle>;
        functions.elementFunctions[kScriptSlotGUIStyle] = &ReadWrappedElements<Reader, kScriptSlotGUIStyle>;
        functions.arrayCommand = &ReadArrayField;
        functions.nestedClassCommand = &ReadNestedClassField;
        functions.classArrayElementCommand = &ReadClassArrayElements<Reader>;
        // The callback command is the backend's own, filled in on registration.
        return functions;
    }

    // Slots 1 (sbyte) to 20 (LayerMask) are fixed-size values.
    using FixedSizeSlots = std::make_integer_sequence<int, kScriptSlotLayerMask - kScriptSlotSInt8 + 1>;
}

const ScriptTransferBackendFunctions& GetStreamedDataReaderScriptCommands()
{
    static const ScriptTransferBackendFunctions s_Functions = MakeReaderFunctions<StreamedDataReader>(FixedSizeSlots{});
    return s_Functions;
}

const ScriptTransferBackendFunctions& GetSwappedStreamedDataReaderScriptCommands()
{
    static const ScriptTransferBackendFunctions s_Functions = MakeReaderFunctions<SwappedStreamedDataReader>(FixedSizeSlots{});
    return s_Functions;
}
