// The kit's update manager and solver: the lit output of a system against the lighting worked by
// hand (point falloff, spot cone, directional Lambert, uniform environment), the same texels
// with commands run at once, on a synchronous thread group and on the scheduling thread, the
// command ring running past its size, and a system without a write address left unwritten.
#include "tests/Platform/GIKit/GIKitTestSupport.h"
#include <cmath>
#include <memory>

using namespace GIKit;
using GIKitTest::DecodeRGBM;
using GIKitTest::KitFixture;
using GIKitTest::MakeGuid;
using GIKitTest::PlainManager;
using GIKitTest::PlainSystem;
using GIKitTest::PlainThreadGroup;


class GIKitSolver : public KitFixture
{
};

namespace
{
// A floor strip of `count` texels along x at y = 0, facing up, one unit apart.
struct FloorStrip
{
    explicit FloorStrip(int32_t count, const Guid& guid = MakeGuid(0x51))
    {
        std::vector<float> positions, normals;
        for (int32_t i = 0; i < count; ++i)
        {
            positions.insert(positions.end(), {float(i), 0.0f, 0.0f, 1.0f});
            normals.insert(normals.end(), {0.0f, 1.0f, 0.0f, 0.0f});
        }
        const std::vector<uint8_t> bytes = GIKitTest::SystemCoreBytes(guid, count, 1, positions, normals);
        MemoryStream stream(bytes.data(), bytes.size());
        core = ReadSystemCore(stream, 4);
    }
    ~FloorStrip() { FreeSystemCore(core); }
    RadSystemCore* core = nullptr;
};

UpdateLightCommand PointLight(float x, float y, float z, float intensity, float range, const Guid& guid)
{
    UpdateLightCommand light;
    light.kind = kPointLight;
    light.position[0] = x;
    light.position[1] = y;
    light.position[2] = z;
    light.colour[0] = light.colour[1] = light.colour[2] = intensity;
    light.range = range;
    light.guid = guid;
    return light;
}

float Luminance(uint32_t texel)
{
    float rgb[3];
    DecodeRGBM(texel, rgb);
    return rgb[0];
}

// One manager of each kind over a floor strip; the outputs of one step.
std::vector<uint32_t> SolveStrip(UpdateManagerProperties properties, const std::vector<UpdateLightCommand>& lights, int steps = 1)
{
    FloorStrip strip(8);
    std::vector<uint32_t> result;
    {
        PlainManager manager(properties);
        CpuSystem* system = manager.CreateSystem(strip.core, nullptr, nullptr, 1);
        EXPECT_TRUE(manager.AddSystem(system));
        for (const UpdateLightCommand& light : lights)
            manager.EnqueueUpdateLight(light);
        for (int i = 0; i < steps; ++i)
        {
            manager.Update();
            manager.Flush();
        }
        result = static_cast<PlainSystem*>(system)->texels[0];
        EXPECT_GE(static_cast<PlainSystem*>(system)->writtenCalls, 1);
    }
    return result;
}
}

TEST_F(GIKitSolver, PointLightFallsOffWithDistanceAsTheTableSays)
{
    UpdateManagerProperties properties;
    float table[16];
    GetDefaultFalloffTable(table);
    UpdateLightCommand light = PointLight(0, 1, 0, 2.0f, 5.0f, MakeGuid(1));
    light.falloffTable = table;
    const std::vector<uint32_t> texels = SolveStrip(properties, {light});
    ASSERT_EQ(texels.size(), 8u);
    for (int i = 0; i < 8; ++i)
    {
        // Lambert with the light one unit above texel 0; the linear table falls to 0 at range.
        const float distance = std::sqrt(float(i * i) + 1.0f);
        const float expected = distance >= 5.0f ? 0.0f : 2.0f * (1.0f / distance) * (1.0f - distance / 5.0f);
        EXPECT_NEAR(Luminance(texels[size_t(i)]), expected, 0.03f + expected * 0.01f) << "texel " << i;
    }
    EXPECT_GT(Luminance(texels[0]), Luminance(texels[2]));
    EXPECT_EQ(texels[7], 0u) << "beyond the range nothing arrives";
}

TEST_F(GIKitSolver, SpotConeDirectionalAndEnvironmentLightTheStrip)
{
    struct Case
    {
        const char* what;
        UpdateLightCommand light;
        bool environment;
        float expected[8];
    };
    UpdateLightCommand spot = PointLight(0, 1, 0, 1.0f, 100.0f, MakeGuid(2));
    spot.kind = kSpotlight;
    spot.direction[0] = 0;
    spot.direction[1] = -1;
    spot.direction[2] = 0;
    spot.outerAngle = 1.5707964f;  // 45 degrees to each side
    spot.innerAngle = 1.2464f;
    float flat[16];
    for (float& f : flat)
        f = 1.0f;
    spot.falloffTable = flat;
    UpdateLightCommand sun;
    sun.kind = kDirectionalLight;
    sun.position[0] = 0;
    sun.position[1] = -0.5f;
    sun.position[2] = -0.8660254f;  // 60 degrees from straight down
    sun.colour[0] = sun.colour[1] = sun.colour[2] = 1.5f;
    sun.guid = MakeGuid(3);
    const float spotAt1 = [] {
        // Texel 1: 45 degrees off the axis, on the outer edge: nothing.
        return 0.0f;
    }();
    Case cases[] = {
        {"spot", spot, false, {1.0f, spotAt1, 0, 0, 0, 0, 0, 0}},
        {"directional", sun, false, {0.75f, 0.75f, 0.75f, 0.75f, 0.75f, 0.75f, 0.75f, 0.75f}},
    };
    for (const Case& c : cases)
    {
        UpdateManagerProperties properties;
        const std::vector<uint32_t> texels = SolveStrip(properties, {c.light});
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(Luminance(texels[size_t(i)]), c.expected[i], 0.03f) << c.what << " texel " << i;
    }

    // A uniform environment of radiance 0.4 gives 0.4 whatever the normal.
    FloorStrip strip(2);
    UpdateManagerProperties properties;
    PlainManager manager(properties);
    CpuSystem* system = manager.CreateSystem(strip.core, nullptr, nullptr, 1);
    ASSERT_TRUE(manager.AddSystem(system));
    const Guid environment = MakeGuid(0, 8);
    system->m_EnvironmentGuid = environment;
    std::vector<float> texels(6 * 8 * 8 * 4, 0.4f);
    manager.SetEnvironment(environment, 8, texels.data());
    manager.Update();
    EXPECT_NEAR(Luminance(static_cast<PlainSystem*>(system)->texels[0][0]), 0.4f, 0.02f);
    manager.ClearEnvironment(environment);
    manager.Update();
    EXPECT_EQ(static_cast<PlainSystem*>(system)->texels[0][0], 0u);
    EXPECT_FALSE(manager.HasEnvironment(environment));
}

TEST_F(GIKitSolver, EveryWayOfRunningGivesTheSameTexels)
{
    const std::vector<UpdateLightCommand> lights = {PointLight(1, 1, 0, 1.0f, 6.0f, MakeGuid(1)), PointLight(5, 2, 0, 3.0f, 4.0f, MakeGuid(2))};
    UpdateManagerProperties immediate;
    const std::vector<uint32_t> reference = SolveStrip(immediate, lights);
    for (int32_t threads : {1, 3})
    {
        PlainThreadGroup group(threads);
        UpdateManagerProperties synchronous;
        synchronous.threadGroup = &group;
        synchronous.synchronous = true;
        EXPECT_EQ(SolveStrip(synchronous, lights), reference) << threads << " synchronous threads";
        PlainThreadGroup threaded(threads);
        UpdateManagerProperties scheduled;
        scheduled.threadGroup = &threaded;
        EXPECT_EQ(SolveStrip(scheduled, lights, 3), reference) << threads << " threads behind the scheduler";
        EXPECT_GE(threaded.runs.load(), 3);
    }
}

TEST_F(GIKitSolver, QueuedCommandsWaitForTheStepAndTheRingRunsPastItsSize)
{
    PlainThreadGroup group(2);
    UpdateManagerProperties properties;
    properties.threadGroup = &group;
    properties.synchronous = true;
    properties.commandRingKiB = 1;  // one 16 KiB unit
    PlainManager manager(properties);
    manager.EnqueueUpdateLight(PointLight(0, 1, 0, 1, 5, MakeGuid(1)));
    EXPECT_EQ(manager.GetLightCount(), 0u) << "queued until the worker runs";
    manager.Flush();
    EXPECT_EQ(manager.GetLightCount(), 1u);
    // Far more light commands than the ring holds: each runs, in order.
    for (int i = 0; i < 2000; ++i)
        manager.EnqueueUpdateLight(PointLight(0, 1, 0, float(i), 5, MakeGuid(100 + uint64_t(i % 50))));
    manager.RemoveLight(MakeGuid(1));
    manager.Update();
    EXPECT_EQ(manager.GetLightCount(), 50u);
    EXPECT_EQ(manager.GetSolveCount(), 1);

    PlainThreadGroup threads(2);
    UpdateManagerProperties scheduled;
    scheduled.threadGroup = &threads;
    scheduled.commandRingKiB = 1;
    PlainManager behind(scheduled);
    for (int i = 0; i < 2000; ++i)
        behind.EnqueueUpdateLight(PointLight(0, 1, 0, 1, 5, MakeGuid(uint64_t(i))));
    behind.Flush();
    EXPECT_EQ(behind.GetLightCount(), 2000u);
    WorkerProperties worker;
    worker.mode = 2;
    worker.indirectOutputScale = 3.0f;
    behind.SetWorkerProperties(worker);
    behind.Update();
    behind.Flush();
    EXPECT_FALSE(behind.IsBusy());
    EXPECT_EQ(behind.GetWorkerProperties().indirectOutputScale, 3.0f);
}

TEST_F(GIKitSolver, ASystemWithoutAWriteAddressIsSkipped)
{
    FloorStrip strip(4);
    UpdateManagerProperties properties;
    PlainManager manager(properties);
    manager.nextHasNullTarget = true;
    CpuSystem* system = manager.CreateSystem(strip.core, nullptr, nullptr, 1);
    ASSERT_TRUE(manager.AddSystem(system));
    manager.EnqueueUpdateLight(PointLight(0, 1, 0, 1, 5, MakeGuid(1)));
    manager.Update();
    EXPECT_EQ(static_cast<PlainSystem*>(system)->writtenCalls, 0);
    EXPECT_EQ(manager.GetSolveCount(), 1);
}

TEST_F(GIKitSolver, SystemsAndProbeSetsJoinOnceAndLeaveByGuid)
{
    FloorStrip strip(2, MakeGuid(9));
    UpdateManagerProperties properties;
    PlainManager manager(properties);
    CpuSystem* system = manager.CreateSystem(strip.core, nullptr, nullptr, 1);
    ASSERT_TRUE(manager.AddSystem(system));
    CpuSystem* twin = manager.CreateSystem(strip.core, nullptr, nullptr, 1);
    EXPECT_FALSE(manager.AddSystem(twin)) << "one system per GUID";
    manager.ReleaseSystem(twin);
    EXPECT_EQ(manager.FindSystem(MakeGuid(9)), system);
    manager.SetAllUpdateCounters(-1);
    EXPECT_EQ(system->m_UpdateCounter, -1);
    EXPECT_EQ(manager.CreateSystem(nullptr, nullptr, nullptr, 1), nullptr);

    MemoryStream writer;
    ProbeSetCoreHeader header;
    header.guid = MakeGuid(4);
    header.probeCount = 2;
    WriteCoreHeader(writer, kProbeSetCoreVersion, &header, sizeof(header));
    for (int i = 0; i < 6; ++i)
        WriteSection(writer, kSectionProbeData, 5, nullptr, 0);
    MemoryStream input(writer.GetBytes().data(), writer.GetBytes().size());
    RadProbeSetCore* core = ReadProbeSetCore(input, kLoadAll);
    ASSERT_NE(core, nullptr);
    const float positions[8] = {0, 1, 0, 1, 0, -1, 0, 1};
    float output[54] = {};
    ProbeSet* probes = manager.CreateProbeSet(core, 0, positions, 9, output);
    ASSERT_TRUE(manager.AddProbeSet(probes));
    manager.EnqueueUpdateLight(PointLight(0, 3, 0, 1, 10, MakeGuid(1)));
    manager.Update();
    EXPECT_TRUE(probes->TestAndClearNewOutput());
    EXPECT_FALSE(probes->TestAndClearNewOutput());
    EXPECT_GT(output[0], 0.0f) << "the light reaches the first probe's constant term";
    EXPECT_GT(output[1], 0.0f) << "from above";
    manager.RemoveProbeSet(MakeGuid(4));
    manager.RemoveSystem(MakeGuid(9));
    EXPECT_EQ(manager.GetSystemCount(), 0u);
    EXPECT_EQ(manager.GetProbeSetCount(), 0u);
    FreeProbeSetCore(core);
}

// The albedo-data command: each output texel's light is multiplied by its input point's albedo
// and its emission added, so a red wall bounces red and an emissive point shows without a light.
TEST_F(GIKitSolver, AlbedoMultipliesAndEmissionAddsPerPoint)
{
    FloorStrip strip(4);
    std::vector<InputPoint> points(4);
    InputWorkspace workspace;
    workspace.sections[0].type = kSectionInputPoints;
    workspace.sections[0].data = points.data();
    workspace.sections[0].length = int32_t(points.size() * sizeof(InputPoint));
    std::vector<uint8_t> albedoMemory(size_t(CalcAlbedoBufferSize(&workspace)));
    std::vector<uint8_t> emissiveMemory(size_t(CalcEmissiveBufferSize(&workspace)));
    AlbedoBuffer* albedo = CreateAlbedoBuffer(&workspace, albedoMemory.data());
    EmissiveBuffer* emissive = CreateEmissiveBuffer(&workspace, emissiveMemory.data());
    // Points 0, 1: red albedo; 2: white; 3: white and emitting (texel byte 51 of 255).
    const uint8_t texture[4 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    const uint8_t glow[4 * 4] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 51, 0};
    ASSERT_TRUE(InitialiseAlbedoBufferFromTexture(albedo, &workspace, texture, 4, 1, 16));
    ASSERT_TRUE(InitialiseEmissiveBufferFromTexture(emissive, &workspace, glow, 4, 1, 16));

    UpdateManagerProperties properties;
    PlainManager manager(properties);
    CpuSystem* system = manager.CreateSystem(strip.core, &workspace, nullptr, 1);
    ASSERT_TRUE(manager.AddSystem(system));
    UpdateLightCommand light;
    light.kind = kDirectionalLight;
    light.position[0] = 0, light.position[1] = -1, light.position[2] = 0;
    light.colour[0] = light.colour[1] = light.colour[2] = 1.0f;
    light.guid = MakeGuid(7);
    manager.EnqueueUpdateLight(light);
    SystemAlbedoData data;
    data.albedo = albedo;
    data.emissive = emissive;
    manager.SetSystemAlbedoData(system->GetGuid(), data);
    manager.SetSystemAlbedoData(MakeGuid(0x999), data);  // an unknown system is skipped
    manager.Update();
    manager.Flush();
    const std::vector<uint32_t>& texels = static_cast<PlainSystem*>(system)->texels[0];
    ASSERT_EQ(texels.size(), 4u);
    float red[3], white[3], glowing[3];
    DecodeRGBM(texels[0], red);
    DecodeRGBM(texels[2], white);
    DecodeRGBM(texels[3], glowing);
    EXPECT_NEAR(red[0], 1.0f, 0.02f);
    EXPECT_NEAR(red[1], 0.0f, 0.02f) << "the red albedo takes green and blue away";
    EXPECT_NEAR(white[1], 1.0f, 0.02f);
    const float expectedGlow = 1.0f + 51.0f / 255.0f * kEmissiveFixedPointMaximum;
    EXPECT_NEAR(glowing[2], std::min(expectedGlow, kRGBMRange), 0.05f) << "emission adds on top of the light";

    // The dynamic emission of a material adds to the texture's and does not replace it.
    const int32_t workspaceBytes = CalcDynamicMaterialWorkspaceSize(nullptr);
    EXPECT_EQ(workspaceBytes, -1);
    float before[3], after[3];
    ASSERT_TRUE(GetEmissiveBufferColour(emissive, 3, before));
    std::vector<uint8_t> materialMemory(sizeof(int32_t) * 4);
    ASSERT_TRUE(UpdateEmissiveBuffer(emissive, reinterpret_cast<DynamicMaterialWorkspace*>(materialMemory.data())));
    ASSERT_TRUE(GetEmissiveBufferColour(emissive, 3, after));
    EXPECT_EQ(after[2], before[2]) << "no dynamic material: the texture's emission stays";
}
