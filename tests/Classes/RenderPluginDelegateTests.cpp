// The hooks of native plugins: lifecycle listeners hear the application notifications of the
// operations they answer, the render plugin delegate keeps the main display's surface and the
// array delegate forwards to its members.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Classes/RenderPluginDelegate.h"
#include "Platform/UIKit/UIApplication.h"

namespace
{
    const char* const kLifeCycleNames[] = {
        UIApplicationDidFinishLaunchingNotification, UIApplicationDidBecomeActiveNotification,  UIApplicationWillResignActiveNotification,
        UIApplicationDidEnterBackgroundNotification, UIApplicationWillEnterForegroundNotification, UIApplicationWillTerminateNotification,
    };

    void PostEveryLifeCycleNotification()
    {
        for (const char* name : kLifeCycleNames)
            NotificationCenter::Default().Post(name);
    }

    // Answers the operations it is given and records every call it receives.
    class RecordingDelegate : public RenderPluginDelegate
    {
    public:
        RecordingDelegate(std::string name, std::vector<PluginOperation> answers, bool callsBase = true)
            : m_Name(std::move(name)), m_Answers(std::move(answers)), m_CallsBase(callsBase)
        {
        }
        bool Answers(PluginOperation operation) const override
        {
            return std::find(m_Answers.begin(), m_Answers.end(), operation) != m_Answers.end();
        }
        void DidFinishLaunching(const Notification&) override { Record("didFinishLaunching"); }
        void DidBecomeActive(const Notification&) override { Record("didBecomeActive"); }
        void WillResignActive(const Notification&) override { Record("willResignActive"); }
        void DidEnterBackground(const Notification&) override { Record("didEnterBackground"); }
        void WillEnterForeground(const Notification&) override { Record("willEnterForeground"); }
        void WillTerminate(const Notification&) override { Record("willTerminate"); }
        void MainDisplayInited(VexelDisplaySurfaceBase* surface) override
        {
            Record("mainDisplayInited");
            if (m_CallsBase)
                RenderPluginDelegate::MainDisplayInited(surface);
        }
        void OnBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams& params) override
        {
            Record("before " + std::to_string(params.targetWidth) + "x" + std::to_string(params.targetHeight));
        }
        void OnAfterMainDisplaySurfaceRecreate() override { Record("after"); }
        void OnFrameResolved() override { Record("frameResolved"); }

        std::vector<std::string>* log = nullptr;

    private:
        void Record(const std::string& what)
        {
            if (log != nullptr)
                log->push_back(m_Name + " " + what);
        }
        std::string m_Name;
        std::vector<PluginOperation> m_Answers;
        bool m_CallsBase;
    };
}

TEST(LifeCycleListener, HearsOnlyTheOperationsItAnswersOnceAndNothingAfterItIsGone)
{
    std::vector<std::string> log;
    {
        RecordingDelegate listener("l", {kPluginDidBecomeActive, kPluginWillTerminate, kPluginOnFrameResolved});
        listener.log = &log;
        ShellRegisterLifeCycleListener(&listener);
        ShellRegisterLifeCycleListener(&listener);  // a second registration changes nothing
        EXPECT_TRUE(listener.IsRegisteredListener());
        PostEveryLifeCycleNotification();
        EXPECT_EQ(log, (std::vector<std::string>{"l didBecomeActive", "l willTerminate"}));
    }
    // The destroyed listener no longer observes.
    log.clear();
    PostEveryLifeCycleNotification();
    EXPECT_TRUE(log.empty());
    ShellRegisterLifeCycleListener(nullptr);
}

TEST(RenderPluginDelegate, MainDisplayInitedKeepsTheSurfaceAndRegistersTheDelegate)
{
    std::vector<std::string> log;
    VexelDisplaySurfaceBase surface{};
    RecordingDelegate delegate("d", {kPluginWillResignActive});
    delegate.log = &log;
    EXPECT_EQ(delegate.GetMainDisplaySurface(), nullptr);
    EXPECT_FALSE(delegate.IsRegisteredListener());
    delegate.MainDisplayInited(&surface);
    EXPECT_EQ(delegate.GetMainDisplaySurface(), &surface);
    PostEveryLifeCycleNotification();
    EXPECT_EQ(log, (std::vector<std::string>{"d mainDisplayInited", "d willResignActive"}));
}

// Each member hears what it answers exactly once: a member registered by its own
// MainDisplayInited hears the lifecycle directly, one that did not register through the array.
TEST(RenderPluginArrayDelegate, ForwardsEachOperationToTheMembersThatAnswerIt)
{
    std::vector<std::string> log;
    VexelDisplaySurfaceBase surface{};
    auto a = std::make_shared<RecordingDelegate>("a", std::vector<PluginOperation>{kPluginOnBeforeMainDisplaySurfaceRecreate, kPluginOnFrameResolved,
                                                                                    kPluginDidEnterBackground});
    auto b = std::make_shared<RecordingDelegate>("b", std::vector<PluginOperation>{kPluginOnAfterMainDisplaySurfaceRecreate, kPluginDidEnterBackground});
    auto c = std::make_shared<RecordingDelegate>("c", std::vector<PluginOperation>{kPluginDidEnterBackground, kPluginWillTerminate}, false);
    for (RecordingDelegate* member : {a.get(), b.get(), c.get()})
        member->log = &log;
    {
        RenderPluginArrayDelegate array;
        array.SetDelegateArray({a, nullptr, b, c});
        ASSERT_EQ(array.GetDelegateArray().size(), 4u);

        array.MainDisplayInited(&surface);
        EXPECT_EQ(array.GetMainDisplaySurface(), &surface);
        EXPECT_EQ(a->GetMainDisplaySurface(), &surface);
        EXPECT_EQ(c->GetMainDisplaySurface(), nullptr);  // c keeps nothing of its own
        RenderingSurfaceParams params{};
        params.targetWidth = 640;
        params.targetHeight = 480;
        array.OnBeforeMainDisplaySurfaceRecreate(params);
        array.OnAfterMainDisplaySurfaceRecreate();
        array.OnFrameResolved();
        NotificationCenter::Default().Post(UIApplicationDidEnterBackgroundNotification);
        NotificationCenter::Default().Post(UIApplicationWillTerminateNotification);
        EXPECT_EQ(log, (std::vector<std::string>{"a mainDisplayInited", "b mainDisplayInited", "c mainDisplayInited", "a before 640x480", "b after",
                                                 "a frameResolved",
                                                 // The array registered first and forwards to c; a and b hear it directly.
                                                 "c didEnterBackground", "a didEnterBackground", "b didEnterBackground", "c willTerminate"}))
            << ::testing::PrintToString(log);
    }
    log.clear();
    // The array is gone; a and b still observe, c never did.
    NotificationCenter::Default().Post(UIApplicationDidEnterBackgroundNotification);
    EXPECT_EQ(log, (std::vector<std::string>{"a didEnterBackground", "b didEnterBackground"}));
}
