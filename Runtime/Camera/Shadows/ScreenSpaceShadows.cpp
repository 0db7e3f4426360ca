#include "Runtime/Camera/Shadows/ScreenSpaceShadows.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/Shadows/ShadowKeywords.h"
#include "Runtime/Camera/Shadows/ShadowSettings.h"
#include "Runtime/Camera/Shadows/ShadowShaderParams.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

using Vexel::Material;

namespace
{
// Registered during static initialisation; the id is answered at start-up.
const FastPropertyName s_ShadowMapTexture("_ShadowMapTexture");

constexpr int32_t kHiddenMaterialFlags = 61;

// The process-wide collection material, by instance ID: a scene unload that destroys every object
// leaves no dangling pointer, the next collection makes it again.
InstanceID s_CollectMaterial = 0;

Material* GetCollectMaterial()
{
    if (Material* material = PPtr<Material>(s_CollectMaterial).Get())
        return material;
    const ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kShadowCollectShaderName) : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, kHiddenMaterialFlags);
    s_CollectMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

float ColumnLength(const Matrix4x4f& m) { return Magnitude(Vector3f(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0))) + 1e-6f; }
}

int32_t GetShadowMapTexturePropertyID() { return s_ShadowMapTexture.index; }

void SetCascadedShadowReceiverParams(BuiltinShaderParams& block, const Matrix4x4f worldToShadow[4], int32_t cascadeCount,
                                     const float splits[5], const Vector4f spheres[4], GlobalShaderState& state)
{
    SetBuiltinMatrix(block, "_World2Shadow1", worldToShadow[1]);
    SetBuiltinMatrix(block, "_World2Shadow2", worldToShadow[2]);
    SetBuiltinMatrix(block, "_World2Shadow3", worldToShadow[3]);
    SetBuiltinVector(block, "_LightSplitsNear", Vector4f(splits[0], splits[1], splits[2], splits[3]));
    SetBuiltinVector(block, "_LightSplitsFar", Vector4f(splits[1], splits[2], splits[3], splits[4]));
    static const char* const kSphereNames[4] = {"vexel_ShadowSplitSpheres0", "vexel_ShadowSplitSpheres1", "vexel_ShadowSplitSpheres2",
                                                "vexel_ShadowSplitSpheres3"};
    for (int k = 0; k < 4; ++k)
        SetBuiltinVector(block, kSphereNames[k], spheres[k]);
    SetBuiltinVector(block, "vexel_ShadowSplitSqRadii", Vector4f(spheres[0].w, spheres[1].w, spheres[2].w, spheres[3].w));
    const float a = ColumnLength(worldToShadow[0]);
    SetBuiltinVector(block, "vexel_ShadowCascadeScales",
                     Vector4f(1.0f, a / ColumnLength(worldToShadow[1]), a / ColumnLength(worldToShadow[2]), a / ColumnLength(worldToShadow[3])));
    if (cascadeCount < 2)
        state.keywords.Enable(kShadowsSingleCascadeKeyword);
    else
        state.keywords.Disable(kShadowsSingleCascadeKeyword);
}

int32_t ChooseShadowCollectSubShader(int32_t shadowType, bool softShadowsEnabled, int32_t shaderLevel, const Shader* shader)
{
    if (shadowType != 2 || !softShadowsEnabled || shaderLevel < 30 || shader == nullptr)
        return 0;
    const Tincture::ParsedShader* parsed = shader->GetParsedForm();
    if (parsed == nullptr)
        return 0;
    const int32_t filterTag = GetShaderTagID("ShadowmapFilter");
    const int32_t pcfValue = GetShaderTagID("PCF_5x5");
    for (int32_t i = 1; i < parsed->GetSubShaderCount(); ++i)
    {
        const Tincture::ShaderTagMap& tags = parsed->GetSubShader(i)->GetTags();
        const auto found = tags.find(filterTag);
        if (found != tags.end() && found->second == pcfValue)
            return i;
    }
    return 0;
}

RenderTexture* RenderShadowMaps(const Camera& camera, SharedLightData& light, RenderTexture* shadowMap, int32_t shadowType,
                                GlobalShaderState& state)
{
    GfxDevice* device = GetGfxDevice();
    TempRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    Material* material = GetCollectMaterial();
    if (device == nullptr || pool == nullptr || material == nullptr)
        return nullptr;

    // The collection samples the map itself.
    SetShadowKeywords(state.keywords, kLightDirectional, shadowType, false, false);
    RenderTexture* screen = pool->GetTempBuffer(-1, -1, 0, 0, 0, 1, 1);
    if (screen == nullptr)
        return nullptr;
    screen->SetName("Screenspace ShadowMap");
    RenderTexture::SetActive(screen, 0, -1, 0);
    device->Clear(kGfxClearColor, ColorRGBA(1.0f, 0.0f, 1.0f, 0.0f), 1.0f, 0);
    LoadFullScreenOrthoMatrix(*device, -1.0f, 100.0f);
    material->SetTexture(s_ShadowMapTexture.index, shadowMap);
    ExecuteCommandBuffersForEvent(&light.m_CommandBuffers, kLightEventBeforeScreenspaceMask, state);

    Shader* shader = material->GetShader();
    const int32_t subShader = ChooseShadowCollectSubShader(shadowType, GetSoftShadowsEnabled(), GetGraphicsCaps().shaderLevel, shader);
    if (const ChannelAssigns* channels = material->SetPass(0, state, subShader))
    {
        const float far = camera.GetFar();
        Matrix4x4f toView;
        toView.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        toView = toView * camera.GetWorldToCameraMatrix();
        static const float kCorners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        device->ImmediateBegin(kPrimitiveQuads, channels);
        for (const auto& corner : kCorners)
        {
            const Vector3f ray = toView.MultiplyPoint3(camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], far)));
            device->ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
            device->ImmediateNormal(ray.x, ray.y, ray.z);
            device->ImmediateVertex(corner[0], corner[1], 0.1f);
        }
        device->ImmediateEnd();
    }
    // A stereo camera's next eye collects from the same map: the camera's cache returns it then.
    if (!camera.GetStereoEnabled())
        pool->ReleaseTempBuffer(shadowMap);
    material->SetTexture(s_ShadowMapTexture.index, nullptr);
    SetShadowKeywords(state.keywords, kLightDirectional, shadowType, true, true);
    ExecuteCommandBuffersForEvent(&light.m_CommandBuffers, kLightEventAfterScreenspaceMask, state);
    return screen;
}
