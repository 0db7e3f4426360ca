// Cube maps and volume textures: their creation rules and messages, the sizes of volume mip
// chains, level writes, the cube upload through the device's cube slot (always clamped), also when
// the faces are streamed through the upload manager, mip regeneration per face, and stored records whose counts disagree with their format or that are cut
// short, which are refused and change nothing.
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/GraphicsDevice/AsyncUploadManager.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Graphics/Texture/TextureTestSupport.h"

namespace
{
class CubeRecordingDevice : public TextureRecordingDevice
{
public:
    struct CubeUpload
    {
        TextureHandle texture;
        int32_t dataSize, faceSize, faceWidth, format, mipCount;
        uint32_t flags;
        std::vector<uint8_t> bytes;
    };
    struct VolumeUpload
    {
        TextureHandle texture;
        int32_t dataSize, width, height, depth, format, mipCount;
        uint32_t flags;
    };
    bool UploadTextureCube(TextureHandle texture, const void* data, int32_t dataSize, int32_t faceDataSize, int32_t faceWidth, int32_t format,
                           int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace) override
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        cubes.push_back({texture, dataSize, faceDataSize, faceWidth, format, mipCount, uploadFlags,
                         std::vector<uint8_t>(bytes, bytes + (bytes != nullptr ? dataSize : 0))});
        return TextureRecordingDevice::UploadTextureCube(texture, data, dataSize, faceDataSize, faceWidth, format, mipCount, uploadFlags,
                                                         colorSpace);
    }
    bool UploadTexture3D(TextureHandle texture, const void* data, int32_t dataSize, int32_t width, int32_t height, int32_t depth,
                         int32_t format, int32_t mipCount, uint32_t uploadFlags) override
    {
        volumes.push_back({texture, dataSize, width, height, depth, format, mipCount, uploadFlags});
        return TextureRecordingDevice::UploadTexture3D(texture, data, dataSize, width, height, depth, format, mipCount, uploadFlags);
    }
    std::vector<CubeUpload> cubes;
    std::vector<VolumeUpload> volumes;
};

class CubeAndVolumeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = GetGraphicsCaps();
        ApplyGraphicsCapsProfile(GetGraphicsCaps(), kGraphicsCapsProfileIOSES3);
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyObjectHighLevel(object);
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
    }
    template<class T>
    T* New(int classID)
    {
        T* object = static_cast<T*>(Object::Produce(classID, 0, kMemBaseObject, kRegisterLocking));
        object->SetDefaultValues();
        m_Objects.push_back(object);
        return object;
    }
    static std::vector<std::string> Texts(const LogCapture& log)
    {
        std::vector<std::string> texts;
        for (const LogCapture::Message& m : log.Messages())
            texts.push_back(m.message);
        return texts;
    }

    CubeRecordingDevice m_Device;
    GraphicsCaps m_SavedCaps;
    std::vector<Object*> m_Objects;
};

TEST_F(CubeAndVolumeTest, CubemapCreationRules)
{
    struct Case
    {
        int32_t width, height;
        const char* error;
    } cases[] = {{64, 32, "Cubemap faces must be square"}, {48, 48, "Texture has non-power of two size"}, {32, 32, nullptr}};
    for (const Case& c : cases)
    {
        LogCapture log;
        Cubemap* cube = New<Cubemap>(kClassID_Cubemap);
        EXPECT_EQ(cube->InitTexture(c.width, c.height, kTexFormatRGBA32, 0, 1), c.error == nullptr);
        if (c.error != nullptr)
        {
            EXPECT_EQ(Texts(log), std::vector<std::string>{c.error});
            EXPECT_EQ(cube->GetTextureData(), nullptr);
        }
        else
        {
            // Six faces whatever image count was asked for.
            ASSERT_NE(cube->GetTextureData(), nullptr);
            EXPECT_EQ(cube->GetTextureData()->GetImageCount(), 6);
            EXPECT_EQ(cube->GetDimension(), 4);
        }
    }
}

TEST_F(CubeAndVolumeTest, CubemapUploadsSixFacesClampedAndRebuildsEachFace)
{
    Cubemap* cube = New<Cubemap>(kClassID_Cubemap);
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipMapsWanted, 6));
    cube->GetSettings().m_WrapMode = 0;  // as a stored repeat wrap mode
    SharedTextureData& data = *cube->GetTextureData();
    const int32_t imageSize = data.GetImageSize();
    for (int32_t face = 0; face < 6; ++face)
        std::memset(data.GetData().data() + int64_t(face) * imageSize, face * 40, 4 * 4 * 4);
    cube->ApplyWithMipLevels();
    ASSERT_EQ(m_Device.cubes.size(), 1u);
    EXPECT_EQ(m_Device.cubes[0].dataSize, imageSize * 6);
    EXPECT_EQ(m_Device.cubes[0].faceSize, imageSize);
    EXPECT_EQ(m_Device.cubes[0].faceWidth, 4);
    EXPECT_EQ(m_Device.cubes[0].mipCount, 3);
    EXPECT_EQ(m_Device.cubes[0].flags, 3u);
    EXPECT_EQ(cube->GetSettings().m_WrapMode, 1);
    ASSERT_FALSE(m_Device.params.empty());
    EXPECT_EQ(m_Device.params.back().wrapMode, 1);
    // Level 1 of each face averages its own face only.
    for (int32_t face = 0; face < 6; ++face)
        EXPECT_EQ(data.GetData()[int64_t(face) * imageSize + 4 * 4 * 4], uint8_t(face * 40)) << face;
    cube->ApplyWithoutMipLevels();
    EXPECT_EQ(m_Device.cubes.back().flags, 1u);

    // A block that is not six faces is refused with the assertion text.
    Cubemap* flat = New<Cubemap>(kClassID_Cubemap);
    LogCapture log;
    flat->UploadImageData(false);
    EXPECT_EQ(Texts(log), std::vector<std::string>{"GetGLWidth() != GetGLHeight() || GetImageCount() != 6"});
    EXPECT_EQ(m_Device.cubes.size(), 2u);
}

std::vector<uint8_t> s_StreamFile;

void ReadStreamFile(AsyncUploadReadSlot& slot)
{
    std::memcpy(slot.destination, s_StreamFile.data() + slot.offset, size_t(slot.size));
    slot.status.store(0, std::memory_order_release);
}

// Faces stored beside the file reach the device's cube slot through the upload manager: six faces
// as stored, with the cube's mip count, clamped whatever wrap mode was loaded.
TEST_F(CubeAndVolumeTest, StreamedCubemapUploadsItsSixFacesThroughTheCubeSlot)
{
    SetAsyncUploadManagerReader(&ReadStreamFile);
    Cubemap* cube = New<Cubemap>(kClassID_Cubemap);
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipMapsWanted, 6));
    cube->GetSettings().m_WrapMode = 0;
    const int64_t imageSize = cube->GetTextureData()->GetImageSize();
    s_StreamFile.assign(size_t(16 + imageSize * 6), 0);
    for (int64_t face = 0; face < 6; ++face)
        std::memset(s_StreamFile.data() + 16 + face * imageSize, int(10 + face), size_t(imageSize));
    StreamedResource stream;
    stream.m_Source = "cube.resource";
    stream.m_Offset = 16;
    stream.m_Size = uint64_t(imageSize * 6);
    cube->SetStreamData(stream);

    cube->AwakeAfterLoadThreaded();
    AsyncUploadRecord* record = nullptr;
    int32_t fence = 0;
    cube->GetAsyncUploadTicket(record, fence);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetKind(), 4);
    EXPECT_EQ(record->faceCount, 6);
    EXPECT_EQ(record->GetWrapMode(), 1);
    EXPECT_EQ(record->settings & kAsyncUploadNeedsConversion, 0u);
    EXPECT_EQ(cube->GetSettings().m_WrapMode, 1);
    for (int i = 0; i < 4 && !AsyncUploadManager::IsUploadDone(record, fence); ++i)
        GetAsyncUploadManager()->Update(&m_Device, 1000, 1);
    ASSERT_TRUE(AsyncUploadManager::IsUploadDone(record, fence));
    EXPECT_TRUE(m_Device.uploads.empty());  // nothing went through the 2D slot
    ASSERT_EQ(m_Device.cubes.size(), 1u);
    const CubeRecordingDevice::CubeUpload& upload = m_Device.cubes[0];
    EXPECT_EQ(upload.texture, cube->GetTextureHandle());
    EXPECT_EQ(upload.dataSize, imageSize * 6);
    EXPECT_EQ(upload.faceSize, imageSize);
    EXPECT_EQ(upload.faceWidth, 4);
    EXPECT_EQ(upload.mipCount, 3);
    EXPECT_EQ(upload.flags, 3u);
    ASSERT_EQ(upload.bytes.size(), size_t(imageSize * 6));
    for (int64_t face = 0; face < 6; ++face)
        EXPECT_EQ(upload.bytes[size_t(face * imageSize + imageSize - 1)], uint8_t(10 + face)) << face;
    ASSERT_FALSE(m_Device.params.empty());
    EXPECT_EQ(m_Device.params.back().wrapMode, 1);
    // The main-thread step finds the upload done and drops the CPU copy.
    cube->AwakeAfterLoad(0);
    EXPECT_EQ(cube->GetTextureData(), nullptr);
    EXPECT_EQ(Texture::FindTextureByID(cube->GetTextureHandle()), cube);
    SetAsyncUploadManagerReader(nullptr);
}

TEST_F(CubeAndVolumeTest, Texture3DCreationRulesAndSizes)
{
    struct Case
    {
        const char* name;
        int32_t width, height, depth, format;
        bool mips;
        const char* error;
        uint32_t dataSize;
    } cases[] = {
        {"256 cube with mips", 256, 256, 256, kTexFormatARGB32, true, nullptr, 76695844u},
        {"4 cube with mips", 4, 4, 4, kTexFormatAlpha8, true, nullptr, 64 + 8 + 1},
        {"2048 cube", 2048, 2048, 2048, kTexFormatARGB32, false, "Texture3D is too large", 0},
        {"DXT1", 16, 16, 16, kTexFormatDXT1, false, "Invalid texture format for Texture3D", 0},
        {"RGBA4444", 16, 16, 16, kTexFormatRGBA4444, false, "Invalid texture format for Texture3D", 0},
        {"non power of two", 16, 12, 16, kTexFormatARGB32, false, "Texture3D has non-power of two size", 0},
        {"above 2048", 4096, 1, 1, kTexFormatAlpha8, false, "Texture3D has out of range width / height / depth", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Texture3D* volume = New<Texture3D>(kClassID_Texture3D);
        EXPECT_EQ(volume->InitTexture(c.width, c.height, c.depth, c.format, c.mips), c.error == nullptr);
        if (c.error != nullptr)
        {
            EXPECT_EQ(Texts(log), std::vector<std::string>{c.error});
            EXPECT_EQ(volume->GetVoxelData(), nullptr);
        }
        else
        {
            EXPECT_EQ(volume->GetDataSize(), c.dataSize);
            EXPECT_EQ(volume->GetVoxelData()[0], 0xCD);
        }
        DestroyObjectHighLevel(volume);
        m_Objects.pop_back();
    }
}

TEST_F(CubeAndVolumeTest, Texture3DLevelWritesAndUpload)
{
    Texture3D* volume = New<Texture3D>(kClassID_Texture3D);
    ASSERT_TRUE(volume->InitTexture(4, 4, 4, kTexFormatAlpha8, true));
    // Level 1 is 2 wide and 2 x 2 rows, starting after the 64 texels of level 0.
    std::vector<ColorRGBA> colors(8, ColorRGBA(0, 0, 0, 1));
    EXPECT_TRUE(volume->SetPixels(8, colors.data(), 1));
    for (int32_t i = 0; i < 64; ++i)
        ASSERT_EQ(volume->GetVoxelData()[i], 0xCD) << i;
    for (int32_t i = 64; i < 72; ++i)
        EXPECT_EQ(volume->GetVoxelData()[i], 255) << i;
    EXPECT_EQ(volume->GetVoxelData()[72], 0xCD);

    LogCapture log;
    EXPECT_FALSE(volume->SetPixels(0, colors.data(), 0));
    EXPECT_FALSE(volume->SetPixels(8, colors.data(), 3));
    EXPECT_FALSE(New<Texture3D>(kClassID_Texture3D)->SetPixels(8, colors.data(), 0));
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"Invalid mip level", "Texture has no data"}));

    volume->Apply(false);
    ASSERT_EQ(m_Device.volumes.size(), 1u);
    EXPECT_EQ(m_Device.volumes[0].dataSize, 73);
    EXPECT_EQ(m_Device.volumes[0].mipCount, 3);
    EXPECT_EQ(m_Device.volumes[0].flags, 2u);
    EXPECT_TRUE(volume->IsUploaded());
    volume->Apply(false);
    EXPECT_EQ(m_Device.volumes[1].flags, 0u);

    // Without volume support uploads do nothing and the texture stays not uploaded.
    GetGraphicsCaps().has3DTextures = false;
    Texture3D* other = New<Texture3D>(kClassID_Texture3D);
    ASSERT_TRUE(other->InitTexture(2, 2, 2, kTexFormatRGBA32, false));
    other->Apply(false);
    EXPECT_FALSE(other->IsUploaded());
    EXPECT_EQ(m_Device.volumes.size(), 2u);
}

TEST_F(CubeAndVolumeTest, StoredRecordsRoundTripOrAreRefused)
{
    Texture3D* volume = New<Texture3D>(kClassID_Texture3D);
    ASSERT_TRUE(volume->InitTexture(4, 2, 2, kTexFormatRGBA32, false));
    for (uint32_t i = 0; i < volume->GetDataSize(); ++i)
        volume->GetVoxelData()[i] = uint8_t(i);
    dynamic_array<uint8_t> good(kMemTempAlloc);
    WriteObjectToVector(*volume, good);
    Texture3D* copy = New<Texture3D>(kClassID_Texture3D);
    ReadObjectFromVector(*copy, good);
    ASSERT_EQ(copy->GetDataSize(), 64u);
    EXPECT_EQ(copy->GetDepth(), 2);
    EXPECT_EQ(std::memcmp(copy->GetVoxelData(), volume->GetVoxelData(), 64), 0);

    // With an empty name: width 4, height 8, depth 12, format 16, mips 20, data size 24, then the
    // settings, the typeless byte count at 44 and the voxels from 48.
    struct Case
    {
        const char* name;
        size_t offset;
        int32_t value;
        size_t keep;
    } cases[] = {
        {"depth disagreeing with the bytes", 12, 4, 0},
        {"mip count beyond the chain", 20, 9, 0},
        {"format above 9", 16, 13, 0},
        {"stored data size disagreeing", 24, 1000, 0},
        {"byte count disagreeing", 44, 32, 0},
        {"cut inside the voxels", 0, 0, 80},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(good.begin(), good.begin() + (c.keep != 0 ? c.keep : good.size()));
        if (c.keep == 0)
            std::memcpy(bytes.data() + c.offset, &c.value, 4);
        Texture3D* target = New<Texture3D>(kClassID_Texture3D);
        ASSERT_TRUE(target->InitTexture(2, 2, 2, kTexFormatAlpha8, false));
        const uint8_t* before = target->GetVoxelData();
        LogCapture log;
        ReadObjectFromVector(*target, bytes);
        EXPECT_EQ(target->GetVoxelData(), before);
        EXPECT_EQ(target->GetStoredWidth(), 2);
        EXPECT_EQ(target->GetFormat(), kTexFormatAlpha8);
        bool refused = false;
        for (const LogCapture::Message& message : log.Messages())
            refused = refused || message.message.find("is not loaded") != std::string::npos;
        EXPECT_TRUE(refused);
    }

    // A cube map record whose image count is not six or whose faces are not square is refused.
    Cubemap* cube = New<Cubemap>(kClassID_Cubemap);
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatAlpha8, 0, 6));
    dynamic_array<uint8_t> cubeBytes(kMemTempAlloc);
    WriteObjectToVector(*cube, cubeBytes);
    Cubemap* cubeCopy = New<Cubemap>(kClassID_Cubemap);
    ReadObjectFromVector(*cubeCopy, cubeBytes);
    ASSERT_NE(cubeCopy->GetTextureData(), nullptr);
    EXPECT_EQ(cubeCopy->GetTextureData()->GetImageCount(), 6);
    EXPECT_EQ(cubeCopy->GetSourceTextures().size(), 6u);
    // Image count at 28 (as for a 2D texture); the byte count at 60.
    for (int32_t images : {5, 1})
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(cubeBytes.begin(), cubeBytes.end());
        std::memcpy(bytes.data() + 28, &images, 4);
        const uint32_t byteCount = uint32_t(16 * images);
        std::memcpy(bytes.data() + 60, &byteCount, 4);
        Cubemap* target = New<Cubemap>(kClassID_Cubemap);
        LogCapture log;
        ReadObjectFromVector(*target, bytes);
        EXPECT_EQ(target->GetTextureData(), nullptr) << images;
    }
    dynamic_array<uint8_t> truncated(kMemTempAlloc);
    truncated.assign(cubeBytes.begin(), cubeBytes.begin() + 70);
    Cubemap* cutTarget = New<Cubemap>(kClassID_Cubemap);
    ASSERT_TRUE(cutTarget->InitTexture(2, 2, kTexFormatAlpha8, 0, 6));
    SharedTextureData* before = cutTarget->GetTextureData();
    LogCapture log;
    ReadObjectFromVector(*cutTarget, truncated);
    EXPECT_EQ(cutTarget->GetTextureData(), before);
    EXPECT_EQ(cutTarget->GetStoredWidth(), 2);
}
}
