// The screen manager's LowerResBlitTexture: made once through the class registry with hide flags
// 61, a 2D texture with the display's size that keeps no pixels, whose handle leaves the texture
// map when it goes.
#include <gtest/gtest.h>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Texture/LowerResBlitTexture.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "tests/Graphics/Texture/TextureTestSupport.h"

namespace
{
    class BlitScreen : public ScreenManager
    {
    public:
        int GetWidth() const override { return 640; }
        int GetHeight() const override { return 480; }
    };

    class LowerResBlitTextureTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(BlitScreen, kMemManager); });
            InitScreenManager();
        }
        void TearDown() override
        {
            ReleaseScreenManager();
            SetScreenManagerFactory(nullptr);
        }
    };
}

TEST_F(LowerResBlitTextureTest, TheScreenManagerMakesOneHiddenDisplayTextureAndKeepsIt)
{
    Object* made = GetScreenManager()->GetLowerResBlitTexture();
    LowerResBlitTexture* texture = dynamic_pptr_cast<LowerResBlitTexture>(made);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetClassIDVirtual(), kClassID_LowerResBlitTexture);
    EXPECT_EQ(texture->GetHideFlags(), 61);
    EXPECT_EQ(GetScreenManager()->GetLowerResBlitTexture(), made);

    EXPECT_EQ(texture->GetDimension(), 2);
    const TextureHandle handle = 0x7001;
    texture->SetDeviceTexture(handle, 320, 240);
    EXPECT_EQ(texture->GetStoredWidth(), 320);
    EXPECT_EQ(texture->GetStoredHeight(), 240);
    EXPECT_EQ(Texture::FindTextureByID(handle), texture);
    // No pixels to read back.
    uint8_t pixel[4] = {};
    EXPECT_FALSE(texture->ReadImageInto(ImageReference(1, 1, 4, 4, pixel), 0, false, 0));

    const InstanceID first = texture->GetInstanceID();
    Object::DeleteObject(texture);
    EXPECT_EQ(Texture::FindTextureByID(handle), nullptr);
    // Made anew on the next use.
    Object* again = GetScreenManager()->GetLowerResBlitTexture();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetInstanceID(), first);
    Object::DeleteObject(again);
}
