// A Metal device over the stand-in, as the shell hands it out, with a back buffer, a pair of
// programs and a position-only vertex buffer. Every test ends with an empty validation log and
// no live Metal object.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>
#include "Platform/Metal/MetalStandIn.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"

class MetalDeviceTest : public ::testing::Test
{
protected:
    static constexpr int32_t kWidth = 64;
    static constexpr int32_t kHeight = 48;

    void SetUp() override
    {
        m_SavedCaps = GetGraphicsCaps();
        MetalStandInConfigure(Settings());
        MetalStandInClearValidationLog();
        MetalStandInClearRecording();
        ASSERT_EQ(MetalLiveObjectCount(), 0);
        s_Device = MetalStandInCreateSystemDefaultDevice();
        s_Queue = s_Device->newCommandQueue();
        s_AtLeast81 = true;
        SetMetalShellInterface(StandInShell());
        device.reset(static_cast<GfxDeviceMetal*>(CreateGfxDeviceMetal()));
        ASSERT_EQ(MetalStandInValidationLog(), std::vector<std::string>());
        ASSERT_NE(device, nullptr);
        color = Surface(kMetalPixelFormatBGRA8Unorm, kWidth, kHeight, 1, true);
        color->backBuffer = 1;
        depth = Surface(kMetalPixelFormatDepth32Float_Stencil8, kWidth, kHeight, 1, false);
        depth->backBuffer = 1;
        // One combined depth-stencil texture serves both attachments.
        MetalAssign(depth->stencilTexture, depth->metalTexture);

        MetalLibrary* library = s_Device->newLibraryWithSource(
            "vertex float4 test_vertex(float4 p [[attribute(0)]]) { return p; }\n"
            "vertex float4 other_vertex(float4 p [[attribute(0)]]) { return p; }\n"
            "fragment half4 test_fragment() { return half4(1); }\n",
            nullptr);
        vertexFunction = library->newFunctionWithName("test_vertex");
        otherFunction = library->newFunctionWithName("other_vertex");
        fragmentFunction = library->newFunctionWithName("test_fragment");
        library->release();
        vertexProgram.reset(new GpuProgramMetal(vertexFunction, "TestVertex"));
        fragmentProgram.reset(new GpuProgramMetal(fragmentFunction, "TestFragment"));
        BindPrograms(vertexProgram.get(), fragmentProgram.get());

        vertices = device->CreateVertexBuffer();
        std::vector<float> data(3 * 64, 0.5f);
        device->UpdateBuffer(vertices, 0, 0, data.size() * sizeof(float), data.data(), 0);
        VertexChannelLayout layout;
        layout.channels[0] = {0, 0, 0, 3};  // position: stream 0, float3
        declaration = device->GetVertexDeclaration(layout);
        channels.Bind(0, 12);  // vertex input 0 reads channel 0
    }

    void TearDown() override
    {
        device->DeleteBuffer(vertices);
        vertexProgram.reset();
        fragmentProgram.reset();
        for (RenderSurfaceMetal* surface : m_Surfaces)
        {
            device->ReleaseRenderSurface(surface);
            delete surface;
        }
        m_Surfaces.clear();
        device.reset();
        MetalRelease(vertexFunction);
        MetalRelease(otherFunction);
        MetalRelease(fragmentFunction);
        MetalRelease(s_Queue);
        MetalRelease(s_Device);
        SetMetalShellInterface(MetalShellInterface());
        MetalStandInWaitIdle();
        MetalStandInClearRecording();
        EXPECT_EQ(MetalStandInValidationLog(), std::vector<std::string>());
        EXPECT_EQ(MetalLiveObjectCount(), 0);
        MetalStandInConfigure(MetalStandInSettings());
        GetGraphicsCaps() = m_SavedCaps;
    }

    virtual MetalStandInSettings Settings() const { return MetalStandInSettings(); }

    static MetalShellInterface StandInShell()
    {
        MetalShellInterface shell;
        shell.getBundle = [] { return MetalStandInBundle(); };
        shell.getDevice = [] { return s_Device; };
        shell.getCommandQueue = [] { return s_Queue; };
        shell.isAtLeast81 = [] { return s_AtLeast81; };
        shell.getPhysicalMemoryMB = []() -> uint32_t { return 1000; };
        shell.getScreenSize = [](uint32_t& w, uint32_t& h) { w = kWidth, h = kHeight; };
        return shell;
    }

    // A surface with its own texture (a cube texture for dimension 4); the test owns it.
    RenderSurfaceMetal* Surface(MetalPixelFormat format, int32_t w, int32_t h, int32_t samples, bool isColor,
                                int32_t dimension = 2)
    {
        RenderSurfaceMetal* s = new RenderSurfaceMetal;
        std::memset(static_cast<void*>(s), 0, sizeof(*s));
        s->width = w;
        s->height = h;
        s->samples = samples;
        s->dimension = dimension;
        s->colorSurface = isColor ? 1 : 0;
        s->metalTexture = Texture(format, w, h, samples, dimension);
        if (samples > 1 && isColor)
            s->resolveTexture = Texture(format, w, h, 1, dimension);
        m_Surfaces.push_back(s);
        return s;
    }

    MetalTexture* Texture(MetalPixelFormat format, int32_t w, int32_t h, int32_t samples = 1, int32_t dimension = 2)
    {
        MetalTextureDescriptor* d = MetalStandInBundle()->classNamed("MTLTextureDescriptor")->newAs<MetalTextureDescriptor>();
        d->setPixelFormat(format);
        d->setWidth(uint64_t(w));
        d->setHeight(uint64_t(h));
        d->setSampleCount(uint64_t(samples));
        d->setTextureType(dimension == 4 ? kMetalTextureTypeCube
                                         : samples > 1 ? kMetalTextureType2DMultisample : kMetalTextureType2D);
        MetalTexture* t = s_Device->newTextureWithDescriptor(d);
        d->release();
        return t;
    }

    void BindPrograms(GpuProgram* vertex, GpuProgram* fragment)
    {
        GpuProgram* programs[kShaderStageCount] = {vertex, fragment};
        device->SetShadersThreadable(programs, nullptr, nullptr);
    }

    void Frame() { device->BeginFrameMetal(color, depth); }

    void Draw(uint32_t vertexCount = 3, uint32_t baseVertex = 0)
    {
        DrawRange range;
        range.vertexCount = vertexCount;
        range.baseVertex = baseVertex;
        DrawRanges(&range, 1);
    }

    void DrawRanges(const DrawRange* ranges, int32_t count, IndexBuffer* indices = nullptr)
    {
        VertexStream stream;
        stream.buffer = vertices;
        stream.stride = 12;
        device->DrawBuffers(indices, &stream, 1, ranges, count, declaration, channels);
    }

    // Present, end the frame and let the stand-in perform the command buffer.
    void FinishFrame()
    {
        device->PresentFrame();
        MetalCommandBuffer* buffer = device->EndFrameMetal();
        ASSERT_NE(buffer, nullptr);
        buffer->commit();
        buffer->waitUntilCompleted();
        buffer->release();
    }

    // Present and end the frame; the buffer completes as the stand-in's completion mode says.
    void FinishFrameWithoutWaiting()
    {
        device->PresentFrame();
        MetalCommandBuffer* buffer = device->EndFrameMetal();
        ASSERT_NE(buffer, nullptr);
        buffer->commit();
        buffer->release();
    }

    RenderTargetSetup Targets(RenderSurface* colorSurface, RenderSurface* depthSurface, int32_t cubeFace = -1)
    {
        RenderSurface* colors[1] = {colorSurface};
        return MakeRenderTargetSetup(colorSurface != nullptr ? 1 : 0, colors, depthSurface, 0, cubeFace, 0);
    }

    static const std::vector<MetalRecordedPass>& Passes() { return MetalStandInRecordedPasses(); }
    static const MetalRecordedDraw& LastDraw()
    {
        static const MetalRecordedDraw kNone;
        for (auto pass = Passes().rbegin(); pass != Passes().rend(); ++pass)
            if (!pass->draws.empty())
                return pass->draws.back();
        ADD_FAILURE() << "no draw was recorded";
        return kNone;
    }

    struct DeviceDeleter
    {
        void operator()(GfxDeviceMetal* d) const { VEXEL_DELETE(d, kMemGfxDevice); }
    };
    std::unique_ptr<GfxDeviceMetal, DeviceDeleter> device;
    RenderSurfaceMetal* color = nullptr;
    RenderSurfaceMetal* depth = nullptr;
    MetalFunction* vertexFunction = nullptr;
    MetalFunction* otherFunction = nullptr;
    MetalFunction* fragmentFunction = nullptr;
    std::unique_ptr<GpuProgramMetal> vertexProgram, fragmentProgram;
    VertexBuffer* vertices = nullptr;
    VertexDeclaration* declaration = nullptr;
    ChannelAssigns channels;

    static inline MetalDevice* s_Device = nullptr;
    static inline MetalCommandQueue* s_Queue = nullptr;
    static inline bool s_AtLeast81 = true;

private:
    std::vector<RenderSurfaceMetal*> m_Surfaces;
    GraphicsCaps m_SavedCaps;
};
