// The engine side of the script Playable handle's calls. A handle's first field holds its engine
// playable; every call that needs the playable raises NullReferenceException "GetRef" when the
// handle is null or released, except the release, connect and disconnect, which take it as none.
// Rows of the director's binding block in the internal-call list.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace PlayableScriptBindings
{
using VexelEngine::Playable_Instance;

void InstantiateEnginePlayable(Playable_Instance* self);
void ReleaseEnginePlayable(Playable_Instance* self);
int32_t GenerateUniqueId();
// The low 32 bits of the engine playable's address.
int32_t GetUniqueIDInternal(Playable_Instance* self);
ManagedBool ConnectInternal(Playable_Instance* source, Playable_Instance* target, int32_t sourceOutputPort, int32_t targetInputPort);
void DisconnectInternal(Playable_Instance* target, int32_t inputPort);
// Always true; a negative weight or an index past the inputs changes nothing.
ManagedBool SetInputWeightInternal(Playable_Instance* self, int32_t inputIndex, float weight);
float GetInputWeightInternal(Playable_Instance* self, int32_t index);
double get_time(Playable_Instance* self);
void set_time(Playable_Instance* self, double value);
int32_t get_state(Playable_Instance* self);
void set_state(Playable_Instance* self, int32_t value);
Playable_Instance* GetInput(Playable_Instance* self, int32_t inputPort);
ManagedArray* GetInputs(Playable_Instance* self);
int32_t get_inputCount(Playable_Instance* self);
int32_t get_outputCount(Playable_Instance* self);
void ClearInputs(Playable_Instance* self);
Playable_Instance* GetOutput(Playable_Instance* self, int32_t outputPort);
ManagedArray* GetOutputs(Playable_Instance* self);
// Fill a List<Playable>; a null list raises ArgumentException before the handle is looked at.
void GetInputsInternal(Playable_Instance* self, ManagedObjectHeader* list);
void GetOutputsInternal(Playable_Instance* self, ManagedObjectHeader* list);
}

// Registers the block's rows; the player runs it at start-up, before any managed code.
void RegisterDirectorInternalCalls();
