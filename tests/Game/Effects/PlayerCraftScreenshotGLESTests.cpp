// The craft's screenshot of a run's end on Mesa: the back buffer, drawn in three bands, read into a
// texture of the screen's size (24-bit RGB, no mipmaps), written as PNG under the persistent data
// path over an older file, and decoded back pixel for pixel equal to the frame; a discarded
// screenshot saves nothing, and a folder that cannot be written is logged.
#include <ftw.h>
#include <png.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include "Game/Core/GameSession.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Player/PlayerScriptBindings.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Rendering/Texture.h"
#include "tests/Game/Effects/GameEffectsGLES.h"

using namespace VexelEngine;

namespace
{
std::string g_CraftShotFolder;
ManagedString* CraftShotDataPath() { return StringFromUtf8(g_CraftShotFolder.c_str()); }

// The PNG's pixels as RGB rows, bottom row first (as the back buffer reads); empty when unreadable.
std::vector<uint8_t> DecodeCraftShot(const std::string& path, int& width, int& height)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGB;
    width = int(image.width);
    height = int(image.height);
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A negative stride stores the file's top row last.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), -int32_t(PNG_IMAGE_ROW_STRIDE(image)), nullptr))
        return {};
    return pixels;
}

class PlayerCraftScreenshotGLES : public gamefx::GameEffectsGLES
{
protected:
    void SetUp() override
    {
        GameEffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        RegisterPlayerInternalCalls();
        char pattern[] = "/tmp/vexel-craft-shot-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        g_CraftShotFolder = pattern;
        m_DataPath = VEXEL_ICALL(Application_get_persistentDataPath);
        RegisterInternalCallDouble<InternalCalls::Application_get_persistentDataPath>(&CraftShotDataPath);

        m_SessionHolder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(m_SessionHolder, Game::Text("Session"), nullptr);
        auto* session = static_cast<GameSession_Instance*>(GameObject_AddComponent(m_SessionHolder, TypeFromHandle(&GameSession_Class), nullptr));
        Behaviour_set_enabled(session, 0, nullptr);
        m_CraftHolder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(m_CraftHolder, Game::Text("PlayerCraft"), nullptr);
        m_Craft = static_cast<PlayerCraft_Instance*>(GameObject_AddComponent(m_CraftHolder, TypeFromHandle(&PlayerCraft_Class), nullptr));
    }
    void TearDown() override
    {
        for (GameObject_Instance* holder : {m_CraftHolder, m_SessionHolder})
            if (WidgetKit::Alive(holder))
                Object_DestroyImmediate(nullptr, holder, nullptr);
        GameSessionStatics()->instance = nullptr;
        if (m_DataPath != nullptr)
            RegisterInternalCallDouble<InternalCalls::Application_get_persistentDataPath>(m_DataPath);
        if (!g_CraftShotFolder.empty())
            nftw(g_CraftShotFolder.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 8, FTW_DEPTH | FTW_PHYS);
        g_CraftShotFolder.clear();
        GameEffectsGLES::TearDown();
    }

    InternalCalls::Application_get_persistentDataPath::Type m_DataPath = nullptr;
    GameObject_Instance* m_SessionHolder = nullptr;
    GameObject_Instance* m_CraftHolder = nullptr;
    PlayerCraft_Instance* m_Craft = nullptr;
};

TEST_P(PlayerCraftScreenshotGLES, TheSavedScreenshotIsThePngOfTheFrameReadBack)
{
    // Three bands, so that a flipped or shifted copy shows.
    Fill(nullptr, ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
    Fill(nullptr, ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f), 0, 3);
    Fill(nullptr, ColorRGBA(0.2f, 0.4f, 1.0f, 1.0f), 6, 8);
    const std::vector<uint8_t> frame = Read(nullptr);
    RenderTexture::SetActive(nullptr);
    const std::string path = g_CraftShotFolder + kResultsImageFileName;
    {
        std::ofstream older(path, std::ios::binary);
        older << "an older picture";
    }

    PlayerCraft_CaptureScreenshot(m_Craft, nullptr);
    Object_Instance* texture = m_Craft->screenshot;
    ASSERT_TRUE(WidgetKit::Alive(texture));
    auto& native = *static_cast<Texture2D*>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(texture)));
    EXPECT_EQ(native.GetStoredWidth(), 16);
    EXPECT_EQ(native.GetStoredHeight(), 8);
    EXPECT_EQ(native.GetStoredFormat(), kTexFormatRGB24);
    EXPECT_EQ(native.GetCreationFlags() & Texture2D::kMipMapsWanted, 0);
    PlayerCraft_SaveScreenshot(m_Craft, nullptr);
    EXPECT_EQ(m_Craft->screenshot, nullptr);

    int width = 0, height = 0;
    const std::vector<uint8_t> saved = DecodeCraftShot(path, width, height);
    ASSERT_FALSE(saved.empty()) << "not a PNG at " << path;
    ASSERT_EQ(width, 16);
    ASSERT_EQ(height, 8);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x)
        {
            const std::vector<uint8_t> want = At(frame, x, y);
            const uint8_t* got = &saved[(size_t(y) * 16 + size_t(x)) * 3];
            ASSERT_EQ(std::vector<int>({got[0], got[1], got[2]}), std::vector<int>({want[0], want[1], want[2]})) << x << "," << y;
        }

    // A discarded screenshot leaves the saved file as it is.
    std::remove(path.c_str());
    PlayerCraft_CaptureScreenshot(m_Craft, nullptr);
    PlayerCraft_DiscardScreenshot(m_Craft, nullptr);
    EXPECT_EQ(m_Craft->screenshot, nullptr);
    PlayerCraft_SaveScreenshot(m_Craft, nullptr);
    EXPECT_FALSE(std::ifstream(path).good());

    // A data folder that cannot be written: the failure is logged and the texture still goes.
    const std::string folder = g_CraftShotFolder;
    g_CraftShotFolder = folder + "/missing";
    PlayerCraft_CaptureScreenshot(m_Craft, nullptr);
    PlayerCraft_SaveScreenshot(m_Craft, nullptr);
    g_CraftShotFolder = folder;
    EXPECT_EQ(m_Craft->screenshot, nullptr);
    EXPECT_EQ(LoggedWith(kCraftScreenshotFailedMessage), 1u);
}
INSTANTIATE_TEST_SUITE_P(API, PlayerCraftScreenshotGLES, testing::Values(3));
}
