// Metal programs compiled from source, their constants in the ring's per-draw areas, the constant
// value conversions and the built-in matrices.
#include <cmath>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "tests/GraphicsDevice/Metal/MetalDeviceTestSupport.h"

namespace
{
    const char kVertexSource[] = "vertex float4 xlatMtlMain(float4 p [[attribute(0)]], constant float4x4& m [[buffer(0)]]) { return m * p; }\n";
    const char kFragmentSource[] = "fragment half4 xlatMtlMain(constant float4& c [[buffer(0)]]) { return half4(c); }\n";

    // A program of each stage built by the program factory, with a constant buffer layout: the
    // vertex stage has the MVP at 0 and "_Scale" at 64; the fragment stage "_Tint" at 0.
    class MetalPrograms : public MetalDeviceTest
    {
    protected:
        void SetUp() override
        {
            MetalDeviceTest::SetUp();
            vertex.reset(Create(kGpuProgramTypeMetalVertex, kVertexSource));
            fragment.reset(Create(kGpuProgramTypeMetalFragment, kFragmentSource));
            ASSERT_NE(vertex, nullptr);
            ASSERT_NE(fragment, nullptr);
            vertexLayout.AddConstantBuffer("VertexConstants", 0, 80);
            vertexLayout.AddMatrixParam(0, kShaderParamFloat, "glstate_matrix_mvp", 4, 4, 0);
            vertexLayout.AddVectorParam("_Scale", 64, kShaderParamFloat, 4, 0);
            vertexLayout.MakeReady();
            fragmentLayout.AddConstantBuffer("FragmentConstants", 0, 16);
            fragmentLayout.AddVectorParam("_Tint", 0, kShaderParamFloat, 4, 0);
            fragmentLayout.MakeReady();
        }
        void TearDown() override
        {
            vertex.reset();
            fragment.reset();
            MetalDeviceTest::TearDown();
        }

        static GpuProgramMetal* Create(int32_t type, const char* source)
        {
            CreateGpuProgramOutput output;
            return static_cast<GpuProgramMetal*>(CreateGpuProgramMetal(type, source, output));
        }

        // A prepared stream holding one constant-buffer vector (or nothing with index -1).
        static std::vector<uint8_t> Stream(int32_t index, const float (&value)[4])
        {
            std::vector<uint8_t> s;
            auto word = [&s](int32_t w) { s.insert(s.end(), reinterpret_cast<uint8_t*>(&w), reinterpret_cast<uint8_t*>(&w) + 4); };
            word(-1);  // the global group
            if (index >= 0)
            {
                word(index);
                s.insert(s.end(), reinterpret_cast<const uint8_t*>(value), reinterpret_cast<const uint8_t*>(value) + 16);
            }
            word(-1);
            word(0);   // no textures
            word(-1);  // no buffers
            return s;
        }

        void Bind(const std::vector<uint8_t>& vertexStream, const std::vector<uint8_t>& fragmentStream)
        {
            GpuProgram* programs[kShaderStageCount] = {vertex.get(), fragment.get()};
            const GpuProgramParameters* layouts[kShaderStageCount] = {&vertexLayout, &fragmentLayout};
            const uint8_t* streams[kShaderStageCount] = {vertexStream.data(), fragmentStream.data()};
            device->SetShadersThreadable(programs, layouts, streams);
        }

        // The (buffer, offset) the last draw's stage was bound with.
        static std::pair<const MetalBuffer*, uint64_t> Binding(const char* selector, size_t nth)
        {
            size_t seen = 0;
            for (const MetalRecordedPass& pass : Passes())
                for (const MetalRecordedCall& call : pass.calls)
                    if (std::strcmp(call.selector, selector) == 0 && call.args[2] == 0 && seen++ == nth)
                        return {reinterpret_cast<const MetalBuffer*>(call.args[0]), call.args[1]};
            ADD_FAILURE() << "no " << selector << " number " << nth;
            return {nullptr, 0};
        }

        static const uint8_t* At(const std::pair<const MetalBuffer*, uint64_t>& binding)
        {
            return static_cast<const uint8_t*>(const_cast<MetalBuffer*>(binding.first)->contents()) + binding.second;
        }

        struct ProgramDeleter
        {
            void operator()(GpuProgramMetal* p) const { VEXEL_DELETE(p, kMemGfxDevice); }
        };
        std::unique_ptr<GpuProgramMetal, ProgramDeleter> vertex, fragment;
        GpuProgramParameters vertexLayout, fragmentLayout;
    };

    GpuProgramParameters::ValueParameter Param(int32_t type, bool matrix, int32_t components)
    {
        return GpuProgramParameters::ValueParameter{0, 0, 1, type, uint8_t(matrix ? 4 : 1), uint8_t(components), matrix};
    }

    // Bytes written by one value into a block of 0xAA: the index of the first untouched byte.
    int32_t BytesWritten(const std::vector<uint8_t>& block)
    {
        int32_t last = -1;
        for (size_t i = 0; i < block.size(); ++i)
            if (block[i] != 0xAA)
                last = int32_t(i);
        return last + 1;
    }
}

TEST_F(MetalPrograms, TypeTwentyThreeIsVertexTypeTwentyFourFragmentEachBindingItsConstantsAtIndexZero)
{
    EXPECT_EQ(vertex->GetStage(), kShaderVertex);
    EXPECT_EQ(fragment->GetStage(), kShaderFragment);
    EXPECT_EQ(vertex->GetFunction()->functionType(), kMetalFunctionTypeVertex);
    EXPECT_EQ(fragment->GetFunction()->functionType(), kMetalFunctionTypeFragment);
    EXPECT_TRUE(vertex->IsSupported());
    Frame();
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    Bind(Stream(-1, tint), Stream(0, tint));
    Draw();
    const auto vertexBinding = Binding("setVertexBuffer", 0);
    const auto fragmentBinding = Binding("setFragmentBuffer", 0);
    EXPECT_EQ(vertexBinding.first, device->GetConstantRing().GetBuffer());
    EXPECT_EQ(fragmentBinding.first, vertexBinding.first);
    // Blocks are 256-byte aligned within the draw's area.
    EXPECT_EQ(vertexBinding.second % 256, 0u);
    EXPECT_EQ(fragmentBinding.second, vertexBinding.second + 256);
    // The draw's state holds both bindings.
    EXPECT_EQ(LastDraw().vertexBuffers[0].buffer, vertexBinding.first);
    EXPECT_EQ(LastDraw().vertexBuffers[0].offset, vertexBinding.second);
    EXPECT_EQ(LastDraw().fragmentBuffers[0].buffer, fragmentBinding.first);
    EXPECT_EQ(LastDraw().fragmentBuffers[0].offset, fragmentBinding.second);
    float written[4];
    std::memcpy(written, At(fragmentBinding), sizeof(written));
    EXPECT_EQ(std::memcmp(written, tint, sizeof(tint)), 0);
    FinishFrame();
}

TEST_F(MetalPrograms, TwoDrawsWithoutChangesBindTwoAreasWithEqualContents)
{
    Frame();
    const float scale[4] = {2.0f, 3.0f, 4.0f, 5.0f};
    Bind(Stream(0, scale), Stream(-1, scale));
    Draw();
    Draw();
    const auto first = Binding("setVertexBuffer", 0), second = Binding("setVertexBuffer", 1);
    EXPECT_NE(first.second, second.second);
    EXPECT_EQ(std::memcmp(At(first), At(second), 80), 0);
    float copied[4];
    std::memcpy(copied, At(second) + 64, sizeof(copied));
    EXPECT_EQ(std::memcmp(copied, scale, sizeof(scale)), 0);
    FinishFrame();
}

TEST_F(MetalPrograms, AreasThatRunOutOfABufferMoveToAFreshOneWithTheirContents)
{
    Frame();
    const float scale[4] = {7.0f, 7.0f, 7.0f, 7.0f};
    Bind(Stream(0, scale), Stream(-1, scale));
    const uint32_t created = device->GetConstantRing().GetBuffersCreated();
    // Each draw takes an area of 512 bytes: a 512 KB buffer holds 1024 of them.
    for (int i = 0; i < 1100; ++i)
        Draw();
    EXPECT_EQ(device->GetConstantRing().GetBuffersCreated(), created + 1);
    const auto late = Binding("setVertexBuffer", 1099);
    EXPECT_NE(late.first, Binding("setVertexBuffer", 0).first);
    float copied[4];
    std::memcpy(copied, At(late) + 64, sizeof(copied));
    EXPECT_EQ(std::memcmp(copied, scale, sizeof(scale)), 0);
    FinishFrame();
}

TEST_F(MetalPrograms, ConstantsLargerThanABufferAreRefusedAndTheirDrawsSkipped)
{
    GpuProgramParameters huge;
    huge.AddConstantBuffer("Huge", 0, int32_t(ConstantBufferRing::kBufferSize) + 16);
    huge.AddVectorParam("_Far", int32_t(ConstantBufferRing::kBufferSize), kShaderParamFloat, 4, 0);
    huge.MakeReady();
    Frame();
    const float value[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const std::vector<uint8_t> stream = Stream(0, value);
    GpuProgram* programs[kShaderStageCount] = {vertex.get(), fragment.get()};
    const GpuProgramParameters* layouts[kShaderStageCount] = {&huge, &fragmentLayout};
    const uint8_t* streams[kShaderStageCount] = {stream.data(), stream.data()};
    testing::internal::CaptureStdout();
    device->SetShadersThreadable(programs, layouts, streams);
    Draw();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("do not fit a constant buffer of 512 KB"), std::string::npos) << log;
    EXPECT_EQ(device->GetSkippedDrawCount(), 1);
    // Programs that fit draw again.
    Bind(stream, stream);
    Draw();
    EXPECT_EQ(device->GetSkippedDrawCount(), 1);
    EXPECT_EQ(device->GetFrameStats().drawBufferCalls, 1);
    FinishFrame();
}

TEST_F(MetalPrograms, ValuesAreWrittenInTheirParameterTypes)
{
    struct Case
    {
        const char* what;
        int32_t type;
        bool matrix;
        int32_t components;
        float value[16];
        int32_t bytes;
        std::vector<uint8_t> expected;  // the first bytes written
    };
    const Case cases[] = {
        {"half3", kShaderParamHalf, false, 3, {1.0f, 2.0f, -0.5f}, 6, {0x00, 0x3C, 0x00, 0x40, 0x00, 0xB8}},
        {"half matrix", kShaderParamHalf, true, 4, {1.0f}, 32, {0x00, 0x3C, 0x00, 0x00}},
        {"short vector -1", kShaderParamShort, false, 2, {-1.0f, 3.9f}, 4, {0xFF, 0xFF, 0x03, 0x00}},
        {"short matrix -1", kShaderParamShort, true, 4, {-1.0f, 70000.0f}, 32, {0x00, 0x00, 0x70, 0x11}},
        {"bool vector", kShaderParamBool, false, 4, {0.0f, 2.0f, -0.5f, 0.0f}, 4, {0, 1, 1, 0}},
        {"bool matrix", kShaderParamBool, true, 4, {1.0f}, 16, {1, 0}},
        {"int vector", kShaderParamInt, false, 2, {-2.7f, 1e20f}, 8, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"int matrix", kShaderParamInt, true, 4, {NAN}, 64, {0, 0, 0, 0}},
        {"float2", kShaderParamFloat, false, 2, {1.0f, 0.5f}, 8, {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x3F}},
        {"float matrix", kShaderParamFloat, true, 4, {1.0f}, 64, {0x00, 0x00, 0x80, 0x3F}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> block(128, 0xAA);
        GpuProgramParameters::ValueParameter p = Param(c.type, c.matrix, c.components);
        p.index = 8;
        ASSERT_TRUE(WriteConstantMetal(block.data(), uint32_t(block.size()), p, c.value));
        EXPECT_EQ(BytesWritten(block), 8 + c.bytes);
        EXPECT_EQ(std::vector<uint8_t>(block.begin() + 8, block.begin() + 8 + int64_t(c.expected.size())), c.expected);
        // A value that would pass the block's end writes nothing.
        std::vector<uint8_t> small(size_t(8 + c.bytes - 1), 0xAA);
        EXPECT_FALSE(WriteConstantMetal(small.data(), uint32_t(small.size()), p, c.value));
        EXPECT_EQ(BytesWritten(small), 0);
    }
}

TEST_F(MetalPrograms, HalfConversionTruncatesTheMantissa)
{
    GpuProgramParameters::ValueParameter p = Param(kShaderParamHalf, false, 2);
    const float values[4] = {1.0009f, 1.0f + 1.0f / 1024.0f};
    uint8_t block[4] = {};
    ASSERT_TRUE(WriteConstantMetal(block, sizeof(block), p, values));
    uint16_t halves[2];
    std::memcpy(halves, block, sizeof(halves));
    EXPECT_EQ(halves[0], 0x3C00);  // rounding to nearest would give 0x3C01
    EXPECT_EQ(halves[1], 0x3C01);
}

TEST_F(MetalPrograms, SetViewMatrixResetsTheWorldAndTheDrawsBuiltInsFollowTheMatrices)
{
    Matrix4x4f world, view, projection;
    world.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    view.SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    projection.SetIdentity();
    device->SetProjectionMatrix(projection);
    device->SetWorldMatrix(world);
    device->SetViewMatrix(view);
    EXPECT_EQ(std::memcmp(device->GetWorldMatrix().m_Data, Matrix4x4f().m_Data, 64), 0);
    EXPECT_EQ(std::memcmp(device->GetWorldViewMatrix().m_Data, view.m_Data, 64), 0);
    device->SetWorldMatrix(world);
    Frame();
    const float none[4] = {};
    Bind(Stream(-1, none), Stream(-1, none));
    Draw();
    // The MVP is P x V x W with the device's projection (depth mapped to 0..1).
    const Matrix4x4f expected = device->GetDeviceProjectionMatrix() * view * world;
    float written[16];
    std::memcpy(written, At(Binding("setVertexBuffer", 0)), sizeof(written));
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(written[i], expected.m_Data[i]) << i;
    EXPECT_FLOAT_EQ(device->GetDeviceProjectionMatrix().Get(2, 2), 0.5f);
    FinishFrame();
}

TEST_F(MetalPrograms, EachBuiltInMatrixGoesWhereTheLayoutPutsIt)
{
    // Rows as written; stored column-major.
    auto rows = [](std::initializer_list<float> values) {
        Matrix4x4f m;
        int i = 0;
        for (float v : values)
        {
            m.Get(i / 4, i % 4) = v;
            ++i;
        }
        return m;
    };
    // W: scale 2 then move by (1, 2, 3); V: move by (0, 0, -5); so MV moves by (1, 2, -2).
    const Matrix4x4f world = rows({2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1});
    const Matrix4x4f view = rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -5, 0, 0, 0, 1});
    const Matrix4x4f mv = rows({2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, -2, 0, 0, 0, 1});
    const Matrix4x4f mvTransposed = rows({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, -2, 1});
    const Matrix4x4f mvInverseTransposed = rows({0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, -0.5f, -1, 1, 1});
    const Matrix4x4f worldInverse = rows({0.5f, 0, 0, -0.5f, 0, 0.5f, 0, -1, 0, 0, 0.5f, -1.5f, 0, 0, 0, 1});
    Matrix4x4f projection;
    projection.SetIdentity();
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
    const Matrix4x4f mvp = device->GetDeviceProjectionMatrix() * mv;

    // The six in reverse order of their offsets, and a seventh block left for nothing.
    const char* const names[6] = {"glstate_matrix_mvp", "glstate_matrix_modelview0", "_Object2World", "_World2Object",
                                  "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0"};
    const Matrix4x4f* const expected[6] = {&mvp, &mv, &world, &worldInverse, &mvTransposed, &mvInverseTransposed};
    GpuProgramParameters all;
    all.AddConstantBuffer("VertexConstants", 0, 7 * 64);
    for (int i = 0; i < 6; ++i)
        all.AddMatrixParam((6 - i) * 64, kShaderParamFloat, names[i], 4, 4, 0);
    all.MakeReady();
    Frame();
    const float none[4] = {};
    const std::vector<uint8_t> stream = Stream(-1, none);
    GpuProgram* programs[kShaderStageCount] = {vertex.get(), fragment.get()};
    const GpuProgramParameters* layouts[kShaderStageCount] = {&all, &fragmentLayout};
    const uint8_t* streams[kShaderStageCount] = {stream.data(), stream.data()};
    device->SetShadersThreadable(programs, layouts, streams);
    std::memset(device->GetConstantRing().GetStageBlock(kShaderVertex), 0xAA, 64);
    Draw();
    const uint8_t* block = At(Binding("setVertexBuffer", 0));
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(names[i]);
        float written[16];
        std::memcpy(written, block + (6 - i) * 64, sizeof(written));
        for (int e = 0; e < 16; ++e)
            EXPECT_NEAR(written[e], expected[i]->m_Data[e], 1e-5f) << e;
    }
    for (int b = 0; b < 64; ++b)
        ASSERT_EQ(block[b], 0xAA) << "the block nothing names stays untouched";
    FinishFrame();
}

TEST_F(MetalPrograms, ACompileErrorPrintsTheMessageAndTheSourceAndMarksTheProgramFailed)
{
    MetalStandInSettings settings;
    settings.failLibraries = true;
    MetalStandInConfigure(settings);
    testing::internal::CaptureStdout();
    std::unique_ptr<GpuProgramMetal, ProgramDeleter> broken(Create(kGpuProgramTypeMetalVertex, kVertexSource));
    MetalStandInConfigure(MetalStandInSettings());
    std::unique_ptr<GpuProgramMetal, ProgramDeleter> noEntry(Create(kGpuProgramTypeMetalFragment, "fragment half4 other() {}"));
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_EQ(broken->GetFunction(), nullptr);
    EXPECT_NE(log.find("Compilation failed\nthe library was told to fail\n"), std::string::npos) << log;
    EXPECT_NE(log.find("vertex float4 xlatMtlMain("), std::string::npos) << log;
    EXPECT_FALSE(noEntry->IsSupported());
    EXPECT_NE(log.find("Metal: Failed to get shader entry point 'xlatMtlMain'"), std::string::npos) << log;
}

TEST_F(MetalPrograms, SlotsOfOtherDevicesTypesAndDestroyedProgramsBindNothing)
{
    // Only the Metal device creates types 23 and 24; the factory refuses other types here.
    CreateGpuProgramOutput output;
    EXPECT_EQ(CreateGpuProgramMetal(5, kVertexSource, output), nullptr);
    Frame();
    const float none[4] = {};
    Bind(Stream(-1, none), Stream(-1, none));
    EXPECT_TRUE(device->IsShaderActive(kShaderVertex));
    GpuProgramMetal* raw = fragment.release();
    device->SetGpuProgramName(raw, "Named");
    EXPECT_EQ(raw->GetDebugName(), "Named");
    device->DestroyGpuProgram(raw);
    EXPECT_FALSE(device->IsShaderActive(kShaderFragment));
    EXPECT_TRUE(device->IsShaderActive(kShaderVertex));
    FinishFrame();
}

namespace
{
    class MetalRingFramesBehind : public MetalDeviceTest
    {
    protected:
        MetalStandInSettings Settings() const override
        {
            MetalStandInSettings s;
            s.completion = kMetalCompleteFramesBehind;
            s.framesBehind = 5;
            return s;
        }
    };
}

TEST_F(MetalRingFramesBehind, EveryFrameStartMakesANewBufferWhileTheGPUIsFourFramesBehind)
{
    ConstantBufferRing& ring = device->GetConstantRing();
    // Each slot is taken once; from then on every slot comes round while its last frame is in flight.
    for (int frame = 0; frame < 4; ++frame)
    {
        Frame();
        FinishFrameWithoutWaiting();
    }
    for (int frame = 0; frame < 8; ++frame)
    {
        const uint32_t before = ring.GetBuffersCreated();
        Frame();
        EXPECT_EQ(ring.GetBuffersCreated(), before + 1) << frame;
        EXPECT_EQ(ring.GetBuffer()->label(), "ConstBuffer_" + std::to_string(GetMetalContext().frameCounter.load()));
        FinishFrameWithoutWaiting();
    }
    // Once the GPU caught up, each slot's buffer is used again.
    MetalStandInWaitIdle();
    const uint32_t before = ring.GetBuffersCreated();
    for (int frame = 0; frame < 4; ++frame)
    {
        Frame();
        FinishFrameWithoutWaiting();
        MetalStandInWaitIdle();
    }
    EXPECT_EQ(ring.GetBuffersCreated(), before);
}
