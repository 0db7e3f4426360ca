// VexelEngine.Experimental.Director.Playable: the script-side handle of an engine playable (a node
// of the director's graphs), with PlayState and the frame record PlayableFrameData. Script classes
// derive from it and override PrepareFrame, ProcessFrame, OnSetTime and OnSetPlayState, which the
// engine calls by name. A handle is alive while m_NativePlayable is not zero; a null reference and
// a handle that is not alive compare alike.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct Playable_Instance : ManagedObjectHeader
    {
        void* m_NativePlayable;  // the engine node; zero when none
        int32_t m_UniqueId;      // serial number drawn at construction
    };
    static_assert(offsetof(Playable_Instance, m_NativePlayable) == 16 && offsetof(Playable_Instance, m_UniqueId) == 24);

    // An int32 followed by three 64-bit fields, copied in order by its marshaling stubs.
    struct PlayableFrameData_Value
    {
        int32_t m_UpdateId;
        double m_Time;
        double m_LastTime;
        double m_TimeScale;
    };
    static_assert(sizeof(PlayableFrameData_Value) == 32);

    extern ManagedClassRecord Playable_Class;
    extern ManagedClassRecord PlayState_Class;
    extern ManagedClassRecord PlayableFrameData_Class;

    // The constructors: a serial number, and the engine node (unless the flag is false).
    void Playable_ctor(Playable_Instance* self, const MethodRecord* method);
    void Playable_ctor_Create(Playable_Instance* self, ManagedBool createEngineNode, const MethodRecord* method);
    // Releases the engine node; a second call changes nothing.
    void Playable_Dispose(Playable_Instance* self, const MethodRecord* method);
    void Playable_Finalize(Playable_Instance* self, const MethodRecord* method);

    ManagedBool Playable_Connect(void*, Playable_Instance* source, Playable_Instance* target, const MethodRecord* method);
    // Raises when the source is null-like or a port is outside its node's inputs (-1 is any port).
    ManagedBool Playable_Connect_Ports(void*, Playable_Instance* source, Playable_Instance* target, int32_t sourcePort, int32_t targetPort,
                                       const MethodRecord* method);
    void Playable_Disconnect(void*, Playable_Instance* target, int32_t inputPort, const MethodRecord* method);
    float Playable_GetInputWeight(Playable_Instance* self, int32_t index, const MethodRecord* method);
    void Playable_SetInputWeight(Playable_Instance* self, int32_t index, float weight, const MethodRecord* method);
    // Clear the list, then fill it with the handles at the inputs or outputs.
    void Playable_GetInputs_List(Playable_Instance* self, ManagedObjectHeader* list, const MethodRecord* method);
    void Playable_GetOutputs_List(Playable_Instance* self, ManagedObjectHeader* list, const MethodRecord* method);
    ManagedBool Playable_CheckPlayableValidity(void*, Playable_Instance* playable, ManagedString* name, const MethodRecord* method);
    ManagedBool Playable_CheckInputBounds(Playable_Instance* self, int32_t index, const MethodRecord* method);
    ManagedBool Playable_CheckInputBounds_Any(Playable_Instance* self, int32_t index, ManagedBool acceptAny, const MethodRecord* method);
    ManagedBool Playable_IsNativePlayableAlive(void*, Playable_Instance* playable, const MethodRecord* method);
    ManagedBool Playable_op_Equality(void*, Playable_Instance* x, Playable_Instance* y, const MethodRecord* method);
    ManagedBool Playable_op_Inequality(void*, Playable_Instance* x, Playable_Instance* y, const MethodRecord* method);
    ManagedBool Playable_op_Implicit(void*, Playable_Instance* playable, const MethodRecord* method);
    ManagedBool Playable_Equals(Playable_Instance* self, ManagedObjectHeader* other, const MethodRecord* method);
    int32_t Playable_GetHashCode(Playable_Instance* self, const MethodRecord* method);

    // The internal-call wrappers.
    void Playable_InstantiateEnginePlayable(Playable_Instance* self, const MethodRecord* method);
    void Playable_ReleaseEnginePlayable(Playable_Instance* self, const MethodRecord* method);
    int32_t Playable_GenerateUniqueId(void*, const MethodRecord* method);
    int32_t Playable_GetUniqueIDInternal(Playable_Instance* self, const MethodRecord* method);
    ManagedBool Playable_ConnectInternal(void*, Playable_Instance* source, Playable_Instance* target, int32_t sourcePort, int32_t targetPort,
                                         const MethodRecord* method);
    void Playable_DisconnectInternal(void*, Playable_Instance* target, int32_t inputPort, const MethodRecord* method);
    ManagedBool Playable_SetInputWeightInternal(Playable_Instance* self, int32_t index, float weight, const MethodRecord* method);
    float Playable_GetInputWeightInternal(Playable_Instance* self, int32_t index, const MethodRecord* method);
    double Playable_get_time(Playable_Instance* self, const MethodRecord* method);
    void Playable_set_time(Playable_Instance* self, double value, const MethodRecord* method);
    int32_t Playable_get_state(Playable_Instance* self, const MethodRecord* method);
    void Playable_set_state(Playable_Instance* self, int32_t value, const MethodRecord* method);
    Playable_Instance* Playable_GetInput(Playable_Instance* self, int32_t index, const MethodRecord* method);
    ManagedArray* Playable_GetInputs(Playable_Instance* self, const MethodRecord* method);
    int32_t Playable_get_inputCount(Playable_Instance* self, const MethodRecord* method);
    int32_t Playable_get_outputCount(Playable_Instance* self, const MethodRecord* method);
    void Playable_ClearInputs(Playable_Instance* self, const MethodRecord* method);
    Playable_Instance* Playable_GetOutput(Playable_Instance* self, int32_t index, const MethodRecord* method);
    ManagedArray* Playable_GetOutputs(Playable_Instance* self, const MethodRecord* method);
    void Playable_GetInputsInternal(Playable_Instance* self, ManagedObjectHeader* list, const MethodRecord* method);
    void Playable_GetOutputsInternal(Playable_Instance* self, ManagedObjectHeader* list, const MethodRecord* method);

    void PlayableFrameData_MarshalToNative(const PlayableFrameData_Value* managed, PlayableFrameData_Value* native);
    void PlayableFrameData_MarshalFromNative(const PlayableFrameData_Value* native, PlayableFrameData_Value* managed);
    void PlayableFrameData_MarshalCleanup(PlayableFrameData_Value* native);

    // PlayState, PlayableFrameData, then Playable (the Director group's define function calls it).
    void DefinePlayableClasses(ManagedImage* image);
}
