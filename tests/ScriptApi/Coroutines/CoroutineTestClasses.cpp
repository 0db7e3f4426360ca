#include "tests/ScriptApi/Coroutines/CoroutineTestClasses.h"
#include <mutex>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Coroutines/AsyncOperation.h"
#include "ScriptApi/Coroutines/Coroutine.h"
#include "ScriptApi/Coroutines/TextAsset.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Objects/Resources.h"
#include "ScriptApi/SceneManagement/SceneManager.h"
#include "tests/ScriptApi/ScriptApiTestEnvironment.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace CoroutineTests
{
    ManagedClassRecord Runner_Class;
    ManagedClassRecord LateRunner_Class;
    ManagedClassRecord Routine_Class;
    int g_StartProgram = -1;
    IcallAnswers g_IcallAnswers = {};

    namespace
    {
        using namespace VexelEngine;
        using namespace VexelEngine::SceneManagement;

        struct RoutineObject : ManagedObjectHeader
        {
            ManagedObjectHeader* current;
            int32_t program;
            int32_t step;
        };

        std::vector<RoutineProgram>& Programs()
        {
            static std::vector<RoutineProgram> programs;
            return programs;
        }

        ManagedBool Routine_MoveNext(RoutineObject* self, const MethodRecord*)
        {
            if (self->program < 0 || self->program >= static_cast<int32_t>(Programs().size()))
                return 0;
            bool more = false;
            ++self->step;
            ManagedObjectHeader* value = Programs()[static_cast<size_t>(self->program)](self->step, more);
            self->current = more ? value : nullptr;
            return more ? 1 : 0;
        }
        ManagedObjectHeader* Routine_get_Current(RoutineObject* self, const MethodRecord*) { return self->current; }
        void Routine_Reset(RoutineObject* self, const MethodRecord*) { self->step = 0; }

        std::string ClassNameOf(ManagedObjectHeader* object) { return object != nullptr ? object->klass->name : "null"; }

        ManagedObjectHeader* Runner_Start(ManagedObjectHeader*, const MethodRecord*)
        {
            Events().push_back("Start");
            return g_StartProgram >= 0 ? NewRoutine(g_StartProgram) : nullptr;
        }
        ManagedObjectHeader* Runner_Plain(ManagedObjectHeader*, const MethodRecord*)
        {
            Events().push_back("Plain");
            return nullptr;
        }
        void Runner_Plain_Object(ManagedObjectHeader*, ManagedObjectHeader* value, const MethodRecord*)
        {
            Events().push_back("Plain " + ClassNameOf(value));
        }
        int32_t Runner_Twice(ManagedObjectHeader*, int32_t value, const MethodRecord*)
        {
            Events().push_back("Twice");
            return value * 2;
        }
        ManagedObjectHeader* Runner_Counted(ManagedObjectHeader*, ManagedArray* values, const MethodRecord*)
        {
            Events().push_back("Counted " + std::to_string(values != nullptr ? values->GetLength() : -1));
            return g_StartProgram >= 0 ? NewRoutine(g_StartProgram) : nullptr;
        }
        void Runner_Throws(ManagedObjectHeader*, const MethodRecord*)
        {
            RaiseManagedException(GetInvalidOperationException("thrown by the script"));
        }
        void Runner_Shared(void*, const MethodRecord*)
        {
            Events().push_back("Shared");
        }

        ManagedClassRecord* const s_ObjectParameter[] = {&::Object_Class};
        ManagedClassRecord* const s_IntParameter[] = {&Int32_Class};
        ManagedClassRecord* s_IntArrayParameter[] = {nullptr};

        MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", 0, &Boolean_Class);
        MethodRecord s_GetCurrent = MakeMethod<&Routine_get_Current>("get_Current", 0, &::Object_Class);
        MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset");
        MethodRecord s_Start = MakeMethod<&Runner_Start>("Start", 0, &IEnumerator_Class);
        MethodRecord s_Plain = MakeMethod<&Runner_Plain>("Plain", 0, &::Object_Class);
        MethodRecord s_PlainObject = WithParameterClasses(MakeMethod<&Runner_Plain_Object>("Plain"), s_ObjectParameter);
        MethodRecord s_Twice = WithParameterClasses(MakeMethod<&Runner_Twice>("Twice", 0, &Int32_Class), s_IntParameter);
        MethodRecord s_Counted = WithParameterClasses(MakeMethod<&Runner_Counted>("Counted", 0, &IEnumerator_Class), s_IntArrayParameter);
        MethodRecord s_Throws = MakeMethod<&Runner_Throws>("Throws");
        MethodRecord s_Shared = MakeMethod<&Runner_Shared>("Shared", kMethodStatic);

        std::mutex& RecordLock()
        {
            static std::mutex lock;
            return lock;
        }

        template<class... A>
        void Record(const char* name, A... arguments)
        {
            std::lock_guard<std::mutex> guard(RecordLock());
            IcallRecords().push_back({name, {static_cast<double>(arguments)...}});
        }

        template<class T>
        T* Answer()
        {
            return reinterpret_cast<T*>(g_IcallAnswers.object);
        }

        template<class T>
        void Release(ReleaseDouble& record, T* self)
        {
            record.calls.fetch_add(1, std::memory_order_relaxed);
            record.lastReceiver.store(self, std::memory_order_relaxed);
            if (self != nullptr && record.raiseFor.load(std::memory_order_relaxed) == self)
                RaiseManagedException(GetInvalidOperationException("release failed"));
        }

#define AO "VexelEngine.AsyncOperation::"
#define SM "VexelEngine.SceneManagement.SceneManager::"

        // At the runtime's start, before any test: handles that any test leaves to the collector
        // find their release here.
        void RegisterDoubles()
        {
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Coroutine_ReleaseCoroutine>([](Coroutine_Instance* self) { Release(ReleaseCoroutineDouble(), self); });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::AsyncOperation_InternalDestroy>([](AsyncOperation_Instance* self) { Release(InternalDestroyDouble(), self); });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::AsyncOperation_get_isDone>([](AsyncOperation_Instance* self) {
                Record(AO "get_isDone", Address(self));
                return g_IcallAnswers.flag;
            });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::AsyncOperation_get_progress>([](AsyncOperation_Instance* self) {
                Record(AO "get_progress", Address(self));
                return g_IcallAnswers.single;
            });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::AsyncOperation_get_priority>([](AsyncOperation_Instance* self) {
                Record(AO "get_priority", Address(self));
                return g_IcallAnswers.integer;
            });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::AsyncOperation_set_priority>([](AsyncOperation_Instance* self, int32_t value) { Record(AO "set_priority", Address(self), value); });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::AsyncOperation_get_allowSceneActivation>([](AsyncOperation_Instance* self) {
                Record(AO "get_allowSceneActivation", Address(self));
                return g_IcallAnswers.flag;
            });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::AsyncOperation_set_allowSceneActivation>([](AsyncOperation_Instance* self, ManagedBool value) {
                Record(AO "set_allowSceneActivation", Address(self), value);
            });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Resources_Load>([](ManagedString* path, ManagedObjectHeader* type) {
                Record("VexelEngine.Resources::Load", Address(path), Address(type));
                return Answer<Object_Instance>();
            });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Resources_FindObjectsOfTypeAll>([](ManagedObjectHeader* type) {
                Record("VexelEngine.Resources::FindObjectsOfTypeAll", Address(type));
                return Answer<ManagedArray>();
            });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Resources_UnloadUnusedAssets>([]() {
                Record("VexelEngine.Resources::UnloadUnusedAssets");
                return Answer<AsyncOperation_Instance>();
            });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::TextAsset_get_text>([](Object_Instance* self) {
                Record("VexelEngine.TextAsset::get_text", Address(self));
                return Answer<ManagedString>();
            });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Scene_GetNameInternal>([](int32_t handle) {
                Record("VexelEngine.SceneManagement.Scene::GetNameInternal", handle);
                return Answer<ManagedString>();
            });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Scene_GetBuildIndexInternal>([](int32_t handle) {
                Record("VexelEngine.SceneManagement.Scene::GetBuildIndexInternal", handle);
                return g_IcallAnswers.integer;
            });
            // The scene doubles record the value they were handed before writing theirs.
            RegisterInternalCallDouble<VexelEngine::InternalCalls::SceneManager_INTERNAL_CALL_GetActiveScene>([](Scene* value) {
                Record(SM "INTERNAL_CALL_GetActiveScene", value->m_SceneHandle);
                value->m_SceneHandle = g_IcallAnswers.sceneHandle;
            });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::SceneManager_INTERNAL_CALL_GetSceneAt>([](int32_t index, Scene* value) {
                Record(SM "INTERNAL_CALL_GetSceneAt", index, value->m_SceneHandle);
                value->m_SceneHandle = g_IcallAnswers.sceneHandle;
            });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::SceneManager_LoadSceneAsyncNameIndexInternal>([](ManagedString* name, int32_t index, ManagedBool additive, ManagedBool mustCompleteNextFrame) {
                    Record(SM "LoadSceneAsyncNameIndexInternal", Address(name), index, additive, mustCompleteNextFrame);
                    return Answer<AsyncOperation_Instance>();
                });
        }

        void DefineTestClasses(ManagedImage* image)
        {
            RegisterDoubles();
            s_IntArrayParameter[0] = ArrayClassOf(&Int32_Class);
            const char* ns = "CoroutineTests";
            ManagedClassBuilder(image, Routine_Class, ns, "Routine", &::Object_Class, sizeof(RoutineObject))
                .Field("current", offsetof(RoutineObject, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
                .Field("program", offsetof(RoutineObject, program), kTypeI4, &Int32_Class, kFieldAttrPrivate)
                .Field("step", offsetof(RoutineObject, step), kTypeI4, &Int32_Class, kFieldAttrPrivate)
                .Virtual(int(kObjectVirtualSlotCount) + int(kEnumeratorMoveNext), s_MoveNext)
                .Virtual(int(kObjectVirtualSlotCount) + int(kEnumeratorGetCurrent), s_GetCurrent)
                .Virtual(int(kObjectVirtualSlotCount) + int(kEnumeratorReset), s_Reset)
                .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
            const uint32_t size = sizeof(Object_Instance);
            ManagedClassBuilder(image, Runner_Class, ns, "Runner", &MonoBehaviour_Class, size)
                .Method(s_Start)
                .Method(s_Plain)
                .Method(s_PlainObject)
                .Method(s_Twice)
                .Method(s_Counted)
                .Method(s_Throws)
                .Method(s_Shared);
            ManagedClassBuilder(image, LateRunner_Class, ns, "LateRunner", &Runner_Class, size);
        }

        ManagedImage s_Image = {"CoroutinesTests.dll", &DefineTestClasses, nullptr, nullptr};
        const bool s_Added = AddScriptApiTestImage(&s_Image);
    }

    int AddRoutineProgram(RoutineProgram program)
    {
        Programs().push_back(std::move(program));
        return static_cast<int>(Programs().size()) - 1;
    }

    void ClearRoutinePrograms()
    {
        Programs().clear();
        g_StartProgram = -1;
    }

    ManagedObjectHeader* NewRoutine(int program)
    {
        RoutineObject* routine = static_cast<RoutineObject*>(NewManagedObject(&Routine_Class));
        routine->program = program;
        return routine;
    }

    std::vector<std::string>& Events()
    {
        static std::vector<std::string> events;
        return events;
    }

    std::vector<std::string> TakeEvents()
    {
        std::vector<std::string> events;
        events.swap(Events());
        return events;
    }

    std::vector<IcallRecord>& IcallRecords()
    {
        static std::vector<IcallRecord> records;
        return records;
    }

    void ResetIcalls()
    {
        std::lock_guard<std::mutex> guard(RecordLock());
        IcallRecords().clear();
        g_IcallAnswers = {};
    }

    ReleaseDouble& ReleaseCoroutineDouble()
    {
        static ReleaseDouble record;
        return record;
    }

    ReleaseDouble& InternalDestroyDouble()
    {
        static ReleaseDouble record;
        return record;
    }
}
