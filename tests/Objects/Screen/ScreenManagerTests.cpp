#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "tests/Common/TestClassIDs.h"

namespace
{
    // A platform screen that records what the base class asks of it.
    class RecordingScreen : public ScreenManager
    {
    public:
        struct Applied { int width, height; bool fullscreen; int refreshRate; };

        int GetWidth() const override { return 640; }
        int GetHeight() const override { return 1136; }
        ScreenResolution GetCurrentResolution() const override { return ScreenResolution{640, 1136, 60}; }
        bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) override
        {
            applied.push_back({width, height, fullscreen, refreshRate});
            return false;
        }
        bool GetShowCursor() const override { return showCursor; }
        void SetShowCursor(bool show) override { showCursor = show; }
        int GetCursorLockMode() const override { return lockMode; }
        void SetCursorLockMode(int mode) override { lockMode = mode; }
        void SetFullscreen(bool fullscreen) { SetFullscreenFlag(fullscreen); }

        std::vector<Applied> applied;
        bool showCursor = true;
        int lockMode = kCursorLockNone;
    };

    // The base's own size: GetWidth and GetHeight only.
    class MinimalScreen : public ScreenManager
    {
    public:
        int GetWidth() const override { return 320; }
        int GetHeight() const override { return 480; }
    };

    // Stands for the graphics layer's texture class, which registers under this name.
    class TestBlitTexture : public NamedObject
    {
    public:
        enum { kClassID = kClassID_TestBlitTexture };
        TestBlitTexture(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
        int GetClassIDVirtual() const override { return kClassID; }
        void SetDefaultValues() override { ++defaults; }
        void AwakeAfterLoad(int mode) override { awakeMode = mode; }
        static Object* Factory(MemoryLabel label, ObjectCreationMode mode) { return ProduceObjectOfClass<TestBlitTexture, false>(label, mode); }
        int defaults = 0;
        int awakeMode = -1;
    };

    int s_RotationAttempts = 0;
    void CountRotationAttempt() { ++s_RotationAttempts; }

    void ExpectNothingPending(const ScreenManager& screen)
    {
        EXPECT_EQ(screen.GetRequestedWidth(), -1);
        EXPECT_EQ(screen.GetRequestedHeight(), -1);
        EXPECT_EQ(screen.GetRequestedFullscreen(), -1);
        EXPECT_EQ(screen.GetRequestedRefreshRate(), -1);
    }
}

TEST(ScreenManager, BaseDefaultsAreNeutral)
{
    MinimalScreen screen;
    ExpectNothingPending(screen);
    EXPECT_TRUE(screen.GetAllowCursorLock());
    EXPECT_FALSE(screen.GetCursorInsideWindow());
    EXPECT_FALSE(screen.GetIsFullscreen());
    EXPECT_EQ(screen.GetEnabledOrientations(), 0u);
    EXPECT_EQ(screen.GetScreenOrientation(), kPortrait);
    EXPECT_EQ(screen.GetRequestedOrientation(), 0);
    EXPECT_TRUE(screen.GetShowCursor());
    EXPECT_EQ(screen.GetCursorLockMode(), 0);
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
    EXPECT_EQ(screen.GetDPI(), 0.0f);
    EXPECT_FALSE(screen.GetIsStereoscopic());
    EXPECT_FALSE(screen.GetSpareQuery());
    EXPECT_TRUE(screen.GetSpareFlagA());
    EXPECT_TRUE(screen.GetSpareFlagB());
    EXPECT_EQ(screen.GetResolutions().size(), 0u);
    EXPECT_FALSE(screen.SetResolutionImmediate(1, 1, true, 60));
    const ScreenResolution current = screen.QueryCurrentResolution();
    EXPECT_EQ(current.width, 320);
    EXPECT_EQ(current.height, 480);
    EXPECT_EQ(current.refreshRate, 0);
    screen.SetScreenOrientation(kLandscapeLeft);
    EXPECT_EQ(screen.GetScreenOrientation(), kLandscapeLeft);
}

TEST(ScreenManager, ResolutionRequestsApplyOncePerFrameFieldByField)
{
    const struct
    {
        const char* what;
        int width, height, fullscreen, refresh; // the request
        RecordingScreen::Applied expected;
    } rows[] = {
        {"full request", 1024, 768, 1, 30, {1024, 768, true, 30}},
        {"full-screen change alone keeps size and rate", -1, -1, 1, -1, {640, 1136, true, 60}},
        {"windowed is any value other than 1", -1, -1, 2, -1, {640, 1136, false, 60}},
        {"size alone keeps the current full-screen state", 800, 600, -1, -1, {800, 600, false, 60}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        RecordingScreen screen;
        EXPECT_FALSE(screen.ApplyRequestedResolution()); // nothing pending: nothing called
        EXPECT_TRUE(screen.applied.empty());
        screen.RequestResolution(row.width, row.height, row.fullscreen, row.refresh);
        // Applied even though the platform refused: the request is consumed.
        EXPECT_TRUE(screen.ApplyRequestedResolution());
        ASSERT_EQ(screen.applied.size(), 1u);
        EXPECT_EQ(screen.applied[0].width, row.expected.width);
        EXPECT_EQ(screen.applied[0].height, row.expected.height);
        EXPECT_EQ(screen.applied[0].fullscreen, row.expected.fullscreen);
        EXPECT_EQ(screen.applied[0].refreshRate, row.expected.refreshRate);
        ExpectNothingPending(screen);
        EXPECT_FALSE(screen.ApplyRequestedResolution());
    }

    // ReRequestResolution leaves the current state pending for the next apply.
    RecordingScreen screen;
    screen.SetFullscreen(true);
    EXPECT_TRUE(screen.ReRequestResolution());
    EXPECT_EQ(screen.GetRequestedWidth(), 640);
    EXPECT_EQ(screen.GetRequestedFullscreen(), 1);
    EXPECT_EQ(screen.GetRequestedRefreshRate(), 60);
    EXPECT_TRUE(screen.ApplyRequestedResolution());
    ASSERT_EQ(screen.applied.size(), 1u);
    EXPECT_TRUE(screen.applied[0].fullscreen);
}

TEST(ScreenManager, ScriptFullscreenSetterRequestsOnlyAChange)
{
    RecordingScreen screen;
    screen.RequestFullscreenIfChanged(false); // already windowed
    ExpectNothingPending(screen);
    screen.RequestResolution(800, 600, -1, -1);
    screen.RequestFullscreenIfChanged(true);
    EXPECT_EQ(screen.GetRequestedFullscreen(), 1);
    EXPECT_EQ(screen.GetRequestedWidth(), 800); // the pending width stays
    screen.RequestFullscreenIfChanged(true);    // same as the pending request
    EXPECT_EQ(screen.GetRequestedFullscreen(), 1);
    screen.RequestFullscreenIfChanged(false);
    EXPECT_EQ(screen.GetRequestedFullscreen(), 0);

    RecordingScreen full;
    full.SetFullscreen(true);
    full.RequestFullscreenIfChanged(true);
    ExpectNothingPending(full);
}

TEST(ScreenManager, CursorRules)
{
    const struct { bool shown; int lock; bool inside; bool shownAfter; } rows[] = {
        {true, kCursorLockNone, true, true},
        {true, kCursorLocked, true, false}, // locked hides even inside the window
        {false, kCursorLockNone, true, false},
        {true, kCursorLockNone, false, true},
        {true, 2, false, true},
    };
    for (const auto& row : rows)
    {
        RecordingScreen screen;
        screen.showCursor = row.shown;
        screen.lockMode = row.lock;
        screen.SetCursorInsideWindow(row.inside);
        EXPECT_EQ(screen.GetCursorInsideWindow(), row.inside);
        EXPECT_EQ(screen.showCursor, row.shownAfter) << row.shown << " " << row.lock << " " << row.inside;
    }

    RecordingScreen screen;
    screen.lockMode = kCursorLocked;
    screen.SetAllowCursorLock(true);
    EXPECT_EQ(screen.lockMode, kCursorLocked);
    screen.SetAllowCursorLock(false);
    EXPECT_FALSE(screen.GetAllowCursorLock());
    EXPECT_EQ(screen.lockMode, kCursorLockNone);
}

TEST(ScreenManager, OrientationMaskAndDefaultOrientation)
{
    SetShellAttemptRotationHook(&CountRotationAttempt);
    s_RotationAttempts = 0;
    MinimalScreen screen;
    screen.EnableOrientationsFromSettings(AutorotationSettings{true, false, true, true});
    EXPECT_EQ(screen.GetEnabledOrientations(), kPortraitMask | kLandscapeRightMask | kLandscapeLeftMask);
    EXPECT_EQ(s_RotationAttempts, 4);
    screen.SetIsOrientationEnabled(kLandscapeRightMask, false); // clears only landscape right
    EXPECT_EQ(screen.GetEnabledOrientations(), kPortraitMask | kLandscapeLeftMask);
    EXPECT_TRUE(screen.IsOrientationEnabled(kPortrait));
    EXPECT_FALSE(screen.IsOrientationEnabled(kPortraitUpsideDown));
    EXPECT_TRUE(screen.IsOrientationEnabled(kLandscapeLeft));
    EXPECT_FALSE(screen.IsOrientationEnabled(kLandscapeRight));
    EXPECT_FALSE(screen.IsOrientationEnabled(kAutoRotation));
    EXPECT_EQ(s_RotationAttempts, 5);
    SetShellAttemptRotationHook(nullptr);
    screen.SetIsOrientationEnabled(kPortraitUpsideDownMask, true);
    EXPECT_EQ(s_RotationAttempts, 5);
    EXPECT_TRUE(screen.IsOrientationEnabled(kPortraitUpsideDown));

    const struct { int setting; int requested; } rows[] = {
        {0, kPortrait}, {1, kPortraitUpsideDown}, {2, kLandscapeRight}, {3, kLandscapeLeft}, {4, 0}, {-1, 0}, {7, 0}};
    for (const auto& row : rows)
    {
        MinimalScreen fresh;
        fresh.RequestDefaultOrientation(row.setting);
        EXPECT_EQ(fresh.GetRequestedOrientation(), row.requested) << row.setting;
    }
}

TEST(ScreenManager, GlobalInstanceComesFromTheInstalledFactory)
{
    EXPECT_EQ(GetScreenManager(), nullptr);
    InitScreenManager(); // no factory installed: no screen manager
    EXPECT_EQ(GetScreenManager(), nullptr);

    SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(MinimalScreen, kMemManager); });
    InitScreenManager();
    ASSERT_NE(GetScreenManager(), nullptr);
    EXPECT_EQ(GetScreenManager()->GetWidth(), 320);
    // Without a registered "LowerResBlitTexture" class there is no texture to make.
    if (StringToClassID("LowerResBlitTexture") < 0)
    {
        EXPECT_EQ(GetScreenManager()->GetLowerResBlitTexture(), nullptr);
    }
    Object::RegisterClass(TestBlitTexture::kClassID, NamedObject::kClassID, "LowerResBlitTexture", int(sizeof(TestBlitTexture)),
                          &TestBlitTexture::Factory, false);
    Object* texture = GetScreenManager()->GetLowerResBlitTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetClassIDVirtual(), TestBlitTexture::kClassID);
    EXPECT_EQ(texture->GetMemoryLabel(), kMemBaseObject);
    EXPECT_EQ(texture->GetHideFlags(), 61);
    EXPECT_EQ(static_cast<TestBlitTexture*>(texture)->defaults, 1);
    EXPECT_EQ(static_cast<TestBlitTexture*>(texture)->awakeMode, 4);
    EXPECT_EQ(IDToPointer(texture->GetInstanceID()), texture);
    EXPECT_EQ(GetScreenManager()->GetLowerResBlitTexture(), texture); // kept
    // Destroyed elsewhere, it is made anew on the next use.
    Object::DeleteObject(texture);
    Object* again = GetScreenManager()->GetLowerResBlitTexture();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetInstanceID(), 0);
    Object::DeleteObject(again);
    ReleaseScreenManager();
    EXPECT_EQ(GetScreenManager(), nullptr);
    ReleaseScreenManager(); // twice is harmless
    SetScreenManagerFactory(nullptr);
}
