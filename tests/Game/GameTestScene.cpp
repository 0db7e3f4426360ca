#include "tests/Game/GameTestScene.h"
#include "Game/Menus/MenuScreen.h"
#include "Game/Menus/RunHudScreen.h"
#include "tests/Game/GameGUIPass.h"
#include "tests/Game/World/Steps/StepTestClasses.h"
#include <map>
#include <mutex>
#include "Game/Core/GameSession.h"
#include "Game/Core/PooledTask.h"
#include "Game/Core/TaskRunner.h"
#include "Game/Core/WebRequestRunner.h"
#include "Game/GameImage.h"
#include "tests/Game/Services/ScriptedPlatformServices.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "ScriptApi/Objects/Object.h"
#include "Platform/WidgetKit/WidgetKitImage.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/Misc/PlayerPrefs.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraInternalCalls.h"
#include "Runtime/Camera/CameraTransfer.h"
#include "Runtime/Camera/Effects/GraphicsDraw.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/GraphicsSettingsTransfer.h"
#include "Runtime/Graphics/GraphicsCapsScriptBindings.h"
#include "Runtime/Graphics/Materials/MaterialInternalCalls.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/QualitySettingsTransfer.h"
#include "Runtime/Graphics/Shaders/ShaderInternalCalls.h"
#include "Runtime/Graphics/Mesh/MeshInternalCalls.h"
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/Graphics/Materials/MaterialClassList.h"
#include "Runtime/Graphics/Renderers/RendererClassList.h"
#include "Runtime/Graphics/Shaders/ShaderClassList.h"
#include "Runtime/Graphics/Texture/TextureClassList.h"
#include "Runtime/Graphics/Renderers/RendererScriptBindings.h"
#include "Runtime/Objects/GameObjects/BehaviourManager.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Audio/AudioClassList.h"
#include "Runtime/Audio/AudioScriptBindings.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/IMGUI/IMGUIClassList.h"
#include "Runtime/IMGUI/IMGUIInternalCalls.h"
#include "Runtime/Lighting/LightingClassList.h"
#include "Runtime/Lighting/LightingScriptBindings.h"
#include "Runtime/Physics/PhysicsClassList.h"
#include "Runtime/Physics/PhysicsInternalCalls.h"
#include "Runtime/Text/TextClassList.h"
#include "Runtime/Text/TextScriptBindings.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ObjectClassRegistration.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

using namespace VexelEngine;

ManagedClassRecord GameTestMood_Class;

namespace
{
    const ManagedEnumMember kMoods[] = {{"Calm", 0, "calm and steady"}, {"Plain", 1}, {"Eager", 5, "eager to start"}};

    ManagedClassRecord s_Routine_Class;

    struct GameTestRoutine : ManagedObjectHeader
    {
        ManagedString* label;
        int32_t yields;
        int32_t step;
    };

    std::mutex& EventLock()
    {
        static std::mutex lock;
        return lock;
    }

    std::vector<std::string>& Events()
    {
        static std::vector<std::string> events;
        return events;
    }

    std::vector<std::string>& ErrorLines()
    {
        static std::vector<std::string> errors;
        return errors;
    }
    std::vector<std::string>& LoggedLines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    bool s_RecordErrors = false;

    void RecordErrors(LogType type, const char* format, va_list args)
    {
        if (!s_RecordErrors)
            return;
        std::string line = FormatStringV(format, args);
        const bool error = type == kLogTypeError || type == kLogTypeException;
        std::string trimmed = line;
        while (!trimmed.empty() && trimmed.back() == '\n')
            trimmed.pop_back();
        LoggedLines().push_back((error ? "error: " : type == kLogTypeWarning ? "warning: " : "log: ") + trimmed);
        if (error)
            ErrorLines().push_back(std::move(line));
    }

    // The player preferences of the tests: integers and texts in memory.
    std::map<std::string, PlayerPrefsRawValue>& StoredPrefs()
    {
        static std::map<std::string, PlayerPrefsRawValue> values;
        return values;
    }
    int s_PrefsDeleteAllCount = 0;
    const PlayerPrefsStore s_PrefsStore = {
        [](const std::string& key, PlayerPrefsRawValue& value) {
            auto found = StoredPrefs().find(key);
            if (found == StoredPrefs().end())
                return false;
            value = found->second;
            return true;
        },
        [](const std::string& key, const PlayerPrefsRawValue& value) { StoredPrefs()[key] = value; },
        [](const std::string& key) {
            StoredPrefs().erase(key);
            if (StoredPrefs().empty())
                ++s_PrefsDeleteAllCount;
        },
        [] {
            std::vector<std::string> keys;
            for (const auto& entry : StoredPrefs())
                keys.push_back(entry.first);
            return keys;
        },
        [] { return true; },
    };

    ManagedBool Routine_MoveNext(GameTestRoutine* self, const MethodRecord*)
    {
        if (self->yields >= 0 && self->step >= self->yields)
            return 0;
        ++self->step;
        AddGameTestEvent(ManagedTestText::Utf8(self->label) + " " + std::to_string(self->step));
        return 1;
    }
    ManagedObjectHeader* Routine_get_Current(GameTestRoutine*, const MethodRecord*) { return nullptr; }
    void Routine_Reset(GameTestRoutine* self, const MethodRecord*) { self->step = 0; }

    ManagedClassRecord s_Listener_Class;

    struct GameTestListener : ManagedObjectHeader
    {
        ManagedString* label;
    };

    void Listener_OnFinished(GameTestListener* self, ManagedBool stopped, const MethodRecord*)
    {
        AddGameTestEvent(ManagedTestText::Utf8(self->label) + (stopped != 0 ? " finished true" : " finished false"));
    }

    void Listener_OnPress(GameTestListener* self, const MethodRecord*) { AddGameTestEvent(ManagedTestText::Utf8(self->label) + " pressed"); }
    void Listener_OnValue(GameTestListener* self, float value, const MethodRecord*)
    {
        AddGameTestEvent(ManagedTestText::Utf8(self->label) + " value " + std::to_string(value));
    }

    void Listener_OnClicked(GameTestListener* self, VexelEngine::GameObject_Instance* clicked, const MethodRecord*)
    {
        char* name = StringToUtf8(VexelEngine::Object_get_name(clicked, nullptr));
        AddGameTestEvent(ManagedTestText::Utf8(self->label) + " clicked " + name);
        FreeNative(name);
    }

    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    ManagedClassRecord* const s_Clicked[] = {&VexelEngine::GameObject_Class};
    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    MethodRecord s_OnFinished = WithParameterClasses(MakeMethod<&Listener_OnFinished>("OnFinished"), s_Bool);
    MethodRecord s_OnPress = MakeMethod<&Listener_OnPress>("OnPress");
    MethodRecord s_OnValue = WithParameterClasses(MakeMethod<&Listener_OnValue>("OnValue"), s_Float);
    MethodRecord s_OnClicked = WithParameterClasses(MakeMethod<&Listener_OnClicked>("OnClicked"), s_Clicked);

    GameTestListener* NewListener(const char* label)
    {
        auto* listener = static_cast<GameTestListener*>(NewManagedObject(&s_Listener_Class));
        listener->label = StringFromUtf8(label);
        return listener;
    }
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_GetCurrent = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);

    // A System.Random whose NextDouble answers one set value.
    struct GameTestFixedRandom : ManagedRandom
    {
        double value;
    };
    ManagedClassRecord s_FixedRandom_Class;
    double FixedRandom_NextDouble(GameTestFixedRandom* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->value;
    }
    MethodRecord s_FixedNextDouble = MakeMethod<&FixedRandom_NextDouble>("NextDouble", kMethodVirtual, &::Double_Class);

    // "GameTests.FallSettings": the two float fields a release-and-fall routine reads by name.
    struct GameTestFallSettings : ManagedObjectHeader
    {
        float gravityFactor;
        float inheritFactor;
    };
    ManagedClassRecord s_FallSettings_Class;

    // "GameTests.PagedScreen": a menu screen whose page operations log "paged next" / "paged previous".
    ManagedClassRecord s_PagedScreen_Class;
    void PagedScreen_NextPage(MenuScreen_Instance*, const MethodRecord*) { AddGameTestEvent("paged next"); }
    void PagedScreen_PreviousPage(MenuScreen_Instance*, const MethodRecord*) { AddGameTestEvent("paged previous"); }
    MethodRecord s_PagedNext = MakeMethod<&PagedScreen_NextPage>("NextPage", kMethodVirtual);
    MethodRecord s_PagedPrevious = MakeMethod<&PagedScreen_PreviousPage>("PreviousPage", kMethodVirtual);

    // "GameTests.MenuMessageLog": a component answering the craft's messages to the menu root's
    // object, each logged as "menu <message>".
    ManagedClassRecord s_MenuMessageLog_Class;
    template<const char* const* Name>
    void MenuMessageLogged(VexelEngine::MonoBehaviour_Instance*, const MethodRecord*) { AddGameTestEvent(std::string("menu ") + *Name); }
    constexpr const char* kLoggedPanelShow = kRunHudShowPanelMessage;
    constexpr const char* kLoggedPanelHide = kRunHudHidePanelMessage;
    constexpr const char* kLoggedStreak = kRunHudStreakMessage;
    constexpr const char* kLoggedMultiplierLost = kRunHudMultiplierLostMessage;
    constexpr const char* kLoggedPauseHint = kRunHudPauseHintMessage;
    MethodRecord s_MenuMessages[] = {
        MakeMethod<&MenuMessageLogged<&kLoggedPanelShow>>(kRunHudShowPanelMessage),
        MakeMethod<&MenuMessageLogged<&kLoggedPanelHide>>(kRunHudHidePanelMessage),
        MakeMethod<&MenuMessageLogged<&kLoggedStreak>>(kRunHudStreakMessage),
        MakeMethod<&MenuMessageLogged<&kLoggedMultiplierLost>>(kRunHudMultiplierLostMessage),
        MakeMethod<&MenuMessageLogged<&kLoggedPauseHint>>(kRunHudPauseHintMessage),
    };

    void DefineClasses(ManagedImage* image)
    {
        {
            ManagedClassBuilder builder(image, s_MenuMessageLog_Class, "GameTests", "MenuMessageLog", &VexelEngine::MonoBehaviour_Class,
                                        sizeof(VexelEngine::MonoBehaviour_Instance));
            for (MethodRecord& method : s_MenuMessages)
                builder.Method(method);
        }
        ManagedClassBuilder(image, s_PagedScreen_Class, "GameTests", "PagedScreen", &MenuScreen_Class, sizeof(MenuScreen_Instance))
            .Virtual(kSlotMenuScreenNextPage, s_PagedNext)
            .Virtual(kSlotMenuScreenPreviousPage, s_PagedPrevious);
        ManagedClassBuilder(image, s_FallSettings_Class, "GameTests", "FallSettings", &::Object_Class, sizeof(GameTestFallSettings))
            .Field("gravityFactor", offsetof(GameTestFallSettings, gravityFactor), kTypeR4, &::Single_Class)
            .Field("inheritFactor", offsetof(GameTestFallSettings, inheritFactor), kTypeR4, &::Single_Class);
        ManagedClassBuilder(image, s_FixedRandom_Class, "GameTests", "FixedRandom", &Random_Class, sizeof(GameTestFixedRandom))
            .Field("value", offsetof(GameTestFixedRandom, value), kTypeR8, &::Double_Class, kFieldAttrPrivate)
            .Virtual(kSlotRandomNextDouble, s_FixedNextDouble);
        DefineScriptedPlatformServicesClasses(image);
        DefineGameTestStepClasses(image);
        DefineGameTestGUIClasses(image);
        ManagedClassBuilder(image, s_Routine_Class, "GameTests", "Steps", &::Object_Class, sizeof(GameTestRoutine))
            .Field("label", offsetof(GameTestRoutine, label), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("yields", offsetof(GameTestRoutine, yields), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("step", offsetof(GameTestRoutine, step), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_GetCurrent)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
            .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
        ManagedClassBuilder(image, GameTestMood_Class, "GameTests", "Mood", &::Enum_Class, 0).Enum(&::Int32_Class).EnumMembers(kMoods);
        ManagedClassBuilder(image, s_Listener_Class, "GameTests", "Listener", &::Object_Class, sizeof(GameTestListener))
            .Field("label", offsetof(GameTestListener, label), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Method(s_OnFinished)
            .Method(s_OnPress)
            .Method(s_OnValue)
            .Method(s_OnClicked);
    }

    ManagedImage s_Image = {"GameTests.dll", &DefineClasses, nullptr, nullptr};

    ManagedArray* GameTestJoystickNames()
    {
        const std::vector<std::string>& names = GameTestControllerNames();
        ManagedArray* array = NewManagedArray(ArrayClassOf(&::String_Class), int32_t(names.size()));
        for (size_t i = 0; i < names.size(); ++i)
            ArrayStoreReference(array, int32_t(i), StringFromUtf8(names[i].c_str()));
        return array;
    }

    class GameTestEnvironment : public testing::Environment
    {
    public:
        void SetUp() override
        {
            StaticCallbackRegistry::RunInitCallbacks();
            RegisterObjectClassesWithTransfers();
            // The physics module's colliders, for the goal trigger's passes.
            VEXEL_PHYSICS_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            // The legacy GUI elements, for the touch joysticks' textures and hit tests.
            VEXEL_IMGUI_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            // The lights and render settings, for the sky; the audio sources, for the sound player.
            VEXEL_LIGHTING_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            VEXEL_AUDIO_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            // Meshes with their filters, for the mesh bender.
            VEXEL_REGISTER_CLASS_WITH_TRANSFERS(Mesh, nullptr, nullptr, nullptr)
            VEXEL_RENDERER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            // Fonts and text meshes, for the score popups and the world's text labels.
            VEXEL_TEXT_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            // Textures, for the pictures of the social platform's profiles and the world previews;
            // materials with their shaders, for the world builder's merge by material and the planar
            // shadow, which also needs a camera with its settings.
            VEXEL_TEXTURE_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            VEXEL_SHADER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            VEXEL_MATERIAL_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            VEXEL_REGISTER_CLASS_WITH_TRANSFERS(GraphicsSettings, &GraphicsSettings::InitializeClass, nullptr, &GraphicsSettings::CleanupClass)
            VEXEL_REGISTER_CLASS_WITH_TRANSFERS(QualitySettings, nullptr, nullptr, nullptr)
            VEXEL_REGISTER_CLASS_WITH_TRANSFERS(Camera, &Camera::InitializeClass, nullptr, nullptr)
            RegisterMonoBehaviourClasses();
            Object::InitializeAllClasses();
            Object::CallInitializeClassCallbacks();
            Object::CallPostInitializeClassCallbacks();
            ManagerTable::InitializeClassIDs(GetManagerTable());
            // The built-in tags, as every player has them: the singletons found by tag look here.
            m_Tags = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
            m_Tags->SetDefaultValues();
            SetManagerInContext(kTagManager, m_Tags);
            ASSERT_TRUE(StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, {GetWidgetKitImage(), GetGameImage(), &s_Image}));
            RegisterPhysicsInternalCalls();
            // The meshes the mesh bender reshapes.
            RegisterMeshInternalCalls();
            RegisterRendererInternalCalls();
            // The shader level the world controller reads at its set-up.
            RegisterGraphicsCapsInternalCalls();
            RegisterShaderInternalCalls();
            RegisterMaterialInternalCalls();
            // The progress panel's item pictures, encoded as PNG.
            RegisterTextureInternalCalls();
            RegisterCameraInternalCalls();
            RegisterGraphicsInternalCalls();
            RegisterInternalCallDouble<InternalCalls::Input_GetJoystickNames>(&GameTestJoystickNames);
            RegisterIMGUIInternalCalls();
            RegisterLightingInternalCalls();
            RegisterAudioInternalCalls();
            RegisterTextInternalCalls();
            RegisterPhysicsModule(m_Modules);
            m_Modules.moduleStart.Invoke();
            RegisterLogHandler(&RecordErrors);
            SetPlayerPrefsStore(&s_PrefsStore);
        }
        void TearDown() override
        {
            SetPlayerPrefsStore(nullptr);
            SetManagerInContext(kTagManager, nullptr);
            Object::DeleteObject(m_Tags);
            m_Modules.moduleStop.Invoke();
            ManagedRuntimeShutdown();
        }

    private:
        EngineModuleCallbacks m_Modules;
        TagManager* m_Tags = nullptr;
    };

    testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new GameTestEnvironment);
}

std::vector<std::string>& GameTestControllerNames()
{
    static std::vector<std::string> names;
    return names;
}

ManagedClassRecord& GameTestPagedScreenClass() { return s_PagedScreen_Class; }

ManagedObjectHeader* NewGameTestFallSettings(float gravityFactor, float inheritFactor)
{
    auto* settings = static_cast<GameTestFallSettings*>(NewManagedObject(&s_FallSettings_Class));
    settings->gravityFactor = gravityFactor;
    settings->inheritFactor = inheritFactor;
    return settings;
}

ManagedObjectHeader* NewGameTestRoutine(const char* label, int32_t yields)
{
    auto* routine = static_cast<GameTestRoutine*>(NewManagedObject(&s_Routine_Class));
    routine->label = StringFromUtf8(label);
    routine->yields = yields;
    return routine;
}

ManagedDelegate* NewGameTestFinishedHandler(const char* label) { return NewDelegate(&PooledTaskFinishedHandler_Class, NewListener(label), &s_OnFinished); }
ManagedDelegate* NewGameTestPressCallback(const char* label) { return NewDelegate(&UiCallback_Class, NewListener(label), &s_OnPress); }
ManagedDelegate* NewGameTestValueCallback(const char* label) { return NewDelegate(&FloatCallback_Class, NewListener(label), &s_OnValue); }
ManagedClassRecord& GameTestMenuMessageLog() { return s_MenuMessageLog_Class; }

ManagedDelegate* NewGameTestClickCallback(const char* label) { return NewDelegate(&KitClickDelegate_Class, NewListener(label), &s_OnClicked); }

std::vector<std::string> TakeGameTestEvents()
{
    std::lock_guard<std::mutex> guard(EventLock());
    std::vector<std::string> taken;
    taken.swap(Events());
    return taken;
}

void AddGameTestEvent(std::string event)
{
    std::lock_guard<std::mutex> guard(EventLock());
    Events().push_back(std::move(event));
}

std::string DescribeGameException(ManagedException* exception)
{
    if (exception == nullptr)
        return "<none>";
    std::string text = ClassFullName(exception->klass);
    if (exception->message != nullptr)
        text += ": " + ManagedTestText::Utf8(exception->message);
    return text;
}

void GameSceneTest::SetUp()
{
    ClockFixture::SetUp();
    // The renderer, shader and material calls as the engine registers them: a test's doubles of
    // them (the craft's gauge and hull) do not reach the next test's real materials.
#define VEXEL_GAME_TEST_FORGET_CALL(Id, Function) VexelEngine::InternalCalls::Id::slot.store(nullptr);
    RegisterRendererInternalCalls();
    RegisterShaderInternalCalls();
    RegisterMaterialInternalCalls();
    VEXEL_RENDERER_INTERNAL_CALL_BINDINGS(VEXEL_GAME_TEST_FORGET_CALL)
    VEXEL_SHADER_INTERNAL_CALL_BINDINGS(VEXEL_GAME_TEST_FORGET_CALL)
    VEXEL_MATERIAL_INTERNAL_CALL_BINDINGS(VEXEL_GAME_TEST_FORGET_CALL)
#undef VEXEL_GAME_TEST_FORGET_CALL
    m_WasPlaying = IsWorldPlaying;
    IsWorldPlaying = true;
    // A session made here only hosts coroutines and answers calls: its start-up sequence runs
    // only where a test asks for it.
    SetGameSessionStartupEnabled(false);
    // The first frame only takes the clock's start.
    RunFrame(0.0);
    TakeGameTestEvents();
    ErrorLines().clear();
    LoggedLines().clear();
    StoredPrefs().clear();
    GameTestControllerNames().clear();
    s_PrefsDeleteAllCount = 0;
    s_RecordErrors = true;
}

void GameSceneTest::TearDown()
{
    s_RecordErrors = false;
    // The runners made on demand go with their game objects.
    for (MonoBehaviour_Instance* runner : {TaskRunnerStatics()->instance, WebRequestRunnerStatics()->instance})
        if (runner != nullptr)
            if (Object* native = IDToPointer(runner->m_ObjectInstanceID))
                if (::Component* component = dynamic_pptr_cast<::Component>(native))
                    DestroyObjectHighLevel(component->GetGameObjectPtr());
    ResetGameStatics();
    TakeGameTestEvents();
    IsWorldPlaying = m_WasPlaying;
    ClockFixture::TearDown();
}

void GameSceneTest::RunFrame(double seconds)
{
    Frame(seconds);
    GetBehaviourManager().Update();
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    GetLateBehaviourManager().Update();
    calls->Update(DelayedCallManager::kEndOfFrame);
}

const std::vector<std::string>& GameSceneTest::Errors() const { return ErrorLines(); }
const std::vector<std::string>& GameSceneTest::Logged() const { return LoggedLines(); }

std::vector<std::string> GameSceneTest::LoggedWith(const std::string& text) const
{
    std::vector<std::string> found;
    for (const std::string& line : LoggedLines())
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    return found;
}

int GameTestPrefsDeleteAllCount() { return s_PrefsDeleteAllCount; }

void SetGameTestIntPref(const std::string& key, int32_t value)
{
    PlayerPrefsRawValue raw;
    raw.kind = PlayerPrefsRawValue::kInteger;
    raw.integer = value;
    StoredPrefs()[key] = raw;
}

size_t GameTestPrefCount() { return StoredPrefs().size(); }

std::vector<std::string> GameTestPrefKeys()
{
    std::vector<std::string> keys;
    for (const auto& entry : StoredPrefs())
        keys.push_back(entry.first);
    return keys;
}

std::set<int> LiveGameObjectIds()
{
    dynamic_array<::Object*> objects(kMemTempAlloc);
    ::Object::FindAllDerivedObjects(::GameObject::kClassID, objects, false);
    std::set<int> ids;
    for (::Object* object : objects)
        ids.insert(object->GetInstanceID());
    return ids;
}

ManagedRandom* NewGameTestFixedRandom(double value)
{
    auto* random = static_cast<GameTestFixedRandom*>(NewManagedObject(&s_FixedRandom_Class));
    Random_ctor_Seed(random, 1, nullptr);
    random->value = value;
    return random;
}
