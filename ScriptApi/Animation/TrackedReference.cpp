#include "ScriptApi/Animation/TrackedReference.h"
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord TrackedReference_Class;
    ManagedClassRecord AnimationState_Class;

    ManagedBool TrackedReference_op_Equality(void*, TrackedReference_Instance* x, TrackedReference_Instance* y, const MethodRecord*)
    {
        if (y == nullptr)
            return x == nullptr || x->m_Ptr == nullptr;
        if (x == nullptr)
            return y->m_Ptr == nullptr;
        return x->m_Ptr == y->m_Ptr;
    }

    ManagedBool TrackedReference_op_Inequality(void*, TrackedReference_Instance* x, TrackedReference_Instance* y, const MethodRecord*)
    {
        return !TrackedReference_op_Equality(nullptr, x, y, nullptr);
    }

    ManagedBool TrackedReference_Equals(TrackedReference_Instance* self, ManagedObjectHeader* other, const MethodRecord*)
    {
        NullCheck(self);
        TrackedReference_Instance* reference =
            other != nullptr && ClassIsSubclassOf(other->klass, &TrackedReference_Class) ? static_cast<TrackedReference_Instance*>(other) : nullptr;
        return TrackedReference_op_Equality(nullptr, self, reference, nullptr);
    }

    int32_t TrackedReference_GetHashCode(TrackedReference_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return int32_t(uint32_t(reinterpret_cast<uintptr_t>(self->m_Ptr)));
    }

    void TrackedReference_MarshalToNative(const TrackedReference_Instance* managed, void* native) { std::memcpy(native, &managed->m_Ptr, sizeof(void*)); }
    void TrackedReference_MarshalFromNative(const void* native, TrackedReference_Instance* managed) { std::memcpy(&managed->m_Ptr, native, sizeof(void*)); }
    void TrackedReference_MarshalCleanup(void*) {}

    float AnimationState_get_time(TrackedReference_Instance* self, const MethodRecord*) { return VEXEL_ICALL(AnimationState_get_time)(self); }
    void AnimationState_set_time(TrackedReference_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(AnimationState_set_time)(self, value); }
    float AnimationState_get_speed(TrackedReference_Instance* self, const MethodRecord*) { return VEXEL_ICALL(AnimationState_get_speed)(self); }
    void AnimationState_set_speed(TrackedReference_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(AnimationState_set_speed)(self, value); }
    float AnimationState_get_length(TrackedReference_Instance* self, const MethodRecord*) { return VEXEL_ICALL(AnimationState_get_length)(self); }
    ManagedString* AnimationState_get_name(TrackedReference_Instance* self, const MethodRecord*) { return VEXEL_ICALL(AnimationState_get_name)(self); }

    namespace
    {
        ManagedClassRecord* const s_OneFloat[] = {&Single_Class};
        MethodRecord s_StateMethods[] = {
            MakeMethod<&AnimationState_get_time>("get_time", 0, &Single_Class),
            WithParameterClasses(MakeMethod<&AnimationState_set_time>("set_time"), s_OneFloat),
            MakeMethod<&AnimationState_get_speed>("get_speed", 0, &Single_Class),
            WithParameterClasses(MakeMethod<&AnimationState_set_speed>("set_speed"), s_OneFloat),
            MakeMethod<&AnimationState_get_length>("get_length", 0, &Single_Class),
            MakeMethod<&AnimationState_get_name>("get_name", 0, &String_Class),
        };
        ManagedClassRecord* const s_TwoReferences[] = {&TrackedReference_Class, &TrackedReference_Class};
        ManagedClassRecord* const s_OneObject[] = {&::Object_Class};
        MethodRecord s_Equality = WithParameterClasses(MakeMethod<&TrackedReference_op_Equality>("op_Equality", kMethodStatic, &Boolean_Class), s_TwoReferences);
        MethodRecord s_Inequality =
            WithParameterClasses(MakeMethod<&TrackedReference_op_Inequality>("op_Inequality", kMethodStatic, &Boolean_Class), s_TwoReferences);
        MethodRecord s_Equals = WithParameterClasses(MakeMethod<&TrackedReference_Equals>("Equals", 0, &Boolean_Class), s_OneObject);
        MethodRecord s_GetHashCode = MakeMethod<&TrackedReference_GetHashCode>("GetHashCode", 0, &Int32_Class);
    }

    void DefineTrackedReferenceClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, TrackedReference_Class, "VexelEngine", "TrackedReference", &::Object_Class, sizeof(TrackedReference_Instance))
            .Field("m_Ptr", offsetof(TrackedReference_Instance, m_Ptr), kTypeI, &IntPtr_Class, kFieldAttrPrivate)
            .Method(s_Equality)
            .Method(s_Inequality)
            .Virtual(kSlotEquals, s_Equals)
            .Virtual(kSlotGetHashCode, s_GetHashCode);
        // The state's properties are internal calls on the state the pointer holds.
        ManagedClassBuilder state(image, AnimationState_Class, "VexelEngine", "AnimationState", &TrackedReference_Class, sizeof(TrackedReference_Instance));
        state.Sealed();
        for (MethodRecord& method : s_StateMethods)
            state.Method(method);
    }
}
