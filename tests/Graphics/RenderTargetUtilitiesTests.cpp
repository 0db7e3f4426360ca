// The render-target utilities on a recording device with the built-in clear shader loaded: which
// clears use the device and which draw a quad, a clear shader without its eight passes, the blit
// quad's corners, and a render texture bound as a sheet's texture property.
#include <vector>
#include "Runtime/Graphics/RenderTargetUtilities.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "tests/Graphics/ShaderTestSupport.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"

namespace
{
class QuadRecordingDevice : public ShaderTestDevice
{
public:
    QuadRecordingDevice() : ShaderTestDevice(kGfxRendererNone) {}
    void ImmediateTexCoordAll(float x, float y, float z) override
    {
        texCoords.push_back({x, y});
        ShaderTestDevice::ImmediateTexCoordAll(x, y, z);
    }
    void ImmediateVertex(float x, float y, float z) override
    {
        vertices.push_back({x, y, z});
        ShaderTestDevice::ImmediateVertex(x, y, z);
    }
    struct V2
    {
        float x, y;
        bool operator==(const V2& o) const { return x == o.x && y == o.y; }
    };
    struct V3
    {
        float x, y, z;
        bool operator==(const V3& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    std::vector<V2> texCoords;
    std::vector<V3> vertices;
};

class RenderTargetUtilitiesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = GetGraphicsCaps();
        ASSERT_TRUE(m_Resources.WriteAndLoad());
        ASSERT_NE(Shader::GetClearShader(), nullptr);
        RenderSurface color{}, depth{};
        color.width = depth.width = 200;
        color.height = depth.height = 100;
        color.colorSurface = 1;
        color.backBuffer = depth.backBuffer = 1;
        m_Device.SetBackBufferColorDepthSurface(&color, &depth);
        m_Device.Reset();
    }
    void TearDown() override { GetGraphicsCaps() = m_SavedCaps; }

    QuadRecordingDevice m_Device;
    BuiltinShaderResources m_Resources;
    GraphicsCaps m_SavedCaps;
};

TEST_F(RenderTargetUtilitiesTest, ClearsUseTheDeviceOrAQuad)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    ShaderStateContext& context = *GetGlobalShaderState();
    struct Case
    {
        const char* name;
        bool viewportClear, forceQuads;
        RectInt viewport;
        int32_t deviceClears, quads;
    } cases[] = {
        {"full viewport, clears ignore it", false, false, {0, 0, 200, 100}, 1, 0},
        {"half viewport, clears ignore it", false, false, {0, 0, 100, 100}, 0, 1},
        {"offset viewport, clears ignore it", false, false, {10, 0, 200, 100}, 0, 1},
        {"half viewport, clears honour it", true, false, {0, 0, 100, 100}, 1, 0},
        {"quads forced", true, true, {0, 0, 200, 100}, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        caps.hasViewportClear = c.viewportClear;
        caps.forceQuadClears = c.forceQuads;
        m_Device.SetViewport(c.viewport);
        m_Device.Reset();
        m_Device.vertices.clear();
        ClearRenderTarget(1, ColorRGBA(1, 0, 0, 1), 1.0f, 0, context);
        EXPECT_EQ(m_Device.CountCalls(kGfxSlot_Clear), c.deviceClears);
        EXPECT_EQ(m_Device.CountCalls(kGfxSlot_ImmediateBegin), c.quads);
        if (c.quads != 0)
        {
            const std::vector<QuadRecordingDevice::V3> corners = {{0, 0, -100}, {0, 1, -100}, {1, 1, -100}, {1, 0, -100}};
            EXPECT_EQ(m_Device.vertices, corners);
            EXPECT_FALSE(m_Device.GetWireframe());
        }
    }
}

TEST_F(RenderTargetUtilitiesTest, AClearShaderWithoutEightPassesDrawsNothing)
{
    std::string text = "Shader \"Test/SevenPasses\" {\n  SubShader {\n";
    for (int i = 0; i < 7; ++i)
        text += "    Pass {\n      Program \"vp\" { SubProgram \"gles3 \" { \"vertex\" } }\n"
                "      Program \"fp\" { SubProgram \"gles3 \" { \"fragment\" } }\n    }\n";
    text += "  }\n}\n";
    Shader* seven = m_Resources.FromText(text);
    ASSERT_NE(seven->GetParsedForm(), nullptr);
    ASSERT_EQ(seven->GetParsedForm()->GetActiveSubShader()->GetPassCount(), 7);
    ClearWithQuadUsing(seven, 7, ColorRGBA(0, 1, 0, 1), *GetGlobalShaderState());
    ClearWithQuadUsing(nullptr, 7, ColorRGBA(0, 1, 0, 1), *GetGlobalShaderState());
    EXPECT_EQ(m_Device.CountCalls(kGfxSlot_ImmediateBegin), 0);
    ClearWithQuadUsing(Shader::GetClearShader(), 7, ColorRGBA(0, 1, 0, 1), *GetGlobalShaderState());
    EXPECT_EQ(m_Device.CountCalls(kGfxSlot_ImmediateBegin), 1);
}

TEST_F(RenderTargetUtilitiesTest, BlitQuadCornersAndFlip)
{
    typedef QuadRecordingDevice::V2 V2;
    DrawBlitQuad(m_Device, nullptr, false, 0.5f, 0.75f);
    EXPECT_EQ(m_Device.texCoords, (std::vector<V2>{{0, 0}, {0, 0.75f}, {0.5f, 0.75f}, {0.5f, 0}}));
    m_Device.texCoords.clear();
    DrawBlitQuad(m_Device, nullptr, true, 1.0f, 1.0f);
    EXPECT_EQ(m_Device.texCoords, (std::vector<V2>{{0, 1}, {0, 0}, {1, 0}, {1, 1}}));
    ASSERT_EQ(m_Device.vertices.size(), 8u);
    EXPECT_EQ(m_Device.vertices[2], (QuadRecordingDevice::V3{1, 1, 0.1f}));
}

TEST_F(RenderTargetUtilitiesTest, RenderTextureAsPropertyTexture)
{
    RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(kClassID_RenderTexture, 0, kMemBaseObject, kRegisterLocking));
    texture->SetWidth(64);
    texture->SetHeight(32);
    texture->AwakeAfterLoad(4);
    ShaderPropertySheet sheet(kMemShader);
    const int32_t id = FastPropertyName("_MainTex").index;
    SetRenderTextureAsPropertyTexture(*texture, id, sheet);
    const int32_t offset = sheet.FindTextureProperty(id);
    ASSERT_GE(offset, 0);
    const SheetTextureRecord record = sheet.GetTextureAtOffset(offset);
    EXPECT_EQ(record.textureId, texture->GetTextureHandle());
    const Vector4f st = sheet.GetVectorAtOffset(record.scaleOffsetOffset);
    EXPECT_EQ(st.x, 1.0f);
    EXPECT_EQ(st.y, 1.0f);
    EXPECT_EQ(st.z, 0.0f);
    EXPECT_EQ(st.w, 0.0f);
    Object::DeleteObject(texture);
}
}
