#include "tests/Game/Services/IosServicesScene.h"
#include <cctype>
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/GameKit/GameKit.h"
#include "Runtime/Foundation/Messaging/NativeEntryPoints.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptBindings/ApplicationScriptBindings.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/GameCenter.h"
#include "Runtime/Platform/iOS/GameCenterReportQueue.h"
#include "Runtime/Platform/iOS/GameCenterScriptBindings.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Social/GameCenterPlatform.h"

using namespace VexelEngine;

// The two shell calls the Game Center bridge makes: no root controller presents a view here.
void* ShellGetRootViewController() { return nullptr; }
void EngineSetFocus(bool) {}

namespace
{
    int32_t ServicesPlatform() { return IosServicesTest::Platform(); }
    ManagedBool ServicesPressureTouches() { return IosServicesTest::PressureTouches() ? 1 : 0; }
    void ServicesOverlaySetCallback(void (*)()) { IosServicesTest::OverlayCalls().push_back("SetFinishedCallback"); }
    void ServicesSheetPrewarm() {}
    void ServicesOverlayDismiss() { IosServicesTest::OverlayCalls().push_back("Dismiss"); }

    // The bridge's rows of the internal call list, bound as the player binds them.
    void RegisterGameCenterCalls()
    {
        static const bool s_Registered = [] {
#define VEXEL_IOS_TEST_ICALL(Id, Function) RegisterInternalCallDouble<InternalCalls::Id>(&Function);
            VEXEL_IOS_TEST_ICALL(GameCenterPlatform_Internal_Authenticate, GameCenterPlatformScriptBindings::Internal_Authenticate)
            VEXEL_IOS_TEST_ICALL(GameCenterPlatform_Internal_Authenticated, GameCenterPlatformScriptBindings::Internal_Authenticated)
            VEXEL_IOS_TEST_ICALL(GameCenterPlatform_Internal_UserName, GameCenterPlatformScriptBindings::Internal_UserName)
            VEXEL_IOS_TEST_ICALL(GameCenterPlatform_Internal_UserID, GameCenterPlatformScriptBindings::Internal_UserID)
            VEXEL_IOS_TEST_ICALL(GameCenterPlatform_Internal_Underage, GameCenterPlatformScriptBindings::Internal_Underage)
            VEXEL_IOS_TEST_ICALL(GameCenterPlatform_Internal_UserImage, GameCenterPlatformScriptBindings::Internal_UserImage)
            VEXEL_IOS_TEST_ICALL(GameCenterPlatform_Internal_ReportProgress, GameCenterPlatformScriptBindings::Internal_ReportProgress)
            VEXEL_IOS_TEST_ICALL(GameCenterPlatform_Internal_ReportScore, GameCenterPlatformScriptBindings::Internal_ReportScore)
            VEXEL_IOS_TEST_ICALL(GameCenterPlatform_Internal_LoadUsers, GameCenterPlatformScriptBindings::Internal_LoadUsers)
            VEXEL_IOS_TEST_ICALL(GameCenterPlatform_Internal_ShowDefaultAchievementBanner, GameCenterPlatformScriptBindings::Internal_ShowDefaultAchievementBanner)
            VEXEL_IOS_TEST_ICALL(GcLeaderboard_Internal_LoadScores, GcLeaderboardScriptBindings::Internal_LoadScores)
            VEXEL_IOS_TEST_ICALL(GcLeaderboard_Internal_LoadScoresWithUsers, GcLeaderboardScriptBindings::Internal_LoadScoresWithUsers)
            VEXEL_IOS_TEST_ICALL(GcLeaderboard_Loading, GcLeaderboardScriptBindings::Loading)
            VEXEL_IOS_TEST_ICALL(GcLeaderboard_Dispose, GcLeaderboardScriptBindings::Dispose)
#undef VEXEL_IOS_TEST_ICALL
            // The local user's default picture.
            RegisterTextureInternalCalls();
            return true;
        }();
        (void)s_Registered;
    }

    std::string ServicesTextDocument()
    {
        return std::string("<texts language=\"English\">\n") + "  <text key=\"" + kTextTabNewWorld + "\">New world</text>\n" + "  <text key=\"" +
               kTextTabEditWorld + "\">Edit world</text>\n" + "  <text key=\"Booster\">Booster title</text>\n" +
               "  <text key=\"Booster.about\">Booster description</text>\n" + "  <text key=\"99\">Ninety-nine</text>\n" +
               // The session's score list and leaderboard texts.
               "  <text key=\"" + kTextScoreBest + "\">best</text>\n" + "  <text key=\"" + kTextScoreLeaderboard + "\">leaderboard</text>\n" +
               "  <text key=\"" + kTextScoreYou + "\">You</text>\n" + "  <text key=\"" + kTextLeaderboardSignedOut + "\">Sign in first.</text>\n" +
               "</texts>\n";
    }
}

std::vector<std::string>& IosServicesTest::OverlayCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

int32_t& IosServicesTest::Platform()
{
    static int32_t platform = 8;
    return platform;
}

bool& IosServicesTest::PressureTouches()
{
    static bool supported = false;
    return supported;
}

void IosServicesTest::SetUp()
{
    GameSceneTest::SetUp();
    // The session reads the keys each frame.
    m_Input = static_cast<InputManager*>(Object::Produce(kClassID_InputManager, 0, kMemBaseObject, kRegisterLocking));
    m_Input->SetDefaultValues();
    SetManagerInContext(kInputManager, m_Input);
    RegisterGameCenterCalls();
    OverlayCalls().clear();
    Platform() = 8;
    PressureTouches() = false;
    RegisterInternalCallDouble<InternalCalls::Application_get_platform>(&ServicesPlatform);
    RegisterInternalCallDouble<InternalCalls::Input_get_touchPressureSupported>(&ServicesPressureTouches);
    RegisterNativeEntryPoint("GameCenterOverlay_SetFinishedCallback", reinterpret_cast<void*>(&ServicesOverlaySetCallback));
    RegisterNativeEntryPoint("GameCenterOverlay_Dismiss", reinterpret_cast<void*>(&ServicesOverlayDismiss));
    RegisterNativeEntryPoint("ShareSheet_Prewarm", reinterpret_cast<void*>(&ServicesSheetPrewarm));

    RunLoop::Main().UseVirtualClock(true);
    RunLoop::Main().Reset();
    GameKitResetForTests();
    ::GameCenter::ResetForTests();
    GameCenterReportQueue::ClearForTests();
    m_SavedCalls = GetGameCenterScriptCalls();
    InstallManagedGameCenterCalls();
    SocialPlatforms::GameCenter::GameCenterPlatform_Statics* statics = SocialPlatforms::GameCenter::GameCenterStatics();
    statics->currentLocalUser = nullptr;
    statics->authenticateCallback = nullptr;
    GameKitSetLocalPlayerForTests("G:7", "Pilot", false);
    for (const AchievementGoalRow& goal : kAchievementGoals)
        GameKitDefineAchievementForTests({goal.id, goal.id, "done", "not yet", false, 10});
    GameKitDefineLeaderboardForTests(kIosTestBoard, "Sunrise scores");

    // The texts the tab rows and the item entries look up.
    m_Texts = static_cast<TextAsset*>(Object::Produce(kClassID_TextAsset, 0, kMemBaseObject, kRegisterLocking));
    m_Texts->SetDefaultValues();
    m_Texts->AssignScript(EngineString(ServicesTextDocument().c_str()));
    std::string path = TextTableAssetPath(kTextTableLanguageEnglish);
    for (char& c : path)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    m_Resources = static_cast<ResourceManager*>(Object::Produce(kClassID_ResourceManager, 0, kMemBaseObject, kRegisterLocking));
    m_Resources->AddResource(path.c_str(), m_Texts->GetInstanceID());
    SetManagerInContext(kResourceManager, m_Resources);
    TextTable_Load(nullptr, kTextTableLanguageEnglish, nullptr);

    GameObject_Instance* sessionObject = NewObject("Session");
    session = static_cast<GameSession_Instance*>(GameObject_AddComponent(sessionObject, TypeFromHandle(&GameSession_Class), nullptr));
    sheet = static_cast<ShareSheet_Instance*>(GameObject_AddComponent(NewObject(kShareSheetObjectName), TypeFromHandle(&ShareSheet_Class), nullptr));
    session->shareSheet = sheet;
}

void IosServicesTest::TearDown()
{
    for (GameObject_Instance* object : m_Objects)
        if (WidgetKit::Alive(object))
            Object_DestroyImmediate(nullptr, object, nullptr);
    m_Objects.clear();
    RegisterInternalCallDouble<InternalCalls::Application_get_platform>(&ApplicationScriptBindings::get_platform);
    RegisterNativeEntryPoint("GameCenterOverlay_SetFinishedCallback", nullptr);
    RegisterNativeEntryPoint("GameCenterOverlay_Dismiss", nullptr);
    RegisterNativeEntryPoint("ShareSheet_Prewarm", nullptr);
    time->SetTimeScale(1.0f);
    SetManagerInContext(kInputManager, nullptr);
    Object::DeleteObject(m_Input);
    SetManagerInContext(kResourceManager, nullptr);
    Object::DeleteObject(m_Resources);
    Object::DeleteObject(m_Texts);
    SetGameCenterScriptCalls(static_cast<GameCenterScriptCalls*>(m_SavedCalls));
    GameCenterReportQueue::ClearForTests();
    ::GameCenter::ResetForTests();
    GameKitResetForTests();
    RunLoop::Main().Reset();
    GameSceneTest::TearDown();
}

IosPlatformServices_Instance* IosServicesTest::Wake()
{
    services = static_cast<IosPlatformServices_Instance*>(
        GameObject_AddComponent(NewObject("PlatformServices"), TypeFromHandle(&IosPlatformServices_Class), nullptr));
    return services;
}

void IosServicesTest::Settle()
{
    // A completion may queue a report whose method starts the next request.
    for (int round = 0; round < 16; ++round)
    {
        RunLoop::Main().RunUntilIdle();
        if (GameCenterReportQueue::GetCount() == 0)
            break;
        while (GameCenterReportQueue::GetCount() != 0)
            GameCenterReportQueue::SendOne();
    }
}

void IosServicesTest::Step(double seconds)
{
    RunFrame(seconds);
    Settle();
}

GameObject_Instance* IosServicesTest::NewObject(const char* name)
{
    auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(object, ManagedTestText::Text(name), nullptr);
    m_Objects.push_back(object);
    return object;
}

WorldEntry_Instance* IosServicesTest::NewEntry(const char* worldId, const char* folder)
{
    WorldEntry_Instance* entry = NewWorldEntry();
    entry->location->fileName = ManagedTestText::Text(worldId);
    entry->location->folder = ManagedTestText::Text(folder);
    entry->title = ManagedTestText::Text(worldId);
    return entry;
}
