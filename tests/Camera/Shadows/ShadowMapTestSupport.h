// What the shadow-map tests share: casters that become render nodes in a renderer scene seen by
// the render loop tests' camera (at the origin, looking down +z, near 0.3 and far 100), a caster
// shader with a shadow-caster pass and a plain one, and the set-up of the first shadowed light's
// map over a camera cull with lights.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/Shadows/ShadowMapJobHeader.h"
#include "Runtime/Camera/Shadows/ShadowMapRendering.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Renderers/RenderNodeQueue.h"
#include "tests/Camera/RenderLoops/RenderLoopTestSupport.h"
#include "tests/Camera/Shadows/ShadowTestSupport.h"

namespace shadowtest
{
// A logging renderer that becomes a render node of a shadow map.
class CasterRenderer : public LoggingRenderer
{
public:
    using LoggingRenderer::LoggingRenderer;
    int32_t AddAsRenderNode(RenderNodeQueue& queue, int32_t listIndex, int32_t rendererIndex, int32_t replacementTagID) override
    {
        return AppendBaseRenderNode(*this, queue, listIndex, rendererIndex, replacementTagID);
    }
};

// The near and far planes of a perspective projection matrix.
inline void PerspectivePlanes(const Matrix4x4f& p, float& nearPlane, float& farPlane)
{
    const float a = p.Get(2, 2), b = p.Get(2, 3);
    nearPlane = b / (a - 1.0f);
    farPlane = b / (a + 1.0f);
}

class ShadowSceneTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        m_SavedCaps = GetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCaps();
        // Below 480 MB: directional maps up to 2048, point maps up to 512.
        caps.videoMemoryMB = 256.0f;
        caps.maxRenderTextureSize = caps.maxCubeMapSize = 4096;
        caps.supportsRenderTextureFormat[14] = true;
        // Maps can be made: depth and native shadow-map render textures.
        caps.hasRenderTextures = true;
        caps.supportsRenderTextureFormat[1] = caps.supportsRenderTextureFormat[3] = true;
        m_Caster = MakeMaterial(MakeShader(ShaderText("Test/Caster", "", {"", "ShadowCaster"})));
        m_Plain = MakeMaterial(MakeShader(ShaderText("Test/Plain", "", {""})));
        // The camera at the origin looks down +z.
        m_Camera->SetNear(0.3f);
        m_Camera->SetFar(100.0f);
    }
    void TearDown() override
    {
        ClearCasters();
        GetGraphicsCaps() = m_SavedCaps;
        RenderLoopTest::TearDown();
    }

    // The casters leave the scene before they go, so no cull reads a deleted renderer.
    void ClearCasters()
    {
        for (const std::unique_ptr<CasterRenderer>& caster : m_Casters)
            if (caster->GetSceneHandle() != kInvalidSceneHandle)
            {
                m_Scene.RemoveRenderer(caster->GetSceneHandle());
                caster->SetSceneHandle(kInvalidSceneHandle);
            }
        m_Casters.clear();
    }
    CasterRenderer& AddCaster(const Vector3f& center, const Vector3f& extent, Material* material, uint8_t castShadows = kShadowCastingOn,
                              const std::string& name = "caster")
    {
        m_Casters.push_back(std::make_unique<CasterRenderer>(name, m_Draws, AABB(center, extent)));
        CasterRenderer& renderer = *m_Casters.back();
        renderer.m_CastShadows = castShadows;
        renderer.materials.push_back(material->GetInstanceID());
        renderer.SetSceneHandle(m_Scene.AddRenderer(renderer));
        return renderer;
    }
    // A floor of casters under the view from z 1 to 39.
    void AddFloor(Material* material, uint8_t castShadows = kShadowCastingOn)
    {
        for (int i = 0; i < 8; ++i)
            AddCaster(Vector3f(0, -2, 1.0f + 5.0f * float(i)), Vector3f(10, 0.1f, 2.5f), material, castShadows);
    }

    // The header of the first shadowed light, receivers in `receivers` (the caller releases it).
    ShadowMapJobHeader* SetupFirstShadowMap(CullResults& results, const MinMaxAABB& receivers)
    {
        shadowtest::CullLightsAndShadows(*m_Camera, m_Scene, results);
        if (results.shadowedLights.empty())
            return nullptr;
        const ActiveLight& active = results.activeLights.lights[size_t(results.shadowedLights[0].activeLight)];
        ShadowMapJobHeader* header = SetupShadowMap(results, active, receivers);
        if (header != nullptr)
            SyncFence(header->matricesJob);
        return header;
    }
    static MinMaxAABB Receivers(float zFirst, float zLast) { return MinMaxAABB(Vector3f(-10, -2.1f, zFirst), Vector3f(10, -1.9f, zLast)); }

    GraphicsCaps m_SavedCaps;
    Material* m_Caster = nullptr;
    Material* m_Plain = nullptr;
    RendererScene m_Scene;
    std::vector<std::unique_ptr<CasterRenderer>> m_Casters;
};
}
