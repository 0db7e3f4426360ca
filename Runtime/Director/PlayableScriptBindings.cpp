#include "Runtime/Director/PlayableScriptBindings.h"
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Runtime/Director/Playable.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

namespace
{
    using VexelEngine::Playable_Instance;

    Playable*& NativeField(Playable_Instance* handle)
    {
        return reinterpret_cast<Playable*&>(reinterpret_cast<ScriptingNativeRecordWrapper*>(handle)->nativeRecord);
    }

    // The engine playable of a handle, or null (the calls that take none as none).
    Playable* Optional(Playable_Instance* handle) { return handle != nullptr ? NativeField(handle) : nullptr; }

    Playable& Required(Playable_Instance* handle)
    {
        Playable* playable = Optional(handle);
        if (playable == nullptr)
            ScriptingRaiseNullReferenceException("GetRef");
        return *playable;
    }

    Playable_Instance* HandleOf(const PlayableConnection& connection)
    {
        return static_cast<Playable_Instance*>(static_cast<void*>(Playable::FromHandle(connection)));
    }

    ScriptingClassPtr PlayableClass() { return GetCommonScriptingClasses().director_playable; }

    Playable_Instance* EntryAt(const dynamic_array<PlayableConnection>& list, int32_t index)
    {
        if (index < 0 || size_t(index) >= list.size())
            return nullptr;
        return HandleOf(list[size_t(index)]);
    }

    ManagedArray* ArrayOf(const dynamic_array<PlayableConnection>& list)
    {
        ScriptingArrayPtr array = ScriptingArrayNew(PlayableClass(), sizeof(void*), int32_t(list.size()));
        for (size_t i = 0; i < list.size(); ++i)
            ScriptingArraySetRef(array, int32_t(i), Playable::FromHandle(list[i]));
        return array;
    }

    // The list's item array takes the handles (a new array when the old one is shorter); items
    // past the new count stay as they were.
    void FillList(ManagedObjectHeader* list, const dynamic_array<PlayableConnection>& entries)
    {
        ManagedList* target = static_cast<ManagedList*>(list);
        const int32_t count = int32_t(entries.size());
        ManagedArray* items = target->_items;
        if (items == nullptr || GetScriptingArrayLength(items) < count)
        {
            items = ScriptingArrayNew(PlayableClass(), sizeof(void*), count);
            target->_items = items;
        }
        for (int32_t i = 0; i < count; ++i)
            ScriptingArraySetRef(items, i, Playable::FromHandle(entries[size_t(i)]));
        target->_size = count;
        ++target->_version;
    }

    void RequireList(ManagedObjectHeader* list)
    {
        if (list == nullptr)
            ScriptingRaiseArgumentException("The results list cannot be null");
    }
}

namespace PlayableScriptBindings
{
void InstantiateEnginePlayable(Playable_Instance* self)
{
    ScriptingCheckNotNull(self);
    NativeField(self) = Playable::CreateFromScript(static_cast<ScriptingObject>(static_cast<void*>(self)));
}

void ReleaseEnginePlayable(Playable_Instance* self)
{
    if (self == nullptr)
        return;
    Playable* playable = NativeField(self);
    NativeField(self) = nullptr;
    if (playable != nullptr)
        Playable::ReleaseFromScript(playable);
}

int32_t GenerateUniqueId() { return Playable::GenerateUniqueId(); }

int32_t GetUniqueIDInternal(Playable_Instance* self) { return int32_t(uint32_t(reinterpret_cast<uintptr_t>(&Required(self)))); }

ManagedBool ConnectInternal(Playable_Instance* source, Playable_Instance* target, int32_t sourceOutputPort, int32_t targetInputPort)
{
    return Playable::Connect(Optional(source), Optional(target), sourceOutputPort, targetInputPort) ? 1 : 0;
}

void DisconnectInternal(Playable_Instance* target, int32_t inputPort) { Playable::Disconnect(Optional(target), inputPort); }

ManagedBool SetInputWeightInternal(Playable_Instance* self, int32_t inputIndex, float weight)
{
    Playable::SetInputWeight(&Required(self), inputIndex, weight);
    return 1;
}

float GetInputWeightInternal(Playable_Instance* self, int32_t index) { return Playable::GetInputWeight(&Required(self), index); }

double get_time(Playable_Instance* self) { return Required(self).GetTime(); }

void set_time(Playable_Instance* self, double value) { Required(self).SetTime(value); }

int32_t get_state(Playable_Instance* self) { return int32_t(Required(self).GetPlayState()); }

void set_state(Playable_Instance* self, int32_t value) { Required(self).SetPlayState(uint32_t(value)); }

Playable_Instance* GetInput(Playable_Instance* self, int32_t inputPort) { return EntryAt(Required(self).GetInputs(), inputPort); }

ManagedArray* GetInputs(Playable_Instance* self) { return ArrayOf(Required(self).GetInputs()); }

int32_t get_inputCount(Playable_Instance* self) { return int32_t(Required(self).GetInputs().size()); }

int32_t get_outputCount(Playable_Instance* self) { return int32_t(Required(self).GetOutputs().size()); }

void ClearInputs(Playable_Instance* self) { Playable::ClearInputs(&Required(self)); }

Playable_Instance* GetOutput(Playable_Instance* self, int32_t outputPort) { return EntryAt(Required(self).GetOutputs(), outputPort); }

ManagedArray* GetOutputs(Playable_Instance* self) { return ArrayOf(Required(self).GetOutputs()); }

void GetInputsInternal(Playable_Instance* self, ManagedObjectHeader* list)
{
    RequireList(list);
    FillList(list, Required(self).GetInputs());
}

void GetOutputsInternal(Playable_Instance* self, ManagedObjectHeader* list)
{
    RequireList(list);
    FillList(list, Required(self).GetOutputs());
}
}

void RegisterDirectorInternalCalls()
{
    VEXEL_DIRECTOR_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL)
}
