// GPU skinning of the OpenGL ES device by transform feedback: a generated vertex program per
// (bone count, bones per vertex, channel mask, bone method) transforms each source vertex by its
// weighted bone matrices and writes position, normal and tangent into the destination vertex
// buffer with rasterisation off. Pose buffers carry the bone matrices by one of three methods
// (uniform array, uniform buffer, float texture), chosen from the bone count and the capabilities.
// Requests queue on the device and run together, grouped by program, when a flushing one arrives.
// Runs on the thread that owns the GL context.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class DataBufferGLES;
class GfxDeviceGLES;
class Matrix4x4f;
struct GraphicsCaps;

enum TFMethodType : int32_t
{
    kTFMethodUniform = 0,
    kTFMethodUniformBuffer = 1,
    kTFMethodTexture = 2
};

// Channel bits of a skinning request.
enum : uint32_t
{
    kTFSkinPosition = 0x1,
    kTFSkinNormal = 0x2,
    kTFSkinTangent = 0x80
};

// How the bone rows (12 floats a bone: rows 0 to 2 of its matrix) reach the program.
class TFMethod
{
public:
    TFMethod(GfxDeviceGLES& device, int32_t type) : m_Device(device), m_Type(type) {}
    virtual ~TFMethod() {}
    // Room for floatCount floats to write the rows into.
    virtual float* BeginUpdate(int32_t floatCount) = 0;
    virtual void EndUpdate() = 0;
    // Before a skinning draw with the program current; location is the program's bone location.
    virtual void Bind(int32_t location) = 0;
    virtual void AfterDraw() = 0;
    virtual bool SupportsBoneCount(int32_t boneCount) const = 0;
    int32_t GetType() const { return m_Type; }

protected:
    GfxDeviceGLES& m_Device;
    int32_t m_Type;
};

// The method for a bone count: uniforms while they fit beside 10 other vectors, else a uniform
// buffer where those are used and large enough, else the texture.
int32_t ChooseTFMethodType(int32_t boneCount, const GraphicsCaps& caps);
bool TFMethodSupportsBoneCount(int32_t type, int32_t boneCount, const GraphicsCaps& caps);

class TransformFeedbackSkinPoseBuffer : public GPUSkinPoseBuffer
{
public:
    explicit TransformFeedbackSkinPoseBuffer(GfxDeviceGLES& device) : m_Device(device) {}
    ~TransformFeedbackSkinPoseBuffer() override;
    int32_t GetBoneCount() const override { return m_BoneCount; }
    TFMethod* GetMethod() const { return m_Method; }
    // Rounds the count up to a multiple of 8, re-chooses the method when it no longer fits, and
    // writes the rows of the first min(rounded, count) matrices; the rest keep what they held.
    void Update(const Matrix4x4f* bones, int32_t count);

private:
    GfxDeviceGLES& m_Device;
    int32_t m_BoneCount = 0;
    TFMethod* m_Method = nullptr;
};

// The generated shader texts; `es` selects the "300 es" header, else "150" (core).
std::string TransformFeedbackSkinningVertexShader(int32_t boneCount, int32_t bonesPerVertex, uint32_t channelMask,
                                                  int32_t methodType, bool es);
std::string TransformFeedbackSkinningFragmentShader(bool es);

// The device's program cache and request queue.
class TransformFeedbackSkinningGLES
{
public:
    struct Program
    {
        uint32_t program;
        uint32_t vertexShader;
        int32_t boneLocation;
    };

    explicit TransformFeedbackSkinningGLES(GfxDeviceGLES& device);
    ~TransformFeedbackSkinningGLES();
    TransformFeedbackSkinningGLES(const TransformFeedbackSkinningGLES&) = delete;
    TransformFeedbackSkinningGLES& operator=(const TransformFeedbackSkinningGLES&) = delete;

    // Queues one mesh (dropped when its program cannot be made or the request is incomplete) and
    // runs the queue when flush is set.
    void Skin(const VertexStream& source, VertexBuffer* skinStream, TransformFeedbackSkinPoseBuffer* pose,
              VertexBuffer* destination, int32_t vertexCount, int32_t bonesPerVertex, uint32_t channelMask, bool flush);
    void Flush();
    // Drops the queued requests that use a pose buffer or vertex buffer about to be deleted.
    void ForgetPose(const GPUSkinPoseBuffer* pose);
    void ForgetBuffer(const GfxBuffer* buffer);
    // Deletes every cached program with its vertex shader, and the shared fragment shader.
    void ReleaseResources();

    size_t GetProgramCount() const { return m_Programs.size(); }
    // The cached program of a key, or null.
    const Program* FindProgram(int32_t boneCount, int32_t bonesPerVertex, uint32_t channelMask, int32_t methodType) const;
    size_t GetQueuedCount() const { return m_Queue.size(); }
    // Every transform-feedback skinning draw of the process so far; any thread may read it.
    static uint64_t GetProcessDrawCount();

private:
    struct Job
    {
        uint32_t program;
        VertexStream source;
        const Program* entry;
        VertexBuffer* destination;
        TransformFeedbackSkinPoseBuffer* pose;
        VertexBuffer* skinStream;
        int32_t vertexCount;
        int32_t bonesPerVertex;
        uint32_t channelMask;
    };
    static uint64_t Key(int32_t boneCount, int32_t bonesPerVertex, uint32_t channelMask, int32_t methodType);
    const Program* GetProgram(int32_t boneCount, int32_t bonesPerVertex, uint32_t channelMask, int32_t methodType);
    void SetupInputs(const Job& job);

    GfxDeviceGLES& m_Device;
    std::map<uint64_t, Program> m_Programs;
    uint32_t m_FragmentShader = 0;
    dynamic_array<Job> m_Queue{kMemGfxDevice};
};
