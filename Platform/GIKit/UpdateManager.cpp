// The update manager: the command ring, the scheduling thread that runs a step (queued commands,
// then the solve handed to the host's thread group), the output delivery on the caller's thread,
// and the solver itself: per output texel of a system, Lambert light from every kit light (with
// the falloff table and the spot cone) plus the cosine-weighted environment, times the system's
// albedo, plus its emission, stored as RGBM.
#include "Platform/GIKit/GIKitInternal.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace GIKit
{
class Worker
{
public:
    explicit Worker(UpdateManager& manager) : m_Manager(manager) {}
    UpdateManager& m_Manager;
};

bool WorkerThreadStep(Worker* worker, int32_t threadIndex)
{
    (void)threadIndex;
    return worker != nullptr && worker->m_Manager.RunWorkStep();
}

namespace
{
const size_t kRingUnit = 16 * 1024;
const float kPi = 3.14159265358979f;
const float kY0 = 0.282094792f;
const float kY1 = 0.488602512f;

struct Vec3
{
    float x, y, z;
};
inline Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }

const Section* FindSection(const Section* sections, int count, uint16_t type, size_t minimum)
{
    for (int i = 0; i < count; ++i)
        if (sections[i].type == type && sections[i].data != nullptr && size_t(sections[i].length) >= minimum)
            return &sections[i];
    return nullptr;
}

uint8_t ToByte(float v)
{
    v = std::min(1.0f, std::max(0.0f, v));
    return uint8_t(v * 255.0f + 0.5f);
}

// Linear RGB to RGBM of range 5: the multiplier rounded up so that rgb stays within 0..1.
uint32_t EncodeRGBM(const float rgb[3])
{
    const float peak = std::max(rgb[0], std::max(rgb[1], rgb[2])) / kRGBMRange;
    if (!(peak > 0.0f))
        return 0;
    const float m = std::ceil(std::min(1.0f, peak) * 255.0f) / 255.0f;
    uint8_t bytes[4];
    for (int c = 0; c < 3; ++c)
        bytes[c] = ToByte(rgb[c] / (m * kRGBMRange));
    bytes[3] = uint8_t(m * 255.0f + 0.5f);
    uint32_t texel;
    std::memcpy(&texel, bytes, 4);
    return texel;
}

// The falloff table at t = distance / range (entry 15 at the light, entry 0 at its range).
float SampleFalloff(const float table[16], float t)
{
    if (t >= 1.0f)
        return 0.0f;
    const float x = (1.0f - std::max(0.0f, t)) * 15.0f;
    const int i = std::min(14, int(x));
    const float f = x - float(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

// A light's colour reaching a point with its normal, and the direction towards the light.
bool LightAtPoint(const UpdateManager::LightRecord& light, const Vec3& p, const Vec3& n, float out[3], Vec3& towards)
{
    const UpdateLightCommand& c = light.command;
    float attenuation = 1.0f;
    if (c.kind == kDirectionalLight)
        towards = {-c.position[0], -c.position[1], -c.position[2]};
    else
    {
        const Vec3 lightPosition{c.position[0], c.position[1], c.position[2]};
        const Vec3 d = Sub(lightPosition, p);
        const float distance = Length(d);
        if (!(distance > 1e-6f) || !(c.range > 0.0f))
            return false;
        towards = {d.x / distance, d.y / distance, d.z / distance};
        attenuation = SampleFalloff(light.falloff, distance / c.range);
        if (c.kind == kSpotlight)
        {
            const Vec3 forward{c.direction[0], c.direction[1], c.direction[2]};
            const float cosine = -Dot(forward, towards);
            const float cosOuter = std::cos(c.outerAngle * 0.5f);
            const float cosInner = std::cos(c.innerAngle * 0.5f);
            const float span = std::max(1e-6f, cosInner - cosOuter);
            attenuation *= std::min(1.0f, std::max(0.0f, (cosine - cosOuter) / span));
        }
    }
    const float lambert = std::max(0.0f, Dot(n, towards));
    const float scale = lambert * attenuation;
    if (!(scale > 0.0f))
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = c.colour[i] * scale;
    return true;
}

// The cosine-weighted average of the environment around the normal (order-1 harmonics).
void EnvironmentAt(const UpdateManager::EnvironmentRecord& environment, const Vec3& n, float out[3])
{
    for (int c = 0; c < 3; ++c)
    {
        const float irradiance = kPi * kY0 * environment.sh[0][c] +
                                 (2.0f * kPi / 3.0f) * kY1 * (environment.sh[1][c] * n.y + environment.sh[2][c] * n.z + environment.sh[3][c] * n.x);
        out[c] = std::max(0.0f, irradiance / kPi);
    }
}

// The direction of a cube texel: faces +X, -X, +Y, -Y, +Z, -Z; u and v in -1..1.
Vec3 CubeDirection(int face, float u, float v)
{
    switch (face)
    {
        case 0: return {1, -v, -u};
        case 1: return {-1, -v, u};
        case 2: return {u, 1, v};
        case 3: return {u, -1, -v};
        case 4: return {u, -v, 1};
        default: return {-u, -v, -1};
    }
}

class RemoveLightCommand : public Command
{
public:
    explicit RemoveLightCommand(const Guid& guid) : m_Guid(guid) {}
    void Execute(UpdateManager& manager) override { manager.m_Lights.erase(m_Guid); }
    Guid m_Guid;
};

class UpdateLightCommandRecord : public Command
{
public:
    explicit UpdateLightCommandRecord(const UpdateLightCommand& command) { m_Record.command = command; }
    void Execute(UpdateManager& manager) override { manager.m_Lights[m_Record.command.guid] = m_Record; }
    UpdateManager::LightRecord m_Record;
};

class SetEnvironmentCommand : public Command
{
public:
    SetEnvironmentCommand(const Guid& guid, const UpdateManager::EnvironmentRecord& record) : m_Guid(guid), m_Record(record) {}
    void Execute(UpdateManager& manager) override { manager.m_Environments[m_Guid] = m_Record; }
    Guid m_Guid;
    UpdateManager::EnvironmentRecord m_Record;
};

class ClearEnvironmentCommand : public Command
{
public:
    explicit ClearEnvironmentCommand(const Guid& guid) : m_Guid(guid) {}
    void Execute(UpdateManager& manager) override { manager.m_Environments.erase(m_Guid); }
    Guid m_Guid;
};

class WorkerPropertiesCommand : public Command
{
public:
    explicit WorkerPropertiesCommand(const WorkerProperties& properties) : m_Properties(properties) {}
    void Execute(UpdateManager& manager) override { manager.m_WorkerProperties = m_Properties; }
    WorkerProperties m_Properties;
};

class UpdateCounterCommand : public Command
{
public:
    explicit UpdateCounterCommand(int32_t value) : m_Value(value) {}
    void Execute(UpdateManager& manager) override;
    int32_t m_Value;
};

class MarkForUpdateCommand : public Command
{
public:
    void Execute(UpdateManager& manager) override;
};

class SystemAlbedoDataCommand : public Command
{
public:
    SystemAlbedoDataCommand(const Guid& guid, const SystemAlbedoData& data) : m_Guid(guid), m_Data(data) {}
    void Execute(UpdateManager& manager) override
    {
        if (CpuSystem* system = manager.FindSystem(m_Guid))
        {
            system->m_AlbedoData = m_Data;
            system->m_UpdateCounter = -1;
        }
    }
    Guid m_Guid;
    SystemAlbedoData m_Data;
};
} // namespace

UpdateManager::UpdateManager(const UpdateManagerProperties& properties) : m_Properties(properties)
{
    m_Worker = new Worker(*this);
    m_RingSize = size_t(std::max(1, m_Properties.commandRingKiB)) * kRingUnit;
    if (!RunsCommandsAtOnce())
        m_Ring = static_cast<uint8_t*>(KitAllocate(m_RingSize, 16, "GI command ring"));
    if (m_Properties.threadGroup != nullptr && !m_Properties.synchronous)
    {
        m_SchedulerRunning = true;
        m_Scheduler = std::thread([this] { SchedulerLoop(); });
    }
}

UpdateManager::~UpdateManager()
{
    StopWorker();
    for (auto& entry : m_Committed)
        entry.second->~Command();
    m_Committed.clear();
    KitFree(m_Ring);
    for (auto& entry : m_Systems)
        ReleaseSystem(entry.second);
    m_Systems.clear();
    for (auto& entry : m_ProbeSets)
        ReleaseProbeSet(entry.second);
    m_ProbeSets.clear();
    delete m_Worker;
}

void UpdateManager::Release()
{
    this->~UpdateManager();
    KitFree(this);
}

void ReleaseUpdateManager(UpdateManager* manager)
{
    if (manager != nullptr)
        manager->Release();
}

void UpdateManager::StopWorker()
{
    if (!m_SchedulerRunning)
        return;
    Flush();
    {
        std::lock_guard<std::mutex> lock(m_ScheduleLock);
        m_Quit = true;
    }
    m_ScheduleWake.notify_all();
    m_Scheduler.join();
    m_SchedulerRunning = false;
}

void* UpdateManager::ReserveCommand(size_t size)
{
    size = (size + 15) & ~size_t(15);
    if (RunsCommandsAtOnce())
        return KitAllocate(size, 16, "GI command");
    if (m_Ring == nullptr || size > m_RingSize)
        return nullptr;
    std::unique_lock<std::mutex> lock(m_RingLock);
    if (m_RingHead + size > m_RingSize)
    {
        // The ring starts again from its beginning once the worker has run what it holds.
        if (!m_SchedulerRunning)
        {
            lock.unlock();
            RunQueuedCommands();
            lock.lock();
        }
        else
        {
            lock.unlock();
            {
                std::lock_guard<std::mutex> wake(m_ScheduleLock);
                m_DrainRequested = true;
            }
            m_ScheduleWake.notify_all();
            lock.lock();
            m_RingSpace.wait(lock, [this] { return m_Committed.empty(); });
        }
        m_RingHead = 0;
        m_RingUsed = 0;
    }
    void* memory = m_Ring + m_RingHead;
    m_RingHead += size;
    m_RingUsed += size;
    return memory;
}

void UpdateManager::CommitCommand(Command* command)
{
    if (RunsCommandsAtOnce())
    {
        {
            std::lock_guard<std::recursive_mutex> state(m_StateLock);
            command->Execute(*this);
        }
        command->~Command();
        KitFree(command);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_RingLock);
        m_Committed.push_back({size_t(reinterpret_cast<uint8_t*>(command) - m_Ring), command});
    }
    if (m_SchedulerRunning)
    {
        {
            std::lock_guard<std::mutex> wake(m_ScheduleLock);
            m_DrainRequested = true;
        }
        m_ScheduleWake.notify_all();
    }
}

void UpdateManager::RunQueuedCommands()
{
    // The commands stay listed (their ring space reserved) until they have run.
    std::vector<std::pair<size_t, Command*>> batch;
    {
        std::lock_guard<std::mutex> lock(m_RingLock);
        batch = m_Committed;
    }
    if (batch.empty())
        return;
    {
        std::lock_guard<std::recursive_mutex> state(m_StateLock);
        for (auto& entry : batch)
        {
            entry.second->Execute(*this);
            entry.second->~Command();
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_RingLock);
        // Only the producer moves the head back (it may hold a reservation not committed yet).
        m_Committed.erase(m_Committed.begin(), m_Committed.begin() + std::ptrdiff_t(batch.size()));
    }
    m_RingSpace.notify_all();
}

void UpdateManager::SchedulerLoop()
{
    std::unique_lock<std::mutex> lock(m_ScheduleLock);
    for (;;)
    {
        m_ScheduleWake.wait(lock, [this] { return m_Quit || m_StepRequested || m_DrainRequested; });
        if (m_Quit)
            break;
        const bool step = m_StepRequested;
        m_DrainRequested = false;
        m_Working = true;
        lock.unlock();
        if (step)
            RunStep();
        else
            RunQueuedCommands();
        lock.lock();
        m_Working = false;
        if (step)
        {
            m_StepRequested = false;
            m_Busy.store(false, std::memory_order_release);
        }
        m_ScheduleDone.notify_all();
    }
}

void UpdateManager::RunStep()
{
    RunQueuedCommands();
    std::lock_guard<std::recursive_mutex> state(m_StateLock);
    Solve();
    m_SolveCount.fetch_add(1, std::memory_order_acq_rel);
}

void UpdateManager::Update()
{
    if (m_SchedulerRunning)
    {
        if (IsBusy())
            return;
        DeliverOutputs();
        std::lock_guard<std::mutex> lock(m_ScheduleLock);
        m_Busy.store(true, std::memory_order_release);
        m_StepRequested = true;
        m_ScheduleWake.notify_all();
        return;
    }
    RunStep();
    DeliverOutputs();
}

void UpdateManager::Flush()
{
    if (m_SchedulerRunning)
    {
        std::unique_lock<std::mutex> lock(m_ScheduleLock);
        m_DrainRequested = true;
        m_ScheduleWake.notify_all();
        m_ScheduleDone.wait(lock, [this] {
            std::lock_guard<std::mutex> ring(m_RingLock);
            return !m_StepRequested && !m_DrainRequested && !m_Working && m_Committed.empty();
        });
    }
    else
        RunQueuedCommands();
    DeliverOutputs();
}

void UpdateManager::Solve()
{
    m_RunSystems.clear();
    m_RunProbeSets.clear();
    for (auto& entry : m_Systems)
        m_RunSystems.push_back(entry.second);
    for (auto& entry : m_ProbeSets)
        m_RunProbeSets.push_back(entry.second);
    m_NextRunItem.store(0, std::memory_order_release);
    IThreadGroup* group = m_Properties.threadGroup;
    const int32_t threads = group != nullptr ? group->GetThreadCount() : 0;
    if (threads > 0)
    {
        std::vector<ThreadTask> tasks(static_cast<size_t>(threads));
        for (int32_t i = 0; i < threads; ++i)
        {
            tasks[size_t(i)].worker = m_Worker;
            tasks[size_t(i)].threadIndex = i;
        }
        group->RunTasks(tasks.data());
    }
    // Whatever no thread took (no threads at all) runs here.
    while (WorkerThreadStep(m_Worker, 0))
    {
    }
}

bool UpdateManager::RunWorkStep()
{
    const size_t item = m_NextRunItem.fetch_add(1, std::memory_order_acq_rel);
    if (item < m_RunSystems.size())
    {
        SolveSystem(*m_RunSystems[item]);
        return true;
    }
    if (item < m_RunSystems.size() + m_RunProbeSets.size())
    {
        SolveProbeSet(*m_RunProbeSets[item - m_RunSystems.size()]);
        return true;
    }
    return false;
}

void UpdateManager::SolveSystem(CpuSystem& system)
{
    const RadSystemCore* core = system.GetCore();
    const int32_t width = core->header.outputWidth, height = core->header.outputHeight;
    const size_t texels = size_t(width) * size_t(height);
    const Section* positions = FindSection(core->sections, 4, kSectionTexelPositions, texels * 16);
    const Section* normals = FindSection(core->sections, 4, kSectionTexelNormals, texels * 16);
    for (int slot = 0; slot < kOutputSlotCount; ++slot)
        system.m_Staging[slot].assign(system.m_OutputTextures[slot] != nullptr ? texels : 0, 0u);
    if (positions != nullptr && normals != nullptr)
    {
        const float* p = static_cast<const float*>(positions->data);
        const float* n = static_cast<const float*>(normals->data);
        const auto environment = m_Environments.find(system.m_EnvironmentGuid);
        const float scale = m_WorkerProperties.indirectOutputScale;
        const int64_t points = GetNumberOfPointsInInputWorkspace(system.GetInputWorkspace());
        for (size_t i = 0; i < texels; ++i)
        {
            if (p[i * 4 + 3] == 0.0f)
                continue;
            const Vec3 position{p[i * 4], p[i * 4 + 1], p[i * 4 + 2]};
            const Vec3 normal{n[i * 4], n[i * 4 + 1], n[i * 4 + 2]};
            float sum[3] = {0, 0, 0};
            Vec3 dominant{0, 0, 0};
            float weight = 0.0f;
            for (const auto& light : m_Lights)
            {
                float colour[3];
                Vec3 towards;
                if (!LightAtPoint(light.second, position, normal, colour, towards))
                    continue;
                const float luminance = 0.3f * colour[0] + 0.59f * colour[1] + 0.11f * colour[2];
                for (int c = 0; c < 3; ++c)
                    sum[c] += colour[c];
                dominant = {dominant.x + towards.x * luminance, dominant.y + towards.y * luminance, dominant.z + towards.z * luminance};
                weight += luminance;
            }
            if (environment != m_Environments.end())
            {
                float ambient[3];
                EnvironmentAt(environment->second, normal, ambient);
                for (int c = 0; c < 3; ++c)
                    sum[c] += ambient[c];
            }
            // Output texel i takes the inputs of point i x points / texels.
            const int32_t point = int32_t(int64_t(i) * points / int64_t(texels));
            uint8_t albedo[4] = {255, 255, 255, 255};
            float emission[3] = {0, 0, 0};
            GetAlbedoBufferTexel(system.m_AlbedoData.albedo, point, albedo);
            GetEmissiveBufferColour(system.m_AlbedoData.emissive, point, emission);
            for (int c = 0; c < 3; ++c)
                sum[c] = (sum[c] * float(albedo[c]) / 255.0f + emission[c]) * scale;
            if (!system.m_Staging[kOutputIrradiance].empty())
                system.m_Staging[kOutputIrradiance][i] = EncodeRGBM(sum);
            if (!system.m_Staging[kOutputDirectional].empty() && weight > 0.0f)
            {
                const float length = Length(dominant);
                uint8_t bytes[4] = {128, 128, 128, 0};
                if (length > 0.0f)
                {
                    bytes[0] = ToByte(0.5f + 0.5f * dominant.x / length);
                    bytes[1] = ToByte(0.5f + 0.5f * dominant.y / length);
                    bytes[2] = ToByte(0.5f + 0.5f * dominant.z / length);
                    bytes[3] = ToByte(length / weight);
                }
                std::memcpy(&system.m_Staging[kOutputDirectional][i], bytes, 4);
            }
        }
    }
    system.m_StagingReady = true;
}

void UpdateManager::SolveProbeSet(ProbeSet& probeSet)
{
    if (probeSet.m_Output == nullptr || probeSet.m_Positions == nullptr || probeSet.m_Count <= 0)
        return;
    const auto environment = m_Environments.find(probeSet.m_EnvironmentGuid);
    const int32_t stride = std::max(4, probeSet.m_Stride);
    for (int32_t i = 0; i < probeSet.m_Count; ++i)
    {
        float* sh = probeSet.m_Output + size_t(i) * 27;
        std::memset(sh, 0, 27 * sizeof(float));
        const float* position = probeSet.m_Positions + size_t(i) * size_t(stride);
        const Vec3 p{position[0], position[1], position[2]};
        if (environment != m_Environments.end())
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 4; ++k)
                    sh[c * 9 + k] = environment->second.sh[k][c];
        for (const auto& light : m_Lights)
        {
            float colour[3];
            Vec3 towards;
            // A probe sees a light from every side: the normal is the direction towards it.
            const UpdateLightCommand& c = light.second.command;
            Vec3 guess = c.kind == kDirectionalLight ? Vec3{-c.position[0], -c.position[1], -c.position[2]}
                                                     : Vec3{c.position[0] - p.x, c.position[1] - p.y, c.position[2] - p.z};
            const float length = Length(guess);
            if (!(length > 0.0f))
                continue;
            guess = {guess.x / length, guess.y / length, guess.z / length};
            if (!LightAtPoint(light.second, p, guess, colour, towards))
                continue;
            for (int ch = 0; ch < 3; ++ch)
            {
                sh[ch * 9 + 0] += colour[ch] * kY0;
                sh[ch * 9 + 1] += colour[ch] * kY1 * towards.y;
                sh[ch * 9 + 2] += colour[ch] * kY1 * towards.z;
                sh[ch * 9 + 3] += colour[ch] * kY1 * towards.x;
            }
        }
    }
    probeSet.m_NewOutput.store(true, std::memory_order_release);
}

void UpdateManager::DeliverOutputs()
{
    std::lock_guard<std::recursive_mutex> state(m_StateLock);
    for (auto& entry : m_Systems)
    {
        CpuSystem& system = *entry.second;
        if (!system.m_StagingReady)
            continue;
        system.m_StagingReady = false;
        const int32_t width = system.GetCore()->header.outputWidth, height = system.GetCore()->header.outputHeight;
        bool any = false;
        for (int slot = 0; slot < kOutputSlotCount; ++slot)
        {
            IGpuTexture* texture = system.m_OutputTextures[slot];
            if (texture == nullptr || system.m_Staging[slot].size() != size_t(width) * size_t(height))
                continue;
            IGpuTextureUpdater* updater = texture->GetUpdater();
            uint8_t* target = updater != nullptr ? updater->GetTargetAddress() : nullptr;
            // A system without a place to write to is skipped.
            if (target == nullptr || updater->GetRowBytes() < width * 4)
                continue;
            const int32_t rowBytes = updater->GetRowBytes();
            for (int32_t y = 0; y < height; ++y)
                std::memcpy(target + size_t(y) * size_t(rowBytes), system.m_Staging[slot].data() + size_t(y) * size_t(width), size_t(width) * 4);
            system.m_OutputWritten[slot] = true;
            any = true;
        }
        if (any)
            system.OutputsWritten();
    }
}

CpuSystem* UpdateManager::CreateSystem(const RadSystemCore* core, const InputWorkspace* workspace, const void* visibility, int32_t flags)
{
    (void)flags;
    if (core == nullptr)
        return nullptr;
    CpuSystem* system = MakeSystem();
    if (system == nullptr)
        return nullptr;
    if (!system->Initialise(core, workspace, visibility))
    {
        ReleaseSystem(system);
        return nullptr;
    }
    return system;
}

ProbeSet* UpdateManager::CreateProbeSet(const RadProbeSetCore* core, int32_t unused, const float* positions, int32_t stride, float* output)
{
    (void)unused;
    if (core == nullptr || positions == nullptr || output == nullptr || core->header.probeCount < 0)
        return nullptr;
    void* memory = KitAllocate(sizeof(ProbeSet), 16, "ProbeSet");
    return memory != nullptr ? new (memory) ProbeSet(core, positions, stride == 9 ? 4 : stride, output, core->header.probeCount) : nullptr;
}

bool UpdateManager::AddSystem(CpuSystem* system)
{
    if (system == nullptr)
        return false;
    std::lock_guard<std::recursive_mutex> state(m_StateLock);
    if (m_Systems.count(system->GetGuid()) != 0)
        return false;
    m_Systems[system->GetGuid()] = system;
    for (int slot = 0; slot < 2; ++slot)
        if (m_Properties.outputEnabled[slot] != 0 && system->m_OutputTextures[slot] == nullptr)
            system->MakeOutputTexture(slot, m_Properties.outputFormat[slot]);
    return true;
}

bool UpdateManager::AddProbeSet(ProbeSet* probeSet)
{
    if (probeSet == nullptr)
        return false;
    std::lock_guard<std::recursive_mutex> state(m_StateLock);
    return m_ProbeSets.emplace(probeSet->GetGuid(), probeSet).second;
}

void UpdateManager::RemoveSystem(const Guid& guid)
{
    std::lock_guard<std::recursive_mutex> state(m_StateLock);
    const auto found = m_Systems.find(guid);
    if (found == m_Systems.end())
        return;
    CpuSystem* system = found->second;
    m_Systems.erase(found);
    ReleaseSystem(system);
}

void UpdateManager::RemoveProbeSet(const Guid& guid)
{
    std::lock_guard<std::recursive_mutex> state(m_StateLock);
    const auto found = m_ProbeSets.find(guid);
    if (found == m_ProbeSets.end())
        return;
    ProbeSet* probeSet = found->second;
    m_ProbeSets.erase(found);
    ReleaseProbeSet(probeSet);
}

void UpdateManager::ReleaseSystem(CpuSystem* system)
{
    if (system == nullptr)
        return;
    system->~CpuSystem();
    KitFree(system);
}

void UpdateManager::ReleaseProbeSet(ProbeSet* probeSet)
{
    if (probeSet == nullptr)
        return;
    probeSet->~ProbeSet();
    KitFree(probeSet);
}

void UpdateManager::RemoveLight(const Guid& guid) { Enqueue<RemoveLightCommand>(guid); }

void UpdateManager::EnqueueUpdateLight(const UpdateLightCommand& command)
{
    UpdateLightCommandRecord record(command);
    if (command.falloffTable != nullptr)
        std::memcpy(record.m_Record.falloff, command.falloffTable, sizeof(record.m_Record.falloff));
    else
        GetDefaultFalloffTable(record.m_Record.falloff);
    record.m_Record.command.falloffTable = nullptr;
    Enqueue<UpdateLightCommandRecord>(record);
}

void UpdateManager::SetEnvironment(const Guid& guid, int32_t resolution, const float* texels)
{
    if (resolution <= 0 || texels == nullptr)
        return;
    EnvironmentRecord record;
    record.resolution = resolution;
    double sh[4][3] = {};
    for (int face = 0; face < 6; ++face)
        for (int y = 0; y < resolution; ++y)
            for (int x = 0; x < resolution; ++x)
            {
                const float u = (2.0f * (float(x) + 0.5f) / float(resolution)) - 1.0f;
                const float v = (2.0f * (float(y) + 0.5f) / float(resolution)) - 1.0f;
                Vec3 d = CubeDirection(face, u, v);
                const float length = Length(d);
                d = {d.x / length, d.y / length, d.z / length};
                const float t = 1.0f + u * u + v * v;
                const float solidAngle = 4.0f / (t * std::sqrt(t)) / float(resolution * resolution);
                const float* texel = texels + ((size_t(face) * size_t(resolution) + size_t(y)) * size_t(resolution) + size_t(x)) * 4;
                for (int c = 0; c < 3; ++c)
                {
                    sh[0][c] += texel[c] * kY0 * solidAngle;
                    sh[1][c] += texel[c] * kY1 * d.y * solidAngle;
                    sh[2][c] += texel[c] * kY1 * d.z * solidAngle;
                    sh[3][c] += texel[c] * kY1 * d.x * solidAngle;
                }
            }
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c)
            record.sh[k][c] = float(sh[k][c]);
    Enqueue<SetEnvironmentCommand>(guid, record);
}

void UpdateManager::ClearEnvironment(const Guid& guid) { Enqueue<ClearEnvironmentCommand>(guid); }
void UpdateManager::SetWorkerProperties(const WorkerProperties& properties) { Enqueue<WorkerPropertiesCommand>(properties); }
void UpdateManager::SetAllUpdateCounters(int32_t value) { Enqueue<UpdateCounterCommand>(value); }
void UpdateManager::MarkEverythingForUpdate() { Enqueue<MarkForUpdateCommand>(); }
void UpdateManager::SetSystemAlbedoData(const Guid& system, const SystemAlbedoData& data) { Enqueue<SystemAlbedoDataCommand>(system, data); }

namespace
{
void UpdateCounterCommand::Execute(UpdateManager& manager) { manager.ForEachObject([this](int32_t& counter) { counter = m_Value; }); }
void MarkForUpdateCommand::Execute(UpdateManager& manager) { manager.ForEachObject([](int32_t& counter) { counter = -1; }); }
}

CpuSystem* UpdateManager::FindSystem(const Guid& guid)
{
    std::lock_guard<std::recursive_mutex> state(m_StateLock);
    const auto found = m_Systems.find(guid);
    return found != m_Systems.end() ? found->second : nullptr;
}

ProbeSet* UpdateManager::FindProbeSet(const Guid& guid)
{
    std::lock_guard<std::recursive_mutex> state(m_StateLock);
    const auto found = m_ProbeSets.find(guid);
    return found != m_ProbeSets.end() ? found->second : nullptr;
}

size_t UpdateManager::GetSystemCount()
{
    std::lock_guard<std::recursive_mutex> state(m_StateLock);
    return m_Systems.size();
}

size_t UpdateManager::GetProbeSetCount()
{
    std::lock_guard<std::recursive_mutex> state(m_StateLock);
    return m_ProbeSets.size();
}

size_t UpdateManager::GetLightCount()
{
    std::lock_guard<std::recursive_mutex> state(m_StateLock);
    return m_Lights.size();
}

bool UpdateManager::HasEnvironment(const Guid& guid)
{
    std::lock_guard<std::recursive_mutex> state(m_StateLock);
    return m_Environments.count(guid) != 0;
}

WorkerProperties UpdateManager::GetWorkerProperties()
{
    std::lock_guard<std::recursive_mutex> state(m_StateLock);
    return m_WorkerProperties;
}

bool UpdateManager::GetInputWorkspaceLitDebugPoint(const Guid& systemGuid, int32_t index, float colour[4])
{
    std::lock_guard<std::recursive_mutex> state(m_StateLock);
    const auto found = m_Systems.find(systemGuid);
    InputPoint point;
    if (found == m_Systems.end() || !GetInputWorkspaceDebugPoint(found->second->GetInputWorkspace(), index, point))
        return false;
    const Vec3 p{point.position[0], point.position[1], point.position[2]};
    const Vec3 n{point.normal[0], point.normal[1], point.normal[2]};
    float sum[3] = {0, 0, 0};
    for (const auto& light : m_Lights)
    {
        float c[3];
        Vec3 towards;
        if (LightAtPoint(light.second, p, n, c, towards))
            for (int i = 0; i < 3; ++i)
                sum[i] += c[i];
    }
    const auto environment = m_Environments.find(found->second->m_EnvironmentGuid);
    if (environment != m_Environments.end())
    {
        float ambient[3];
        EnvironmentAt(environment->second, n, ambient);
        for (int i = 0; i < 3; ++i)
            sum[i] += ambient[i];
    }
    for (int i = 0; i < 3; ++i)
        colour[i] = sum[i];
    colour[3] = 1.0f;
    return true;
}
} // namespace GIKit
