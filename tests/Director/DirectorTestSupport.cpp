#include "tests/Director/DirectorTestSupport.h"
#include <map>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Director/PlayableScriptBindings.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectTransfer.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

using VexelEngine::Playable_Instance;
using VexelEngine::PlayableFrameData_Value;

namespace DirectorTestScripts
{
ManagedClassRecord Recorder_Class;
ManagedClassRecord ProcessOnly_Class;
ManagedClassRecord Plain_Class;

namespace
{
    std::map<const ManagedObjectHeader*, std::string>& Tags()
    {
        static std::map<const ManagedObjectHeader*, std::string> tags;
        return tags;
    }
    void Heard(const ManagedObjectHeader* self, const char* what) { Calls().push_back(std::string(what) + ":" + Tags()[self]); }

    void Recorder_PrepareFrame(Playable_Instance* self, PlayableFrameData_Value, const MethodRecord*) { Heard(self, "PrepareFrame"); }
    void Recorder_ProcessFrame(Playable_Instance* self, PlayableFrameData_Value, ManagedObjectHeader*, const MethodRecord*) { Heard(self, "ProcessFrame"); }
    void Recorder_OnSetTime(Playable_Instance* self, float, const MethodRecord*) { Heard(self, "OnSetTime"); }
    void Recorder_OnSetPlayState(Playable_Instance* self, int32_t, const MethodRecord*) { Heard(self, "OnSetPlayState"); }

    ManagedClassRecord* const s_Frame[] = {&VexelEngine::PlayableFrameData_Class};
    ManagedClassRecord* const s_FrameObject[] = {&VexelEngine::PlayableFrameData_Class, &::Object_Class};
    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    ManagedClassRecord* const s_State[] = {&VexelEngine::PlayState_Class};
    MethodRecord s_RecorderMethods[] = {
        WithParameterClasses(MakeMethod<&Recorder_PrepareFrame>("PrepareFrame", kMethodVirtual), s_Frame),
        WithParameterClasses(MakeMethod<&Recorder_ProcessFrame>("ProcessFrame", kMethodVirtual), s_FrameObject),
        WithParameterClasses(MakeMethod<&Recorder_OnSetTime>("OnSetTime", kMethodVirtual), s_Float),
        WithParameterClasses(MakeMethod<&Recorder_OnSetPlayState>("OnSetPlayState", kMethodVirtual), s_State),
    };
    MethodRecord s_ProcessOnly = WithParameterClasses(MakeMethod<&Recorder_ProcessFrame>("ProcessFrame", kMethodVirtual), s_FrameObject);

    void DefineDirectorTestScripts(ManagedImage* image)
    {
        ManagedClassBuilder recorder(image, Recorder_Class, "DirectorTests", "Recorder", &VexelEngine::Playable_Class, sizeof(Playable_Instance));
        for (MethodRecord& method : s_RecorderMethods)
            recorder.Method(method);
        ManagedClassBuilder(image, ProcessOnly_Class, "DirectorTests", "ProcessOnly", &VexelEngine::Playable_Class, sizeof(Playable_Instance))
            .Method(s_ProcessOnly);
        ManagedClassBuilder(image, Plain_Class, "DirectorTests", "Plain", &VexelEngine::Playable_Class, sizeof(Playable_Instance));
    }

    ManagedImage s_TestImage = {"DirectorTests.dll", &DefineDirectorTestScripts, nullptr, nullptr};
}

std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

Playable_Instance* New(ManagedClassRecord& klass, const std::string& tag)
{
    auto* handle = static_cast<Playable_Instance*>(NewManagedObject(&klass));
    Tags()[handle] = tag;
    VexelEngine::Playable_ctor(handle, nullptr);
    return handle;
}

Playable* Native(Playable_Instance* handle) { return handle != nullptr ? static_cast<Playable*>(handle->m_NativePlayable) : nullptr; }
}

namespace
{
    // The runtime this suite starts goes down before the binary's own runtime does.
    class ScriptRuntimeShutdown : public testing::Environment
    {
    public:
        void TearDown() override
        {
            if (ManagedRuntimeIsRunning())
                ManagedRuntimeShutdown();
        }
    };
    testing::Environment* const s_ScriptRuntimeShutdown = testing::AddGlobalTestEnvironment(new ScriptRuntimeShutdown);
}

void DirectorTest::SetUpTestSuite()
{
    static const bool started = (RegisterClassWithTransfers<TestDirectorPlayer>(nullptr, nullptr, nullptr), RegisterPlayerClasses(),
                                 Object::CallInitializeClassCallbacks(), Object::CallPostInitializeClassCallbacks(), true);
    (void)started;
    static const bool scripts = StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, {&DirectorTestScripts::s_TestImage});
    ASSERT_TRUE(scripts);
    RegisterDirectorInternalCalls();
}

void DirectorTest::SetUp() { DirectorTestScripts::Calls().clear(); }

void DirectorTest::TearDown()
{
    for (InstanceID id : m_GameObjects)
        if (GameObject* gameObject = static_cast<GameObject*>(IDToPointer(id)))
            DestroyObjectHighLevel(gameObject);
    m_GameObjects.clear();
    for (Playable* playable : m_Natives)
        VEXEL_DELETE(playable, kMemDirector);
    m_Natives.clear();
    // Released clocks and released script playables go; the live list is emptied.
    Manager().RunStage(6);
    Manager().Reset();
}

TestDirectorPlayer& DirectorTest::NewPlayer()
{
    static const char* const kComponents[] = {"Transform", "TestDirectorPlayer", nullptr};
    GameObject& gameObject = CreateGameObjectWithHideFlags("Player", true, 0, kComponents);
    m_GameObjects.push_back(gameObject.GetInstanceID());
    return *gameObject.QueryComponent<TestDirectorPlayer>();
}

Playable& DirectorTest::NewNative()
{
    Playable* playable = VEXEL_NEW(Playable, kMemDirector);
    m_Natives.push_back(playable);
    return *playable;
}

void DirectorTest::DestroyNative(Playable& playable)
{
    for (auto it = m_Natives.begin(); it != m_Natives.end(); ++it)
        if (*it == &playable)
        {
            m_Natives.erase(it);
            break;
        }
    VEXEL_DELETE(&playable, kMemDirector);
}

std::vector<std::string> DirectorTest::Errors() const
{
    std::vector<std::string> errors;
    for (const LogCapture::Message& message : m_Log.Messages())
        if (message.type == kLogTypeError)
            errors.push_back(message.message);
    return errors;
}
