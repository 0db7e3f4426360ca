// GPU skinning by transform feedback on Mesa: the bone method chosen from the capabilities, the
// generated shader texts, bone counts rounded to eights sharing programs, each method's skinned
// vertices read back against the bone matrices, bones an update leaves alone, a texture method
// whose skeleton shrinks, and requests that cannot run. OpenGL ES 2 has no transform feedback:
// no pose buffer is made there.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/GraphicsDevice/GLES/TransformFeedbackSkinningGLES.h"
#include "Runtime/GraphicsDevice/GLES/VertexBufferGLES.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
constexpr uint32_t kPNT = kTFSkinPosition | kTFSkinNormal | kTFSkinTangent;

TEST(TransformFeedbackSkinningMethods, TheMethodFollowsTheBoneCountAndTheCapabilities)
{
    GraphicsCaps caps;
    caps.gles.maxVertexUniformComponents = 1024;  // (1024 / 4 - 10) / 3 = 82 bones in uniforms
    caps.gles.useUniformBuffers = true;
    caps.gles.maxUniformBlockSize = 16384;  // 341 bones in a block
    caps.maxTextureSize = 4096;
    struct Case
    {
        const char* what;
        int32_t bones;
        bool useUniformBuffers;
        int32_t blockSize;
        int32_t method;
    };
    const Case cases[] = {
        {"80 bones fit the uniforms", 80, true, 16384, kTFMethodUniform},
        {"88 bones go to the uniform buffer", 88, true, 16384, kTFMethodUniformBuffer},
        {"a block too small for 88", 88, true, 4096, kTFMethodTexture},
        {"no uniform buffers (Adreno): the texture", 88, false, 16384, kTFMethodTexture},
        {"no uniform buffers, few bones: uniforms", 16, false, 16384, kTFMethodUniform},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        caps.gles.useUniformBuffers = c.useUniformBuffers;
        caps.gles.maxUniformBlockSize = c.blockSize;
        EXPECT_EQ(ChooseTFMethodType(c.bones, caps), c.method);
        EXPECT_TRUE(TFMethodSupportsBoneCount(c.method, c.bones, caps));
    }
    EXPECT_FALSE(TFMethodSupportsBoneCount(kTFMethodUniform, 82, caps));
    EXPECT_TRUE(TFMethodSupportsBoneCount(kTFMethodUniform, 81, caps));
    EXPECT_FALSE(TFMethodSupportsBoneCount(kTFMethodTexture, 4097, caps));
}

TEST(TransformFeedbackSkinningShaders, TheGeneratedTextsInOrder)
{
    EXPECT_EQ(TransformFeedbackSkinningVertexShader(24, 2, kTFSkinPosition | kTFSkinNormal, kTFMethodUniform, true),
              "#version 300 es\n"
              "const int max_bone_count = 24;\n"
              "const highp float max_bone_count_inv = 1.0 / float(max_bone_count); \n"
              "const highp float half_texel = 0.5 * max_bone_count_inv; \n"
              "layout(location=0) in vec3 in_vertex;\n"
              "layout(location=2) in vec3 in_normal;\n"
              "layout(location=4) in ivec2 in_boneIndices;\n"
              "layout(location=5) in vec2  in_boneWeights;\n"
              "out vec3 out_pos;\n"
              "out vec3 out_normal;\n"
              "\n"
              "uniform vec4 bones[max_bone_count*3];\n"
              "#define GET_MATRIX(idx) mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2], vec4(0.0, 0.0, 0.0, 1.0))\n"
              "\n"
              "void main(void)\n"
              "{\n"
              "\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n"
              " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n"
              "\tif(in_boneWeights[1] > 0.0)\n"
              "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] ;\n "
              "\tout_pos = (inpos * localToWorldMatrix).xyz;\n"
              "\tgl_Position = vec4(out_pos.xyz, 1.0);\n"
              "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n"
              "}\n");
    const std::string core = TransformFeedbackSkinningVertexShader(8, 1, kTFSkinPosition, kTFMethodTexture, false);
    EXPECT_EQ(core.rfind("#version 150\n#extension GL_ARB_explicit_attrib_location : enable\nconst int max_bone_count = 8;\nconst float", 0), 0u);
    EXPECT_NE(core.find("layout(location=4) in int in_boneIndices;\n"), std::string::npos);
    EXPECT_NE(core.find("uniform sampler2D bones;\n"), std::string::npos);
    // The bone rows are read at full precision on OpenGL ES, whose samplers default to lowp.
    EXPECT_NE(TransformFeedbackSkinningVertexShader(8, 1, kTFSkinPosition, kTFMethodTexture, true).find("uniform highp sampler2D bones;\n"),
              std::string::npos);
    EXPECT_EQ(core.find("out_normal"), std::string::npos);
    EXPECT_NE(TransformFeedbackSkinningVertexShader(8, 4, kPNT, kTFMethodUniformBuffer, true)
                  .find("uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n"),
              std::string::npos);
    EXPECT_EQ(TransformFeedbackSkinningFragmentShader(true),
              "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\nvoid main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n");
    EXPECT_EQ(TransformFeedbackSkinningFragmentShader(false), "#version 150\n\nout vec4 outcol;\nvoid main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n");
}

struct PNT
{
    Vector3f position, normal;
    Vector4f tangent;
};

struct Bone2
{
    float weight[2];
    int32_t index[2];
};

class TransformFeedbackSkinningGLESTest : public glestest::BackEndTest
{
protected:
    void SetUp() override
    {
        glestest::BackEndTest::SetUp();
        if (HasFatalFailure())
            return;
        if (!IsES3())
            return;
        ASSERT_TRUE(GetGraphicsCaps().hasTransformFeedback);
        ASSERT_TRUE(GetGraphicsCaps().hasGPUSkinning);
    }
    void TearDown() override
    {
        for (GPUSkinPoseBuffer* pose : m_Poses)
            m_Device->DeleteGPUSkinPoseBuffer(pose);
        for (VertexBuffer* buffer : m_Buffers)
            m_Device->DeleteBuffer(buffer);
        m_Device->ReleaseSkinningResources();
        glestest::BackEndTest::TearDown();
    }

    VertexBuffer* MakeBuffer(const void* data, size_t bytes, int32_t usage)
    {
        VertexBuffer* buffer = m_Device->CreateVertexBuffer();
        m_Device->UpdateBuffer(buffer, usage, 0, bytes, data, 0);
        m_Buffers.push_back(buffer);
        return buffer;
    }
    TransformFeedbackSkinPoseBuffer* MakePose()
    {
        GPUSkinPoseBuffer* pose = m_Device->CreateGPUSkinPoseBuffer();
        m_Poses.push_back(pose);
        return static_cast<TransformFeedbackSkinPoseBuffer*>(pose);
    }
    template<class T>
    std::vector<T> Read(VertexBuffer* buffer, size_t count)
    {
        std::vector<T> out(count);
        const uint32_t name = GetDrawBufferDataGLES(buffer)->GetGLBuffer();
        const void* mapped = Api().MapBufferRange(name, kGLESTargetArray, 0, intptr_t(count * sizeof(T)), GL_MAP_READ_BIT);
        EXPECT_NE(mapped, nullptr);
        if (mapped != nullptr)
            std::memcpy(out.data(), mapped, count * sizeof(T));
        Api().UnmapBuffer(name, kGLESTargetArray);
        return out;
    }

    struct MeshStreams
    {
        VertexBuffer* source;
        VertexBuffer* skin;
        std::vector<PNT> vertices;
        std::vector<Bone2> influences;
    };
    // Four vertices in the packed layout and their two-bone influences over bones 0 to 2.
    MeshStreams MakeMeshStreams()
    {
        MeshStreams m;
        m.vertices = {{Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector4f(1, 0, 0, 1)},
                      {Vector3f(0, 2, 0), Vector3f(0.6f, 0.8f, 0), Vector4f(0, 0, 1, -1)},
                      {Vector3f(0, 0, 3), Vector3f(0, 0, 1), Vector4f(0, 1, 0, 1)},
                      {Vector3f(1, 1, 1), Vector3f(0, 0.6f, 0.8f), Vector4f(0.8f, 0.6f, 0, -1)}};
        m.influences = {{{1.0f, 0.0f}, {0, 1}}, {{0.5f, 0.5f}, {1, 2}}, {{0.25f, 0.75f}, {2, 0}}, {{1.0f, 0.0f}, {2, 0}}};
        m.source = MakeBuffer(m.vertices.data(), m.vertices.size() * sizeof(PNT), 0);
        m.skin = MakeBuffer(m.influences.data(), m.influences.size() * sizeof(Bone2), 0);
        return m;
    }

    static std::vector<Matrix4x4f> MakeBones(int32_t count, float offset)
    {
        std::vector<Matrix4x4f> bones(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
        {
            const float angle = 0.3f * float(i) + offset;
            bones[size_t(i)].SetTR(Vector3f(float(i) + offset, -0.5f * float(i), 2.0f), Quaternionf(std::sin(angle / 2), 0, 0, std::cos(angle / 2)));
        }
        return bones;
    }

    // The skinned vertex as the program computes it: blended matrix, normals and tangents renormalised.
    static PNT Expected(const PNT& v, const Bone2& b, const std::vector<Matrix4x4f>& bones)
    {
        Matrix4x4f m;
        for (int e = 0; e < 16; ++e)
            m.m_Data[e] = bones[size_t(b.index[0])].m_Data[e] * b.weight[0] +
                          (b.weight[1] > 0.0f ? bones[size_t(b.index[1])].m_Data[e] * b.weight[1] : 0.0f);
        PNT out;
        out.position = m.MultiplyPoint3(v.position);
        out.normal = Normalize(m.MultiplyVector3(v.normal));
        const Vector3f t = Normalize(m.MultiplyVector3(Vector3f(v.tangent.x, v.tangent.y, v.tangent.z)));
        out.tangent = Vector4f(t.x, t.y, t.z, v.tangent.w);
        return out;
    }

    static void ExpectVertex(const PNT& got, const PNT& want, float tolerance)
    {
        const float* a = &got.position.x;
        const float* b = &want.position.x;
        for (int i = 0; i < 10; ++i)
            EXPECT_NEAR(a[i], b[i], tolerance) << "float " << i;
    }

    std::vector<GPUSkinPoseBuffer*> m_Poses;
    std::vector<VertexBuffer*> m_Buffers;
};

TEST_P(TransformFeedbackSkinningGLESTest, WithoutTransformFeedbackNoPoseBufferIsMade)
{
    if (IsES3())
        GTEST_SKIP() << "OpenGL ES 3 has transform feedback";
    EXPECT_FALSE(GetGraphicsCaps().hasGPUSkinning);
    EXPECT_EQ(m_Device->CreateGPUSkinPoseBuffer(), nullptr);
    m_Device->SkinOnGPU(VertexStream(), nullptr, nullptr, nullptr, 4, 2, kPNT, true);
    EXPECT_EQ(m_Device->GetSkinning(), nullptr);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

struct MethodCase
{
    const char* what;
    int32_t method;
    int32_t maxVertexUniformComponents;
    bool useUniformBuffers;
};

class TransformFeedbackSkinningMethodTest : public TransformFeedbackSkinningGLESTest
{
protected:
    // Forces the method: few uniform components leave no room for bones in uniforms.
    void ForceMethod(const MethodCase& c)
    {
        GraphicsCaps& caps = GetGraphicsCaps();
        if (c.maxVertexUniformComponents != 0)
            caps.gles.maxVertexUniformComponents = c.maxVertexUniformComponents;
        caps.gles.useUniformBuffers = c.useUniformBuffers && caps.gles.hasUniformBuffer;
    }
};

TEST_P(TransformFeedbackSkinningMethodTest, EachMethodSkinsByTheBoneMatrices)
{
    if (!IsES3())
        GTEST_SKIP() << "no transform feedback on OpenGL ES 2";
    const MethodCase cases[] = {
        {"uniform array", kTFMethodUniform, 0, true},
        {"uniform buffer", kTFMethodUniformBuffer, 40, true},
        {"texture", kTFMethodTexture, 40, false},
    };
    for (const MethodCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        GetGraphicsCaps() = m_SavedCaps;
        ForceMethod(c);
        auto [source, skin, vertices, influences] = MakeMeshStreams();
        VertexBuffer* destination = MakeBuffer(nullptr, vertices.size() * sizeof(PNT), 3);
        TransformFeedbackSkinPoseBuffer* pose = MakePose();
        ASSERT_NE(pose, nullptr);
        // Two frames: the second pose reaches the same destination through a new update.
        for (float offset : {0.1f, 0.7f})
        {
            const std::vector<Matrix4x4f> frame = MakeBones(3, offset);
            m_Device->UpdateSkinPoseBuffer(pose, frame.data(), 3);
            EXPECT_EQ(pose->GetBoneCount(), 8);
            ASSERT_NE(pose->GetMethod(), nullptr);
            EXPECT_EQ(pose->GetMethod()->GetType(), c.method);
            m_Device->SkinOnGPU(VertexStream{source, sizeof(PNT)}, skin, pose, destination, int32_t(vertices.size()), 2, kPNT, true);
            const std::vector<PNT> out = Read<PNT>(destination, vertices.size());
            for (size_t i = 0; i < vertices.size(); ++i)
            {
                SCOPED_TRACE(testing::Message() << "vertex " << i << ", offset " << offset);
                ExpectVertex(out[i], Expected(vertices[i], influences[i], frame), 1e-5f);
            }
        }
        EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
        EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_FALSE(Api().IsEnabled(kGLESCapRasterizerDiscard)) << "rasterisation back on after the queue ran";
    }
}

TEST_P(TransformFeedbackSkinningMethodTest, BoneCountsRoundToEightsAndShareTheirPrograms)
{
    if (!IsES3())
        GTEST_SKIP() << "no transform feedback on OpenGL ES 2";
    auto [source, skin, vertices, influences] = MakeMeshStreams();
    VertexBuffer* destination = MakeBuffer(nullptr, vertices.size() * sizeof(PNT), 3);
    struct Case
    {
        int32_t bones, rounded;
        uint32_t mask;
    };
    const Case cases[] = {{17, 24, kPNT}, {24, 24, kPNT}, {20, 24, kPNT}, {128, 128, kPNT}, {256, 256, kPNT}, {24, 24, kTFSkinPosition}};
    for (const Case& c : cases)
    {
        TransformFeedbackSkinPoseBuffer* pose = MakePose();
        const std::vector<Matrix4x4f> bones = MakeBones(c.bones, 0.0f);
        m_Device->UpdateSkinPoseBuffer(pose, bones.data(), c.bones);
        EXPECT_EQ(pose->GetBoneCount(), c.rounded);
        m_Device->SkinOnGPU(VertexStream{source, sizeof(PNT)}, skin, pose, destination, int32_t(vertices.size()), 2, c.mask, true);
    }
    TransformFeedbackSkinningGLES* skinning = m_Device->GetSkinning();
    ASSERT_NE(skinning, nullptr);
    EXPECT_EQ(skinning->GetProgramCount(), 4u) << "24 bones (three meshes), 128, 256, and 24 without normals";
    const int32_t method = ChooseTFMethodType(24, GetGraphicsCaps());
    const TransformFeedbackSkinningGLES::Program* positions = skinning->FindProgram(24, 2, kTFSkinPosition, method);
    const TransformFeedbackSkinningGLES::Program* all = skinning->FindProgram(24, 2, kPNT, method);
    ASSERT_NE(positions, nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_NE(skinning->FindProgram(128, 2, kPNT, ChooseTFMethodType(128, GetGraphicsCaps())), skinning->FindProgram(256, 2, kPNT, ChooseTFMethodType(256, GetGraphicsCaps())));
    GLint varyings = 0;
    Api().gl.glGetProgramiv(positions->program, GL_TRANSFORM_FEEDBACK_VARYINGS, &varyings);
    EXPECT_EQ(varyings, 1) << "only out_pos";
    Api().gl.glGetProgramiv(all->program, GL_TRANSFORM_FEEDBACK_VARYINGS, &varyings);
    EXPECT_EQ(varyings, 3);
    m_Device->ReleaseSkinningResources();
    EXPECT_EQ(m_Device->GetSkinning(), nullptr);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(TransformFeedbackSkinningMethodTest, BonesBeyondAnUpdateKeepWhatTheyHeld)
{
    if (!IsES3())
        GTEST_SKIP() << "no transform feedback on OpenGL ES 2";
    // Vertex 0 follows bone 5 alone.
    const PNT vertex{Vector3f(1, 2, 3), Vector3f(0, 0, 1), Vector4f(1, 0, 0, 1)};
    const int32_t one = 5;
    VertexBuffer* source = MakeBuffer(&vertex, sizeof(vertex), 0);
    VertexBuffer* skin = MakeBuffer(&one, sizeof(one), 0);
    VertexBuffer* destination = MakeBuffer(nullptr, sizeof(PNT), 3);
    TransformFeedbackSkinPoseBuffer* pose = MakePose();
    const std::vector<Matrix4x4f> first = MakeBones(9, 0.0f);
    m_Device->UpdateSkinPoseBuffer(pose, first.data(), 9);
    EXPECT_EQ(pose->GetBoneCount(), 16);
    ASSERT_EQ(pose->GetMethod()->GetType(), kTFMethodUniform);
    // One matrix: bones 1 to 7 of the rounded 8 are the first update's.
    const std::vector<Matrix4x4f> second = MakeBones(1, 5.0f);
    m_Device->UpdateSkinPoseBuffer(pose, second.data(), 1);
    EXPECT_EQ(pose->GetBoneCount(), 8);
    m_Device->SkinOnGPU(VertexStream{source, sizeof(PNT)}, skin, pose, destination, 1, 1, kPNT, true);
    const PNT out = Read<PNT>(destination, 1)[0];
    ExpectVertex(out, Expected(vertex, Bone2{{1.0f, 0.0f}, {5, 0}}, first), 1e-5f);
}

TEST_P(TransformFeedbackSkinningMethodTest, ATextureSkeletonThatShrinksReadsItsOwnRows)
{
    if (!IsES3())
        GTEST_SKIP() << "no transform feedback on OpenGL ES 2";
    GetGraphicsCaps().gles.maxVertexUniformComponents = 40;
    GetGraphicsCaps().gles.useUniformBuffers = false;
    auto [source, skin, vertices, influences] = MakeMeshStreams();
    VertexBuffer* destination = MakeBuffer(nullptr, vertices.size() * sizeof(PNT), 3);
    TransformFeedbackSkinPoseBuffer* pose = MakePose();
    // Every one of the three textures gets 24 rows first.
    const std::vector<Matrix4x4f> large = MakeBones(24, 0.2f);
    for (int frame = 0; frame < 3; ++frame)
    {
        m_Device->UpdateSkinPoseBuffer(pose, large.data(), 24);
        m_Device->SkinOnGPU(VertexStream{source, sizeof(PNT)}, skin, pose, destination, int32_t(vertices.size()), 2, kPNT, true);
    }
    ASSERT_EQ(pose->GetMethod()->GetType(), kTFMethodTexture);
    const std::vector<Matrix4x4f> small = MakeBones(3, 1.1f);
    m_Device->UpdateSkinPoseBuffer(pose, small.data(), 3);
    EXPECT_EQ(pose->GetBoneCount(), 8);
    m_Device->SkinOnGPU(VertexStream{source, sizeof(PNT)}, skin, pose, destination, int32_t(vertices.size()), 2, kPNT, true);
    const std::vector<PNT> out = Read<PNT>(destination, vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "vertex " << i);
        ExpectVertex(out[i], Expected(vertices[i], influences[i], small), 1e-5f);
    }
}

TEST_P(TransformFeedbackSkinningMethodTest, RequestsThatCannotRunAreDroppedAndTheQueueStillRuns)
{
    if (!IsES3())
        GTEST_SKIP() << "no transform feedback on OpenGL ES 2";
    auto [source, skin, vertices, influences] = MakeMeshStreams();
    const std::vector<PNT> untouched(vertices.size(), PNT{Vector3f(7, 7, 7), Vector3f(7, 7, 7), Vector4f(7, 7, 7, 7)});
    VertexBuffer* good = MakeBuffer(nullptr, vertices.size() * sizeof(PNT), 3);
    VertexBuffer* bad = MakeBuffer(untouched.data(), untouched.size() * sizeof(PNT), 3);
    TransformFeedbackSkinPoseBuffer* pose = MakePose();
    const std::vector<Matrix4x4f> bones = MakeBones(3, 0.0f);
    m_Device->UpdateSkinPoseBuffer(pose, bones.data(), 3);
    m_Device->SkinOnGPU(VertexStream{source, sizeof(PNT)}, skin, pose, good, int32_t(vertices.size()), 2, kPNT, false);
    ASSERT_EQ(m_Device->GetSkinning()->GetQueuedCount(), 1u);

    // A uniform array far beyond what the vertex stage holds: the program cannot be made.
    GetGraphicsCaps().gles.maxVertexUniformComponents = 4 * (10 + 3 * 100000);
    TransformFeedbackSkinPoseBuffer* huge = MakePose();
    const std::vector<Matrix4x4f> many = MakeBones(40000, 0.0f);
    m_Device->UpdateSkinPoseBuffer(huge, many.data(), 40000);
    ASSERT_EQ(huge->GetMethod()->GetType(), kTFMethodUniform);
    LogCapture log;
    m_Device->SkinOnGPU(VertexStream{source, sizeof(PNT)}, skin, huge, bad, int32_t(vertices.size()), 2, kPNT, true);
    const std::string printed = log.Text();
    EXPECT_TRUE(printed.find("ERROR: Unable to link Transform Feedback shader!\n") != std::string::npos ||
                printed.find("ERROR: Unable to compile Transform Feedback vertex shader!\n") != std::string::npos)
        << printed;
    EXPECT_EQ(m_Device->GetSkinning()->FindProgram(40000, 2, kPNT, kTFMethodUniform), nullptr) << "nothing cached";
    EXPECT_EQ(m_Device->GetSkinning()->GetQueuedCount(), 0u);
    const std::vector<PNT> kept = Read<PNT>(bad, untouched.size());
    EXPECT_EQ(std::memcmp(kept.data(), untouched.data(), kept.size() * sizeof(PNT)), 0) << "the dropped request's destination is unchanged";
    const std::vector<PNT> ran = Read<PNT>(good, vertices.size());
    ExpectVertex(ran[0], Expected(vertices[0], influences[0], bones), 1e-5f);

    // A queued request whose pose buffer or destination goes away before the flush is dropped.
    m_Device->SkinOnGPU(VertexStream{source, sizeof(PNT)}, skin, pose, good, int32_t(vertices.size()), 2, kPNT, false);
    m_Device->DeleteBuffer(good);
    m_Buffers.erase(std::find(m_Buffers.begin(), m_Buffers.end(), good));
    EXPECT_EQ(m_Device->GetSkinning()->GetQueuedCount(), 0u);
    m_Device->SkinOnGPU(VertexStream{source, sizeof(PNT)}, skin, pose, bad, int32_t(vertices.size()), 2, kPNT, false);
    m_Device->DeleteGPUSkinPoseBuffer(pose);
    m_Poses.erase(std::find(m_Poses.begin(), m_Poses.end(), pose));
    EXPECT_EQ(m_Device->GetSkinning()->GetQueuedCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(API, TransformFeedbackSkinningGLESTest, ::testing::Values(3, 2));
INSTANTIATE_TEST_SUITE_P(API, TransformFeedbackSkinningMethodTest, ::testing::Values(3, 2));
}
