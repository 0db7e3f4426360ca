#include "ScriptApi/Director/Playable.h"
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/EngineEnumClasses.h"
#include "ScriptApi/EngineScriptClasses.h"

namespace VexelEngine
{
    ManagedClassRecord Playable_Class;
    ManagedClassRecord PlayState_Class;
    ManagedClassRecord PlayableFrameData_Class;

    namespace
    {
        bool IsNullLike(const Playable_Instance* playable) { return playable == nullptr || playable->m_NativePlayable == nullptr; }

        [[noreturn]] void RaiseNullReference(const std::string& message) { RaiseManagedException(GetNullReferenceException(message.c_str())); }
        [[noreturn]] void RaiseOutOfRange(const std::string& message) { RaiseManagedException(GetIndexOutOfRangeException(message.c_str())); }

        void DisposeHandle(ManagedObjectHeader* self) { Playable_Dispose(static_cast<Playable_Instance*>(self), nullptr); }

        void EmptyFrameMethod(Playable_Instance*, PlayableFrameData_Value, const MethodRecord*) {}
        void EmptyProcessFrame(Playable_Instance*, PlayableFrameData_Value, ManagedObjectHeader*, const MethodRecord*) {}
        void EmptyOnSetTime(Playable_Instance*, float, const MethodRecord*) {}
        void EmptyOnSetPlayState(Playable_Instance*, int32_t, const MethodRecord*) {}

        void InterfaceDispose(Playable_Instance* self, const MethodRecord*) { Playable_Dispose(self, nullptr); }

        // The list's Clear: the items go, the count is 0 and the version moves on.
        void ClearList(ManagedObjectHeader* list)
        {
            NullCheck(list);
            ManagedList* target = static_cast<ManagedList*>(list);
            for (int32_t i = 0; i < target->_size; ++i)
                target->_items->At<ManagedObjectHeader*>(uint32_t(i)) = nullptr;
            target->_size = 0;
            ++target->_version;
        }

        const ManagedEnumMember s_PlayStateMembers[] = {{"Paused", 0}, {"Playing", 1}};
    }

    void Playable_ctor(Playable_Instance* self, const MethodRecord*) { Playable_ctor_Create(self, 1, nullptr); }

    void Playable_ctor_Create(Playable_Instance* self, ManagedBool createEngineNode, const MethodRecord*)
    {
        NullCheck(self);
        self->m_NativePlayable = nullptr;
        self->m_UniqueId = Playable_GenerateUniqueId(nullptr, nullptr);
        if (createEngineNode != 0)
            Playable_InstantiateEnginePlayable(self, nullptr);
    }

    void Playable_Dispose(Playable_Instance* self, const MethodRecord*)
    {
        Playable_ReleaseEnginePlayable(self, nullptr);
        NullCheck(self);
        self->m_NativePlayable = nullptr;
    }

    void Playable_Finalize(Playable_Instance* self, const MethodRecord*) { FinalizeAfterRelease(self, &DisposeHandle); }

    ManagedBool Playable_Connect(void*, Playable_Instance* source, Playable_Instance* target, const MethodRecord*)
    {
        return Playable_Connect_Ports(nullptr, source, target, -1, -1, nullptr);
    }

    ManagedBool Playable_Connect_Ports(void*, Playable_Instance* source, Playable_Instance* target, int32_t sourcePort, int32_t targetPort,
                                       const MethodRecord*)
    {
        Playable_CheckPlayableValidity(nullptr, source, StringFromUtf8("source"), nullptr);
        if (!IsNullLike(source))
            Playable_CheckInputBounds_Any(source, sourcePort, 1, nullptr);
        NullCheck(target);
        Playable_CheckInputBounds_Any(target, targetPort, 1, nullptr);
        return Playable_ConnectInternal(nullptr, source, target, sourcePort, targetPort, nullptr);
    }

    void Playable_Disconnect(void*, Playable_Instance* target, int32_t inputPort, const MethodRecord*)
    {
        Playable_CheckPlayableValidity(nullptr, target, StringFromUtf8("target"), nullptr);
        Playable_CheckInputBounds(target, inputPort, nullptr);
        Playable_DisconnectInternal(nullptr, target, inputPort, nullptr);
    }

    float Playable_GetInputWeight(Playable_Instance* self, int32_t index, const MethodRecord*)
    {
        Playable_CheckInputBounds(self, index, nullptr);
        return Playable_GetInputWeightInternal(self, index, nullptr);
    }

    void Playable_SetInputWeight(Playable_Instance* self, int32_t index, float weight, const MethodRecord*)
    {
        Playable_CheckInputBounds(self, index, nullptr);
        Playable_SetInputWeightInternal(self, index, weight, nullptr);
    }

    void Playable_GetInputs_List(Playable_Instance* self, ManagedObjectHeader* list, const MethodRecord*)
    {
        ClearList(list);
        Playable_GetInputsInternal(self, list, nullptr);
    }

    void Playable_GetOutputs_List(Playable_Instance* self, ManagedObjectHeader* list, const MethodRecord*)
    {
        ClearList(list);
        Playable_GetOutputsInternal(self, list, nullptr);
    }

    ManagedBool Playable_CheckPlayableValidity(void*, Playable_Instance* playable, ManagedString* name, const MethodRecord*)
    {
        if (!IsNullLike(playable))
            return 1;
        char* text = name != nullptr ? StringToUtf8(name) : nullptr;
        const std::string message = std::string("Playable ") + (text != nullptr ? text : "") + " is null or has no engine node";
        if (text != nullptr)
            FreeNative(text);
        RaiseNullReference(message);
    }

    ManagedBool Playable_CheckInputBounds(Playable_Instance* self, int32_t index, const MethodRecord*)
    {
        return Playable_CheckInputBounds_Any(self, index, 0, nullptr);
    }

    ManagedBool Playable_CheckInputBounds_Any(Playable_Instance* self, int32_t index, ManagedBool acceptAny, const MethodRecord*)
    {
        if (index == -1 && acceptAny != 0)
            return 1;
        if (index < 0)
            RaiseOutOfRange("Index must be greater than or equal to 0");
        ManagedArray* inputs = Playable_GetInputs(self, nullptr);
        NullCheck(inputs);
        const int32_t count = int32_t(inputs->GetLength());
        if (index < count)
            return 1;
        RaiseOutOfRange("Input index " + std::to_string(index) + " is out of range: the playable has " + std::to_string(count) + " inputs");
    }

    ManagedBool Playable_IsNativePlayableAlive(void*, Playable_Instance* playable, const MethodRecord*)
    {
        NullCheck(playable);
        return playable->m_NativePlayable != nullptr ? 1 : 0;
    }

    ManagedBool Playable_op_Equality(void*, Playable_Instance* x, Playable_Instance* y, const MethodRecord*)
    {
        const bool xNull = IsNullLike(x);
        const bool yNull = IsNullLike(y);
        if (xNull || yNull)
            return xNull == yNull ? 1 : 0;
        return Playable_GetUniqueIDInternal(x, nullptr) == Playable_GetUniqueIDInternal(y, nullptr) ? 1 : 0;
    }

    ManagedBool Playable_op_Inequality(void*, Playable_Instance* x, Playable_Instance* y, const MethodRecord*)
    {
        return Playable_op_Equality(nullptr, x, y, nullptr) != 0 ? 0 : 1;
    }

    ManagedBool Playable_op_Implicit(void*, Playable_Instance* playable, const MethodRecord*) { return IsNullLike(playable) ? 0 : 1; }

    ManagedBool Playable_Equals(Playable_Instance* self, ManagedObjectHeader* other, const MethodRecord*)
    {
        Playable_Instance* playable =
            other != nullptr && ClassIsSubclassOf(other->klass, &Playable_Class) ? static_cast<Playable_Instance*>(other) : nullptr;
        return Playable_op_Equality(nullptr, self, playable, nullptr);
    }

    int32_t Playable_GetHashCode(Playable_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_UniqueId;
    }

    void Playable_InstantiateEnginePlayable(Playable_Instance* self, const MethodRecord*) { VEXEL_ICALL(Playable_InstantiateEnginePlayable)(self); }
    void Playable_ReleaseEnginePlayable(Playable_Instance* self, const MethodRecord*) { VEXEL_ICALL(Playable_ReleaseEnginePlayable)(self); }
    int32_t Playable_GenerateUniqueId(void*, const MethodRecord*) { return VEXEL_ICALL(Playable_GenerateUniqueId)(); }
    int32_t Playable_GetUniqueIDInternal(Playable_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Playable_GetUniqueIDInternal)(self); }
    ManagedBool Playable_ConnectInternal(void*, Playable_Instance* source, Playable_Instance* target, int32_t sourcePort, int32_t targetPort,
                                         const MethodRecord*)
    {
        return VEXEL_ICALL(Playable_ConnectInternal)(source, target, sourcePort, targetPort);
    }
    void Playable_DisconnectInternal(void*, Playable_Instance* target, int32_t inputPort, const MethodRecord*)
    {
        VEXEL_ICALL(Playable_DisconnectInternal)(target, inputPort);
    }
    ManagedBool Playable_SetInputWeightInternal(Playable_Instance* self, int32_t index, float weight, const MethodRecord*)
    {
        return VEXEL_ICALL(Playable_SetInputWeightInternal)(self, index, weight);
    }
    float Playable_GetInputWeightInternal(Playable_Instance* self, int32_t index, const MethodRecord*)
    {
        return VEXEL_ICALL(Playable_GetInputWeightInternal)(self, index);
    }
    double Playable_get_time(Playable_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Playable_get_time)(self); }
    void Playable_set_time(Playable_Instance* self, double value, const MethodRecord*) { VEXEL_ICALL(Playable_set_time)(self, value); }
    int32_t Playable_get_state(Playable_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Playable_get_state)(self); }
    void Playable_set_state(Playable_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(Playable_set_state)(self, value); }
    Playable_Instance* Playable_GetInput(Playable_Instance* self, int32_t index, const MethodRecord*) { return VEXEL_ICALL(Playable_GetInput)(self, index); }
    ManagedArray* Playable_GetInputs(Playable_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Playable_GetInputs)(self); }
    int32_t Playable_get_inputCount(Playable_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Playable_get_inputCount)(self); }
    int32_t Playable_get_outputCount(Playable_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Playable_get_outputCount)(self); }
    void Playable_ClearInputs(Playable_Instance* self, const MethodRecord*) { VEXEL_ICALL(Playable_ClearInputs)(self); }
    Playable_Instance* Playable_GetOutput(Playable_Instance* self, int32_t index, const MethodRecord*) { return VEXEL_ICALL(Playable_GetOutput)(self, index); }
    ManagedArray* Playable_GetOutputs(Playable_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Playable_GetOutputs)(self); }
    void Playable_GetInputsInternal(Playable_Instance* self, ManagedObjectHeader* list, const MethodRecord*)
    {
        VEXEL_ICALL(Playable_GetInputsInternal)(self, list);
    }
    void Playable_GetOutputsInternal(Playable_Instance* self, ManagedObjectHeader* list, const MethodRecord*)
    {
        VEXEL_ICALL(Playable_GetOutputsInternal)(self, list);
    }

    void PlayableFrameData_MarshalToNative(const PlayableFrameData_Value* managed, PlayableFrameData_Value* native) { *native = *managed; }
    void PlayableFrameData_MarshalFromNative(const PlayableFrameData_Value* native, PlayableFrameData_Value* managed) { *managed = *native; }
    void PlayableFrameData_MarshalCleanup(PlayableFrameData_Value*) {}

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
        ManagedClassRecord* const s_Int[] = {&::Int32_Class};
        ManagedClassRecord* const s_IntBool[] = {&::Int32_Class, &::Boolean_Class};
        ManagedClassRecord* const s_IntFloat[] = {&::Int32_Class, &::Single_Class};
        ManagedClassRecord* const s_Double[] = {&::Double_Class};
        ManagedClassRecord* const s_State[] = {&PlayState_Class};
        ManagedClassRecord* const s_Object[] = {&::Object_Class};
        ManagedClassRecord* const s_Two[] = {&Playable_Class, &Playable_Class};
        ManagedClassRecord* const s_TwoPorts[] = {&Playable_Class, &Playable_Class, &::Int32_Class, &::Int32_Class};
        ManagedClassRecord* const s_OnePort[] = {&Playable_Class, &::Int32_Class};
        ManagedClassRecord* const s_NameCheck[] = {&Playable_Class, &::String_Class};
        ManagedClassRecord* const s_One[] = {&Playable_Class};
        ManagedClassRecord* const s_Frame[] = {&PlayableFrameData_Class};
        ManagedClassRecord* const s_FrameObject[] = {&PlayableFrameData_Class, &::Object_Class};
        ManagedClassRecord* const s_Float[] = {&::Single_Class};

        MethodRecord s_Dispose = MakeMethod<&Playable_Dispose>("Dispose");
        MethodRecord s_InterfaceDispose = MakeMethod<&InterfaceDispose>("System.IDisposable.Dispose", kMethodVirtual);
        MethodRecord s_Finalize = MakeMethod<&Playable_Finalize>("Finalize");
        MethodRecord s_Equals = WithParameterClasses(MakeMethod<&Playable_Equals>("Equals", 0, &::Boolean_Class), s_Object);
        MethodRecord s_GetHashCode = MakeMethod<&Playable_GetHashCode>("GetHashCode", 0, &::Int32_Class);
        MethodRecord s_PrepareFrame = WithParameterClasses(MakeMethod<&EmptyFrameMethod>("PrepareFrame", kMethodVirtual), s_Frame);
        MethodRecord s_ProcessFrame = WithParameterClasses(MakeMethod<&EmptyProcessFrame>("ProcessFrame", kMethodVirtual), s_FrameObject);
        MethodRecord s_OnSetTime = WithParameterClasses(MakeMethod<&EmptyOnSetTime>("OnSetTime", kMethodVirtual), s_Float);
        MethodRecord s_OnSetPlayState = WithParameterClasses(MakeMethod<&EmptyOnSetPlayState>("OnSetPlayState", kMethodVirtual), s_State);
        MethodRecord s_Methods[] = {
            MakeMethod<&Playable_ctor>(".ctor"),
            WithParameterClasses(MakeMethod<&Playable_ctor_Create>(".ctor"), s_Bool),
            WithParameterClasses(MakeMethod<&Playable_Connect>("Connect", kStatic, &::Boolean_Class), s_Two),
            WithParameterClasses(MakeMethod<&Playable_Connect_Ports>("Connect", kStatic, &::Boolean_Class), s_TwoPorts),
            WithParameterClasses(MakeMethod<&Playable_Disconnect>("Disconnect", kStatic), s_OnePort),
            WithParameterClasses(MakeMethod<&Playable_GetInputWeight>("GetInputWeight", 0, &::Single_Class), s_Int),
            WithParameterClasses(MakeMethod<&Playable_SetInputWeight>("SetInputWeight"), s_IntFloat),
            WithParameterClasses(MakeMethod<&Playable_GetInputs_List>("GetInputs"), s_Object),
            WithParameterClasses(MakeMethod<&Playable_GetOutputs_List>("GetOutputs"), s_Object),
            WithParameterClasses(MakeMethod<&Playable_CheckPlayableValidity>("CheckPlayableValidity", kStatic, &::Boolean_Class), s_NameCheck),
            WithParameterClasses(MakeMethod<&Playable_CheckInputBounds>("CheckInputBounds", 0, &::Boolean_Class), s_Int),
            WithParameterClasses(MakeMethod<&Playable_CheckInputBounds_Any>("CheckInputBounds", 0, &::Boolean_Class), s_IntBool),
            WithParameterClasses(MakeMethod<&Playable_IsNativePlayableAlive>("IsNativePlayableAlive", kStatic, &::Boolean_Class), s_One),
            WithParameterClasses(MakeMethod<&Playable_op_Equality>("op_Equality", kStatic, &::Boolean_Class), s_Two),
            WithParameterClasses(MakeMethod<&Playable_op_Inequality>("op_Inequality", kStatic, &::Boolean_Class), s_Two),
            WithParameterClasses(MakeMethod<&Playable_op_Implicit>("op_Implicit", kStatic, &::Boolean_Class), s_One),
            MakeMethod<&Playable_InstantiateEnginePlayable>("InstantiateEnginePlayable"),
            MakeMethod<&Playable_ReleaseEnginePlayable>("ReleaseEnginePlayable"),
            MakeMethod<&Playable_GenerateUniqueId>("GenerateUniqueId", kStatic, &::Int32_Class),
            MakeMethod<&Playable_GetUniqueIDInternal>("GetUniqueIDInternal", 0, &::Int32_Class),
            WithParameterClasses(MakeMethod<&Playable_ConnectInternal>("ConnectInternal", kStatic, &::Boolean_Class), s_TwoPorts),
            WithParameterClasses(MakeMethod<&Playable_DisconnectInternal>("DisconnectInternal", kStatic), s_OnePort),
            WithParameterClasses(MakeMethod<&Playable_SetInputWeightInternal>("SetInputWeightInternal", 0, &::Boolean_Class), s_IntFloat),
            WithParameterClasses(MakeMethod<&Playable_GetInputWeightInternal>("GetInputWeightInternal", 0, &::Single_Class), s_Int),
            MakeMethod<&Playable_get_time>("get_time", 0, &::Double_Class),
            WithParameterClasses(MakeMethod<&Playable_set_time>("set_time"), s_Double),
            MakeMethod<&Playable_get_state>("get_state", 0, &PlayState_Class),
            WithParameterClasses(MakeMethod<&Playable_set_state>("set_state"), s_State),
            WithParameterClasses(MakeMethod<&Playable_GetInput>("GetInput", 0, &Playable_Class), s_Int),
            MakeMethod<&Playable_GetInputs>("GetInputs", 0, nullptr),
            MakeMethod<&Playable_get_inputCount>("get_inputCount", 0, &::Int32_Class),
            MakeMethod<&Playable_get_outputCount>("get_outputCount", 0, &::Int32_Class),
            MakeMethod<&Playable_ClearInputs>("ClearInputs"),
            WithParameterClasses(MakeMethod<&Playable_GetOutput>("GetOutput", 0, &Playable_Class), s_Int),
            MakeMethod<&Playable_GetOutputs>("GetOutputs", 0, nullptr),
            WithParameterClasses(MakeMethod<&Playable_GetInputsInternal>("GetInputsInternal"), s_Object),
            WithParameterClasses(MakeMethod<&Playable_GetOutputsInternal>("GetOutputsInternal"), s_Object),
        };
    }

    void DefinePlayableClasses(ManagedImage* image)
    {
        const char* ns = "VexelEngine.Experimental.Director";
        constexpr uint32_t kBoxed = sizeof(ManagedObjectHeader);
        DefineEngineInt32Enum(image, PlayState_Class, "PlayState", s_PlayStateMembers, ns);
        using F = PlayableFrameData_Value;
        ManagedClassBuilder(image, PlayableFrameData_Class, ns, "PlayableFrameData", &::ValueType_Class, 0)
            .ValueType(sizeof(F), alignof(F))
            .Field("m_UpdateId", kBoxed + offsetof(F, m_UpdateId), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("m_Time", kBoxed + offsetof(F, m_Time), kTypeR8, &::Double_Class, kFieldAttrPrivate)
            .Field("m_LastTime", kBoxed + offsetof(F, m_LastTime), kTypeR8, &::Double_Class, kFieldAttrPrivate)
            .Field("m_TimeScale", kBoxed + offsetof(F, m_TimeScale), kTypeR8, &::Double_Class, kFieldAttrPrivate);
        ManagedClassBuilder builder(image, Playable_Class, ns, "Playable", &::Object_Class, sizeof(Playable_Instance));
        builder.Field("m_NativePlayable", offsetof(Playable_Instance, m_NativePlayable), kTypeI, &::IntPtr_Class, kFieldAttrPrivate)
            .Field("m_UniqueId", offsetof(Playable_Instance, m_UniqueId), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Method(s_Dispose)
            .Method(s_PrepareFrame)
            .Method(s_ProcessFrame)
            .Method(s_OnSetTime)
            .Method(s_OnSetPlayState)
            .Virtual(kSlotFinalize, s_Finalize)
            .Virtual(kSlotEquals, s_Equals)
            .Virtual(kSlotGetHashCode, s_GetHashCode)
            .Virtual(int32_t(kObjectVirtualSlotCount), s_InterfaceDispose)
            .Implements(&::IDisposable_Class, kObjectVirtualSlotCount);
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}

void DefineDirectorClasses(ManagedImage* image) { VexelEngine::DefinePlayableClasses(image); }
