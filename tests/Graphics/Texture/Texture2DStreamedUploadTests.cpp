// A texture whose pixels are stored beside its file: the loading thread's request reaches the
// asynchronous upload manager with the texture's decisions, the manager reads the bytes and
// uploads them within its frame slice, and the upload query of loads follows the ticket.
#include <cstring>
#include <vector>
#include "Runtime/GraphicsDevice/AsyncUploadManager.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/Graphics/Texture/TextureTestSupport.h"

namespace
{
std::vector<uint8_t> s_File;

void ReadFromMemory(AsyncUploadReadSlot& slot)
{
    std::memcpy(slot.destination, s_File.data() + slot.offset, size_t(slot.size));
    slot.status.store(0, std::memory_order_release);
}

class Texture2DStreamedUpload : public TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        SetAsyncUploadManagerReader(&ReadFromMemory);
    }
    void TearDown() override
    {
        SetAsyncUploadManagerReader(nullptr);
        TextureTest::TearDown();
    }
};

TEST_F(Texture2DStreamedUpload, RequestCarriesTheTexturesDecisionsAndTheBytesArrive)
{
    struct Case
    {
        const char* name;
        int32_t npot, width, height;
        bool converts, second;
    };
    const Case cases[] = {
        {"power of two: the file's bytes as they are", 2, 8, 8, false, false},
        {"restricted, 12 x 8 with mips: converted, unscaled copy too", 1, 12, 8, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseCaps(kGraphicsCapsProfileIOSES2, c.npot);
        Texture2D* texture = NewTexture();
        ASSERT_TRUE(texture->InitTexture(c.width, c.height, kTexFormatRGBA32, Texture2D::kMipMapsWanted));
        const int64_t bytes = CalculateMipChainSize(c.width, c.height, kTexFormatRGBA32, texture->GetMipLevelCount());
        s_File.assign(size_t(16 + bytes), 0);
        for (size_t i = 16; i < s_File.size(); ++i)
            s_File[i] = uint8_t(i);
        StreamedResource stream;
        stream.m_Source = "texture.resource";
        stream.m_Offset = 16;
        stream.m_Size = uint64_t(bytes);
        texture->SetStreamData(stream);

        texture->AwakeAfterLoadThreaded();
        AsyncUploadRecord* record = nullptr;
        int32_t fence = 0;
        texture->GetAsyncUploadTicket(record, fence);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->primaryTexture, texture->GetTextureHandle());
        EXPECT_EQ(record->GetKind(), 2);
        EXPECT_EQ(record->fileOffset, 16u);
        EXPECT_EQ((record->settings & kAsyncUploadNeedsConversion) != 0, c.converts);
        EXPECT_EQ((record->settings & kAsyncUploadSecondTexture) != 0, c.second);
        EXPECT_EQ(texture->IsUnscaledUploaded(), c.second);
        EXPECT_FALSE(AsyncUploadManager::IsUploadDone(record, fence));

        m_Device.uploads.clear();
        for (int i = 0; i < 4 && !AsyncUploadManager::IsUploadDone(record, fence); ++i)
            GetAsyncUploadManager()->Update(&m_Device, 1000, 1);
        ASSERT_TRUE(AsyncUploadManager::IsUploadDone(record, fence));
        ASSERT_EQ(m_Device.uploads.size(), c.second ? 2u : 1u);
        EXPECT_EQ(m_Device.uploads[0].texture, texture->GetTextureHandle());
        if (!c.converts)
        {
            ASSERT_GE(m_Device.uploads[0].bytes.size(), 4u);
            EXPECT_EQ(m_Device.uploads[0].bytes[0], uint8_t(16));
        }
        // The main-thread step finds the upload done and drops the CPU copy.
        texture->AwakeAfterLoad(0);
        EXPECT_EQ(texture->GetTextureData(), nullptr);
        EXPECT_EQ(Texture::FindTextureByID(texture->GetTextureHandle()), texture);
    }
}
}
