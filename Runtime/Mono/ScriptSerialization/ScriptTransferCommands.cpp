#include "Runtime/Mono/ScriptSerialization/ScriptTransferCommands.h"
#include <type_traits>

static_assert(std::is_trivially_copyable_v<ScriptTransferCommand>, "lists copy their commands as plain bytes");

void ScriptTransferCommandList::Append(const ScriptTransferCommand& command)
{
    // push_back doubles the capacity, starting from 1.
    commands.push_back(command);
}

void ScriptTransferCommandList::CopyCommandsFrom(const ScriptTransferCommandList& other)
{
    commands.assign(other.commands.begin(), other.commands.end());
}

void RunScriptTransferCommandRange(ScriptTransferCursor& cursor, void* backend, ScriptTransferRunState& state)
{
    state.cursor = &cursor;
    state.backend = backend;
    while (cursor.current != cursor.end)
    {
        cursor.next = cursor.current + 1;
        cursor.remaining = static_cast<int32_t>(cursor.end - cursor.next);
        cursor.current->function(&cursor.current->data, &state);
        // A command that ran commands of its own has moved next past them.
        cursor.current = cursor.next;
    }
}

void RunScriptTransferCommands(const ScriptTransferCommandList& list, void* backend, const ScriptTransferRunState& root)
{
    const int32_t count = static_cast<int32_t>(list.Size());
    ScriptTransferCursor cursor = {list.commands.begin(), list.commands.begin(), list.commands.end(), count, count};
    ScriptTransferRunState state = root;
    RunScriptTransferCommandRange(cursor, backend, state);
}
