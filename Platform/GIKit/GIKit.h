// The realtime GI kit: precomputed system and probe-set records with their stream readers, an
// update manager that runs queued commands and a small deterministic CPU solver on worker
// threads handed to it by the host, systems whose outputs the host supplies as GPU textures, and
// the material buffers of a system. Every kit block goes through the allocator the host installs.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace GIKit
{
// ---------------------------------------------------------------------------------------------
// Memory

class Allocator
{
public:
    virtual ~Allocator() {}
    // Null means failure. Alignment is 8 or 16.
    virtual void* Allocate(size_t size, size_t alignment, const char* file, int line, const char* description) = 0;
    virtual void Free(void* block, const char* file, int line) = 0;
};

// The heap allocator the host installs: aligned heap blocks, with a count of the blocks and bytes
// alive so that tests see every block given back.
class HeapAllocator : public Allocator
{
public:
    void* Allocate(size_t size, size_t alignment, const char* file, int line, const char* description) override;
    void Free(void* block, const char* file, int line) override;
    int64_t GetLiveBlockCount() const { return m_LiveBlocks.load(std::memory_order_acquire); }
    int64_t GetLiveByteCount() const { return m_LiveBytes.load(std::memory_order_acquire); }
    int64_t GetTotalAllocationCount() const { return m_TotalAllocations.load(std::memory_order_acquire); }
    // Makes the n-th allocation from now fail (0: none), to test the callers' failure paths.
    void FailAllocationAfter(int64_t n) { m_FailAfter.store(n, std::memory_order_release); }

private:
    std::atomic<int64_t> m_LiveBlocks{0};
    std::atomic<int64_t> m_LiveBytes{0};
    std::atomic<int64_t> m_TotalAllocations{0};
    std::atomic<int64_t> m_FailAfter{0};
};

// Installed at GI start and cleared (null) at shutdown; with none every kit allocation fails.
void SetAllocator(Allocator* allocator);
Allocator* GetAllocator();
void* KitAllocate(size_t size, size_t alignment, const char* description);
void KitFree(void* block);

// The kit's console print (unknown stream blocks); null prints nothing.
typedef void (*PrintFunction)(const char* text);
void SetPrintFunction(PrintFunction function);

// ---------------------------------------------------------------------------------------------
// Keys and streams

struct Guid
{
    uint64_t words[2] = {0, 0};
    bool operator==(const Guid& other) const { return words[0] == other.words[0] && words[1] == other.words[1]; }
    bool operator!=(const Guid& other) const { return !(*this == other); }
    bool operator<(const Guid& other) const
    {
        return words[0] != other.words[0] ? words[0] < other.words[0] : words[1] < other.words[1];
    }
};
static_assert(sizeof(Guid) == 16, "16-byte GUIDs");

// A byte stream the readers pull from. Operations in this order: write, read, position, set
// position, the always-false end flag, the ok flag, and the stream's length (-1 when unknown),
// which the readers use to bound every stored length by the bytes that remain.
class IStream
{
public:
    virtual ~IStream() {}
    virtual size_t Write(const void* source, size_t elementSize, size_t elementCount) = 0;
    virtual size_t Read(void* destination, size_t elementSize, size_t elementCount) = 0;
    virtual int64_t GetPosition() const = 0;
    virtual bool SetPosition(int64_t position) = 0;
    virtual bool IsEndFlagSet() const { return false; }
    virtual bool IsOk() const = 0;
    virtual int64_t GetLength() const { return -1; }
};

// The bytes of a stream after its position; -1 when its length is unknown.
inline int64_t BytesLeft(const IStream& stream)
{
    const int64_t length = stream.GetLength();
    return length < 0 ? -1 : length - stream.GetPosition();
}

// A stream over bytes in memory (tests and the host's writers).
class MemoryStream : public IStream
{
public:
    MemoryStream() {}
    MemoryStream(const void* bytes, size_t size);
    size_t Write(const void* source, size_t elementSize, size_t elementCount) override;
    size_t Read(void* destination, size_t elementSize, size_t elementCount) override;
    int64_t GetPosition() const override { return m_Position; }
    bool SetPosition(int64_t position) override;
    bool IsOk() const override { return m_Ok; }
    int64_t GetLength() const override { return int64_t(m_Bytes.size()); }
    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
    int64_t m_Position = 0;
    bool m_Ok = true;
};

// ---------------------------------------------------------------------------------------------
// Precomputed records. Every core block starts with the magic and a version; a data section is
// stored as 16-bit type, 16-bit platform, 32-bit signed length and the bytes.

const uint32_t kCoreMagic = 0xAD105174u;
const uint32_t kInputWorkspaceVersion = 16;
const uint32_t kMaterialDataVersion = 11;
const uint32_t kSystemCoreVersion = 36;
const uint32_t kProbeSetCoreVersion = 29;
const uint32_t kLoadAll = 0xFFFFFFFFu;

// Section types of this kit.
enum SectionType : uint16_t
{
    kSectionNone = 0,
    kSectionInputPoints = 0x101,      // input workspace: InputPoint per point
    kSectionInputClusters = 0x102,
    kSectionTexelPositions = 0x201,   // system core: float4 per output texel, w 1 when covered
    kSectionSystemProperties = 0x202,
    kSectionTexelNormals = 0x203,     // system core: float4 per output texel
    kSectionTexelDirections = 0x204,
    kSectionMaterialIds = 0x301,      // material data: uint32 per input point
    kSectionMaterialGuids = 0x302,    // material data: Guid per material
    kSectionProbeData = 0x401
};

struct Section
{
    void* data = nullptr;
    int32_t length = 0;
    uint16_t type = 0;
    uint16_t platform = 0;
};
static_assert(sizeof(Section) == 16, "16-byte section records");

// One input point: position and normal (w unused).
struct InputPoint
{
    float position[4];
    float normal[4];
};

struct InputWorkspace
{
    Guid guid{{~0ull, ~0ull}};
    Section sections[5];
};
static_assert(sizeof(InputWorkspace) == 96, "96-byte input workspaces");

struct ClusterAlbedoWorkspaceMaterialData
{
    Guid guid;
    Section skipped;
    Section sections[2];
};
static_assert(sizeof(ClusterAlbedoWorkspaceMaterialData) == 64, "64-byte material data");

// The 48-byte system core header.
struct SystemCoreHeader
{
    Guid guid;
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
    int32_t albedoWidth = 0;   // the albedo texture at shift 0
    int32_t albedoHeight = 0;
    uint8_t reserved[16] = {};
};
static_assert(sizeof(SystemCoreHeader) == 48, "48-byte core header");

struct RadSystemCore
{
    SystemCoreHeader header;
    Section sections[4];
};
static_assert(sizeof(RadSystemCore) == 112, "112-byte system cores");

// The 128-byte probe-set core header.
struct ProbeSetCoreHeader
{
    Guid guid;
    int32_t probeCount = 0;
    uint8_t reserved[108] = {};
};
static_assert(sizeof(ProbeSetCoreHeader) == 128, "128-byte probe-set header");

struct alignas(16) RadProbeSetCore
{
    ProbeSetCoreHeader header;
    Section sections[6];
};
static_assert(sizeof(RadProbeSetCore) == 224, "224-byte probe-set cores");

// Readers: null on a wrong magic or version, a length outside the bytes that remain, a failed
// read or a failed allocation; nothing is left allocated on failure.
InputWorkspace* ReadInputWorkspace(IStream& stream, uint32_t loadMask);
ClusterAlbedoWorkspaceMaterialData* ReadMaterialData(IStream& stream);
RadSystemCore* ReadSystemCore(IStream& stream, uint32_t loadMask);
RadProbeSetCore* ReadProbeSetCore(IStream& stream, uint32_t loadMask);
// One section: its type, platform, length and bytes (aligned to 16; none below length 1). False,
// with the section empty, on a bad length or a failed read.
bool ReadSection(IStream& stream, Section& section);
bool SkipSection(IStream& stream);
void FreeSection(Section& section);
// Free the sections and the record.
void FreeInputWorkspace(InputWorkspace* workspace);
void FreeMaterialData(ClusterAlbedoWorkspaceMaterialData* data);
void FreeSystemCore(RadSystemCore* core);
void FreeProbeSetCore(RadProbeSetCore* core);

// Writers of the same layouts (the host's content builder and tests).
void WriteCoreHeader(IStream& stream, uint32_t version, const void* header, size_t headerSize);
void WriteSection(IStream& stream, uint16_t type, uint16_t platform, const void* bytes, int32_t length);

// The directionality texels of a system: a chunked stream "FORM" of form type "RTEX" with chunks
// "VERS" and "BODY" (width, height, two further values, width x height 4-byte texels).
class RGBXTexture
{
public:
    RGBXTexture() {}
    ~RGBXTexture();
    RGBXTexture(const RGBXTexture&) = delete;
    RGBXTexture& operator=(const RGBXTexture&) = delete;
    // False (texels dropped) for a stream that is not this format or is cut short.
    bool Load(IStream& stream);
    static void Save(IStream& stream, int32_t width, int32_t height, const uint32_t* texels);
    // Destroys and frees itself through the kit allocator (made with CreateRGBXTexture).
    void Release();
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    const uint32_t* GetTexels() const { return m_Texels; }

private:
    void FreeTexels();
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    uint32_t* m_Texels = nullptr;
};
RGBXTexture* CreateRGBXTexture();

// ---------------------------------------------------------------------------------------------
// Material buffers

struct AlbedoBuffer;
struct EmissiveBuffer;
struct DynamicMaterialWorkspace;

// The albedo texture size of a system core at a shift (width and height >> shift, at least 1).
bool GetTextureSize(const RadSystemCore* core, int32_t shift, int32_t& width, int32_t& height);
// -1 or null on bad input.
int32_t CalcAlbedoBufferSize(const InputWorkspace* workspace);
AlbedoBuffer* CreateAlbedoBuffer(const InputWorkspace* workspace, void* memory);
int32_t CalcEmissiveBufferSize(const InputWorkspace* workspace);
EmissiveBuffer* CreateEmissiveBuffer(const InputWorkspace* workspace, void* memory);
int32_t CalcDynamicMaterialWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* data);
DynamicMaterialWorkspace* CreateDynamicMaterialWorkspace(const ClusterAlbedoWorkspaceMaterialData* data, void* memory);
int32_t CalcMaterialGuidsLookupWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* data);
bool InitialiseMaterialEmissiveAsDynamic(DynamicMaterialWorkspace* workspace, const Guid& instanceGuid, const Guid& systemGuid);
bool SetMaterialEmissiveColour(DynamicMaterialWorkspace* workspace, const Guid& instanceGuid, const Guid& systemGuid, const float colour[3]);
// RGBA8 texels, width, height, row bytes.
bool InitialiseAlbedoBufferFromTexture(AlbedoBuffer* buffer, const InputWorkspace* workspace, const uint8_t* texels, int32_t width,
                                       int32_t height, int32_t rowBytes);
// Emission in fixed point up to kEmissiveFixedPointMaximum.
const float kEmissiveFixedPointMaximum = 97.0f;
bool InitialiseEmissiveBufferFromTexture(EmissiveBuffer* buffer, const InputWorkspace* workspace, const uint8_t* texels, int32_t width,
                                         int32_t height, int32_t rowBytes);
bool UpdateAlbedoBuffer(AlbedoBuffer* buffer, const DynamicMaterialWorkspace* workspace);
// Each point's emission: the texture's plus that of the dynamic materials together.
bool UpdateEmissiveBuffer(EmissiveBuffer* buffer, const DynamicMaterialWorkspace* workspace);
// A point's albedo (RGBA8) and emission (RGB); false outside the buffer.
bool GetAlbedoBufferTexel(const AlbedoBuffer* buffer, int32_t index, uint8_t rgba[4]);
bool GetEmissiveBufferColour(const EmissiveBuffer* buffer, int32_t index, float rgb[3]);

// What a system's albedo-data command hands it; the buffers stay the host's.
struct SystemAlbedoData
{
    const AlbedoBuffer* albedo = nullptr;
    const EmissiveBuffer* emissive = nullptr;
    const void* reserved[2] = {nullptr, nullptr};
    bool last = true;
};

// Debug points of an input workspace.
int32_t GetNumberOfPointsInInputWorkspace(const InputWorkspace* workspace);
bool GetInputWorkspaceDebugPoint(const InputWorkspace* workspace, int32_t index, InputPoint& point);

// ---------------------------------------------------------------------------------------------
// GPU textures the host supplies: where the kit writes a system's output texels.

class IGpuTextureUpdater
{
public:
    virtual void Release() = 0;
    virtual ~IGpuTextureUpdater() {}
    virtual uint8_t* GetTargetAddress() = 0;
    virtual int32_t GetRowBytes() = 0;
    virtual int32_t QueryA() = 0;  // answers 0
    virtual int32_t QueryB() = 0;  // answers 1
    virtual void FinishWrite() = 0;  // the system's outputs are written
    virtual void Unused1() = 0;
    virtual void Unused2() = 0;
    virtual void Unused3() = 0;
    virtual bool HasFormat(int32_t format) = 0;
};

class IGpuTexture
{
public:
    virtual void Release() = 0;
    virtual ~IGpuTexture() {}
    virtual IGpuTextureUpdater* GetUpdater() = 0;
};

class IGpuTextureAllocator
{
public:
    virtual ~IGpuTextureAllocator() {}
    virtual IGpuTexture* Allocate2D(int32_t width, int32_t height) = 0;
    virtual IGpuTexture* Allocate3D(int32_t width, int32_t height, int32_t depth) = 0;
    virtual IGpuTexture* AllocateDynamicCubemap(int32_t resolution) = 0;
    virtual IGpuTexture* AllocateOther() = 0;
};

// Output slots of a system. Slot 0 is the irradiance (RGBM, range 5, linear), slot 1 the
// dominant direction (0.5 + 0.5 x direction, alpha the directional share).
const int32_t kOutputSlotCount = 5;
const int32_t kOutputIrradiance = 0;
const int32_t kOutputDirectional = 1;
const int32_t kOutputFormatRGBM = 6;
const float kRGBMRange = 5.0f;

// ---------------------------------------------------------------------------------------------
// Systems

class CpuSystem
{
public:
    CpuSystem();
    virtual ~CpuSystem();
    CpuSystem(const CpuSystem&) = delete;
    CpuSystem& operator=(const CpuSystem&) = delete;

    // Makes the kit's references; false when the core lacks what the solver needs.
    bool Initialise(const RadSystemCore* core, const InputWorkspace* workspace, const void* visibility);
    // The host's output texture for a slot; null leaves the slot without one.
    virtual IGpuTexture* MakeOutputTexture(int32_t outputIndex, int32_t format) = 0;
    // The outputs whose written flags are set have been written.
    virtual void OutputsWritten() = 0;

    const Guid& GetGuid() const { return m_Guid; }
    const RadSystemCore* GetCore() const { return m_Core; }
    const InputWorkspace* GetInputWorkspace() const { return m_Workspace; }

    IGpuTexture* m_OutputTextures[kOutputSlotCount] = {};
    bool m_OutputWritten[kOutputSlotCount] = {};
    Guid m_EnvironmentGuid;
    int32_t m_UpdateCounter = 0;
    // The surface inputs the solver multiplies by (albedo) and adds (emission); white and none
    // until an albedo-data command arrives.
    SystemAlbedoData m_AlbedoData;

    // The solver's own output of the last step (width x height RGBA8 per slot), copied into the
    // host textures on the host's thread.
    std::vector<uint32_t> m_Staging[kOutputSlotCount];
    bool m_StagingReady = false;

private:
    Guid m_Guid;
    const RadSystemCore* m_Core = nullptr;
    const InputWorkspace* m_Workspace = nullptr;
};

// A probe set's kit object: the probes' spherical harmonics (27 floats, channel-major) are
// written to the output location each solve.
class ProbeSet
{
public:
    ProbeSet(const RadProbeSetCore* core, const float* positions, int32_t positionStride, float* output, int32_t outputCount);
    const Guid& GetGuid() const { return m_Guid; }
    // True once after each solve that wrote new output.
    bool TestAndClearNewOutput() { return m_NewOutput.exchange(false, std::memory_order_acq_rel); }

    Guid m_EnvironmentGuid;
    int32_t m_UpdateCounter = 0;
    const RadProbeSetCore* m_Core;
    const float* m_Positions;
    int32_t m_Stride;
    float* m_Output;
    int32_t m_Count;
    std::atomic<bool> m_NewOutput{false};

private:
    Guid m_Guid;
};

// ---------------------------------------------------------------------------------------------
// Lights

enum LightKind : int32_t { kSpotlight = 0, kPointLight = 1, kDirectionalLight = 2 };

// The kit's default falloff table: a linear ramp whose last entry is 1.0.
void GetDefaultFalloffTable(float table[16]);

struct UpdateLightCommand
{
    int32_t kind = kPointLight;
    float position[4] = {0, 0, 0, 1};   // spot, point: world position; directional: forward
    float direction[4] = {0, 0, 1, 0};  // spot: forward
    float colour[4] = {0, 0, 0, 0};
    int32_t value = 0;
    float range = 10.0f;
    float outerAngle = 0.0f;  // full cone, radians
    float innerAngle = 0.0f;
    const float* falloffTable = nullptr;  // copied when the command runs
    Guid guid;
    uint8_t trailing[2] = {0, 1};
    int32_t trailingValues[2] = {0, 1};
};

// ---------------------------------------------------------------------------------------------
// Threads

class Worker;

// One task per thread of a run: the kit worker, an optional stop test, the thread's index.
class IStopTest
{
public:
    virtual ~IStopTest() {}
    virtual bool ShouldStop() = 0;
};
struct ThreadTask
{
    Worker* worker = nullptr;
    IStopTest* stopTest = nullptr;
    int32_t threadIndex = 0;
};
static_assert(sizeof(ThreadTask) == 24, "24-byte tasks");

class IThreadGroup
{
public:
    virtual void Release() = 0;
    virtual ~IThreadGroup() {}
    virtual void StartThreads() = 0;
    virtual void StopThreads() = 0;
    virtual int32_t GetThreadCount() = 0;
    // One task per thread; returns when every task is done.
    virtual void RunTasks(ThreadTask* tasks) = 0;
};

// The per-thread step of a run: solves the next piece of work; false when none is left.
bool WorkerThreadStep(Worker* worker, int32_t threadIndex);

// ---------------------------------------------------------------------------------------------
// The update manager

struct UpdateManagerProperties
{
    IGpuTextureAllocator* textureAllocator = nullptr;  // 0
    void* reserved0 = nullptr;                         // 8
    int32_t outputFormat[2] = {kOutputFormatRGBM, kOutputFormatRGBM};  // 16, 20
    int32_t outputEnabled[2] = {1, 1};                 // 24, 28: request slot 0, slot 1
    int32_t commandRingKiB = 4;                        // 32: command ring size in 16 KiB units
    uint8_t reserved1[12] = {};
    IThreadGroup* threadGroup = nullptr;               // 48: null runs everything at once
    uint8_t reserved2[16] = {};
    uint64_t updateMask = ~0ull;                       // 72
    int32_t reserved3 = 0;                             // 80
    bool synchronous = false;                          // 84: steps run inside Update (tests)
};
static_assert(offsetof(UpdateManagerProperties, threadGroup) == 48, "thread group at 48");
static_assert(offsetof(UpdateManagerProperties, updateMask) == 72, "mask at 72");
static_assert(offsetof(UpdateManagerProperties, synchronous) == 84, "flag at 84");

// The record of worker properties, sent whole.
struct WorkerProperties
{
    int32_t mode = 1;
    float indirectOutputScale = 1.0f;
    float bounceScale = 0.9f;
    float temporalCoherenceThreshold = 1.0f;
    float fifth = 0.0625f;
    float sixth = 1.0f;
    int32_t zero = 0;
    uint8_t flags[4] = {0, 1, 1, 1};
};

class Command
{
public:
    virtual ~Command() {}
    virtual void Execute(class UpdateManager& manager) = 0;
};

class UpdateManager
{
public:
    explicit UpdateManager(const UpdateManagerProperties& properties);
    virtual void Release();
    virtual ~UpdateManager();
    UpdateManager(const UpdateManager&) = delete;
    UpdateManager& operator=(const UpdateManager&) = delete;

    // One step: the queued commands, then the solve. Threaded, it hands the step to the kit's
    // scheduling thread and returns; the outputs of a finished step reach the systems' textures
    // (and OutputsWritten) on the caller's thread at the next Update or Flush.
    virtual void Update();
    // Blocks until everything queued and the running step are done, and delivers outputs.
    void Flush();
    bool IsBusy() const { return m_Busy.load(std::memory_order_acquire); }
    // Stops the scheduling thread (after a flush); the manager is then only destroyed.
    void StopWorker();

    // Systems are made by the host's factory; null on failure.
    CpuSystem* CreateSystem(const RadSystemCore* core, const InputWorkspace* workspace, const void* visibility, int32_t flags);
    ProbeSet* CreateProbeSet(const RadProbeSetCore* core, int32_t unused, const float* positions, int32_t stride, float* output);
    bool AddSystem(CpuSystem* system);
    bool AddProbeSet(ProbeSet* probeSet);
    void RemoveSystem(const Guid& guid);
    void RemoveProbeSet(const Guid& guid);
    void ReleaseSystem(CpuSystem* system);
    void ReleaseProbeSet(ProbeSet* probeSet);
    // Queued.
    void RemoveLight(const Guid& guid);
    void EnqueueUpdateLight(const UpdateLightCommand& command);
    void SetEnvironment(const Guid& guid, int32_t resolution, const float* texels);
    void ClearEnvironment(const Guid& guid);
    void SetWorkerProperties(const WorkerProperties& properties);
    void SetAllUpdateCounters(int32_t value);
    void MarkEverythingForUpdate();
    // The system's albedo and emission buffers; the system is marked for update.
    void SetSystemAlbedoData(const Guid& system, const SystemAlbedoData& data);

    CpuSystem* FindSystem(const Guid& guid);
    ProbeSet* FindProbeSet(const Guid& guid);
    size_t GetSystemCount();
    size_t GetProbeSetCount();
    size_t GetLightCount();
    int64_t GetSolveCount() const { return m_SolveCount.load(std::memory_order_acquire); }
    bool HasEnvironment(const Guid& guid);
    // The lit colour (RGBA) of an input-workspace point under the system's current lights and
    // environment, after a flush.
    bool GetInputWorkspaceLitDebugPoint(const Guid& systemGuid, int32_t index, float colour[4]);
    WorkerProperties GetWorkerProperties();
    bool RunsCommandsAtOnce() const { return m_Properties.threadGroup == nullptr; }
    const UpdateManagerProperties& GetProperties() const { return m_Properties; }

    // Commands run on the worker; Enqueue runs them at once without a thread group.
    template<class C, class... Args>
    void Enqueue(Args&&... args)
    {
        void* memory = ReserveCommand(sizeof(C));
        if (memory == nullptr)
            return;
        Command* command = new (memory) C(static_cast<Args&&>(args)...);
        CommitCommand(command);
    }

    // Every system's and probe set's update counter (commands, on the worker's side).
    template<class F>
    void ForEachObject(F&& function)
    {
        for (auto& entry : m_Systems)
            function(entry.second->m_UpdateCounter);
        for (auto& entry : m_ProbeSets)
            function(entry.second->m_UpdateCounter);
    }

    // The kit's per-thread step over the current run (WorkerThreadStep).
    bool RunWorkStep();

    // State the commands change, on the worker's side.
    struct LightRecord
    {
        UpdateLightCommand command;
        float falloff[16];
    };
    std::map<Guid, LightRecord> m_Lights;
    struct EnvironmentRecord
    {
        int32_t resolution = 0;
        float sh[4][3] = {};  // order-1 harmonics of the environment per channel
    };
    std::map<Guid, EnvironmentRecord> m_Environments;
    WorkerProperties m_WorkerProperties;

protected:
    // The host's system class.
    virtual CpuSystem* MakeSystem() = 0;

private:
    void* ReserveCommand(size_t size);
    void CommitCommand(Command* command);
    void RunQueuedCommands();
    void Solve();
    void SolveSystem(CpuSystem& system);
    void SolveProbeSet(ProbeSet& probeSet);
    void DeliverOutputs();
    void SchedulerLoop();
    void RunStep();

    UpdateManagerProperties m_Properties;
    Worker* m_Worker;
    std::recursive_mutex m_StateLock;  // systems, probe sets, lights and environments
    std::map<Guid, CpuSystem*> m_Systems;
    std::map<Guid, ProbeSet*> m_ProbeSets;

    // The command ring: bytes reserved and committed in order, run by the worker.
    std::mutex m_RingLock;
    std::condition_variable m_RingSpace;
    uint8_t* m_Ring = nullptr;
    size_t m_RingSize = 0;
    size_t m_RingHead = 0;  // next byte to write
    size_t m_RingUsed = 0;
    std::vector<std::pair<size_t, Command*>> m_Committed;  // offset and command, in order

    std::thread m_Scheduler;
    std::mutex m_ScheduleLock;
    std::condition_variable m_ScheduleWake;
    std::condition_variable m_ScheduleDone;
    bool m_StepRequested = false;
    bool m_DrainRequested = false;
    bool m_Quit = false;
    bool m_SchedulerRunning = false;
    bool m_Working = false;
    std::atomic<bool> m_Busy{false};
    std::atomic<int64_t> m_SolveCount{0};

    // The systems of the current run and the next one to take.
    std::vector<CpuSystem*> m_RunSystems;
    std::vector<ProbeSet*> m_RunProbeSets;
    std::atomic<size_t> m_NextRunItem{0};
};

// Releases an update manager made by the host (through its Release).
void ReleaseUpdateManager(UpdateManager* manager);
} // namespace GIKit
