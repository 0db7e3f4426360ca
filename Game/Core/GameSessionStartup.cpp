// The session's start-up operations: the command-line check, Start, the folders, the texts, the
// heap growth, the scene set-up with the device quality and the world lists, the built-in worlds,
// the sound player and the named object. The start-up coroutine and the update check are in
// GameSessionStartupRoutine.cpp.
#include <string>
#include "Game/Core/GameSession.h"
#include "Game/Core/CommandLineStub.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/SkyController.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/Core/SpawnedObject.h"
#include "Game/Core/TextTable.h"
#include "Game/Core/WebPageBridge.h"
#include "Game/Effects/AntialiasingEffect.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/WorldData.h"
#include "Game/World/WorldEntry.h"
#include "Game/World/WorldFiles.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/FileSystem.h"
#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Preferences/PlayerPrefs.h"
#include "ScriptApi/Rendering/QualitySettings.h"
#include "ScriptApi/Transforms/Transform.h"
#include "ScriptApi/iOS/Device.h"

using namespace VexelEngine;

namespace
{
    // The world lists' texts and flags by main-list entry (1 to 11). A list flag of kDebugFlag or
    // kEditorFlag takes the build's debug or editor answer.
    enum ListFlag : int32_t
    {
        kFlagOff = 0,
        kFlagOn = 1,
        kDebugFlag = 2,
        kEditorFlag = 3
    };

    struct MainWorldRow
    {
        const char* title;  // null: the world id
        const char* description;
        int32_t firstFlag;
        int32_t secondFlag;
        bool leaderboard;
        int32_t requiredItem;
        bool builtIn;
    };

    constexpr const char* kPracticeWorldTitle = "Practice Run";
    constexpr const char* kTestWorldsText = "A world of the daily set.";
    constexpr MainWorldRow kMainWorldRows[kMainWorldCount] = {
        {"First Light", "A calm flight into the morning.", kFlagOn, kFlagOn, true, 0, true},
        {nullptr, "Low over the sand.", kFlagOn, kFlagOn, true, 20, true},
        {nullptr, "Ice walls and narrow gaps.", kFlagOn, kFlagOn, true, 46, true},
        {kPracticeWorldTitle, "Learn the controls.", kFlagOn, kFlagOn, false, 0, true},
        {"Shared Steps", "", kFlagOff, kFlagOn, true, 0, false},
        {"Nebula", "Through the coloured clouds.", kDebugFlag, kEditorFlag, false, 0, true},
        {"Harbor", kTestWorldsText, kDebugFlag, kEditorFlag, false, 0, true},
        {"Volcano", kTestWorldsText, kDebugFlag, kEditorFlag, false, 0, true},
        {"Forest", kTestWorldsText, kDebugFlag, kEditorFlag, false, 0, true},
        {kPracticeWorldTitle, kTestWorldsText, kDebugFlag, kEditorFlag, false, 0, true},
        {nullptr, "The deep world.", kFlagOn, kFlagOn, false, 0, false},
    };

    constexpr bool RowsKeepTheLeaderboardList()
    {
        for (int32_t i = 0; i < kMainWorldCount; ++i)
            if (kMainWorldRows[i].leaderboard != kMainWorldLeaderboards[i])
                return false;
        return true;
    }
    static_assert(RowsKeepTheLeaderboardList(), "a main-list row's leaderboard flag differs from kMainWorldLeaderboards");

    bool s_StartupEnabled = true;

    GameSession_Statics* Guarded()
    {
        StaticConstructorGuard(&GameSession_Class);
        return GameSessionStatics();
    }

    ManagedBool FlagValue(int32_t flag, ManagedBool debug, ManagedBool editor)
    {
        switch (flag)
        {
            case kFlagOn: return 1;
            case kDebugFlag: return debug;
            case kEditorFlag: return editor;
            default: return 0;
        }
    }

    WorldEntry_Instance* NewEntry(const char* title, const char* description, const char* worldId, ManagedBool first, ManagedBool second,
                                  bool leaderboard, int32_t requiredItem, bool builtIn)
    {
        auto* entry = static_cast<WorldEntry_Instance*>(NewManagedObject(&WorldEntry_Class));
        WorldEntry_ctor_Values(entry, Game::Text(title != nullptr ? title : worldId), Game::Text(description), Game::Text(worldId),
                               Guarded()->builtInWorldsFolder, first, second, leaderboard ? 1 : 0, requiredItem, builtIn ? 1 : 0, nullptr);
        return entry;
    }

    void EnableWhen(Behaviour_Instance* component, bool on)
    {
        if (WidgetKit::Alive(component))
            Behaviour_set_enabled(component, on ? 1 : 0, nullptr);
    }

    Behaviour_Instance* NamedComponent(GameObject_Instance* holder, const char* typeName)
    {
        return static_cast<Behaviour_Instance*>(GameObject_GetComponent_Name(holder, Game::Text(typeName), nullptr));
    }
}

void SetGameSessionStartupEnabled(bool enabled) { s_StartupEnabled = enabled; }

void GameSession_Awake(GameSession_Instance* self, const MethodRecord*) { GameSession_ApplyCommandLine(self, nullptr); }

void GameSession_ApplyCommandLine(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    ManagedArray* arguments = Environment_GetCommandLineArgs(nullptr, nullptr);
    std::string line;
    const int32_t count = arguments != nullptr ? int32_t(arguments->GetLength()) : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        ManagedString* argument = ArrayElement<ManagedString*>(arguments, i);
        const std::string text = argument != nullptr ? Game::Utf8(argument) : std::string();
        if (text == kWipeSwitch)
        {
            Game::LogWarning(kWipeSwitchMessage);
            PlayerPrefs_DeleteAll(nullptr, nullptr);
            PlayerPrefs_Save(nullptr, nullptr);
        }
        else if (text == kNewsAddressSwitch && i + 1 < count && ArrayElement<ManagedString*>(arguments, i + 1) != nullptr)
        {
            if (self->settings == nullptr)
            {
                self->settings = static_cast<GameSettings_Instance*>(NewManagedObject(&GameSettings_Class));
                GameSettings_ctor(self->settings, nullptr);
            }
            self->settings->newsAddress = ArrayElement<ManagedString*>(arguments, i + 1);
            Game::Log(kNewsAddressMessage + Game::Utf8(self->settings->newsAddress));
        }
        line += (i > 0 ? " " : "") + text;
    }
    Game::Log(kCommandLineMessage + line);
    CommandLineStub_Apply(nullptr, nullptr);
}

void GameSession_Start(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Guarded();
    Game::Log(kStartMessage + std::to_string(VEXEL_ICALL(Time_get_realtimeSinceStartup)()));
    // A windowed desktop build keeps its size: the resolution is set again, windowed.
    if (VEXEL_ICALL(Screen_get_fullScreen)() == 0 && Application_get_platform(nullptr, nullptr) == 2)
        Screen_SetResolution(nullptr, VEXEL_ICALL(Screen_get_width)(), VEXEL_ICALL(Screen_get_height)(), 0, nullptr);
    self->rootTransform = Transform_get_parent(WidgetKit::TransformOf(self), nullptr);
    if (s_StartupEnabled)
        MonoBehaviour_StartCoroutine(self, GameSession_SetupRoutine(self, nullptr), nullptr);
}

ManagedString* GameSession_GetGameRootFolder(void*, const MethodRecord*)
{
    // The application's bundle is read-only on the device: the game's folder lies under the
    // persistent data path.
    return Path_Combine(nullptr, Application_get_persistentDataPath(nullptr, nullptr), Game::Text(kGameRootFolderName), nullptr);
}

void GameSession_BuildWorldFolders(void*, const MethodRecord*)
{
    GameSession_Statics* statics = Guarded();
    ManagedString* documents = Environment_GetFolderPath(nullptr, SpecialFolder_Personal, nullptr);
    if (documents == nullptr || Game::Utf8(documents).empty() || Directory_Exists(nullptr, documents, nullptr) == 0)
        Game::Log(kNoDocumentsFolderMessage + Game::Utf8(Application_get_persistentDataPath(nullptr, nullptr)));
    ManagedString* root = GameSession_GetGameRootFolder(nullptr, nullptr);
    WorldFiles_SetRootFolder(nullptr, root, nullptr);
    statics->worldsFolder = Path_Combine(nullptr, root, Game::Text(kWorldsFolderName), nullptr);
    statics->worldsFolderCopy = statics->worldsFolder;
    Game::Log(kWorldsFolderMessage + Game::Utf8(statics->worldsFolder));
}

void GameSession_LoadTextTable(void*, const MethodRecord*) { TextTable_Load(nullptr, kTextTableLanguageEnglish, nullptr); }

void GameSession_GrowHeap(void*, const MethodRecord*)
{
    ManagedArray* slots = NewManagedArray(ArrayClassOf(&::Object_Class), kHeapGrowthSlots);
    ManagedClassRecord* bytes = ArrayClassOf(&::Byte_Class);
    for (int32_t i = 0; i < kHeapGrowthSlots; ++i)
        ArrayStoreReference(slots, i, NewManagedArray(bytes, kHeapGrowthSlotBytes));
}

void GameSession_SetupScene(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Statics* statics = Guarded();
    self->savedShadowDistance = QualitySettings_get_shadowDistance(nullptr, nullptr);
    self->stepOwner = GameObject_AddComponent(WidgetKit::GameObjectOf(self), TypeFromHandle(&SpawnedObject_Class), nullptr);
    Game::Log(kSessionStartedMessage + Game::Utf8(statics->versionText));
    self->namedWorldObject = GameObject_Find(nullptr, Game::Text(kNamedObjectName), nullptr);
    if (WidgetKit::Alive(self->startupPrefab))
        Object_Instantiate(nullptr, WidgetKit::GameObjectOf(self->startupPrefab), nullptr);
    if (ScreenController_Instance* screen = ScreenController_GetInstance(nullptr, nullptr))
        ScreenController_Init(screen, nullptr);
    if (WidgetKit::Alive(self->startMarker))
    {
        self->startRotation = Transform_get_rotation(self->startMarker, nullptr);
        self->startPosition = Transform_get_position(self->startMarker, nullptr);
    }
    GameSession_ApplyDeviceQuality(self, nullptr);
    if (WidgetKit::Alive(self->skyPrefab))
    {
        GameObject_Instance* prefab = WidgetKit::GameObjectOf(self->skyPrefab);
        Object_Instance* made = Object_Instantiate_PositionRotation(nullptr, prefab, Vector3_get_zero(nullptr, nullptr),
                                                                    Transform_get_rotation(WidgetKit::TransformOf(prefab), nullptr), nullptr);
        auto* skyObject = IsInst<GameObject_Instance>(made, &GameObject_Class);
        auto* sky = skyObject != nullptr ? WidgetKit::FindComponent<SkyController_Instance>(skyObject, &SkyController_Class) : nullptr;
        if (sky == nullptr)
            Game::LogError(kNoSkyPrefabMessage);
        else
        {
            self->sky = sky;
            SkyController_Init(sky, nullptr);
        }
    }
    GameSession_BuildWorldLists(self, nullptr);
}

void GameSession_ApplyDeviceQuality(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->cameraRoot))
        return;
    const int32_t generation = iOS::Device_get_generation(nullptr, nullptr);
    const bool newDevice = generation >= kNewDeviceGeneration;
    EnableWhen(NamedComponent(self->cameraRoot, kNewDeviceEffectName), newDevice);
    EnableWhen(NamedComponent(self->cameraRoot, kOldDeviceEffectName), !newDevice);
    EnableWhen(WidgetKit::FindComponent<Behaviour_Instance>(self->cameraRoot, &AntialiasingEffect_Class),
               newDevice && QualitySettings_GetQualityLevel(nullptr, nullptr) != 0);
}

void GameSession_BuildWorldLists(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    const ManagedBool debug = Debug_get_isDebugBuild(nullptr, nullptr) != 0 ? 1 : 0;
    const ManagedBool editor = Application_get_isEditor(nullptr, nullptr) != 0 ? 1 : 0;
    self->mainWorlds = WidgetKit::NewList(&WorldEntry_Class);
    for (int32_t i = 0; i < kMainWorldCount; ++i)
    {
        const MainWorldRow& row = kMainWorldRows[i];
        List_Add<WorldEntry_Instance*>(self->mainWorlds, NewEntry(row.title, row.description, WorldXml::kBuiltInWorldIds[i],
                                                                  FlagValue(row.firstFlag, debug, editor), FlagValue(row.secondFlag, debug, editor),
                                                                  row.leaderboard, row.requiredItem, row.builtIn));
    }
    self->dailyWorlds = WidgetKit::NewList(&WorldEntry_Class);
    for (int32_t entry : kDailyWorldEntries)
    {
        const MainWorldRow& row = kMainWorldRows[entry - 1];
        List_Add<WorldEntry_Instance*>(self->dailyWorlds, NewEntry(row.title, "", WorldXml::kBuiltInWorldIds[entry - 1], 0, 0, false, 0, true));
    }
}

void GameSession_LoadBuiltInWorlds(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->builtInWorlds);
    GameSession_Statics* statics = Guarded();
    const int32_t count = self->mainWorlds != nullptr ? List_get_Count(self->mainWorlds) : 0;
    int32_t loaded = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        auto* entry = List_get_Item<WorldEntry_Instance*>(self->mainWorlds, i);
        if (entry == nullptr || entry->isBuiltIn == 0)
            continue;
        ManagedString* worldId = WorldEntry_GetFileName(entry, nullptr);
        WorldDocument_Instance* document = WorldFiles_LoadWorldFile(nullptr, worldId, 0, statics->builtInWorldsFolder, 0, nullptr);
        if (document == nullptr || document->world == nullptr)
        {
            Game::LogWarning(kBuiltInWorldMissingMessage + Game::Utf8(worldId));
            continue;
        }
        Dictionary_set_Item<ManagedString*, WorldData_Instance*>(self->builtInWorlds, worldId, document->world);
        ++loaded;
    }
    Game::Log(kBuiltInWorldsMessage + std::to_string(loaded));
}

void GameSession_LogSpeakerMode(void*, const MethodRecord*)
{
    Game::Log(kSpeakerModeMessage + std::to_string(AudioSettings_get_speakerMode(nullptr, nullptr)));
}

void GameSession_CreateSoundPlayer(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->soundPlayerPrefab) || WidgetKit::Alive(self->soundPlayer))
        return;
    Object_Instance* made = Object_Instantiate_PositionRotation(nullptr, WidgetKit::GameObjectOf(self->soundPlayerPrefab), Vector3_get_zero(nullptr, nullptr),
                                                                Quaternion_get_identity(nullptr, nullptr), nullptr);
    auto* holder = IsInst<GameObject_Instance>(made, &GameObject_Class);
    auto* player = holder != nullptr ? WidgetKit::FindComponent<SoundPlayer_Instance>(holder, &SoundPlayer_Class) : nullptr;
    if (player == nullptr)
        return;
    self->soundPlayer = player;
    SoundPlayer_Init(player, nullptr);
    if (WidgetKit::Alive(self->rootTransform))
        Transform_set_parent(WidgetKit::TransformOf(holder), self->rootTransform, nullptr);
}

void GameSession_CreateNamedObject(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    auto* holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(holder, Game::Text(kNamedObjectName), nullptr);
    if (WidgetKit::Alive(self->rootTransform))
        Transform_set_parent(WidgetKit::TransformOf(holder), self->rootTransform, nullptr);
    Game::Log(kNamedObjectCreatedMessage);
    GameObject_AddComponent(holder, TypeFromHandle(&WebPageBridge_Class), nullptr);
    GameObject_SendMessage_Options(holder, Game::Text(kNamedObjectMessage), SendMessageOptions_RequireReceiver, nullptr);
}
