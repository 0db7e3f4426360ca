// What the texture module installs below it and its script-side creation: the quality level's
// texture receiver, the device-creation finishing step, the upload query of loads, and a script's
// Texture2D that the texture refuses, which leaves no object behind.
#include "tests/Graphics/Texture/TextureTestSupport.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/Graphics/Texture/TextureModule.h"
#include "Runtime/GraphicsDevice/AsyncUploadManager.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"
#include "ScriptApi/Rendering/Texture.h"

namespace
{
class TextureModule : public TextureTest
{
};

size_t LiveTextures()
{
    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindAllDerivedObjects(kClassID_Texture2D, textures, false);
    return textures.size();
}

TEST_F(TextureModule, QualityLevelSetsTheLimitAndAnisotropicMode)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(64, 64, kTexFormatRGBA32));
    texture->Apply(false, false);
    m_Device.uploads.clear();
    QualitySetting level;
    level.textureQuality = 1;
    level.anisotropicTextures = 2;
    ApplyQualityLevelToTextures(level, 0);
    EXPECT_EQ(Texture::GetMasterTextureLimit(), 1);
    EXPECT_EQ(Texture::GetAnisotropicFilteringMode(), 2);
    ASSERT_EQ(m_Device.uploads.size(), 1u);
    EXPECT_EQ(m_Device.uploads[0].width, 32);
}

TEST_F(TextureModule, InstalledHooksReachTheTextureModule)
{
    const GfxDeviceCreationHooks saved = GetGfxDeviceCreationHooks();
    InstallTextureModule();
    ASSERT_NE(GetGfxDeviceCreationHooks().finishCapabilities, nullptr);
    GetGraphicsCaps().hasDeferredShading = true;
    GetGfxDeviceCreationHooks().finishCapabilities(m_Device);
    EXPECT_FALSE(GetGraphicsCaps().hasDeferredShading);

    // An object that is no texture has no asynchronous upload.
    Texture2D* texture = NewTexture();
    AsyncUploadRecord* record = reinterpret_cast<AsyncUploadRecord*>(1);
    int32_t fence = 7;
    EXPECT_FALSE(UploadTextureAsync(*texture, record, fence));  // no streamed data
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(fence, 0);
    SetGfxDeviceCreationHooks(saved);
}

TEST_F(TextureModule, ScriptCreationRefusedLeavesNoObject)
{
    LogCapture log;
    const size_t before = LiveTextures();
    EXPECT_EQ(CreateTexture2DForScript(-1, 4, kTexFormatARGB32, true, false, 0), nullptr);
    EXPECT_EQ(CreateTexture2DForScript(4, 4, 24, true, false, 0), nullptr);
    EXPECT_EQ(LiveTextures(), before);

    Texture2D* texture = CreateTexture2DForScript(4, 4, kTexFormatARGB32, true, false, 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetStoredColorSpace(), 1);  // gamma storage
    EXPECT_EQ(texture->GetMipLevelCount(), 3);
    EXPECT_EQ(LiveTextures(), before + 1);
    Object::DeleteObject(texture);
}

// Through the managed class: `new Texture2D(-1, 4)` raises the engine's exception with its text and
// leaves no texture; a valid one is made and bound to its wrapper.
TEST_F(TextureModule, AScriptTextureOfInvalidSizeRaisesAndLeavesNoObject)
{
    LogCapture log;
    const size_t before = LiveTextures();
    auto* refused = reinterpret_cast<VexelEngine::Object_Instance*>(NewManagedObject(&VexelEngine::Texture2D_Class));
    ManagedException* raised = ClassLibraryTests::Catch([&] { VexelEngine::Texture2D_ctor(refused, -1, 4, nullptr); });
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(ClassLibraryTests::ClassName(raised), "VexelEngine.VexelException");
    EXPECT_EQ(ClassLibraryTests::Utf8(raised->message), "Failed to create texture because of invalid parameters.");
    EXPECT_EQ(LiveTextures(), before);

    auto* made = reinterpret_cast<VexelEngine::Object_Instance*>(NewManagedObject(&VexelEngine::Texture2D_Class));
    EXPECT_EQ(ClassLibraryTests::Catch([&] { VexelEngine::Texture2D_ctor(made, 4, 2, nullptr); }), nullptr);
    ASSERT_EQ(LiveTextures(), before + 1);
    EXPECT_EQ(VexelEngine::Texture_get_width(made, nullptr), 4);
    EXPECT_EQ(VexelEngine::Texture_get_height(made, nullptr), 2);
    Object::DeleteObject(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(made)));
}
}
