#include "Runtime/GraphicsDevice/GLES/TransformFeedbackSkinningGLES.h"
#include <atomic>
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/GLES/BufferPoolGLES.h"
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GraphicsDevice/GLES/FramebuffersGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESApiShaders.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/VertexBufferGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
constexpr int32_t kFloatsPerBone = 12;
// Vertex attribute formats of the call layer: 32-bit floats and 32-bit integers.
constexpr int32_t kAttribFloat = 0, kAttribInt32 = 4;
constexpr int32_t kAttribKindFloat = 0, kAttribKindInteger = 2;
constexpr uint32_t kDataBufferUniformUsage = 8;

// Bones in plain uniforms: (vectors - 10 for other uniforms) / 3 vectors a bone.
int32_t UniformBoneLimit(const GraphicsCaps& caps) { return (caps.gles.maxVertexUniformComponents / 4 - 10) / 3; }

// The packed output (and the program's inputs in stream 0): position, then normal, then tangent.
int32_t OutputStride(uint32_t mask) { return 12 + ((mask & kTFSkinNormal) ? 12 : 0) + ((mask & kTFSkinTangent) ? 16 : 0); }

class UniformTFMethod : public TFMethod
{
public:
    explicit UniformTFMethod(GfxDeviceGLES& device) : TFMethod(device, kTFMethodUniform) {}
    float* BeginUpdate(int32_t floatCount) override
    {
        m_Floats.resize_initialized(size_t(floatCount), 0.0f);
        return m_Floats.data();
    }
    void EndUpdate() override {}
    void Bind(int32_t location) override
    {
        if (!m_Floats.empty())
            m_Device.GetApi().gl.glUniform4fv(location, GLsizei(m_Floats.size() / 4), m_Floats.data());
    }
    void AfterDraw() override {}
    bool SupportsBoneCount(int32_t boneCount) const override
    {
        return TFMethodSupportsBoneCount(kTFMethodUniform, boneCount, GetGraphicsCaps());
    }

private:
    dynamic_array<float> m_Floats{kMemGfxDevice};
};

class UniformBufferTFMethod : public TFMethod
{
public:
    explicit UniformBufferTFMethod(GfxDeviceGLES& device) : TFMethod(device, kTFMethodUniformBuffer) {}
    ~UniformBufferTFMethod() override
    {
        if (m_Buffer != nullptr)
            m_Buffer->Release();
    }
    float* BeginUpdate(int32_t floatCount) override
    {
        const int32_t bytes = floatCount * int32_t(sizeof(float));
        if (m_Buffer != nullptr && (m_Buffer->IsInFlight() || m_Buffer->GetSize() < bytes))
        {
            // The pool recycles it once the GPU is done with it.
            m_Buffer->Release();
            m_Buffer = nullptr;
        }
        if (m_Buffer == nullptr)
            if (BufferPoolGLES* pool = BufferPoolGLES::Get())
                m_Buffer = pool->Acquire(bytes, kDataBufferUniformUsage, false);
        m_Bytes = bytes;
        m_Mapped = m_Buffer != nullptr ? m_Buffer->Map(0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT) : nullptr;
        if (m_Mapped != nullptr)
            return static_cast<float*>(m_Mapped);
        // A context that cannot map takes the rows through an upload.
        m_Staging.resize_initialized(size_t(floatCount), 0.0f);
        return m_Buffer != nullptr ? m_Staging.data() : nullptr;
    }
    void EndUpdate() override
    {
        if (m_Buffer == nullptr)
            return;
        if (m_Mapped != nullptr)
            m_Buffer->Unmap();
        else
            m_Buffer->Upload(0, m_Bytes, m_Staging.data());
        m_Mapped = nullptr;
        m_Buffer->MarkWritten();
    }
    void Bind(int32_t) override
    {
        if (m_Buffer != nullptr)
            m_Device.GetApi().BindUniformBufferBase(0, m_Buffer->GetBuffer());
    }
    void AfterDraw() override
    {
        if (m_Buffer != nullptr)
            m_Buffer->MarkUsed();
    }
    bool SupportsBoneCount(int32_t boneCount) const override
    {
        return TFMethodSupportsBoneCount(kTFMethodUniformBuffer, boneCount, GetGraphicsCaps());
    }

private:
    DataBufferGLES* m_Buffer = nullptr;
    void* m_Mapped = nullptr;
    int32_t m_Bytes = 0;
    dynamic_array<float> m_Staging{kMemGfxDevice};
};

class TextureTFMethod : public TFMethod
{
public:
    explicit TextureTFMethod(GfxDeviceGLES& device) : TFMethod(device, kTFMethodTexture)
    {
        for (uint32_t& texture : m_Textures)
            texture = device.GetApi().GenTexture();
    }
    ~TextureTFMethod() override
    {
        for (uint32_t& texture : m_Textures)
            m_Device.GetApi().DeleteTexture(texture);
    }
    float* BeginUpdate(int32_t floatCount) override
    {
        m_Rows = floatCount / kFloatsPerBone;
        if (m_Floats.size() < size_t(floatCount))
            m_Floats.resize_initialized(size_t(floatCount), 0.0f);
        return m_Floats.data();
    }
    void EndUpdate() override
    {
        GLESApi& api = m_Device.GetApi();
        const int32_t row = api.GetFormats().TextureFormatRow(kTexFormatRGBAFloat, false);
        uint32_t& texture = m_Textures[m_Current];
        // Rows are addressed as fractions of the bone count: the texture must have exactly that
        // many, so a smaller skeleton gets a texture of its own height too.
        if (m_AllocatedRows[m_Current] != m_Rows)
        {
            api.DeleteTexture(texture);
            texture = api.CreateTexture(2, row, 1, 3, m_Rows, 1);
            m_AllocatedRows[m_Current] = m_Rows;
        }
        api.UploadTextureLevel(texture, 2, -1, row, 0, 3, m_Rows, 1, m_Rows * kFloatsPerBone * int32_t(sizeof(float)), m_Floats.data());
    }
    void Bind(int32_t) override { SetTextureForDevice(m_Device.GetDeviceState(), m_Textures[m_Current], 2, 0, kGLESSamplerStateNone); }
    void AfterDraw() override
    {
        SetTextureForDevice(m_Device.GetDeviceState(), 0, 2, 0, kGLESSamplerStateNone);
        m_Current = (m_Current + 1) % 3;
    }
    bool SupportsBoneCount(int32_t boneCount) const override
    {
        return TFMethodSupportsBoneCount(kTFMethodTexture, boneCount, GetGraphicsCaps());
    }

private:
    dynamic_array<float> m_Floats{kMemGfxDevice};
    uint32_t m_Textures[3] = {};
    int32_t m_Current = 0;
    int32_t m_Rows = 0;
    int32_t m_AllocatedRows[3] = {};
};

TFMethod* CreateTFMethod(GfxDeviceGLES& device, int32_t type)
{
    switch (type)
    {
    case kTFMethodUniform: return VEXEL_NEW(UniformTFMethod, kMemGfxDevice, device);
    case kTFMethodUniformBuffer: return VEXEL_NEW(UniformBufferTFMethod, kMemGfxDevice, device);
    default: return VEXEL_NEW(TextureTFMethod, kMemGfxDevice, device);
    }
}

void DestroyTFMethod(TFMethod* method)
{
    if (method != nullptr)
        VEXEL_DELETE(method, kMemGfxDevice);
}
}

bool TFMethodSupportsBoneCount(int32_t type, int32_t boneCount, const GraphicsCaps& caps)
{
    switch (type)
    {
    case kTFMethodUniform: return boneCount < UniformBoneLimit(caps);
    case kTFMethodUniformBuffer: return caps.gles.useUniformBuffers && caps.gles.maxUniformBlockSize / 48 >= boneCount;
    default: return caps.maxTextureSize >= boneCount;
    }
}

int32_t ChooseTFMethodType(int32_t boneCount, const GraphicsCaps& caps)
{
    if (TFMethodSupportsBoneCount(kTFMethodUniform, boneCount, caps))
        return kTFMethodUniform;
    if (TFMethodSupportsBoneCount(kTFMethodUniformBuffer, boneCount, caps))
        return kTFMethodUniformBuffer;
    return kTFMethodTexture;
}

// Pose buffers ------------------------------------------------------------------------------------

TransformFeedbackSkinPoseBuffer::~TransformFeedbackSkinPoseBuffer() { DestroyTFMethod(m_Method); }

void TransformFeedbackSkinPoseBuffer::Update(const Matrix4x4f* bones, int32_t count)
{
    if (count <= 0 || bones == nullptr)
        return;
    const int32_t rounded = (count + 7) / 8 * 8;
    if (rounded != m_BoneCount || m_Method == nullptr)
    {
        if (m_Method == nullptr || !m_Method->SupportsBoneCount(rounded))
        {
            DestroyTFMethod(m_Method);
            m_Method = CreateTFMethod(m_Device, ChooseTFMethodType(rounded, GetGraphicsCaps()));
        }
        m_BoneCount = rounded;
    }
    if (m_Method == nullptr)
        return;
    float* rows = m_Method->BeginUpdate(rounded * kFloatsPerBone);
    if (rows == nullptr)
        return;
    // Three rows of each matrix (stored by columns); the fourth row is (0, 0, 0, 1).
    const int32_t written = std::min(rounded, count);
    for (int32_t b = 0; b < written; ++b)
    {
        const float* m = bones[b].m_Data;
        float* out = rows + b * kFloatsPerBone;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                out[r * 4 + c] = m[c * 4 + r];
    }
    m_Method->EndUpdate();
}

// Shader texts ------------------------------------------------------------------------------------

std::string TransformFeedbackSkinningFragmentShader(bool es)
{
    std::string s = es ? "#version 300 es\n" : "#version 150\n";
    s += "\n";
    if (es)
        s += "precision lowp float;\n";
    s += "out vec4 outcol;\n";
    s += "void main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n";
    return s;
}

std::string TransformFeedbackSkinningVertexShader(int32_t boneCount, int32_t bonesPerVertex, uint32_t channelMask,
                                                  int32_t methodType, bool es)
{
    const bool normal = (channelMask & kTFSkinNormal) != 0;
    const bool tangent = (channelMask & kTFSkinTangent) != 0;
    const char* precision = es ? " highp " : " ";
    std::string s = es ? "#version 300 es\n" : "#version 150\n";
    if (!es)
        s += "#extension GL_ARB_explicit_attrib_location : enable\n";
    s += "const int max_bone_count = " + std::to_string(boneCount) + ";\n";
    s += std::string("const") + precision + "float max_bone_count_inv = 1.0 / float(max_bone_count); \n";
    s += std::string("const") + precision + "float half_texel = 0.5 * max_bone_count_inv; \n";
    s += "layout(location=0) in vec3 in_vertex;\n";
    if (normal)
        s += "layout(location=2) in vec3 in_normal;\n";
    if (tangent)
        s += "layout(location=3) in vec4 in_tangent;\n";
    if (bonesPerVertex == 2)
        s += "layout(location=4) in ivec2 in_boneIndices;\nlayout(location=5) in vec2  in_boneWeights;\n";
    else if (bonesPerVertex == 4)
        s += "layout(location=4) in ivec4 in_boneIndices;\nlayout(location=5) in vec4  in_boneWeights;\n";
    else
        s += "layout(location=4) in int in_boneIndices;\n";
    s += "out vec3 out_pos;\n";
    if (normal)
        s += "out vec3 out_normal;\n";
    if (tangent)
        s += "out vec4 out_tangent;\n";
    s += "\n";
    if (methodType == kTFMethodUniformBuffer)
        s += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n";
    else if (methodType == kTFMethodTexture)
        // An OpenGL ES sampler is lowp unless declared otherwise: drivers that honour precision
        // would hand back the bone rows in half floats.
        s += es ? "uniform highp sampler2D bones;\n" : "uniform sampler2D bones;\n";
    else
        s += "uniform vec4 bones[max_bone_count*3];\n";
    s += "#define GET_MATRIX(idx) ";
    if (methodType == kTFMethodUniformBuffer)
        s += "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    else if (methodType == kTFMethodTexture)
        s += "mat4("
             "textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
             "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
             "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
    else
        s += "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    s += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 2 || bonesPerVertex == 4)
    {
        s += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n";
        s += "\tif(in_boneWeights[1] > 0.0)\n";
        s += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] ;\n ";
        if (bonesPerVertex == 4)
        {
            s += "\tif(in_boneWeights[2] > 0.0)\n";
            s += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * in_boneWeights[2] ;\n ";
            s += "\tif(in_boneWeights[3] > 0.0)\n";
            s += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * in_boneWeights[3] ;\n ";
        }
    }
    else
        s += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    s += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    if (normal)
        s += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    if (tangent)
        s += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, in_tangent.w);\n";
    s += "}\n";
    return s;
}

// Programs and the queue ----------------------------------------------------------------------------

TransformFeedbackSkinningGLES::TransformFeedbackSkinningGLES(GfxDeviceGLES& device) : m_Device(device) {}

// Without ReleaseResources first the GL names are only forgotten (the context is gone).
TransformFeedbackSkinningGLES::~TransformFeedbackSkinningGLES() {}

uint64_t TransformFeedbackSkinningGLES::Key(int32_t boneCount, int32_t bonesPerVertex, uint32_t channelMask, int32_t methodType)
{
    return uint64_t(uint32_t(boneCount)) << 32 | uint64_t(bonesPerVertex & 0xFF) << 16 | uint64_t(channelMask & 0xFF) << 8 |
           uint64_t(methodType & 0xFF);
}

const TransformFeedbackSkinningGLES::Program* TransformFeedbackSkinningGLES::FindProgram(int32_t boneCount, int32_t bonesPerVertex,
                                                                                       uint32_t channelMask, int32_t methodType) const
{
    const auto found = m_Programs.find(Key(boneCount, bonesPerVertex, channelMask, methodType));
    return found != m_Programs.end() ? &found->second : nullptr;
}

const TransformFeedbackSkinningGLES::Program* TransformFeedbackSkinningGLES::GetProgram(int32_t boneCount, int32_t bonesPerVertex,
                                                                                      uint32_t channelMask, int32_t methodType)
{
    const uint64_t key = Key(boneCount, bonesPerVertex, channelMask, methodType);
    const auto found = m_Programs.find(key);
    if (found != m_Programs.end())
        return &found->second;
    GLESApi& api = m_Device.GetApi();
    const bool es = IsGLESLevel(api.GetLevel());
    if (m_FragmentShader == 0)
    {
        uint32_t shader = api.CreateShader(4, TransformFeedbackSkinningFragmentShader(es).c_str());
        if (!api.CheckShader(shader))
        {
            ConsolePrintf("ERROR: Unable to compile Transform Feedback fragment shader!\n");
            api.DeleteShader(shader);
            return nullptr;
        }
        m_FragmentShader = shader;
    }
    uint32_t vertex = api.CreateShader(0, TransformFeedbackSkinningVertexShader(boneCount, bonesPerVertex, channelMask, methodType, es).c_str());
    if (!api.CheckShader(vertex))
    {
        ConsolePrintf("ERROR: Unable to compile Transform Feedback vertex shader!\n");
        api.DeleteShader(vertex);
        return nullptr;
    }
    uint32_t program = CreateProgramWithShadersGLES(api, vertex, 0, 0, 0, m_FragmentShader);
    const char* names[3];
    GLsizei count = 0;
    names[count++] = "out_pos";
    if (channelMask & kTFSkinNormal)
        names[count++] = "out_normal";
    if (channelMask & kTFSkinTangent)
        names[count++] = "out_tangent";
    api.gl.glTransformFeedbackVaryings(program, count, names, GL_INTERLEAVED_ATTRIBS);
    LinkProgramGLES(api, program);
    if (!api.CheckProgram(program))
    {
        ConsolePrintf("ERROR: Unable to link Transform Feedback shader!\n");
        api.DeleteProgram(program);
        api.DeleteShader(vertex);
        return nullptr;
    }
    int32_t location = -1;
    if (methodType == kTFMethodUniformBuffer)
    {
        location = int32_t(api.gl.glGetUniformBlockIndex(program, "MtxBlock"));
        api.gl.glUniformBlockBinding(program, GLuint(location), 0);
    }
    else
    {
        location = api.gl.glGetUniformLocation(program, "bones");
        if (methodType == kTFMethodTexture)
        {
            UseProgramForDevice(m_Device.GetDeviceState(), program, false, 0);
            api.gl.glUniform1i(location, 0);
        }
    }
    return &m_Programs.emplace(key, Program{program, vertex, location}).first->second;
}

void TransformFeedbackSkinningGLES::Skin(const VertexStream& source, VertexBuffer* skinStream, TransformFeedbackSkinPoseBuffer* pose,
                                         VertexBuffer* destination, int32_t vertexCount, int32_t bonesPerVertex, uint32_t channelMask,
                                         bool flush)
{
    // A request missing a part, or whose pose was never uploaded, is dropped; its destination
    // keeps what it held.
    const bool complete = source.buffer != nullptr && skinStream != nullptr && pose != nullptr && pose->GetMethod() != nullptr &&
                          destination != nullptr && vertexCount > 0 && (bonesPerVertex == 1 || bonesPerVertex == 2 || bonesPerVertex == 4) &&
                          (channelMask & kTFSkinPosition) != 0;
    if (complete)
    {
        const uint32_t mask = channelMask & (kTFSkinPosition | kTFSkinNormal | kTFSkinTangent);
        if (const Program* entry = GetProgram(pose->GetBoneCount(), bonesPerVertex, mask, pose->GetMethod()->GetType()))
            m_Queue.push_back(Job{entry->program, source, entry, destination, pose, skinStream, vertexCount, bonesPerVertex, mask});
    }
    if (flush)
        Flush();
}

void TransformFeedbackSkinningGLES::SetupInputs(const Job& job)
{
    GLESApi& api = m_Device.GetApi();
    const uint32_t source = GetDrawBufferDataGLES(job.source.buffer)->GetGLBuffer();
    const uint32_t skin = GetDrawBufferDataGLES(job.skinStream)->GetGLBuffer();
    const int32_t stride = int32_t(job.source.stride);
    bool used[kGLESVertexAttribCount] = {};
    auto set = [&](int32_t location, uint32_t buffer, int32_t kind, int32_t components, int32_t format, int32_t attribStride, uint64_t offset) {
        api.SetVertexAttrib(location, buffer, kind, components, format, attribStride, offset);
        used[location] = true;
    };
    set(0, source, kAttribKindFloat, 3, kAttribFloat, stride, 0);
    uint64_t offset = 12;
    if (job.channelMask & kTFSkinNormal)
    {
        set(2, source, kAttribKindFloat, 3, kAttribFloat, stride, offset);
        offset += 12;
    }
    if (job.channelMask & kTFSkinTangent)
        set(3, source, kAttribKindFloat, 4, kAttribFloat, stride, offset);
    switch (job.bonesPerVertex)
    {
    case 4:
        set(5, skin, kAttribKindFloat, 4, kAttribFloat, 32, 0);
        set(4, skin, kAttribKindInteger, 4, kAttribInt32, 32, 16);
        break;
    case 2:
        set(5, skin, kAttribKindFloat, 2, kAttribFloat, 16, 0);
        set(4, skin, kAttribKindInteger, 2, kAttribInt32, 16, 8);
        break;
    default:
        set(4, skin, kAttribKindInteger, 1, kAttribInt32, 4, 0);
        break;
    }
    for (int32_t location = 1; location < kGLESVertexAttribCount; ++location)
        if (!used[location])
            api.DisableVertexAttrib(location);
}

namespace
{
std::atomic<uint64_t> s_SkinDraws{0};
}

uint64_t TransformFeedbackSkinningGLES::GetProcessDrawCount() { return s_SkinDraws.load(std::memory_order_relaxed); }

void TransformFeedbackSkinningGLES::Flush()
{
    if (m_Queue.empty())
        return;
    // Requests of one program run together, each program's in the order they came.
    std::stable_sort(m_Queue.begin(), m_Queue.end(), [](const Job& a, const Job& b) { return a.program < b.program; });
    GLESApi& api = m_Device.GetApi();
    // A draw needs a complete framebuffer even with rasterisation off: the device's current one,
    // as for any draw.
    m_Device.FramebufferState().Prepare();
    api.Enable(kGLESCapRasterizerDiscard);
    for (const Job& job : m_Queue)
    {
        DrawBufferDataGLES* destination = GetDrawBufferDataGLES(job.destination);
        DrawBufferDataGLES* source = GetDrawBufferDataGLES(job.source.buffer);
        DrawBufferDataGLES* skin = GetDrawBufferDataGLES(job.skinStream);
        // Transform feedback must not run past the destination's end.
        const uint64_t bytes = uint64_t(job.vertexCount) * uint64_t(OutputStride(job.channelMask));
        if (destination->size < bytes || source->GetGLBuffer() == 0 || skin->GetGLBuffer() == 0 ||
            !destination->EnsureStorage(destination->size))
            continue;
        api.BindTransformFeedbackBufferBase(0, destination->GetGLBuffer());
        UseProgramForDevice(m_Device.GetDeviceState(), job.program, false, 0);
        TFMethod* method = job.pose->GetMethod();
        method->Bind(job.entry->boneLocation);
        SetupInputs(job);
        api.DrawTransformFeedback(kPrimitivePoints, job.vertexCount);
        s_SkinDraws.fetch_add(1, std::memory_order_relaxed);
        method->AfterDraw();
        destination->data->MarkWritten();
        source->data->MarkUsed();
        skin->data->MarkUsed();
    }
    m_Queue.clear();
    api.Disable(kGLESCapRasterizerDiscard);
    if (GetGraphicsCaps().gles.maxUniformBufferBindings > 0)
        api.BindUniformBufferBase(0, 0);
    api.BindTransformFeedbackBufferBase(0, 0);
}

void TransformFeedbackSkinningGLES::ForgetPose(const GPUSkinPoseBuffer* pose)
{
    Job* end = std::remove_if(m_Queue.begin(), m_Queue.end(), [pose](const Job& job) { return job.pose == pose; });
    m_Queue.resize_uninitialized(size_t(end - m_Queue.begin()));
}

void TransformFeedbackSkinningGLES::ForgetBuffer(const GfxBuffer* buffer)
{
    Job* end = std::remove_if(m_Queue.begin(), m_Queue.end(), [buffer](const Job& job) {
        return job.destination == buffer || job.source.buffer == buffer || job.skinStream == buffer;
    });
    m_Queue.resize_uninitialized(size_t(end - m_Queue.begin()));
}

void TransformFeedbackSkinningGLES::ReleaseResources()
{
    GLESApi& api = m_Device.GetApi();
    m_Queue.clear();
    for (auto& entry : m_Programs)
    {
        api.DeleteProgram(entry.second.program);
        api.DeleteShader(entry.second.vertexShader);
    }
    m_Programs.clear();
    if (m_FragmentShader != 0)
        api.DeleteShader(m_FragmentShader);
    m_FragmentShader = 0;
}

// The device's skinning slots ---------------------------------------------------------------------

GPUSkinPoseBuffer* GfxDeviceGLES::CreateGPUSkinPoseBuffer()
{
    if (!GetGraphicsCaps().hasTransformFeedback)
        return nullptr;
    return VEXEL_NEW(TransformFeedbackSkinPoseBuffer, kMemGfxDevice, *this);
}

void GfxDeviceGLES::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    if (m_Skinning != nullptr)
        m_Skinning->ForgetPose(buffer);
    VEXEL_DELETE(static_cast<TransformFeedbackSkinPoseBuffer*>(buffer), kMemGfxDevice);
}

void GfxDeviceGLES::UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* bones, int32_t boneCount)
{
    if (buffer != nullptr)
        static_cast<TransformFeedbackSkinPoseBuffer*>(buffer)->Update(bones, boneCount);
}

void GfxDeviceGLES::SkinOnGPU(const VertexStream& source, VertexBuffer* skinStream, GPUSkinPoseBuffer* pose, VertexBuffer* destination,
                              int32_t vertexCount, int32_t bonesPerVertex, uint32_t channelMask, bool flush)
{
    if (!GetGraphicsCaps().hasTransformFeedback)
        return;
    if (m_Skinning == nullptr)
        m_Skinning = VEXEL_NEW(TransformFeedbackSkinningGLES, kMemGfxDevice, *this);
    m_Skinning->Skin(source, skinStream, static_cast<TransformFeedbackSkinPoseBuffer*>(pose), destination, vertexCount,
                     bonesPerVertex, channelMask, flush);
}

void GfxDeviceGLES::ReleaseSkinningResources()
{
    if (m_Skinning == nullptr)
        return;
    m_Skinning->ReleaseResources();
    VEXEL_DELETE(m_Skinning, kMemGfxDevice);
    m_Skinning = nullptr;
}
