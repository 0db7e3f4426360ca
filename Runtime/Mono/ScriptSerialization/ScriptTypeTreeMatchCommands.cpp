#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Mono/ScriptSerialization/ScriptNestedInstance.h"
#include "Runtime/Mono/ScriptSerialization/ScriptSlotNativeTypes.h"
#include "Runtime/Mono/ScriptSerialization/ScriptTypeTreeCommands.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"

namespace
{
    TypeTreeMatchReader& MatcherOf(ScriptTransferRunState* state) { return *static_cast<TypeTreeMatchReader*>(state->backend); }

    // A stored reference read under any "PPtr<...>" type name.
    struct MatchedReference
    {
        InstanceID id = 0;
        static const char* GetTypeString() { return "PPtr<$>"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { TransferPPtr(id, transfer); }
    };

    // Matches the field's stored node by name whatever its type; false when the data lacks it.
    bool BeginByName(TypeTreeMatchReader& reader, const char* name, const char* type)
    {
        return reader.BeginField(name, type, nullptr, true) != TypeTreeMatchReader::kNotFound;
    }

    // Reads one stored value named name into value (which keeps what the data lacks): numbers
    // by type, through a converter when the stored type differs (a byte stored as "bool" reads
    // as it is); composite values by name, their parts by name; false when the data lacks it.
    template<int Slot, class Type>
    bool MatchValue(TypeTreeMatchReader& reader, const char* name, Type& value)
    {
        if constexpr (Slot >= kScriptSlotSInt8 && Slot <= kScriptSlotDouble)
        {
            ConversionFunction converter = nullptr;
            const int result = reader.BeginField(name, SerializeTraits<Type>::GetTypeString(), &converter, false);
            if (result == TypeTreeMatchReader::kNotFound)
                return false;
            const bool storedAsBool = sizeof(Type) == 1 && std::strcmp(reader.CurrentStoredType(), "bool") == 0;
            if (result > 0 || storedAsBool)
                reader.TransferBasicData(value);
            else if (converter != nullptr)
                converter(&value, reader);
            reader.EndField();
            return true;
        }
        else
        {
            if (!BeginByName(reader, name, Type::GetTypeString()))
                return false;
            value.Transfer(reader);
            reader.EndField();
            return true;
        }
    }

    template<int Slot>
    void MatchField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        TypeTreeMatchReader& reader = MatcherOf(state);
        const ScriptFieldCommandData& field = data->field;
        void* address = ScriptFieldAddress(*state, field.offset);
        if constexpr (Slot == kScriptSlotString)
        {
            // A stored node of another type leaves an empty string.
            ConversionFunction converter = nullptr;
            const int result = reader.BeginField(field.fieldName, "string", &converter, false);
            if (result == TypeTreeMatchReader::kNotFound)
                return;
            std::string text;
            if (result > 0)
                SerializeTraits<std::string>::Transfer(text, reader);
            reader.EndField();
            if (address != nullptr)
                ScriptingStringRefSet(static_cast<ScriptingStringPtr*>(address), ScriptingStringNew(text.c_str()));
        }
        else if constexpr (Slot == kScriptSlotObjectReference)
        {
            MatchedReference reference;
            if (!BeginByName(reader, field.fieldName, "PPtr<$>"))
                return;
            reference.Transfer(reader);
            reader.EndField();
            if (address != nullptr)
                *static_cast<ScriptingObject*>(address) = ResolveScriptReference(reference.id, field.classTransferred, field.fieldName, int(reader.GetFlags()));
        }
        else if constexpr (IsWrappedScriptValue(Slot))
        {
            // Parts the data lacks take the defaults, not the field's previous values.
            typename ScriptSlotNativeType<Slot>::Type value;
            if (!MatchValue<Slot>(reader, field.fieldName, value) || address == nullptr)
                return;
            StoreScriptWrappedValue<Slot>(static_cast<ScriptingObject*>(address), field.classTransferred, value, field.fieldName);
        }
        else
        {
            typedef typename ScriptSlotNativeType<Slot>::Type Type;
            Type temporary{};
            MatchValue<Slot>(reader, field.fieldName, address != nullptr ? *static_cast<Type*>(address) : temporary);
        }
    }

    // The stored "Array" of the open "vector" node into values, one element at a time.
    template<class Element, class Read>
    void MatchStoredElements(TypeTreeMatchReader& reader, std::vector<Element>& values, Read read)
    {
        int32_t size = 0;
        if (!reader.BeginArray("Array", "Array", size))
            return;
        values.resize(reader.BoundCount(size));
        for (Element& value : values)
            read(value);
        reader.EndArray();
    }

    template<int Slot>
    void MatchElements(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        TypeTreeMatchReader& reader = MatcherOf(state);
        const ScriptFieldCommandData& field = data->field;
        if (!BeginByName(reader, field.fieldName, "vector"))
            return;
        ScriptingClassPtr elementClass = field.classTransferred;
        if constexpr (Slot == kScriptSlotString)
        {
            std::vector<std::string> texts;
            MatchStoredElements(reader, texts, [&](std::string& text) {
                if (reader.BeginField("data", "string", nullptr, false) > 0)
                    SerializeTraits<std::string>::Transfer(text, reader);
                reader.EndField();
            });
            reader.EndField();
            if (state->instance == nullptr)
                return;
            if (ScriptingArrayPtr array = ScriptHolderArrayFor(*state->holder, elementClass, uint32_t(texts.size())))
                for (size_t i = 0; i < texts.size(); ++i)
                    ScriptingArraySetRef(array, int32_t(i), ScriptingStringNew(texts[i].c_str()));
        }
        else if constexpr (Slot == kScriptSlotObjectReference)
        {
            std::vector<MatchedReference> references;
            MatchStoredElements(reader, references, [&](MatchedReference& reference) {
                if (BeginByName(reader, "data", "PPtr<$>"))
                {
                    reference.Transfer(reader);
                    reader.EndField();
                }
            });
            reader.EndField();
            if (state->instance == nullptr)
                return;
            if (ScriptingArrayPtr array = ScriptHolderArrayFor(*state->holder, elementClass, uint32_t(references.size())))
                for (size_t i = 0; i < references.size(); ++i)
                    ScriptingArraySetRef(array, int32_t(i),
                                         ResolveScriptReference(references[i].id, elementClass, field.fieldName, int(reader.GetFlags())));
        }
        else
        {
            typedef typename ScriptSlotNativeType<Slot>::Type Type;
            std::vector<Type> values;
            MatchStoredElements(reader, values, [&](Type& value) { MatchValue<Slot>(reader, "data", value); });
            reader.EndField();
            if (state->instance == nullptr)
                return;
            const uint32_t n = uint32_t(values.size());
            if constexpr (IsWrappedScriptValue(Slot))
            {
                if (ScriptingArrayPtr array = ScriptHolderArrayFor(*state->holder, elementClass, n))
                    for (uint32_t i = 0; i < n; ++i)
                        StoreScriptWrappedValue<Slot>(&array->At<ScriptingObject>(i), elementClass, values[i], field.fieldName);
            }
            else
                StoreScriptValueElements(*state->holder, elementClass, field.fieldName, values.data(), n, sizeof(Type));
        }
    }

    // Arrays and lists keep their array when the data lacks the field; otherwise the element
    // function's result is stored back.
    void MatchArrayField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        ScriptArrayFieldAccessor accessor(data->field.field, *state);
        ScriptArrayHolder holder = {nullptr, -1};
        if (state->instance != nullptr)
            holder = accessor.Get();
        ScriptTransferRunState elementState = *state;
        elementState.holder = &holder;
        if (ScriptTransferCommandFunction element = reinterpret_cast<ScriptTransferCommandFunction>(data->field.elementFunction))
            element(data, &elementState);
        if (holder.count != -1)
            accessor.Set(holder);
    }

    bool EnterClassElement(void* backend) { return BeginByName(*static_cast<TypeTreeMatchReader*>(backend), "data", "Generic Mono"); }
    void LeaveClassElement(void* backend) { static_cast<TypeTreeMatchReader*>(backend)->EndField(); }

    void MatchClassArrayElements(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        TypeTreeMatchReader& reader = MatcherOf(state);
        const ScriptFieldCommandData& field = data->field;
        if (!BeginByName(reader, field.fieldName, field.elementClassName != nullptr ? field.elementClassName : ""))
        {
            SkipScriptNestedCommands(field.nestedCommandCount, *state);
            return;
        }
        int32_t size = 0;
        if (reader.BeginArray("Array", "Array", size))
        {
            const uint32_t n = uint32_t(reader.BoundCount(size));
            if (state->instance != nullptr && ScriptHolderArrayFor(*state->holder, field.classTransferred, n) != nullptr)
                RunScriptClassArrayElements(*state->holder, field.classTransferred, field.nestedCommandCount, *state,
                                            ScriptClassElementSteps{&EnterClassElement, &LeaveClassElement});
            else
                SkipScriptNestedCommands(field.nestedCommandCount, *state);
            reader.EndArray();
        }
        else
            SkipScriptNestedCommands(field.nestedCommandCount, *state);
        reader.EndField();
    }

    // The nested object is made (a null class field) before the data is consulted; a nested
    // field the data lacks keeps its values.
    void MatchNestedClassField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        TypeTreeMatchReader& reader = MatcherOf(state);
        const ScriptFieldCommandData& field = data->field;
        const ScriptInstanceRef nested = GetNestedScriptInstance(field, *state);
        if (!BeginByName(reader, field.fieldName, field.className != nullptr ? field.className : ""))
        {
            SkipScriptNestedCommands(field.nestedCommandCount, *state);
            return;
        }
        RunScriptNestedCommands(nested, field.nestedCommandCount, *state);
        reader.EndField();
    }

    template<int... Slots>
    ScriptTransferBackendFunctions MakeMatchFunctions(std::integer_sequence<int, Slots...>)
    {
        ScriptTransferBackendFunctions functions = {};
        ((functions.fieldCommands[Slots] = &MatchField<Slots>), ...);
        ((functions.elementFunctions[Slots] = &MatchElements<Slots>), ...);
        functions.arrayCommand = &MatchArrayField;
        functions.nestedClassCommand = &MatchNestedClassField;
        functions.classArrayElementCommand = &MatchClassArrayElements;
        return functions;
    }
}

const ScriptTransferBackendFunctions& GetTypeTreeMatchReaderScriptCommands()
{
    // Slots 0 (string) to 25 (GUIStyle).
    static const ScriptTransferBackendFunctions s_Functions = MakeMatchFunctions(std::make_integer_sequence<int, kScriptValueSlotCount>{});
    return s_Functions;
}
