#include "tests/Graphics/Texture/TextureTestSupport.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Graphics/Texture/TextureClassList.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ObjectClassRegistration.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

namespace
{
class TextureTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StaticCallbackRegistry::RunInitCallbacks();
        RegisterObjectClassesWithTransfers();
        VEXEL_TEXTURE_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        RegisterMonoBehaviourClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        ManagerTable::InitializeClassIDs(GetManagerTable());
        // The engine's script assembly with the texture calls, for the script-side tests.
        ASSERT_TRUE(StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE));
        RegisterTextureInternalCalls();
    }
    void TearDown() override { ManagedRuntimeShutdown(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new TextureTestEnvironment);
}

bool TextureRecordingDevice::UploadTexture2D(TextureHandle texture, int32_t dimension, const void* data, int32_t dataSize,
                                             int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                                             int32_t imageVariant, int32_t colorSpace)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uploads.push_back({texture, width, height, format, mipCount, uploadFlags,
                       p != nullptr && dataSize > 0 ? std::vector<uint8_t>(p, p + dataSize) : std::vector<uint8_t>()});
    return GfxDeviceRecording::UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount, uploadFlags,
                                               imageVariant, colorSpace);
}

void TextureRecordingDevice::SetTextureParams(TextureHandle texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                                              int32_t anisotropy, bool hasMipMaps, int32_t colorSpace, float mipBias, int32_t usage)
{
    params.push_back({texture, filterMode, wrapMode, anisotropy, hasMipMaps, colorSpace});
    GfxDeviceRecording::SetTextureParams(texture, dimension, filterMode, wrapMode, anisotropy, hasMipMaps, colorSpace, mipBias, usage);
}

void TextureRecordingDevice::DeleteTexture(TextureHandle texture)
{
    deleted.push_back(texture);
    GfxDeviceRecording::DeleteTexture(texture);
}

void TextureTest::SetUp()
{
    m_SavedCaps = GetGraphicsCaps();
    SetGfxDevice(&m_Device);
    UseCaps(kGraphicsCapsProfileIOSES3, 2);
}

void TextureTest::TearDown()
{
    for (Texture* texture : m_Textures)
        DestroyObjectHighLevel(texture);
    m_Textures.clear();
    Texture::SetMasterTextureLimit(0, false);
    Texture::SetAnisotropicFilteringMode(1, true);
    SetGfxDevice(nullptr);
    GetGraphicsCaps() = m_SavedCaps;
}

void TextureTest::UseCaps(GraphicsCapsProfile profile, int32_t npotSupport, int32_t maxTextureSize)
{
    ApplyGraphicsCapsProfile(GetGraphicsCaps(), profile);
    GetGraphicsCaps().npotSupport = npotSupport;
    GetGraphicsCaps().maxTextureSize = maxTextureSize;
}

Texture2D* TextureTest::NewTexture() { return NewTextureOfClass<Texture2D>(kClassID_Texture2D); }

Texture* TextureTest::NewTextureObject(int classID)
{
    Texture* texture = static_cast<Texture*>(Object::Produce(classID, 0, kMemBaseObject, kRegisterLocking));
    m_Textures.push_back(texture);
    return texture;
}
