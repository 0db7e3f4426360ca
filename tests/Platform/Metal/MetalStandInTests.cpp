#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>
#include "Platform/Metal/MetalStandIn.h"

namespace
{
    // Every test starts and ends with no live object and an empty validation log, unless it
    // read the log itself.
    class MetalStandIn : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            MetalStandInConfigure(MetalStandInSettings());
            MetalStandInClearValidationLog();
            MetalStandInClearRecording();
            ASSERT_EQ(MetalLiveObjectCount(), 0);
            device = MetalStandInCreateSystemDefaultDevice();
            queue = device->newCommandQueue();
        }
        void TearDown() override
        {
            MetalRelease(queue);
            MetalRelease(device);
            MetalStandInWaitIdle();
            MetalStandInClearRecording();
            EXPECT_EQ(MetalStandInValidationLog(), std::vector<std::string>());
            EXPECT_EQ(MetalLiveObjectCount(), 0);
            MetalStandInConfigure(MetalStandInSettings());
        }

        template<class T> T* New(const char* name) { return MetalStandInBundle()->classNamed(name)->newAs<T>(); }

        MetalTexture* Texture(MetalPixelFormat format, uint64_t w, uint64_t h, uint64_t levels = 1, uint64_t samples = 1)
        {
            MetalTextureDescriptor* d = New<MetalTextureDescriptor>("MTLTextureDescriptor");
            d->setPixelFormat(format);
            d->setWidth(w);
            d->setHeight(h);
            d->setMipmapLevelCount(levels);
            d->setSampleCount(samples);
            if (samples > 1)
                d->setTextureType(kMetalTextureType2DMultisample);
            MetalTexture* t = device->newTextureWithDescriptor(d);
            d->release();
            return t;
        }

        MetalRenderPassDescriptor* Pass(MetalTexture* color, MetalLoadAction load, MetalStoreAction store,
                                        MetalTexture* resolve = nullptr)
        {
            MetalRenderPassDescriptor* pass = New<MetalRenderPassDescriptor>("MTLRenderPassDescriptor");
            MetalRenderPassColorAttachmentDescriptor* a =
                New<MetalRenderPassColorAttachmentDescriptor>("MTLRenderPassColorAttachmentDescriptor");
            a->setTexture(color);
            a->setLoadAction(load);
            a->setStoreAction(store);
            a->setResolveTexture(resolve);
            a->setClearColor({1.0, 0.5, 0.0, 1.0});
            pass->colorAttachments().setObject(a, 0);
            a->release();
            return pass;
        }

        std::vector<uint8_t> Read(MetalTexture* t, uint64_t level = 0)
        {
            const uint64_t w = std::max<uint64_t>(1, t->width() >> level), h = std::max<uint64_t>(1, t->height() >> level);
            const uint32_t bpp = MetalStandInBytesPerPixel(t->pixelFormat());
            std::vector<uint8_t> bytes(size_t(w * h * bpp));
            EXPECT_TRUE(t->getBytes(bytes.data(), w * bpp, 0, {{0, 0, 0}, {w, h, 1}}, level, 0));
            return bytes;
        }

        void Run(MetalRenderPassDescriptor* pass)
        {
            MetalCommandBuffer* buffer = queue->commandBuffer();
            buffer->renderCommandEncoderWithDescriptor(pass)->endEncoding();
            buffer->commit();
            buffer->waitUntilCompleted();
            buffer->release();
        }

        MetalDevice* device = nullptr;
        MetalCommandQueue* queue = nullptr;
    };

    const char* const kDescriptorClasses[] = {
        "MTLDepthStencilDescriptor", "MTLStencilDescriptor", "MTLRenderPipelineDescriptor",
        "MTLRenderPipelineColorAttachmentDescriptor", "MTLRenderPassDescriptor", "MTLRenderPassAttachmentDescriptor",
        "MTLRenderPassColorAttachmentDescriptor", "MTLRenderPassDepthAttachmentDescriptor",
        "MTLRenderPassStencilAttachmentDescriptor", "MTLSamplerDescriptor", "MTLVertexDescriptor",
        "MTLVertexAttributeDescriptor", "MTLVertexBufferLayoutDescriptor", "MTLTextureDescriptor"};
}

TEST_F(MetalStandIn, BundleAnswersTheFourteenDescriptorClassesAndNullForOthers)
{
    for (int i = 0; i < 14; ++i)
    {
        const MetalClass* c = MetalStandInBundle()->classNamed(kDescriptorClasses[i]);
        ASSERT_NE(c, nullptr) << kDescriptorClasses[i];
        EXPECT_EQ(int(c->kind()), i);
        MetalObject* object = c->newObject();
        ASSERT_NE(object, nullptr);
        object->release();
    }
    EXPECT_EQ(MetalStandInBundle()->classNamed("MTLDevice"), nullptr);
    EXPECT_EQ(MetalStandInBundle()->classNamed("mtltexturedescriptor"), nullptr);
    EXPECT_EQ(MetalStandInBundle()->classNamed(nullptr), nullptr);
    // A typed `new` refuses a class of another kind.
    EXPECT_EQ(MetalStandInBundle()->classNamed("MTLStencilDescriptor")->newAs<MetalTextureDescriptor>(), nullptr);
}

TEST_F(MetalStandIn, ObjectsLiveUntilTheirLastRelease)
{
    const int64_t before = MetalLiveObjectCount();
    MetalBuffer* buffer = device->newBufferWithLength(16, 0);
    buffer->retain();
    EXPECT_EQ(buffer->retainCount(), 2);
    buffer->release();
    EXPECT_EQ(MetalLiveObjectCount(), before + 1);
    buffer->release();
    EXPECT_EQ(MetalLiveObjectCount(), before);
}

TEST_F(MetalStandIn, TextureRegionsAreBoundedByLevelAndSlice)
{
    MetalTexture* t = Texture(kMetalPixelFormatRGBA8Unorm, 4, 4, 3);
    const uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_TRUE(t->replaceRegion({{3, 3, 0}, {1, 1, 1}}, 0, 0, pixel, 4, 0));
    EXPECT_TRUE(t->replaceRegion({{0, 0, 0}, {1, 1, 1}}, 2, 0, pixel, 4, 0));
    uint8_t out[64] = {};
    EXPECT_TRUE(t->getBytes(out, 4, 0, {{3, 3, 0}, {1, 1, 1}}, 0, 0));
    EXPECT_EQ(std::memcmp(out, pixel, 4), 0);
    struct Case { MetalRegion region; uint64_t level, slice, bytesPerRow; };
    const Case refused[] = {
        {{{4, 0, 0}, {1, 1, 1}}, 0, 0, 4},            // beyond the width
        {{{0, 0, 0}, {2, 2, 1}}, 2, 0, 8},            // level 2 is 1x1
        {{{0, 0, 0}, {1, 1, 1}}, 3, 0, 4},            // no level 3
        {{{0, 0, 0}, {1, 1, 1}}, 0, 1, 4},            // no slice 1
        {{{0, 0, 0}, {4, 1, 1}}, 0, 0, 8},            // rows shorter than the region
        {{{~0ull, 0, 0}, {2, 1, 1}}, 0, 0, 8},        // origin that wraps
    };
    for (const Case& c : refused)
    {
        EXPECT_FALSE(t->replaceRegion(c.region, c.level, c.slice, out, c.bytesPerRow, 0));
        EXPECT_FALSE(t->getBytes(out, c.bytesPerRow, 0, c.region, c.level, c.slice));
    }
    EXPECT_EQ(MetalStandInValidationLog().size(), 2 * (sizeof(refused) / sizeof(refused[0])));
    MetalStandInClearValidationLog();
    t->release();
}

TEST_F(MetalStandIn, LibraryFindsDeclaredFunctionsByNameAndCanBeToldToFail)
{
    const char* source = "#include <x>\nvertex float4 vert_main(uint id [[vertex_id]]) { }\n"
                         "fragment half4  frag_main ( ) {}\n// a comment about vertex shading(\n";
    MetalError* error = nullptr;
    MetalLibrary* library = device->newLibraryWithSource(source, &error);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(error, nullptr);
    MetalFunction* vertex = library->newFunctionWithName("vert_main");
    MetalFunction* fragment = library->newFunctionWithName("frag_main");
    ASSERT_NE(vertex, nullptr);
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(vertex->functionType(), kMetalFunctionTypeVertex);
    EXPECT_EQ(fragment->functionType(), kMetalFunctionTypeFragment);
    EXPECT_EQ(library->newFunctionWithName("shading"), nullptr);
    EXPECT_EQ(library->newFunctionWithName("main"), nullptr);
    vertex->release();
    fragment->release();
    library->release();

    MetalStandInSettings settings;
    settings.failLibraries = true;
    MetalStandInConfigure(settings);
    EXPECT_EQ(device->newLibraryWithSource(source, &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->localizedFailureReason().empty());
    error->release();
}

TEST_F(MetalStandIn, PipelineDescriptorsAreValidated)
{
    MetalLibrary* library = device->newLibraryWithSource("vertex float4 v() {} fragment half4 f() {}", nullptr);
    MetalFunction* v = library->newFunctionWithName("v");
    MetalFunction* f = library->newFunctionWithName("f");
    struct Case
    {
        const char* what;
        bool vertex, fragmentAsVertex;
        MetalVertexFormat format;
        uint64_t bufferIndex;
        bool layout;
        MetalPixelFormat depth, stencil;
        uint64_t samples;
        bool valid;
    };
    const Case cases[] = {
        {"valid", true, false, kMetalVertexFormatFloat4, 1, true, kMetalPixelFormatDepth32Float, kMetalPixelFormatInvalid, 4, true},
        {"no vertex function", false, false, kMetalVertexFormatFloat4, 1, true, kMetalPixelFormatInvalid, kMetalPixelFormatInvalid, 1, false},
        {"fragment as vertex", true, true, kMetalVertexFormatFloat4, 1, true, kMetalPixelFormatInvalid, kMetalPixelFormatInvalid, 1, false},
        {"attribute without format", true, false, kMetalVertexFormatInvalid, 1, true, kMetalPixelFormatInvalid, kMetalPixelFormatInvalid, 1, false},
        {"buffer index 31", true, false, kMetalVertexFormatFloat4, 31, true, kMetalPixelFormatInvalid, kMetalPixelFormatInvalid, 1, false},
        {"buffer without layout", true, false, kMetalVertexFormatFloat4, 2, false, kMetalPixelFormatInvalid, kMetalPixelFormatInvalid, 1, false},
        {"colour format as depth", true, false, kMetalVertexFormatFloat4, 1, true, kMetalPixelFormatRGBA8Unorm, kMetalPixelFormatInvalid, 1, false},
        {"depth-only format as stencil", true, false, kMetalVertexFormatFloat4, 1, true, kMetalPixelFormatInvalid, kMetalPixelFormatDepth32Float, 1, false},
        {"combined depth-stencil", true, false, kMetalVertexFormatFloat4, 1, true, kMetalPixelFormatDepth32Float_Stencil8, kMetalPixelFormatDepth32Float_Stencil8, 8, true},
        {"3 samples", true, false, kMetalVertexFormatFloat4, 1, true, kMetalPixelFormatInvalid, kMetalPixelFormatInvalid, 3, false},
    };
    for (const Case& c : cases)
    {
        MetalRenderPipelineDescriptor* d = New<MetalRenderPipelineDescriptor>("MTLRenderPipelineDescriptor");
        d->setVertexFunction(c.vertex ? (c.fragmentAsVertex ? f : v) : nullptr);
        d->setFragmentFunction(f);
        MetalVertexAttributeDescriptor* a = New<MetalVertexAttributeDescriptor>("MTLVertexAttributeDescriptor");
        a->setFormat(c.format);
        a->setBufferIndex(c.bufferIndex);
        d->vertexDescriptor()->attributes().setObject(a, 0);
        a->release();
        MetalVertexBufferLayoutDescriptor* l = New<MetalVertexBufferLayoutDescriptor>("MTLVertexBufferLayoutDescriptor");
        l->setStride(16);
        if (c.layout)
            d->vertexDescriptor()->layouts().setObject(l, 1);
        l->release();
        d->setDepthAttachmentPixelFormat(c.depth);
        d->setStencilAttachmentPixelFormat(c.stencil);
        d->setSampleCount(c.samples);
        MetalError* error = nullptr;
        MetalRenderPipelineState* state = device->newRenderPipelineStateWithDescriptor(d, &error);
        EXPECT_EQ(state != nullptr, c.valid) << c.what;
        EXPECT_EQ(error == nullptr, c.valid) << c.what;
        if (state != nullptr)
        {
            // The state keeps what it was made from.
            const MetalPipelineSnapshot* s = MetalStandInPipelineSnapshot(state);
            EXPECT_EQ(s->sampleCount, c.samples);
            EXPECT_EQ(s->attributes[0].format, c.format);
            EXPECT_EQ(s->vertexFunction, "v");
        }
        MetalRelease(state);
        MetalRelease(error);
        d->release();
    }
    // A vertex function that reads attributes 0 and 2 needs both described.
    MetalLibrary* reading = device->newLibraryWithSource(
        "struct In { float4 p [[attribute(0)]]; float2 t [[attribute(2)]]; };\nvertex float4 w(In i [[stage_in]]) {}", nullptr);
    MetalFunction* w = reading->newFunctionWithName("w");
    for (const bool describeBoth : {false, true})
    {
        MetalRenderPipelineDescriptor* d = New<MetalRenderPipelineDescriptor>("MTLRenderPipelineDescriptor");
        d->setVertexFunction(w);
        for (uint64_t index : describeBoth ? std::vector<uint64_t>{0, 2} : std::vector<uint64_t>{0})
        {
            MetalVertexAttributeDescriptor* a = New<MetalVertexAttributeDescriptor>("MTLVertexAttributeDescriptor");
            a->setFormat(kMetalVertexFormatFloat4);
            a->setBufferIndex(1);
            d->vertexDescriptor()->attributes().setObject(a, index);
            a->release();
        }
        MetalVertexBufferLayoutDescriptor* l = New<MetalVertexBufferLayoutDescriptor>("MTLVertexBufferLayoutDescriptor");
        l->setStride(16);
        d->vertexDescriptor()->layouts().setObject(l, 1);
        l->release();
        MetalError* error = nullptr;
        MetalRenderPipelineState* state = device->newRenderPipelineStateWithDescriptor(d, &error);
        EXPECT_EQ(state != nullptr, describeBoth);
        if (error != nullptr)
        {
            EXPECT_NE(error->localizedFailureReason().find("reads attribute 2"), std::string::npos) << error->localizedFailureReason();
        }
        MetalRelease(state);
        MetalRelease(error);
        d->release();
    }
    w->release();
    reading->release();
    v->release();
    f->release();
    library->release();
}

TEST_F(MetalStandIn, EncodersReportMisuse)
{
    MetalTexture* color = Texture(kMetalPixelFormatRGBA8Unorm, 8, 8);
    MetalTexture* other = Texture(kMetalPixelFormatBGRA8Unorm, 8, 8);
    MetalRenderPassDescriptor* pass = Pass(color, kMetalLoadActionLoad, kMetalStoreActionStore);
    MetalLibrary* library = device->newLibraryWithSource("vertex float4 v() {}", nullptr);
    MetalFunction* v = library->newFunctionWithName("v");
    MetalRenderPipelineDescriptor* d = New<MetalRenderPipelineDescriptor>("MTLRenderPipelineDescriptor");
    d->setVertexFunction(v);
    MetalRenderPipelineColorAttachmentDescriptor* c =
        New<MetalRenderPipelineColorAttachmentDescriptor>("MTLRenderPipelineColorAttachmentDescriptor");
    c->setPixelFormat(kMetalPixelFormatBGRA8Unorm);
    d->colorAttachments().setObject(c, 0);
    c->release();
    MetalRenderPipelineState* bgra = device->newRenderPipelineStateWithDescriptor(d, nullptr);

    MetalCommandBuffer* buffer = queue->commandBuffer();
    MetalRenderCommandEncoder* encoder = buffer->renderCommandEncoderWithDescriptor(pass);
    ASSERT_NE(encoder, nullptr);
    struct Step { const char* expected; std::function<void()> act; };
    const Step steps[] = {
        {"draw without a render pipeline state", [&] { encoder->drawPrimitives(kMetalPrimitiveTypeTriangle, 0, 3); }},
        {"a second encoder", [&] { EXPECT_EQ(buffer->blitCommandEncoder(), nullptr); }},
        {"outside the render pass attachment", [&] { encoder->setScissorRect({4, 4, 8, 2}); }},
        {"does not match attachment 0", [&] { encoder->setRenderPipelineState(bgra); encoder->drawPrimitives(kMetalPrimitiveTypeTriangle, 0, 3); }},
        {"after endEncoding", [&] { encoder->endEncoding(); encoder->setCullMode(kMetalCullModeBack); }},
    };
    for (const Step& step : steps)
    {
        MetalStandInClearValidationLog();
        step.act();
        const std::vector<std::string> log = MetalStandInValidationLog();
        ASSERT_EQ(log.size(), 1u) << step.expected;
        EXPECT_NE(log[0].find(step.expected), std::string::npos) << log[0];
    }
    MetalStandInClearValidationLog();
    // A scissor inside the attachment is fine; so is a second encoder once the first ended.
    MetalBlitCommandEncoder* blit = buffer->blitCommandEncoder();
    ASSERT_NE(blit, nullptr);
    blit->endEncoding();
    buffer->commit();
    buffer->release();
    bgra->release();
    d->release();
    v->release();
    library->release();
    pass->release();
    color->release();
    other->release();
}

TEST_F(MetalStandIn, CommitClearsDiscardsAndResolves)
{
    MetalTexture* color = Texture(kMetalPixelFormatBGRA8Unorm, 2, 2);
    MetalRenderPassDescriptor* clear = Pass(color, kMetalLoadActionClear, kMetalStoreActionStore);
    Run(clear);
    // BGRA bytes of (1, 0.5, 0, 1).
    EXPECT_EQ(Read(color), std::vector<uint8_t>({0, 128, 255, 255, 0, 128, 255, 255, 0, 128, 255, 255, 0, 128, 255, 255}));

    MetalRenderPassDescriptor* discard = Pass(color, kMetalLoadActionLoad, kMetalStoreActionDontCare);
    Run(discard);
    EXPECT_EQ(Read(color), std::vector<uint8_t>(16, 0xCD));

    MetalTexture* msaa = Texture(kMetalPixelFormatRGBA8Unorm, 2, 2, 1, 4);
    MetalTexture* resolved = Texture(kMetalPixelFormatRGBA8Unorm, 2, 2);
    MetalRenderPassDescriptor* resolve = Pass(msaa, kMetalLoadActionClear, kMetalStoreActionMultisampleResolve, resolved);
    Run(resolve);
    EXPECT_EQ(Read(resolved), std::vector<uint8_t>({255, 128, 0, 255, 255, 128, 0, 255, 255, 128, 0, 255, 255, 128, 0, 255}));
    for (MetalObject* o : std::initializer_list<MetalObject*>{clear, discard, resolve, color, msaa, resolved})
        o->release();
}

TEST_F(MetalStandIn, BlitsCopyAndBoxFilterMipmaps)
{
    MetalTexture* t = Texture(kMetalPixelFormatRGBA8Unorm, 2, 2, 2);
    const uint8_t pixels[16] = {0, 0, 0, 0, 100, 100, 100, 100, 200, 200, 200, 200, 255, 255, 255, 255};
    ASSERT_TRUE(t->replaceRegion({{0, 0, 0}, {2, 2, 1}}, 0, 0, pixels, 8, 0));
    MetalTexture* copy = Texture(kMetalPixelFormatRGBA8Unorm, 2, 2);
    MetalBuffer* from = device->newBufferWithBytes(pixels, 16, 0);
    MetalBuffer* to = device->newBufferWithLength(16, 0);
    MetalCommandBuffer* buffer = queue->commandBuffer();
    MetalBlitCommandEncoder* blit = buffer->blitCommandEncoder();
    blit->generateMipmapsForTexture(t);
    blit->copyFromTexture(t, 0, 0, {1, 1, 0}, {1, 1, 1}, copy, 0, 0, {0, 0, 0});
    blit->copyFromBuffer(from, 4, to, 0, 12);
    blit->endEncoding();
    // Nothing happens before commit.
    EXPECT_EQ(Read(t, 1), std::vector<uint8_t>(4, 0));
    buffer->commit();
    buffer->waitUntilCompleted();
    buffer->release();
    EXPECT_EQ(Read(t, 1), std::vector<uint8_t>(4, 139));  // (0 + 100 + 200 + 255 + 2) / 4
    EXPECT_EQ(Read(copy)[0], 255);
    EXPECT_EQ(static_cast<uint8_t*>(to->contents())[0], 100);
    for (MetalObject* o : std::initializer_list<MetalObject*>{t, copy, from, to})
        o->release();
}

TEST_F(MetalStandIn, CompletionAtOnceOnDemandOrFramesBehindOnTheHandlerThread)
{
    struct Case { MetalStandInCompletion mode; uint32_t behind; int completedBeforeRelease; };
    const Case cases[] = {{kMetalCompleteAtOnce, 0, 3}, {kMetalCompleteOnDemand, 0, 0}, {kMetalCompleteFramesBehind, 2, 1}};
    for (const Case& c : cases)
    {
        MetalStandInSettings settings;
        settings.completion = c.mode;
        settings.framesBehind = c.behind;
        MetalStandInConfigure(settings);
        std::atomic<int> completed{0};
        std::atomic<bool> onOtherThread{true};
        const std::thread::id main = std::this_thread::get_id();
        MetalCommandBuffer* buffers[3];
        for (MetalCommandBuffer*& buffer : buffers)
        {
            buffer = queue->commandBuffer();
            buffer->addCompletedHandler([&](MetalCommandBuffer*) {
                if (std::this_thread::get_id() == main)
                    onOtherThread = false;
                completed++;
            });
            buffer->commit();
        }
        if (c.mode == kMetalCompleteAtOnce)
            buffers[2]->waitUntilCompleted();
        else
        {
            // Buffers wait for the stand-in's say: only the settled ones complete.
            MetalStandInWaitForHandlers();
            EXPECT_EQ(completed.load(), c.completedBeforeRelease) << int(c.mode);
            EXPECT_NE(buffers[2]->status(), kMetalCommandBufferStatusCompleted);
            buffers[1]->waitUntilCompleted();
            EXPECT_EQ(buffers[0]->status(), kMetalCommandBufferStatusCompleted);
            MetalStandInCompletePending();
        }
        MetalStandInWaitIdle();
        EXPECT_EQ(completed.load(), 3);
        EXPECT_TRUE(onOtherThread.load());
        for (MetalCommandBuffer* buffer : buffers)
            buffer->release();
    }
}

namespace
{
    // A drawable as a layer hands it out: its texture, and whether it was shown.
    class TestDrawable : public MetalDrawable
    {
    public:
        explicit TestDrawable(MetalTexture* texture) : m_Texture(texture) {}
        ~TestDrawable() override { MetalRelease(m_Texture); }
        MetalTexture* texture() const override { return m_Texture; }
        void present() override
        {
            m_Presented = true;
            ++presents;
        }
        bool isPresented() const override { return m_Presented; }
        int presents = 0;

    private:
        MetalTexture* m_Texture;
        bool m_Presented = false;
    };
}

TEST_F(MetalStandIn, BlockFormatsStoreWholeBlocksAndPVRTCWholeLevels)
{
    struct Case
    {
        MetalPixelFormat format;
        uint32_t blockWidth, blockHeight, bytes, minBlocks;
    };
    const Case cases[] = {{MetalPixelFormat(162), 4, 4, 8, 2}, {MetalPixelFormat(160), 8, 4, 8, 2}, {MetalPixelFormat(180), 4, 4, 8, 1},
                          {MetalPixelFormat(178), 4, 4, 16, 1}, {MetalPixelFormat(212), 8, 8, 16, 1}, {MetalPixelFormat(200), 12, 12, 16, 1}};
    for (const Case& c : cases)
    {
        const MetalStandInFormatInfo info = MetalStandInGetFormatInfo(c.format);
        EXPECT_EQ(info.blockWidth, c.blockWidth) << c.format;
        EXPECT_EQ(info.blockHeight, c.blockHeight) << c.format;
        EXPECT_EQ(info.bytesPerBlock, c.bytes) << c.format;
        EXPECT_EQ(info.minBlocks, c.minBlocks) << c.format;
    }
    // PVRTC: a whole level with 0 row bytes; a level below 8 x 8 still holds 2 x 2 blocks.
    MetalTexture* pvrtc = Texture(MetalPixelFormat(162), 16, 16, 3);
    std::vector<uint8_t> level(128, 7), out(128, 0);
    EXPECT_TRUE(pvrtc->replaceRegion({{0, 0, 0}, {16, 16, 1}}, 0, 0, level.data(), 0, 0));
    EXPECT_TRUE(pvrtc->getBytes(out.data(), 0, 0, {{0, 0, 0}, {16, 16, 1}}, 0, 0));
    EXPECT_EQ(out, level);
    EXPECT_TRUE(pvrtc->replaceRegion({{0, 0, 0}, {4, 4, 1}}, 2, 0, level.data(), 0, 0));
    EXPECT_FALSE(pvrtc->replaceRegion({{0, 0, 0}, {16, 16, 1}}, 0, 0, level.data(), 32, 0));
    EXPECT_FALSE(pvrtc->replaceRegion({{4, 0, 0}, {4, 4, 1}}, 0, 0, level.data(), 0, 0));
    // ETC2: rows of 4 x 4 blocks; a region must start and end on blocks (or the level's edge).
    MetalTexture* etc = Texture(MetalPixelFormat(180), 12, 8);
    std::vector<uint8_t> blocks(48, 3);
    EXPECT_TRUE(etc->replaceRegion({{0, 0, 0}, {12, 8, 1}}, 0, 0, blocks.data(), 24, 0));
    EXPECT_TRUE(etc->replaceRegion({{8, 4, 0}, {4, 4, 1}}, 0, 0, blocks.data(), 8, 0));
    EXPECT_FALSE(etc->replaceRegion({{2, 0, 0}, {4, 4, 1}}, 0, 0, blocks.data(), 8, 0));
    EXPECT_FALSE(etc->replaceRegion({{0, 0, 0}, {12, 8, 1}}, 0, 0, blocks.data(), 16, 0));
    // Blits copy pixel formats only.
    MetalTexture* other = Texture(MetalPixelFormat(180), 12, 8);
    MetalCommandBuffer* buffer = queue->commandBuffer();
    MetalBlitCommandEncoder* blit = buffer->blitCommandEncoder();
    blit->copyFromTexture(etc, 0, 0, {0, 0, 0}, {4, 4, 1}, other, 0, 0, {0, 0, 0});
    blit->endEncoding();
    buffer->commit();
    buffer->release();
    const std::vector<std::string> log = MetalStandInValidationLog();
    MetalStandInClearValidationLog();
    EXPECT_EQ(log.size(), 5u);
    EXPECT_EQ(log.back(), "copyFromTexture: textures, formats or regions do not fit");
    for (MetalTexture* t : {pvrtc, etc, other})
        t->release();
}

TEST_F(MetalStandIn, FramebufferOnlyTexturesCanBeNeitherReadNorSampledNorCopied)
{
    MetalTextureDescriptor* d = New<MetalTextureDescriptor>("MTLTextureDescriptor");
    d->setWidth(4);
    d->setHeight(4);
    d->setPixelFormat(kMetalPixelFormatBGRA8Unorm);
    d->setUsage(kMetalTextureUsageRenderTarget);
    MetalTexture* onlyTarget = device->newTextureWithDescriptor(d);
    d->setUsage(kMetalTextureUsageRenderTarget | kMetalTextureUsageShaderRead);
    MetalTexture* readable = device->newTextureWithDescriptor(d);
    d->release();
    EXPECT_EQ(onlyTarget->usage(), uint64_t(kMetalTextureUsageRenderTarget));
    uint8_t pixel[4];
    EXPECT_FALSE(onlyTarget->getBytes(pixel, 4, 0, {{0, 0, 0}, {1, 1, 1}}, 0, 0));
    EXPECT_TRUE(readable->getBytes(pixel, 4, 0, {{0, 0, 0}, {1, 1, 1}}, 0, 0));
    MetalCommandBuffer* buffer = queue->commandBuffer();
    MetalBlitCommandEncoder* blit = buffer->blitCommandEncoder();
    blit->copyFromTexture(onlyTarget, 0, 0, {0, 0, 0}, {1, 1, 1}, readable, 0, 0, {0, 0, 0});
    blit->endEncoding();
    MetalRenderPassDescriptor* pass = Pass(readable, kMetalLoadActionLoad, kMetalStoreActionStore);
    MetalRenderCommandEncoder* encoder = buffer->renderCommandEncoderWithDescriptor(pass);
    encoder->setFragmentTexture(onlyTarget, 0);
    encoder->endEncoding();
    pass->release();
    buffer->commit();
    buffer->release();
    EXPECT_EQ(MetalStandInValidationLog(),
              (std::vector<std::string>{"getBytes: the texture is framebuffer-only", "copyFromTexture: the source texture is framebuffer-only",
                                        "setFragmentTexture: the texture is framebuffer-only"}));
    MetalStandInClearValidationLog();
    onlyTarget->release();
    readable->release();
}

TEST_F(MetalStandIn, ScheduledDrawablesArePresentedOnceWhenTheirBufferIsCommitted)
{
    TestDrawable* drawable = new TestDrawable(Texture(kMetalPixelFormatBGRA8Unorm, 4, 4));
    MetalCommandBuffer* buffer = queue->commandBuffer();
    buffer->presentDrawable(drawable);
    buffer->presentDrawable(drawable);  // once per buffer
    EXPECT_EQ(drawable->presents, 0);
    buffer->commit();
    EXPECT_EQ(drawable->presents, 1);
    buffer->presentDrawable(drawable);  // after commit
    buffer->release();
    // A drawable already shown is not shown again by another buffer.
    MetalCommandBuffer* second = queue->commandBuffer();
    second->presentDrawable(drawable);
    second->commit();
    second->release();
    EXPECT_EQ(drawable->presents, 1);
    EXPECT_EQ(MetalStandInValidationLog(),
              (std::vector<std::string>{"presentDrawable: the drawable is already scheduled on this command buffer",
                                        "presentDrawable after commit", "presentDrawable: the drawable was already presented"}));
    MetalStandInClearValidationLog();
    drawable->release();
}

TEST_F(MetalStandIn, SamplersKeepTheirDescriptorsSettings)
{
    MetalSamplerDescriptor* d = New<MetalSamplerDescriptor>("MTLSamplerDescriptor");
    d->setMinFilter(kMetalSamplerMinMagFilterLinear);
    d->setMipFilter(kMetalSamplerMipFilterLinear);
    d->setSAddressMode(kMetalSamplerAddressModeRepeat);
    d->setMaxAnisotropy(8);
    d->setLabel("Sampler");
    MetalSamplerState* sampler = device->newSamplerStateWithDescriptor(d);
    d->release();
    const MetalSamplerSnapshot& s = *MetalStandInSamplerSnapshot(sampler);
    EXPECT_EQ(s.minFilter, 1u);
    EXPECT_EQ(s.magFilter, 0u);
    EXPECT_EQ(s.mipFilter, 2u);
    EXPECT_EQ(s.sAddressMode, 2u);
    EXPECT_EQ(s.tAddressMode, 0u);
    EXPECT_EQ(s.maxAnisotropy, 8u);
    EXPECT_EQ(sampler->label(), "Sampler");
    sampler->release();
}
