// What the halo and flare tests share: `GlowTest`, the lighting fixture over a device that records
// the geometry jobs (their vertex counts) and the drawn ranges with their vertices, a script mapper
// holding "Hidden/Internal-Halo" and "Hidden/Internal-Flare" (one pass each), the job system with a
// chosen worker count, and camera views made by hand.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"
#include "Runtime/Lighting/FlareManager.h"
#include "Runtime/Lighting/HaloManager.h"
#include "tests/Lighting/LightingTestSupport.h"

// One drawn range: its vertex and index counts and its vertices.
struct GlowDraw
{
    uint32_t vertexCount;
    uint32_t indexCount;
    std::vector<GlowVertex> vertices;
};

class GlowDevice : public ShaderTestDevice
{
public:
    GlowDevice() : ShaderTestDevice(kGfxRendererNone) {}
    ~GlowDevice() override { GetMeshVertexFormatManager().ClearDeclarationCaches(); }

    VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout&) override
    {
        static VertexDeclaration declaration;
        return &declaration;
    }
    DynamicVBO* CreateDynamicVBO() override { return VEXEL_NEW(GenericDynamicVBO, kMemGfxDevice, *this, 1, 0, 0); }
    void ScheduleDynamicVBOGeometryJobs(GeometryJobFunc job, const GeometryJobData* jobs, uint32_t count, int32_t topology,
                                        DynamicVBOChunkHandle* chunk) override
    {
        for (uint32_t i = 0; i < count; ++i)
            jobVertexCounts.push_back(jobs[i].vertexCount);
        ShaderTestDevice::ScheduleDynamicVBOGeometryJobs(job, jobs, count, topology, chunk);
    }
    void DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount, const DrawRange* ranges, int32_t rangeCount,
                     VertexDeclaration* declaration, const ChannelAssigns& channels) override
    {
        ShaderTestDevice::DrawBuffers(indices, streams, streamCount, ranges, rangeCount, declaration, channels);
        for (int32_t i = 0; i < rangeCount; ++i)
        {
            const DrawRange& r = ranges[i];
            GlowDraw draw{r.vertexCount, r.indexCount, std::vector<GlowVertex>(r.vertexCount)};
            const uint8_t* v = GfxDeviceNull::GetBufferData(streams[0].buffer) + size_t(r.baseVertex + r.firstVertex) * streams[0].stride;
            std::memcpy(draw.vertices.data(), v, sizeof(GlowVertex) * r.vertexCount);
            draws.push_back(std::move(draw));
        }
    }

    std::vector<uint32_t> jobVertexCounts;
    std::vector<GlowDraw> draws;
};

class GlowTest : public LightingTest
{
protected:
    void SetUp() override
    {
        LightingTest::SetUp();
        SetGfxDevice(&m_Glow);
        SetJobWorkers(0);
        m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kRegisterLocking));
        Own(m_Mapper);
        SetManagerInContext(kScriptMapper, m_Mapper);
        for (const char* name : {"Hidden/Internal-Halo", "Hidden/Internal-Flare"})
            AddShader(name);
    }
    void TearDown() override
    {
        for (Vexel::Material* material : {GetHaloMaterial(), GetFlareMaterial()})
            if (material != nullptr)
                Object::DeleteObject(material);
        SetManagerInContext(kScriptMapper, nullptr);
        DestroyJobSystem();
        SetDeviceProfile(GetDefaultDeviceProfile());
        LightingTest::TearDown();
    }

    void AddShader(const char* name)
    {
        Shader& shader = Own(static_cast<Shader*>(Object::Produce(kClassID_Shader, 0, kMemBaseObject, kRegisterLocking)));
        const std::string text = std::string("Shader \"") + name +
                                 "\" {\n  SubShader {\n    Pass {\n"
                                 "      Program \"vp\" { SubProgram \"gles3 \" { \"vertex\" } }\n"
                                 "      Program \"fp\" { SubProgram \"gles3 \" { \"fragment\" } }\n    }\n  }\n}\n";
        EXPECT_TRUE(shader.SetScript(EngineString(text.c_str())));
        m_Mapper->GetShaders().Add(PPtr<Shader>(&shader), name);
    }

    static void SetJobWorkers(int32_t workers)
    {
        DestroyJobSystem();
        DeviceProfile profile = GetDefaultDeviceProfile();
        profile.processorCount = workers + 1;
        SetDeviceProfile(profile);
        InitJobSystem();
    }

    // A camera at the origin looking down -z (camera space is world space).
    static GlowCameraView ViewAtOrigin(uint32_t cullingMask = ~0u)
    {
        GlowCameraView view;
        view.camera = 1;
        view.cullingMask = cullingMask;
        view.nearClip = 0.3f;
        view.farClip = 1000.0f;
        return view;
    }

    GlowDevice m_Glow;
    ScriptMapper* m_Mapper = nullptr;
};
