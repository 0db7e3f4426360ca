#include "tests/Mono/ScriptSerialization/ScriptTransferTestBackend.h"
#include <utility>
#include "Runtime/Mono/ScriptSerialization/ScriptNestedInstance.h"

namespace ScriptSerializationTests
{
    namespace
    {
        std::string FieldName(const ScriptTransferCommandData* data)
        {
            return data->field.fieldName != nullptr ? data->field.fieldName : "?";
        }

        // Reads int32 fields (slot 5); every other slot only records that it ran.
        template<int Slot>
        void SlotCommand(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
        {
            void* address = ScriptFieldAddress(*state, data->field.offset);
            if (Slot != kScriptSlotInt32)
                Trace().push_back(FieldName(data) + ":" + std::to_string(Slot));
            else if (address == nullptr)
                Trace().push_back(FieldName(data) + "=null");
            else
                Trace().push_back(FieldName(data) + "=" + std::to_string(*static_cast<int32_t*>(address)));
        }

        template<int Slot>
        void ElementFunction(const ScriptTransferCommandData*, ScriptTransferRunState*) {}

        void ArrayCommand(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
        {
            ScriptArrayFieldAccessor accessor(data->field.field, *state);
            ScriptArrayHolder holder = state->instance != nullptr ? accessor.Get() : ScriptArrayHolder{nullptr, -1};
            Trace().push_back(FieldName(data) + ":" + std::to_string(holder.count));
            if (data->field.elementFunction == reinterpret_cast<void*>(TestFunctions().classArrayElementCommand))
                RunScriptClassArrayElements(holder, data->field.classTransferred, data->field.nestedCommandCount, *state);
        }

        void NestedCommand(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
        {
            ScriptInstanceRef nested = GetNestedScriptInstance(data->field, *state);
            RunScriptNestedCommands(nested, data->field.nestedCommandCount, *state);
        }

        void ClassArrayElementCommand(const ScriptTransferCommandData*, ScriptTransferRunState*) {}

        void CallbackCommand(const ScriptTransferCommandData* data, ScriptTransferRunState*)
        {
            Trace().push_back(data->callback.isBeforeSerialize ? "before" : "after");
        }

        template<size_t... I>
        ScriptTransferBackendFunctions MakeFunctions(std::index_sequence<I...>)
        {
            return ScriptTransferBackendFunctions{{&SlotCommand<int(I)>...}, {&ElementFunction<int(I)>...}, &ArrayCommand, &NestedCommand,
                                                  &ClassArrayElementCommand, &CallbackCommand};
        }
    }

    const ScriptTransferBackendFunctions& TestFunctions()
    {
        static const ScriptTransferBackendFunctions functions = MakeFunctions(std::make_index_sequence<kScriptValueSlotCount>());
        return functions;
    }

    std::vector<std::string>& Trace()
    {
        static std::vector<std::string> trace;
        return trace;
    }

    std::string DescribeCommand(const ScriptTransferCommand& command)
    {
        const ScriptTransferBackendFunctions& functions = TestFunctions();
        if (command.function == functions.callbackCommand)
            return command.data.callback.isBeforeSerialize ? "before" : "after";
        const ScriptFieldCommandData& data = command.data.field;
        const std::string name = data.fieldName != nullptr ? data.fieldName : "?";
        for (int slot = 0; slot < kScriptValueSlotCount; ++slot)
            if (command.function == functions.fieldCommands[slot])
                return name + ":" + std::to_string(slot);
        if (command.function == functions.nestedClassCommand)
            return name + ":nested(" + std::to_string(data.nestedCommandCount) + ")";
        if (command.function == functions.arrayCommand)
        {
            if (data.elementFunction == reinterpret_cast<void*>(functions.classArrayElementCommand))
                return name + ":classarray(" + std::to_string(data.nestedCommandCount) + ")";
            for (int slot = 0; slot < kScriptValueSlotCount; ++slot)
                if (data.elementFunction == reinterpret_cast<void*>(functions.elementFunctions[slot]))
                    return name + ":array(" + std::to_string(slot) + ")";
        }
        return name + ":unknown";
    }

    std::vector<std::string> DescribeList(const ScriptTransferCommandList& list)
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < list.Size(); ++i)
            out.push_back(DescribeCommand(list.commands[i]));
        return out;
    }

    ScriptTransferCommandList BuildTestList(ScriptingClassPtr klass, ScriptTransferBackendKey key)
    {
        ScriptTransferCommandList list;
        BuildScriptTransferCommands(ScriptTransferBuildContext{klass, klass, &GetCommonScriptingClasses(), 0, key, &TestFunctions()}, list, false);
        return list;
    }
}
