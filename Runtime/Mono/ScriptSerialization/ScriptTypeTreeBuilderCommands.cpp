#include <cstdio>
#include <string>
#include <utility>
#include "Runtime/Mono/ScriptSerialization/ScriptNestedInstance.h"
#include "Runtime/Mono/ScriptSerialization/ScriptSlotNativeTypes.h"
#include "Runtime/Mono/ScriptSerialization/ScriptTypeTreeCommands.h"
#include "Runtime/Mono/ScriptSerialization/ScriptValueLayout.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"

const char* ComposeScriptReferenceTypeName(ScriptingClassPtr klass, char (&buffer)[128])
{
    std::snprintf(buffer, sizeof(buffer), "PPtr<$%.120s>", klass != nullptr ? ScriptingClassGetName(klass) : "");
    return buffer;
}

namespace
{
    TypeTreeBuilder& BuilderOf(ScriptTransferRunState* state) { return *static_cast<TypeTreeBuilder*>(state->backend); }

    // The nodes of one value named name: inline values over the field's own memory (so that the
    // nodes get the field's byte offsets), the others over a default temporary.
    template<int Slot>
    void BuildValueNodes(TypeTreeBuilder& builder, void* address, const char* name, int32_t metaFlags)
    {
        if constexpr (Slot == kScriptSlotString)
        {
            std::string text;
            builder.Transfer(text, name, metaFlags);
        }
        else if constexpr (Slot == kScriptSlotObjectReference)
        {
            (void)address;
            (void)name;
            (void)metaFlags;
        }
        else
        {
            typedef typename ScriptSlotNativeType<Slot>::Type Type;
            Type temporary{};
            Type* value = &temporary;
            if constexpr (IsInlineScriptValue(Slot))
                if (address != nullptr)
                    value = static_cast<Type*>(address);
            builder.Transfer(*value, name, metaFlags);
        }
    }

    void BuildReferenceNodes(TypeTreeBuilder& builder, ScriptingClassPtr klass, const char* name, int32_t metaFlags)
    {
        char typeName[128];
        builder.BeginField(name, ComposeScriptReferenceTypeName(klass, typeName), nullptr, metaFlags);
        InstanceID id = 0;
        TransferPPtr(id, builder);
        builder.EndField();
    }

    // Vector and quaternion fields are marked for the one-line style (colours mark themselves).
    constexpr bool IsFlowStyleVector(int slot)
    {
        return slot == kScriptSlotVector2 || slot == kScriptSlotVector3 || slot == kScriptSlotVector4 || slot == kScriptSlotQuaternion;
    }

    template<int Slot>
    void BuildField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        TypeTreeBuilder& builder = BuilderOf(state);
        const ScriptFieldCommandData& field = data->field;
        if constexpr (Slot == kScriptSlotObjectReference)
            BuildReferenceNodes(builder, field.classTransferred, field.fieldName, field.metaFlags);
        else
            BuildValueNodes<Slot>(builder, ScriptFieldAddress(*state, field.offset), field.fieldName,
                                  field.metaFlags | (IsPaddedScriptValue(Slot) ? kTransferMetaAlignBytes : 0) |
                                      (IsFlowStyleVector(Slot) ? kTransferMetaFlowMappingStyle : 0));
    }

    // "vector" holding "Array" (its "size" and one "data" element); 1- and 2-byte elements align
    // after the vector, bytes also inside it.
    template<int Slot>
    void BuildElements(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        TypeTreeBuilder& builder = BuilderOf(state);
        const ScriptFieldCommandData& field = data->field;
        builder.BeginField(field.fieldName, "vector", nullptr, field.metaFlags);
        builder.BeginArray("Array", "Array", nullptr, kNoTransferFlags);
        if constexpr (Slot == kScriptSlotObjectReference)
            BuildReferenceNodes(builder, field.classTransferred, "data", kNoTransferFlags);
        else
            BuildValueNodes<Slot>(builder, nullptr, "data", IsFlowStyleVector(Slot) ? kTransferMetaFlowMappingStyle : kNoTransferFlags);
        builder.EndArray();
        if constexpr (Slot == kScriptSlotUInt8)
            builder.Align();
        builder.EndField();
        if constexpr (IsPaddedScriptValue(Slot))
            builder.Align();
    }

    void BuildArrayField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        ScriptArrayHolder holder = {nullptr, -1};
        ScriptTransferRunState elementState = *state;
        elementState.holder = &holder;
        if (ScriptTransferCommandFunction element = reinterpret_cast<ScriptTransferCommandFunction>(data->field.elementFunction))
            element(data, &elementState);
    }

    // The element class's fields once, inside "data" of type "Generic Mono"; the array's
    // elements are not visited.
    void BuildClassArrayElements(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        TypeTreeBuilder& builder = BuilderOf(state);
        const ScriptFieldCommandData& field = data->field;
        builder.BeginField(field.fieldName, field.elementClassName != nullptr ? field.elementClassName : "", nullptr, field.metaFlags);
        builder.BeginArray("Array", "Array", nullptr, kNoTransferFlags);
        builder.BeginField("data", "Generic Mono", nullptr, kNoTransferFlags);
        RunScriptNestedCommands(ScriptInstanceRef{1, nullptr, nullptr}, field.nestedCommandCount, *state);
        builder.EndField();
        builder.EndArray();
        builder.EndField();
    }

    void BuildNestedClassField(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
    {
        TypeTreeBuilder& builder = BuilderOf(state);
        const ScriptFieldCommandData& field = data->field;
        const ScriptInstanceRef nested = GetNestedScriptInstance(field, *state);
        builder.BeginField(field.fieldName, field.className != nullptr ? field.className : "", nullptr, field.metaFlags);
        RunScriptNestedCommands(nested, field.nestedCommandCount, *state);
        builder.EndField();
    }

    template<int... Slots>
    ScriptTransferBackendFunctions MakeBuilderFunctions(std::integer_sequence<int, Slots...>)
    {
        ScriptTransferBackendFunctions functions = {};
        ((functions.fieldCommands[Slots] = &BuildField<Slots>), ...);
        ((functions.elementFunctions[Slots] = &BuildElements<Slots>), ...);
        functions.arrayCommand = &BuildArrayField;
        functions.nestedClassCommand = &BuildNestedClassField;
        functions.classArrayElementCommand = &BuildClassArrayElements;
        return functions;
    }
}

const ScriptTransferBackendFunctions& GetTypeTreeBuilderScriptCommands()
{
    // Slots 0 (string) to 25 (GUIStyle).
    static const ScriptTransferBackendFunctions s_Functions = MakeBuilderFunctions(std::make_integer_sequence<int, kScriptValueSlotCount>{});
    return s_Functions;
}
