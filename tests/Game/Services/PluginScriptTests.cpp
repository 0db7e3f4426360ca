// The plugins' script side on recording doubles of the native entry points: the Game Center
// overlay's event and native callback, the share sheet's argument forms, mask and platform guard,
// and the result path from SendMessageFromNative through the engine's message queue to the
// receiver object and the delegates.
#include <gtest/gtest.h>
#include <map>
#include "Game/Services/Plugins/GameCenterOverlay.h"
#include "Game/Services/Plugins/ShareSheet.h"
#include "Game/Services/Plugins/ShareTrigger.h"
#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include "Runtime/Foundation/Messaging/NativeEntryPoints.h"
#include "Runtime/Mono/ScriptBindings/ApplicationScriptBindings.h"
#include "Runtime/Mono/ScriptNativeMessages.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/PlayerLoop/NativeMessageQueue.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;
    using Lines = std::vector<std::string>;

    // ---- The doubles of the native halves ----------------------------------------------------

    Lines s_PluginCalls;
    int32_t s_PluginPlatform = 8;
    bool s_FacebookAvailable = false;
    bool s_TwitterAvailable = false;
    void (*s_OverlayCallback)() = nullptr;

    int32_t PluginPlatform() { return s_PluginPlatform; }
    Camera_Instance* NoMainCamera() { return nullptr; }
    void Record(std::string call) { s_PluginCalls.push_back(std::move(call)); }

    void OverlaySetCallback(void (*callback)())
    {
        s_OverlayCallback = callback;
        Record(callback != nullptr ? "SetFinishedCallback" : "SetFinishedCallback null");
    }
    // What the native half's dismissal does besides the controller: the callback when set.
    void OverlayDismiss()
    {
        Record("Dismiss");
        if (s_OverlayCallback != nullptr)
            s_OverlayCallback();
    }
    void OverlayShowAchievements() { Record("ShowAchievements"); }
    void OverlayShowLeaderboard(const char* id) { Record(std::string("ShowLeaderboard ") + id); }
    void SheetShare(const char* text, const char* url, const char* file, int mask)
    {
        Record(std::string("Share [") + text + "] [" + url + "] [" + file + "] " + std::to_string(mask));
    }
    void SheetTwitter(const char* text, const char* url, const char* image) { Record(std::string("Twitter [") + text + "] [" + url + "] [" + image + "]"); }
    void SheetFacebook(const char* text, const char* url, const char* image) { Record(std::string("Facebook [") + text + "] [" + url + "] [" + image + "]"); }
    void SheetPrewarm() { Record("Prewarm"); }
    void SheetAddActivity(const char* name) { Record(std::string("AddCustomActivity ") + name); }
    bool SheetFacebookConnected() { return s_FacebookAvailable; }
    bool SheetTwitterConnected() { return s_TwitterAvailable; }

    const std::map<std::string, void*>& PluginDoubles()
    {
        static const std::map<std::string, void*> doubles = {
            {"GameCenterOverlay_SetFinishedCallback", reinterpret_cast<void*>(&OverlaySetCallback)},
            {"GameCenterOverlay_ShowAchievements", reinterpret_cast<void*>(&OverlayShowAchievements)},
            {"GameCenterOverlay_ShowLeaderboard", reinterpret_cast<void*>(&OverlayShowLeaderboard)},
            {"GameCenterOverlay_Dismiss", reinterpret_cast<void*>(&OverlayDismiss)},
            {"ShareSheet_Share", reinterpret_cast<void*>(&SheetShare)},
            {"ShareSheet_PostToTwitter", reinterpret_cast<void*>(&SheetTwitter)},
            {"ShareSheet_PostToFacebook", reinterpret_cast<void*>(&SheetFacebook)},
            {"ShareSheet_Prewarm", reinterpret_cast<void*>(&SheetPrewarm)},
            {"ShareSheet_AddCustomActivity", reinterpret_cast<void*>(&SheetAddActivity)},
            {"ShareSheet_IsFacebookConnected", reinterpret_cast<void*>(&SheetFacebookConnected)},
            {"ShareSheet_IsTwitterConnected", reinterpret_cast<void*>(&SheetTwitterConnected)},
        };
        return doubles;
    }

    // ---- Handlers the tests subscribe ------------------------------------------------------------

    void HearFinishedFirst(void*, const MethodRecord*) { AddGameTestEvent("finished first"); }
    void HearFinishedSecond(void*, const MethodRecord*) { AddGameTestEvent("finished second"); }
    void HearActivity(void*, int32_t bit, const MethodRecord*) { AddGameTestEvent("delegate completed " + std::to_string(bit)); }
    void HearCancel(void*, const MethodRecord*) { AddGameTestEvent("delegate cancelled"); }
    MethodRecord s_HearFinishedFirst = MakeMethod<&HearFinishedFirst>("HearFinishedFirst", kMethodStatic);
    MethodRecord s_HearFinishedSecond = MakeMethod<&HearFinishedSecond>("HearFinishedSecond", kMethodStatic);
    MethodRecord s_HearActivity = MakeMethod<&HearActivity>("HearActivity", kMethodStatic);
    MethodRecord s_HearCancel = MakeMethod<&HearCancel>("HearCancel", kMethodStatic);

    ManagedDelegate* FinishedHandler(MethodRecord& method) { return NewDelegate(&GameCenterOverlayFinishedHandler_Class, nullptr, &method); }

    GameObject_Instance* NewPluginObject(const char* name)
    {
        auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(object, Text(name), nullptr);
        return object;
    }

    template<class T>
    T* AddPluginComponent(GameObject_Instance* object, ManagedClassRecord& klass)
    {
        return static_cast<T*>(GameObject_AddComponent(object, TypeFromHandle(&klass), nullptr));
    }

    class PluginScriptTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            s_PluginCalls.clear();
            s_PluginPlatform = 8;
            s_FacebookAvailable = s_TwitterAvailable = false;
            s_OverlayCallback = nullptr;
            for (const auto& [name, function] : PluginDoubles())
                RegisterNativeEntryPoint(name.c_str(), function);
            RegisterInternalCallDouble<InternalCalls::Application_get_platform>(&PluginPlatform);
            InstallScriptNativeMessageReceiver();
            // The receiver's colours go to the main camera, which the scene does not have.
            RegisterInternalCallDouble<InternalCalls::Camera_get_main>(&NoMainCamera);
        }
        void TearDown() override
        {
            for (GameObject_Instance* object : m_Objects)
                if (WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            GetNativeMessageQueue().Deliver();
            RegisterInternalCallDouble<InternalCalls::Application_get_platform>(&ApplicationScriptBindings::get_platform);
            for (const auto& entry : PluginDoubles())
                RegisterNativeEntryPoint(entry.first.c_str(), nullptr);
            GameSceneTest::TearDown();
        }
        GameObject_Instance* Object(const char* name)
        {
            m_Objects.push_back(NewPluginObject(name));
            return m_Objects.back();
        }
        ShareSheet_Instance* NewSheet(int32_t mask = 0)
        {
            auto* sheet = AddPluginComponent<ShareSheet_Instance>(Object(kShareSheetObjectName), ShareSheet_Class);
            sheet->activityMask = mask;
            // Its start-up prewarm is not what the tests look at.
            TakeCalls();
            return sheet;
        }
        static Lines TakeCalls()
        {
            Lines taken;
            taken.swap(s_PluginCalls);
            return taken;
        }

        std::vector<GameObject_Instance*> m_Objects;
    };
}

TEST_F(PluginScriptTest, OverlayRaisesFinishedToSubscribersInOrderThroughTheNativeCallback)
{
    struct Case
    {
        const char* name;
        bool initialise;
        bool subscribe;
        Lines events;
    };
    const Case cases[] = {
        {"initialised, two subscribers", true, true, {"finished first", "finished second"}},
        {"initialised, no subscriber", true, false, {}},
        {"closed before Initialise", false, true, {}},
    };
    for (const Case& c : cases)
    {
        ResetGameCenterOverlayStatics();
        s_OverlayCallback = nullptr;
        if (c.subscribe)
        {
            GameCenterOverlay_add_Finished(nullptr, FinishedHandler(s_HearFinishedFirst), nullptr);
            GameCenterOverlay_add_Finished(nullptr, FinishedHandler(s_HearFinishedSecond), nullptr);
        }
        if (c.initialise)
        {
            GameCenterOverlay_Initialise(nullptr, nullptr);
            EXPECT_EQ(&GameCenterOverlayNativeFinishedEntry, s_OverlayCallback) << c.name << ": a plain native function";
        }
        // Nothing but the native pointer keeps the handler reachable.
        GC_Collect(nullptr, nullptr);
        GameCenterOverlay_Dismiss(nullptr, nullptr);
        EXPECT_EQ(c.events, TakeGameTestEvents()) << c.name;
        EXPECT_TRUE(Errors().empty()) << c.name;
    }
    EXPECT_NE(nullptr, GameCenterOverlayStatics()->finished) << "the empty handler stays";
}

TEST_F(PluginScriptTest, OverlayShowsPassTheirArgumentsAndAHandlerOfItsOwnIsKeptWhileSet)
{
    GameCenterOverlay_ShowAchievements(nullptr, nullptr);
    GameCenterOverlay_ShowLeaderboard(nullptr, Text("world.7"), nullptr);
    GameCenterOverlay_ShowLeaderboard(nullptr, nullptr, nullptr);
    GameCenterOverlay_SetFinishedCallback(nullptr, FinishedHandler(s_HearFinishedSecond), nullptr);
    GC_Collect(nullptr, nullptr);
    ASSERT_NE(nullptr, s_OverlayCallback);
    s_OverlayCallback();
    GameCenterOverlay_SetFinishedCallback(nullptr, nullptr, nullptr);
    EXPECT_EQ((Lines{"ShowAchievements", "ShowLeaderboard world.7", "ShowLeaderboard ", "SetFinishedCallback", "SetFinishedCallback null"}), TakeCalls());
    EXPECT_EQ((Lines{"finished second"}), TakeGameTestEvents());
}

TEST_F(PluginScriptTest, OffTheIPhonePlayerEveryOperationOnlyLogsAndConnectionsAnswerFalse)
{
    s_PluginPlatform = 7;
    s_FacebookAvailable = s_TwitterAvailable = true;
    ShareSheet_Instance* sheet = NewSheet(6);
    ShareSheet_Prewarm(nullptr, nullptr);
    ShareSheet_AddCustomActivity(nullptr, Text("ProbeActivity"), nullptr);
    ShareSheet_PostToTwitter_Text(nullptr, Text("t"), nullptr);
    ShareSheet_PostToFacebook_Fields(sheet, nullptr);
    ShareSheet_Share_Fields(sheet, nullptr);
    EXPECT_EQ(0, ShareSheet_IsFacebookConnected(nullptr, nullptr));
    EXPECT_EQ(0, ShareSheet_IsTwitterConnected(nullptr, nullptr));
    GameCenterOverlay_Initialise(nullptr, nullptr);
    GameCenterOverlay_ShowAchievements(nullptr, nullptr);
    GameCenterOverlay_Dismiss(nullptr, nullptr);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(8u, LoggedWith("only on the iPhone player").size());
    EXPECT_EQ(1u, LoggedWith("log: ShareSheet: share fields").size() + LoggedWith("log: ShareSheet: share  |").size());
    EXPECT_EQ(2u, LoggedWith("log: ShareSheet: post to").size());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PluginScriptTest, ShareFormsNormaliseTheirTextsAndPassTheComponentsMask)
{
    ShareSheet_Instance* sheet = NewSheet(6);
    sheet->shareText = Text("fields");
    sheet->shareUrl = Text("vexel.example/w");
    struct Case
    {
        const char* name;
        std::function<void()> call;
        std::string expected;
    };
    const Case cases[] = {
        {"empty url and path", [&] { ShareSheet_Share(sheet, Text("t"), Text(""), Text(""), nullptr); }, "Share [t] [] [] 6"},
        {"nulls", [&] { ShareSheet_Share(sheet, nullptr, nullptr, nullptr, nullptr); }, "Share [] [] [] 6"},
        {"prefixes added", [&] { ShareSheet_Share(sheet, Text("t"), Text("a.b"), Text("/p/shot.png"), nullptr); },
         "Share [t] [http://a.b] [file:///p/shot.png] 6"},
        {"prefixed path unchanged", [&] { ShareSheet_Share_TextFile(sheet, Text("t"), Text("file:///p/x.png"), nullptr); },
         "Share [t] [] [file:///p/x.png] 6"},
        {"a secure url keeps its scheme", [&] { ShareSheet_Share(sheet, Text("t"), Text("https://a.b"), nullptr, nullptr); },
         "Share [t] [https://a.b] [] 6"},
        {"a plain url keeps its scheme", [&] { ShareSheet_Share(sheet, Text("t"), Text("http://a.b"), nullptr, nullptr); },
         "Share [t] [http://a.b] [] 6"},
        {"one-character url", [&] { ShareSheet_Share(sheet, Text("t"), Text("h"), nullptr, nullptr); }, "Share [t] [http://h] [] 6"},
        {"fields", [&] { ShareSheet_Share_Fields(sheet, nullptr); }, "Share [fields] [http://vexel.example/w] [] 6"},
        {"static mask", [&] { ShareSheet_ShareWithMask(nullptr, Text("t"), nullptr, nullptr, 0, nullptr); }, "Share [t] [] [] 0"},
        {"twitter text", [&] { ShareSheet_PostToTwitter_Text(nullptr, Text("t"), nullptr); }, "Twitter [t] [] []"},
        {"twitter image", [&] { ShareSheet_PostToTwitter_TextImage(nullptr, nullptr, Text("/i.png"), nullptr); }, "Twitter [] [] [/i.png]"},
        {"facebook fields", [&] { ShareSheet_PostToFacebook_Fields(sheet, nullptr); }, "Facebook [fields] [vexel.example/w] []"},
        {"empty class name", [&] { ShareSheet_AddCustomActivity(nullptr, Text(""), nullptr); }, ""},
        {"class name", [&] { ShareSheet_AddCustomActivity(nullptr, Text("ProbeActivity"), nullptr); }, "AddCustomActivity ProbeActivity"},
    };
    for (const Case& c : cases)
    {
        c.call();
        const Lines calls = TakeCalls();
        EXPECT_EQ(c.expected.empty() ? Lines{} : Lines{c.expected}, calls) << c.name;
    }
    EXPECT_EQ(1u, LoggedWith("log: ShareSheet: share t | http://a.b | file:///p/shot.png").size());
}

TEST_F(PluginScriptTest, EnsurePrefixAddsThePrefixUnlessTheValueBeginsWithIt)
{
    struct Case
    {
        const char* value;
        const char* expected;
    };
    const Case cases[] = {{"file:///a", "file:///a"}, {"/a", "file:///a"}, {"f", "file://f"}, {"", "file://"}, {"FILE:///a", "file://FILE:///a"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.expected), ManagedTestText::Utf8(ShareSheet_EnsurePrefix(nullptr, Text(kShareFilePrefix), Text(c.value), nullptr))) << c.value;
}

TEST_F(PluginScriptTest, SetupPrewarmsThenAddsTheCustomActivitiesInOrderAndConnectionsAsk)
{
    GameObject_Instance* holder = Object(kShareSheetObjectName);
    GameObject_SetActive(holder, 0, nullptr);
    auto* sheet = AddPluginComponent<ShareSheet_Instance>(holder, ShareSheet_Class);
    ManagedArray* names = NewManagedArray(ArrayClassOf(&::String_Class), 3);
    ArrayStoreReference(names, 0, Text("First"));
    ArrayStoreReference(names, 1, Text(""));
    ArrayStoreReference(names, 2, Text("Second"));
    sheet->customActivityClasses = names;
    GameObject_SetActive(holder, 1, nullptr);
    EXPECT_EQ((Lines{"Prewarm", "AddCustomActivity First", "AddCustomActivity Second"}), TakeCalls());
    s_TwitterAvailable = true;
    EXPECT_EQ(0, ShareSheet_IsFacebookConnected(nullptr, nullptr));
    EXPECT_EQ(1, ShareSheet_IsTwitterConnected(nullptr, nullptr));
}

TEST_F(PluginScriptTest, ResultMessagesReachTheReceiverThenTheDelegatesOnALaterFrame)
{
    struct Case
    {
        const char* name;
        const char* method;
        const char* message;
        bool receiver;
        bool destroyReceiver;
        bool delegates;
        Lines events;
        size_t receiverLines;
        size_t badResultLines;
    };
    const Case cases[] = {
        {"completed", "Completed", "512", true, false, true, {"delegate completed 512"}, 1, 0},
        {"destroyed receiver", "Completed", "4", true, true, true, {"delegate completed 4"}, 0, 0},
        {"not a number", "Completed", "x", true, false, true, {"delegate cancelled"}, 1, 1},
        {"overflow", "Completed", "99999999999", false, false, true, {"delegate cancelled"}, 0, 1},
        {"cancelled", "Cancelled", "", true, false, true, {"delegate cancelled"}, 1, 0},
        {"nobody listens", "Cancelled", "", false, false, false, {}, 0, 0},
    };
    for (const Case& c : cases)
    {
        ShareSheet_Instance* sheet = NewSheet();
        GameObject_Instance* receiver = nullptr;
        if (c.receiver)
        {
            receiver = Object("Receiver");
            auto* trigger = AddPluginComponent<ShareTrigger_Instance>(receiver, ShareTrigger_Class);
            trigger->shareSheet = sheet;
            sheet->messageReceiver = receiver;
        }
        if (c.delegates)
        {
            sheet->onShareCompleted = NewDelegate(&ShareSheetActivityHandler_Class, nullptr, &s_HearActivity);
            sheet->onShareCancelled = NewDelegate(&ShareSheetCancelHandler_Class, nullptr, &s_HearCancel);
        }
        if (c.destroyReceiver)
            Object_DestroyImmediate(nullptr, receiver, nullptr);
        const size_t completedBefore = LoggedWith(kShareTriggerCompletedLabel).size() + LoggedWith(kShareTriggerCancelledText).size();
        const size_t badBefore = LoggedWith(kShareBadResultMessage).size();
        SendMessageFromNative(kShareSheetObjectName, c.method, c.message);
        EXPECT_TRUE(TakeGameTestEvents().empty()) << c.name << ": nothing before the queue is delivered";
        GetNativeMessageQueue().Deliver();
        EXPECT_EQ(c.events, TakeGameTestEvents()) << c.name;
        const size_t completedAfter = LoggedWith(kShareTriggerCompletedLabel).size() + LoggedWith(kShareTriggerCancelledText).size();
        EXPECT_EQ(c.receiverLines, completedAfter - completedBefore) << c.name;
        EXPECT_EQ(c.badResultLines, LoggedWith(kShareBadResultMessage).size() - badBefore) << c.name;
        EXPECT_TRUE(Errors().empty()) << c.name;
        for (GameObject_Instance* object : m_Objects)
            if (WidgetKit::Alive(object))
                Object_DestroyImmediate(nullptr, object, nullptr);
        m_Objects.clear();
    }
    EXPECT_EQ(1u, LoggedWith(std::string(kShareBadResultMessage) + "x").size()) << "the text is in the line";
}
