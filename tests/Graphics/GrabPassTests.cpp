#include <gtest/gtest.h>
#include <vector>
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "tests/Graphics/ShaderTestSupport.h"

using namespace Tincture;

namespace
{
// Render textures stand for themselves as numbers; the pool counts what is out.
class FakeGrabServices : public GrabPassServices
{
public:
    bool GetCurrentCamera(CameraInfo& camera) override
    {
        camera.viewportWidth = 99.6f;
        camera.viewportHeight = 50.2f;
        camera.pixelRect = RectInt{0, 0, 100, 50};
        camera.usingHDR = hdr;
        return hasCamera;
    }
    bool GetActiveRenderTextureSize(int32_t&, int32_t&) override { return false; }
    RenderTexture* GetTempBuffer(int32_t width, int32_t height, int32_t depth, int32_t format, int32_t, int32_t,
                                 int32_t) override
    {
        requests.push_back({width, height, depth, format});
        ++out;
        return reinterpret_cast<RenderTexture*>(uintptr_t(++next));
    }
    void ReleaseTempBuffer(RenderTexture*) override { --out; }
    void SetName(RenderTexture*, const char*) override {}
    void GrabPixels(RenderTexture*, int32_t, int32_t, int32_t, int32_t) override { ++grabs; }
    void SetFlipped(RenderTexture*, bool) override {}
    void SetFilterMode(RenderTexture*, int32_t) override {}
    int32_t GetTextureId(RenderTexture* texture) override { return int32_t(reinterpret_cast<uintptr_t>(texture)); }
    int32_t GetDimension(RenderTexture*) override { return 2; }

    struct Request { int32_t width, height, depth, format; };
    std::vector<Request> requests;
    bool hasCamera = true, hdr = false;
    int next = 100, out = 0, grabs = 0;
};

int32_t BoundTexture(GlobalShaderState& context, const char* name)
{
    const int32_t offset = context.properties.FindTextureProperty(PropertyNameToID(name));
    return offset < 0 ? 0 : context.properties.GetTextureAtOffset(offset).textureId;
}
}

TEST(GrabPass, NamedGrabsGrabOncePerCameraAndUnnamedGrabsEachTime)
{
    FakeGrabServices services;
    SetGrabPassServices(&services);
    GlobalShaderState context;
    Pass* named[2] = {VEXEL_NEW(Pass, kMemShader, kPassGrab), VEXEL_NEW(Pass, kMemShader, kPassGrab)};
    for (Pass* pass : named)
        pass->SetGrabTextureName(PropertyNameToID("_Refraction"));
    for (Pass* pass : named)
        EXPECT_EQ(pass->ApplyPass(0, nullptr, context, nullptr, 0), nullptr);
    EXPECT_EQ(services.grabs, 1);
    EXPECT_EQ(BoundTexture(context, "_Refraction"), 101);

    Pass* unnamed = VEXEL_NEW(Pass, kMemShader, kPassGrab);
    services.hdr = true;
    unnamed->ApplyPass(0, nullptr, context, nullptr, 0);
    EXPECT_EQ(services.out, 2);
    unnamed->ApplyPass(0, nullptr, context, nullptr, 0);
    EXPECT_EQ(services.out, 2);  // the first shared texture went back when the second was taken
    EXPECT_EQ(services.grabs, 3);
    EXPECT_EQ(BoundTexture(context, "_GrabTexture"), 103);
    ASSERT_EQ(services.requests.size(), 3u);
    EXPECT_EQ(services.requests[0].width, 100);  // viewport rounded
    EXPECT_EQ(services.requests[0].height, 50);
    EXPECT_EQ(services.requests[0].depth, 2);
    EXPECT_EQ(services.requests[0].format, 7);
    EXPECT_EQ(services.requests[2].format, 9);  // high dynamic range

    ReleaseGrabTextures();
    EXPECT_EQ(services.out, 0);
    services.hasCamera = false;
    unnamed->ApplyPass(0, nullptr, context, nullptr, 0);
    EXPECT_EQ(services.grabs, 3);
    for (Pass* pass : named)
        pass->Release();
    unnamed->Release();
    SetGrabPassServices(nullptr);
}
