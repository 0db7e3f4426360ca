// The water components on Mesa: the game effects' GLES fixture with a water material of the
// built-in "Hidden/Effects/Water", horizontal planes (normal up) drawn with it, a red quad above
// them that witnesses every camera that draws it (GameEffectsTests.RenderWitness), a quality
// manager with three pixel lights, and the renderer's and lighting's internal calls.
#pragma once
#include <string>
#include <vector>
#include "Game/Effects/Water/ReflectiveWater.h"
#include "Game/Effects/Water/WaterShaderNames.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Renderers/RendererScriptBindings.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Lighting/LightingScriptBindings.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "tests/Game/Effects/GameEffectsGLES.h"

namespace watertest
{
class WaterGLES : public gamefx::GameEffectsGLES
{
protected:
    void SetUp() override
    {
        GameEffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        static const bool registered = (RegisterRendererInternalCalls(), RegisterLightingInternalCalls(), true);
        (void)registered;
        m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Quality->SetDefaultValues();
        m_Quality->GetLevels()[size_t(m_Quality->GetCurrentIndex())].antiAliasing = 0;
        m_Quality->SetPixelLightCount(3);
        m_PreviousQuality = GetManagerFromContext(kQualitySettings);
        SetManagerInContext(kQualitySettings, m_Quality);
        // The layer names ("Water" is layer 4).
        m_Tags = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Tags->Reset();
        m_PreviousTags = GetManagerFromContext(kTagManager);
        SetManagerInContext(kTagManager, m_Tags);
        m_WaterShader = m_Mapper->FindShader("Hidden/Effects/Water");
        ASSERT_NE(m_WaterShader, nullptr);
        ASSERT_TRUE(m_WaterShader->IsSupported());
        m_WaterMaterial = MakeMaterial(m_WaterShader);
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
        // Above the water, looking down at it and at the red quad standing on it.
        m_CameraObject->GetTransform().SetPosition(Vector3f(0.0f, 2.0f, -4.0f));
        m_CameraObject->GetTransform().SetRotation(EulerToQuaternion(Vector3f(20.0f * 3.14159265f / 180.0f, 0.0f, 0.0f), kOrderZXY));
        Vexel::Material* red = MakeMaterial(m_Mapper->FindShader("Unlit/Color"));
        red->SetColor(PropertyNameToID("_Color"), ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
        MeshRenderer& box = AddQuadObject("Witness", red, Vector3f(0.0f, 1.0f, 2.0f), Vector3f(1.0f, 1.0f, 1.0f));
        AddEffect<ManagedObjectHeader>(gamefx::RenderWitness_Class, &box.GetGameObject());
        gamefx::WitnessedRenders().clear();
    }
    void TearDown() override
    {
        if (m_Tags != nullptr)
        {
            SetManagerInContext(kTagManager, m_PreviousTags);
            Object::DeleteObject(m_Tags);
        }
        if (m_Quality != nullptr)
        {
            SetManagerInContext(kQualitySettings, m_PreviousQuality);
            Object::DeleteObject(m_Quality);
        }
        GameEffectsGLES::TearDown();
    }

    // A horizontal plane of the size at the height, on the water layer, drawn with the material.
    MeshRenderer& AddWaterPlane(const char* name, Vexel::Material* material, const Vector3f& position, float size, Transform* parent = nullptr)
    {
        if (m_Plane == nullptr)
        {
            m_Plane = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
            m_Objects.push_back(m_Plane);
            const Vector3f positions[4] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}};
            const Vector3f normals[4] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
            const uint32_t triangles[6] = {0, 3, 1, 3, 0, 2};
            m_Plane->SetVertices(positions, 4);
            m_Plane->SetNormals(normals, 4);
            m_Plane->SetTriangles(triangles, 6, 0);
        }
        static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        GameObject& plane = CreateGameObjectWithHideFlags(name, true, 0, kComponents);
        // A child goes with its parent.
        if (parent != nullptr)
            plane.GetTransform().SetParent(parent);
        else
            m_QuadObjects.push_back(&plane);
        plane.GetTransform().SetPosition(position);
        plane.GetTransform().SetLocalScale(Vector3f(size, 1.0f, size));
        plane.SetLayer(kWaterLayer);
        plane.QueryComponent<MeshFilter>()->SetSharedMesh(m_Plane->GetInstanceID());
        MeshRenderer& renderer = *plane.QueryComponent<MeshRenderer>();
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material->GetInstanceID(), 0);
        return renderer;
    }

    // The camera draws the scene as the player's render step does, as the current camera.
    void RenderWith(Camera& camera)
    {
        Renderer::UpdatePendingRenderers(true);
        GetRenderManager().SetCurrentCamera(&camera);
        CullResults results;
        camera.Cull(results);
        camera.Render(results, *GetGlobalShaderState(), nullptr, kRenderFlagSetRenderTarget);
        RenderTexture::SetActive(nullptr);
        GetRenderManager().SetCurrentCamera(m_Camera);
    }

    // Live cameras whose game object's name starts with the prefix.
    static std::vector<Camera*> CamerasNamed(const std::string& prefix)
    {
        dynamic_array<Object*> cameras(kMemTempAlloc);
        Object::FindAllDerivedObjects(Camera::kClassID, cameras, false);
        std::vector<Camera*> found;
        for (Object* object : cameras)
        {
            Camera* camera = static_cast<Camera*>(object);
            if (camera->GetGameObjectPtr() != nullptr && std::string(camera->GetGameObject().GetName()).rfind(prefix, 0) == 0)
                found.push_back(camera);
        }
        return found;
    }
    // How many witnessed draws came from a camera whose name starts with the prefix.
    static size_t RendersBy(const std::string& prefix)
    {
        size_t count = 0;
        for (const gamefx::WitnessedRender& render : gamefx::WitnessedRenders())
            count += render.camera.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }
    static bool GlobalKeyword(const char* name) { return GetGlobalShaderState()->keywords.IsEnabled(ShaderKeywordMap::Create(name)); }
    static void SetGlobalKeyword(const char* name, bool on)
    {
        const int32_t index = ShaderKeywordMap::Create(name);
        if (on)
            GetGlobalShaderState()->keywords.Enable(index);
        else
            GetGlobalShaderState()->keywords.Disable(index);
    }
    static void ClearModeKeywords()
    {
        for (const char* keyword : {kWaterSimpleKeyword, kWaterReflectiveKeyword, kWaterRefractiveKeyword})
            SetGlobalKeyword(keyword, false);
    }
    void OverrideModeTag(Vexel::Material* material, const char* value)
    {
        material->SetTagOverride(GetShaderTagID(kWaterModeTag), GetShaderTagID(value));
    }

    QualitySettings* m_Quality = nullptr;
    TagManager* m_Tags = nullptr;
    GameManager* m_PreviousTags = nullptr;
    GameManager* m_PreviousQuality = nullptr;
    Shader* m_WaterShader = nullptr;
    Vexel::Material* m_WaterMaterial = nullptr;
    Mesh* m_Plane = nullptr;
};
}
