// Sampler settings as they reach the device: the effective anisotropy in each filtering mode,
// clamp for non-power-of-two data on restricted devices, and setters that send only changes.
#include "tests/Graphics/Texture/TextureTestSupport.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/Foundation/Logging/LogCapture.h"

namespace
{
class TextureSettings : public TextureTest
{
};

TEST_F(TextureSettings, EffectiveAnisotropyByMode)
{
    struct Case
    {
        int32_t mode, filter, aniso, expected;
    };
    const Case cases[] = {
        {2, 1, 1, 9}, {2, 1, 20, 16}, {2, 0, 8, 1}, {2, 1, 0, 1}, {1, 1, 4, 4},
        {1, 1, 20, 16}, {1, 0, 8, 1}, {0, 2, 8, 1}, {0, 1, 0, 1},
    };
    for (const Case& c : cases)
    {
        Texture::SetAnisotropicFilteringMode(c.mode, true);
        GLTextureSettings settings;
        settings.m_FilterMode = c.filter;
        settings.m_Aniso = c.aniso;
        EXPECT_EQ(settings.GetEffectiveAniso(), c.expected) << "mode " << c.mode << " filter " << c.filter << " aniso " << c.aniso;
    }
}

TEST_F(TextureSettings, OutOfRangeGlobalLimitsAreReportedAndKept)
{
    LogCapture log;
    Texture::SetGlobalAnisoLimits(0, 17);
    int32_t minimum = 0, maximum = 0;
    Texture::GetGlobalAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 17);
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(log.Messages()[0].message, "gUserMinAniso < 1");
    EXPECT_EQ(log.Messages()[1].message, "gUserMaxAniso > 16");
}

TEST_F(TextureSettings, SettersSendOnlyChangesAndModeChangesReachEveryTexture)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(8, 8, kTexFormatRGBA32, 0));
    texture->Apply(false, false);
    m_Device.params.clear();
    texture->SetFilterMode(texture->GetSettings().m_FilterMode);
    texture->SetAnisoLevel(texture->GetSettings().m_Aniso);
    texture->SetWrapMode(texture->GetSettings().m_WrapMode);
    EXPECT_TRUE(m_Device.params.empty());
    texture->SetWrapMode(1);
    ASSERT_EQ(m_Device.params.size(), 1u);
    EXPECT_EQ(m_Device.params[0].wrapMode, 1);

    m_Device.params.clear();
    Texture::SetAnisotropicFilteringMode(2);
    ASSERT_EQ(m_Device.params.size(), 1u);
    EXPECT_EQ(m_Device.params[0].anisotropy, 9);
    EXPECT_EQ(m_Device.params[0].colorSpace, 0);  // gamma rendering
}

TEST_F(TextureSettings, NonPowerOfTwoDataIsClampedOnRestrictedDevices)
{
    const struct
    {
        int32_t npot;
        int32_t wrap;
    } cases[] = {{1, 1}, {2, 0}};
    for (const auto& c : cases)
    {
        GetGraphicsCaps().npotSupport = c.npot;
        m_Device.params.clear();
        GLTextureSettings settings;
        settings.Apply(5, 2, false, 0, 2, true);
        ASSERT_EQ(m_Device.params.size(), 1u);
        EXPECT_EQ(m_Device.params[0].wrapMode, c.wrap) << "support " << c.npot;
    }
}
}
