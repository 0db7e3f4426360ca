#include "ScriptApi/Rendering/ParticleSystem.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"

namespace VexelEngine
{
    ManagedClassRecord ParticleSystem_Class;
    ManagedClassRecord SystemVisitor_Class;
    ManagedClassRecord SimulateClosure_Class;

    namespace
    {
        // The cached Play visitor's method.
        ManagedBool ParticleSystem_PlayOne(void*, ParticleSystem_Instance* system, const MethodRecord*)
        {
            return ParticleSystem_Internal_Play(nullptr, system, nullptr);
        }

        ManagedObjectHeader* SystemVisitor_BeginInvoke(ManagedDelegate* self, ParticleSystem_Instance* system, ManagedDelegate* callback,
                                                       ManagedObjectHeader* state, const MethodRecord*)
        {
            void* arguments[1] = {system};
            return DelegateBeginInvoke(self, arguments, callback, state);
        }

        ManagedBool SystemVisitor_EndInvoke(ManagedDelegate*, ManagedObjectHeader* result, const MethodRecord*)
        {
            ManagedObjectHeader* boxed = DelegateEndInvoke(result, nullptr);
            NullCheck(boxed);
            return *static_cast<ManagedBool*>(UnboxValue(boxed));
        }

        void DisposeIfDisposable(ManagedObjectHeader* enumerator)
        {
            if (IsInstanceOfClass(enumerator, &IDisposable_Class) != nullptr)
                InterfaceCall<void>(&IDisposable_Class, kDisposableDispose, enumerator);
        }

        // The child's live particle system, or null.
        ParticleSystem_Instance* ChildSystem(ManagedObjectHeader* element)
        {
            NullCheck(element);
            auto* child = CastClass<Transform_Instance>(element, &Transform_Class);
            GameObject_Instance* gameObject = Component_get_gameObject(child, nullptr);
            NullCheck(gameObject);
            auto* system = static_cast<ParticleSystem_Instance*>(GameObject_GetComponent(gameObject, TypeFromHandle(&ParticleSystem_Class), nullptr));
            return Object_op_Implicit(nullptr, system, nullptr) != 0 ? system : nullptr;
        }

        ManagedClassRecord* const s_Float[] = {&::Single_Class};
        ManagedClassRecord* const s_System[] = {&ParticleSystem_Class};
        ManagedClassRecord* const s_SystemFloatBool[] = {&ParticleSystem_Class, &::Single_Class, &::Boolean_Class};
        ManagedClassRecord* const s_FloatBool[] = {&::Single_Class, &::Boolean_Class};
        ManagedClassRecord* const s_FloatBoolBool[] = {&::Single_Class, &::Boolean_Class, &::Boolean_Class};
        ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
        ManagedClassRecord* const s_BoolVisitor[] = {&::Boolean_Class, &SystemVisitor_Class};
        ManagedClassRecord* const s_TransformVisitor[] = {&Transform_Class, &SystemVisitor_Class};
        ManagedClassRecord* const s_BeginInvoke[] = {&ParticleSystem_Class, &::AsyncCallback_Class, &::Object_Class};
        ManagedClassRecord* const s_EndInvoke[] = {&::IAsyncResult_Class};

        constexpr uint32_t kStatic = kMethodStatic;
        MethodRecord s_PlayOne = WithParameterClasses(MakeMethod<&ParticleSystem_PlayOne>("<Play>PlayOne", kStatic, &::Boolean_Class), s_System);
        MethodRecord s_ClosureSimulate =
            WithParameterClasses(MakeMethod<&SimulateClosure_Simulate>("Simulate", 0, &::Boolean_Class), s_System);
        MethodRecord s_Methods[] = {
            WithParameterClasses(MakeMethod<&ParticleSystem_set_time>("set_time"), s_Float),
            WithParameterClasses(MakeMethod<&ParticleSystem_Internal_Simulate>("Internal_Simulate", kStatic, &::Boolean_Class), s_SystemFloatBool),
            WithParameterClasses(MakeMethod<&ParticleSystem_Internal_Play>("Internal_Play", kStatic, &::Boolean_Class), s_System),
            WithParameterClasses(MakeMethod<&ParticleSystem_Simulate>("Simulate"), s_FloatBool),
            WithParameterClasses(MakeMethod<&ParticleSystem_Simulate_Restart>("Simulate"), s_FloatBoolBool),
            MakeMethod<&ParticleSystem_Play>("Play"),
            WithParameterClasses(MakeMethod<&ParticleSystem_Play_Children>("Play"), s_Bool),
            WithParameterClasses(MakeMethod<&ParticleSystem_VisitSystems>("VisitSystems", 0, &::Boolean_Class), s_BoolVisitor),
            WithParameterClasses(MakeMethod<&ParticleSystem_VisitChildSystems>("VisitChildSystems", kStatic, &::Boolean_Class), s_TransformVisitor),
        };
        MethodRecord s_VisitorMethods[] = {
            WithParameterClasses(MakeMethod<&SystemVisitor_Invoke>("Invoke", kMethodVirtual, &::Boolean_Class), s_System),
            WithParameterClasses(MakeMethod<&SystemVisitor_BeginInvoke>("BeginInvoke", kMethodVirtual, &::IAsyncResult_Class), s_BeginInvoke),
            WithParameterClasses(MakeMethod<&SystemVisitor_EndInvoke>("EndInvoke", kMethodVirtual, &::Boolean_Class), s_EndInvoke),
        };
    }

    ParticleSystem_Statics* ParticleSystemStatics()
    {
        StaticConstructorGuard(&ParticleSystem_Class);
        return static_cast<ParticleSystem_Statics*>(ParticleSystem_Class.staticFields);
    }

    void ParticleSystem_set_time(ParticleSystem_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(ParticleSystem_set_time)(self, value); }

    ManagedBool ParticleSystem_Internal_Simulate(void*, ParticleSystem_Instance* system, float t, ManagedBool restart, const MethodRecord*)
    {
        return VEXEL_ICALL(ParticleSystem_Internal_Simulate)(system, t, restart);
    }

    ManagedBool ParticleSystem_Internal_Play(void*, ParticleSystem_Instance* system, const MethodRecord*)
    {
        return VEXEL_ICALL(ParticleSystem_Internal_Play)(system);
    }

    void ParticleSystem_Simulate(ParticleSystem_Instance* self, float t, ManagedBool withChildren, const MethodRecord*)
    {
        ParticleSystem_Simulate_Restart(self, t, withChildren, 1, nullptr);
    }

    void ParticleSystem_Simulate_Restart(ParticleSystem_Instance* self, float t, ManagedBool withChildren, ManagedBool restart, const MethodRecord*)
    {
        auto* closure = static_cast<SimulateClosure_Instance*>(NewManagedObject(&SimulateClosure_Class));
        closure->t = t;
        closure->restart = restart;
        ManagedDelegate* visitor = NewDelegate(&SystemVisitor_Class, closure, &s_ClosureSimulate);
        ParticleSystem_VisitSystems(self, withChildren, visitor, nullptr);
    }

    void ParticleSystem_Play(ParticleSystem_Instance* self, const MethodRecord*) { ParticleSystem_Play_Children(self, 1, nullptr); }

    void ParticleSystem_Play_Children(ParticleSystem_Instance* self, ManagedBool withChildren, const MethodRecord*)
    {
        ParticleSystem_Statics* statics = ParticleSystemStatics();
        if (statics->cachedPlayVisitor == nullptr)
            statics->cachedPlayVisitor = NewDelegate(&SystemVisitor_Class, nullptr, &s_PlayOne);
        ParticleSystem_VisitSystems(self, withChildren, statics->cachedPlayVisitor, nullptr);
    }

    ManagedBool ParticleSystem_VisitSystems(ParticleSystem_Instance* self, ManagedBool recurse, ManagedDelegate* visitor, const MethodRecord*)
    {
        NullCheck(visitor);
        ManagedBool result = SystemVisitor_Invoke(visitor, self, nullptr);
        if (recurse != 0)
        {
            NullCheck(self);
            const ManagedBool children =
                ParticleSystem_VisitChildSystems(nullptr, static_cast<Transform_Instance*>(Component_get_transform(self, nullptr)), visitor, nullptr);
            result = (result != 0 || children != 0) ? 1 : 0;
        }
        return result;
    }

    ManagedBool ParticleSystem_VisitChildSystems(void*, Transform_Instance* transform, ManagedDelegate* visitor, const MethodRecord*)
    {
        NullCheck(transform);
        ManagedObjectHeader* children = Transform_GetEnumerator(transform, nullptr);
        try
        {
            while (InterfaceCall<ManagedBool>(&IEnumerator_Class, kEnumeratorMoveNext, children) != 0)
            {
                ManagedObjectHeader* element = InterfaceCall<ManagedObjectHeader*>(&IEnumerator_Class, kEnumeratorGetCurrent, children);
                ParticleSystem_Instance* system = ChildSystem(element);
                if (system == nullptr)
                    continue;
                if (SystemVisitor_Invoke(visitor, system, nullptr) != 0)
                {
                    DisposeIfDisposable(children);
                    return 1;
                }
                ParticleSystem_VisitChildSystems(nullptr, static_cast<Transform_Instance*>(element), visitor, nullptr);
            }
        }
        catch (const KavrelExceptionWrapper&)
        {
            DisposeIfDisposable(children);
            throw;
        }
        DisposeIfDisposable(children);
        return 0;
    }

    ManagedBool SystemVisitor_Invoke(ManagedDelegate* self, ParticleSystem_Instance* system, const MethodRecord*)
    {
        return InvokeDelegate<ManagedBool, ParticleSystem_Instance*>(self, system);
    }

    ManagedBool SimulateClosure_Simulate(SimulateClosure_Instance* self, ParticleSystem_Instance* system, const MethodRecord*)
    {
        NullCheck(self);
        return ParticleSystem_Internal_Simulate(nullptr, system, self->t, self->restart, nullptr);
    }

    void DefineParticleSystemClasses(ManagedImage* image)
    {
        ManagedClassBuilder visitor(image, SystemVisitor_Class, "VexelEngine", "ParticleSystem/SystemVisitor", &::MulticastDelegate_Class,
                                    sizeof(ManagedDelegate));
        visitor.Delegate().Sealed();
        for (MethodRecord& method : s_VisitorMethods)
            visitor.Method(method);
        using C = SimulateClosure_Instance;
        ManagedClassBuilder(image, SimulateClosure_Class, "VexelEngine", "ParticleSystem/SimulateClosure", &::Object_Class, sizeof(C))
            .Sealed()
            .Field("t", offsetof(C, t), kTypeR4, &::Single_Class, kFieldAttrPublic)
            .Field("restart", offsetof(C, restart), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
            .Method(s_ClosureSimulate);
        ManagedClassBuilder system(image, ParticleSystem_Class, "VexelEngine", "ParticleSystem", &Component_Class, sizeof(ParticleSystem_Instance));
        system.Sealed()
            .StaticField("cachedPlayVisitor", offsetof(ParticleSystem_Statics, cachedPlayVisitor), kTypeClass, &SystemVisitor_Class, kFieldAttrPrivate)
            .StaticSize(sizeof(ParticleSystem_Statics))
            .Method(s_PlayOne);
        for (MethodRecord& method : s_Methods)
            system.Method(method);
    }
}
