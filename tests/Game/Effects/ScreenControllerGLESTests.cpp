// The screen controller over the player's cameras and screen: the GUI scale and the camera fitting
// from the screen size and camera rect, and the screenshot through the engine's own capture of the
// frame on Mesa, read back from the documents folder, asked for directly and by the screenshot
// button through the controller's Update.
#include <ftw.h>
#include <png.h>
#include <cstdlib>
#include <string>
#include "Game/Core/Input/InputBinder.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/ScreenController.h"
#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/GraphicsDevice/Screenshot/Screenshot.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Player/PlayerScriptBindings.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Rendering/Camera.h"
#include "tests/Game/Effects/GameEffectsGLES.h"

using namespace VexelEngine;

namespace
{
int g_ScreenWidth = 16;
int g_ScreenHeight = 8;

class SizedScreen : public ScreenManager
{
public:
    int GetWidth() const override { return g_ScreenWidth; }
    int GetHeight() const override { return g_ScreenHeight; }
};

class ScreenControllerGLES : public gamefx::GameEffectsGLES
{
protected:
    void SetUp() override
    {
        GameEffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        UseScreen(16, 8);
        m_Input = static_cast<InputManager*>(Object::Produce(kClassID_InputManager, 0, kMemBaseObject, kRegisterLocking));
        m_Input->SetDefaultValues();
        SetManagerInContext(kInputManager, m_Input);
        // The built-in tags: Camera.main finds the camera by its tag.
        m_Tags = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Tags->SetDefaultValues();
        SetManagerInContext(kTagManager, m_Tags);

        m_CameraHolder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(m_CameraHolder, Game::Text("Screen Camera"), nullptr);
        GameObject_set_tag(m_CameraHolder, Game::Text("MainCamera"), nullptr);
        m_ScreenCamera = static_cast<Camera_Instance*>(GameObject_AddComponent(m_CameraHolder, TypeFromHandle(&Camera_Class), nullptr));
        GameObject_Instance* holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(holder, Game::Text("Screen Controller"), nullptr);
        m_ControllerHolder = holder;
        m_Controller = static_cast<ScreenController_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&ScreenController_Class), nullptr));
    }
    void TearDown() override
    {
        // The binder a test asked for buttons goes with it.
        if (MonoBehaviour_Instance* binder = InputBinderStatics()->instance)
            if (WidgetKit::Alive(binder))
                Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(binder), nullptr);
        for (GameObject_Instance* holder : {m_CameraHolder, m_ControllerHolder})
            if (WidgetKit::Alive(holder))
                Object_DestroyImmediate(nullptr, holder, nullptr);
        if (m_Input != nullptr)
        {
            SetManagerInContext(kInputManager, nullptr);
            Object::DeleteObject(m_Input);
            SetManagerInContext(kTagManager, nullptr);
            Object::DeleteObject(m_Tags);
        }
        GameEffectsGLES::TearDown();
    }

    static void UseScreen(int width, int height)
    {
        g_ScreenWidth = width;
        g_ScreenHeight = height;
        ReleaseScreenManager();
        SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(SizedScreen, kMemManager); });
        InitScreenManager();
    }

    // A new input frame in which exactly these keys are held: those of the last call not among
    // them are released, the new ones pressed, the others stay down.
    void HoldKeys(std::initializer_list<int32_t> keys)
    {
        m_Input->NewInputFrame();
        const std::vector<int32_t> held(keys.begin(), keys.end());
        auto among = [](const std::vector<int32_t>& list, int32_t key) { return std::find(list.begin(), list.end(), key) != list.end(); };
        for (int32_t key : m_HeldKeys)
            if (!among(held, key))
                m_Input->SetKeyState(key, false);
        for (int32_t key : held)
            if (!among(m_HeldKeys, key))
                m_Input->SetKeyState(key, true);
        m_HeldKeys = held;
        m_Input->ProcessInput();
    }

    InputManager* m_Input = nullptr;
    std::vector<int32_t> m_HeldKeys;
    TagManager* m_Tags = nullptr;
    GameObject_Instance* m_CameraHolder = nullptr;
    GameObject_Instance* m_ControllerHolder = nullptr;
    Camera_Instance* m_ScreenCamera = nullptr;
    ScreenController_Instance* m_Controller = nullptr;
};

struct GuiScaleCase
{
    int width, height;
    Rect cameraRect;
    float scale, guiWidth, guiHeight;
    Rect guiRect, viewport;
};

TEST_P(ScreenControllerGLES, GuiScaleFollowsTheScreenHeightAndTheCameraRect)
{
    const GuiScaleCase cases[] = {
        // A full camera on a portrait tablet: 2048 / 800.
        {1536, 2048, {0, 0, 1, 1}, 2.56f, 600.0f, 800.0f, {0, 0, 601, 801}, {0, 0, 1536, 2048}},
        // Half the camera height halves the scale and doubles the GUI size; the viewport is centred.
        {1536, 2048, {0, 0.25f, 1, 0.5f}, 1.28f, 1200.0f, 1600.0f, {0, 400, 1201, 801}, {0, 512, 1536, 1024}},
        {800, 800, {0, 0, 1, 1}, 1.0f, 800.0f, 800.0f, {0, 0, 801, 801}, {0, 0, 800, 800}},
    };
    for (const GuiScaleCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " rect height " << c.cameraRect.height);
        UseScreen(c.width, c.height);
        Camera_set_rect(m_ScreenCamera, c.cameraRect, nullptr);
        ScreenController_UpdateGuiScale(m_Controller, nullptr);
        EXPECT_NEAR(m_Controller->guiScale, c.scale, 1e-5f);
        EXPECT_NEAR(m_Controller->guiWidth, c.guiWidth, 1e-2f);
        EXPECT_NEAR(m_Controller->guiHeight, c.guiHeight, 1e-2f);
        const Rect got[] = {m_Controller->guiRect, m_Controller->viewportRect};
        const Rect want[] = {c.guiRect, c.viewport};
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-2f) << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-2f) << i;
            EXPECT_NEAR(got[i].width, want[i].width, 1e-2f) << i;
            EXPECT_NEAR(got[i].height, want[i].height, 1e-2f) << i;
        }
        EXPECT_EQ(m_Controller->lastScreenWidth, c.width);
        EXPECT_EQ(m_Controller->lastScreenHeight, c.height);
    }
}

TEST_P(ScreenControllerGLES, AZeroHeightCameraKeepsTheLastScale)
{
    UseScreen(1536, 2048);
    Camera_set_rect(m_ScreenCamera, Rect{0, 0, 1, 1}, nullptr);
    ScreenController_UpdateGuiScale(m_Controller, nullptr);
    Camera_set_rect(m_ScreenCamera, Rect{0, 0, 1, 0}, nullptr);
    ScreenController_UpdateGuiScale(m_Controller, nullptr);
    EXPECT_NEAR(m_Controller->guiScale, 2.56f, 1e-5f) << "no division by a zero scale";
    EXPECT_NEAR(m_Controller->guiWidth, 600.0f, 1e-2f);
}

TEST_P(ScreenControllerGLES, ScreensNarrowerThanSixteenByTenAreLetterboxed)
{
    struct Case
    {
        int width, height;
        Rect expected;
    };
    const Case cases[] = {
        {1024, 768, {0, 0.083333f, 1, 0.833333f}},  // 4:3
        {1280, 800, {0.1f, 0.2f, 0.5f, 0.5f}},      // exactly 16:10: left alone
        {1920, 1080, {0.1f, 0.2f, 0.5f, 0.5f}},     // 16:9: left alone
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        UseScreen(c.width, c.height);
        Camera_set_rect(m_ScreenCamera, Rect{0.1f, 0.2f, 0.5f, 0.5f}, nullptr);
        ScreenController_FitCameraToScreen(nullptr, m_ScreenCamera, nullptr);
        const Rect got = Camera_get_rect(m_ScreenCamera, nullptr);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(got.width, c.expected.width, 1e-4f);
        EXPECT_NEAR(got.height, c.expected.height, 1e-4f);
    }
}

// The one PNG in the folder, decoded for its size; false when there is not exactly one.
bool OnlyPngSize(const std::string& folder, int& width, int& height)
{
    static std::vector<std::string> found;
    found.clear();
    nftw(folder.c_str(), [](const char* path, const struct stat*, int type, struct FTW*) {
        const std::string name(path);
        if (type == FTW_F && name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
            found.push_back(name);
        return 0;
    }, 8, FTW_PHYS);
    if (found.size() != 1)
        return false;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, found[0].c_str()))
        return false;
    width = int(image.width);
    height = int(image.height);
    png_image_free(&image);
    return true;
}

// A documents folder of the test's own for the shell and the managed environment, the previous one
// put back and the folder removed at the end.
class ScreenshotDocuments
{
public:
    ScreenshotDocuments()
    {
        char pattern[] = "/tmp/vexel-screen-shots-XXXXXX";
        m_Documents = mkdtemp(pattern);
        m_Previous = ShellGetDocumentsPath();
        ShellPathsOverride(nullptr, nullptr, m_Documents.c_str());
        SetEnvironmentDocumentsFolder(m_Documents.c_str());
    }
    ~ScreenshotDocuments()
    {
        ShellPathsOverride(nullptr, nullptr, m_Previous.c_str());
        SetEnvironmentDocumentsFolder(m_Previous.c_str());
        nftw(m_Documents.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16, FTW_DEPTH | FTW_PHYS);
    }
    std::string Folder() const { return m_Documents + "/" + kScreenshotFolderName; }
    // Empties the screenshot folder.
    void RemoveShots() const
    {
        nftw(Folder().c_str(), [](const char* path, const struct stat*, int type, struct FTW*) { return type == FTW_F ? remove(path) : 0; }, 8, FTW_PHYS);
    }

private:
    std::string m_Documents, m_Previous;
};

TEST_P(ScreenControllerGLES, TheScreenshotKeyWritesAPngIntoTheDocumentsFolderAtTwiceTheSizeWithShift)
{
    RegisterPlayerInternalCalls();
    ScreenshotDocuments documents;
    const std::string folder = documents.Folder();

    struct Case
    {
        std::initializer_list<int32_t> held;
        int factor;
    };
    const Case cases[] = {{{}, 1}, {{kScreenLeftShiftKey}, 2}, {{kScreenRightShiftKey}, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor);
        HoldKeys(c.held);
        ScreenController_CaptureScreenshot(nullptr, nullptr);
        ASSERT_TRUE(IsScreenshotPending());
        EXPECT_EQ(GetPendingScreenshotPath().rfind(folder + "/", 0), 0u) << GetPendingScreenshotPath();
        EXPECT_EQ(GetPendingScreenshotSuperSize(), c.factor);
        CaptureScreenshot();
        WaitForScreenshotThread();
        int width = 0, height = 0;
        ASSERT_TRUE(OnlyPngSize(folder, width, height));
        EXPECT_EQ(width, g_ScreenWidth * c.factor);
        EXPECT_EQ(height, g_ScreenHeight * c.factor);
        documents.RemoveShots();
    }
    EXPECT_EQ(GetScreenshotFailures().count, 0u) << GetScreenshotFailures().lastReason;
}

TEST_P(ScreenControllerGLES, TheScreenshotButtonThroughUpdateCapturesOncePerPressAtTwiceTheSizeWithShift)
{
    RegisterPlayerInternalCalls();
    ScreenshotDocuments documents;
    // The buttons Update reads; the screenshot's on F12.
    const std::pair<const char*, const char*> buttons[] = {
        {kMenuConfirmBinding, "Return"}, {kScreenPauseBinding, "LetterP"}, {kScreenBackBinding, "Backspace"}, {kScreenshotBinding, "F12"}};
    for (const auto& [name, key] : buttons)
        InputBinder_DefineButtonOneKey(nullptr, Game::Text(name), Game::Text(key), nullptr);
    // No frames run here: what the binder's start does (nothing is stored, so the defined keys
    // are the live ones), then per frame what its update does.
    InputBinder_BuildKeyNameTable(nullptr, nullptr);
    InputBinder_LoadFromPreferences(nullptr, nullptr);
    constexpr int32_t kF12 = 293;
    // One frame of the binder's button states and the controller's Update with these keys held.
    auto frame = [&](std::initializer_list<int32_t> keys) {
        HoldKeys(keys);
        InputBinder_UpdateStates(nullptr, nullptr);
        ScreenController_Update(m_Controller, nullptr);
    };

    struct Case
    {
        std::initializer_list<int32_t> held;
        int factor;
    };
    const Case cases[] = {{{kF12}, 1}, {{kF12, kScreenLeftShiftKey}, 2}, {{kF12, kScreenRightShiftKey}, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor);
        frame({});
        ASSERT_FALSE(IsScreenshotPending()) << "nothing without the button";
        frame(c.held);
        ASSERT_TRUE(IsScreenshotPending());
        CaptureScreenshot();
        WaitForScreenshotThread();
        int width = 0, height = 0;
        ASSERT_TRUE(OnlyPngSize(documents.Folder(), width, height));
        EXPECT_EQ(width, g_ScreenWidth * c.factor);
        EXPECT_EQ(height, g_ScreenHeight * c.factor);
        frame(c.held);
        EXPECT_FALSE(IsScreenshotPending()) << "held on: no second shot";
        documents.RemoveShots();
    }
    EXPECT_EQ(GetScreenshotFailures().count, 0u) << GetScreenshotFailures().lastReason;
}
INSTANTIATE_TEST_SUITE_P(API, ScreenControllerGLES, testing::Values(3, 2));
}
