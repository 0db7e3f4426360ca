#include "Tools/ContentBuilder/GISceneContent.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"

namespace GIScene
{
    namespace
    {
    GameObject& NewGIObject(const char* name, const char* const* components, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
    {
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, components);
        roots.push_back(&gameObject);
        levelObjects.push_back(&gameObject);
        return gameObject;
    }
    }

    Object* MakeProbeScript() { return MakeScript("Driven", "GIProbe", kDrivenScriptAssembly); }

    Mesh* MakeFloorMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
        if (mesh == nullptr)
            return nullptr;
        mesh->SetDefaultValues();
        mesh->SetName("GI Floor");
        const float depth = float(kFloorRows);
        const Vector3f positions[4] = {{-kFloorHalfWidth, 0.0f, 0.0f}, {kFloorHalfWidth, 0.0f, 0.0f}, {kFloorHalfWidth, 0.0f, depth}, {-kFloorHalfWidth, 0.0f, depth}};
        const Vector3f normals[4] = {{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
        const float uvs[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
        // Wound as the built-in cube's top face: front-facing from above.
        const uint32_t triangles[6] = {0, 2, 1, 0, 3, 2};
        mesh->SetVertices(positions, 4);
        mesh->SetNormals(normals, 4);
        mesh->SetUVs(0, uvs, 2, 4);
        mesh->SetUVs(1, uvs, 2, 4);
        mesh->SetTriangles(triangles, 6, 0);
        mesh->RecalculateBounds();
        return mesh;
    }

    Mesh* MakeWallMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
        if (mesh == nullptr)
            return nullptr;
        mesh->SetDefaultValues();
        mesh->SetName("GI Wall");
        const Vector3f positions[4] = {{-kFloorHalfWidth, 0.0f, 0.0f}, {kFloorHalfWidth, 0.0f, 0.0f}, {kFloorHalfWidth, 1.0f, 0.0f}, {-kFloorHalfWidth, 1.0f, 0.0f}};
        const Vector3f normals[4] = {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}};
        const float uvs[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
        // Wound as the built-in cube's -z face: front-facing from the camera.
        const uint32_t triangles[6] = {0, 2, 1, 0, 3, 2};
        mesh->SetVertices(positions, 4);
        mesh->SetNormals(normals, 4);
        mesh->SetUVs(0, uvs, 2, 4);
        mesh->SetUVs(1, uvs, 2, 4);
        mesh->SetTriangles(triangles, 6, 0);
        mesh->RecalculateBounds();
        return mesh;
    }

    Object* MakeSkyMaterial(InstanceID gradientSkyShader)
    {
        return MakeContentMaterial("GI Sky", gradientSkyShader, {{"_SkyColor", kSkyTop}, {"_HorizonColor", kSkyHorizon}, {"_GroundColor", kSkyGround}}, {});
    }

    namespace
    {
    // Both surfaces take part in realtime emission (flags: realtime, not black), the wall with none.
    Object* MakeEmissiveMaterial(const char* name, InstanceID shader, const ColorRGBA& emission)
    {
        Vexel::Material* material = MakeContentMaterial(name, shader, {{"_Color", WallColor()}, {"_EmissionColor", emission}}, {});
        if (material != nullptr)
            material->SetLightmapFlags(1);
        return material;
    }
    }

    Object* MakeWallMaterial(InstanceID emissiveShader) { return MakeEmissiveMaterial("GI Wall", emissiveShader, ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f)); }
    Object* MakeStripMaterial(InstanceID emissiveShader) { return MakeEmissiveMaterial("GI Strip", emissiveShader, StripEmissionColor()); }

    void FillRenderSettings(RenderSettings& settings, Object& skyMaterial)
    {
        settings.m_AmbientMode = RenderSettings::kAmbientSkybox;
        settings.m_AmbientIntensity = 1.0f;
        settings.SetSkyboxMaterial(static_cast<Vexel::Material*>(&skyMaterial));
    }

    bool AddToLevel(const std::string& dataFolder, const char* scenePath, Object& probe, const Assets& assets, LightmapSettings& settings,
                    std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
    {
        if (assets.floorMesh == nullptr || assets.wallMesh == nullptr || assets.floorMaterial == nullptr || assets.wallMaterial == nullptr ||
            assets.stripMaterial == nullptr)
            return false;
        static const char* const kLightComponents[] = {"Transform", "Light", nullptr};
        GameObject& pointObject = NewGIObject(kPointLightName, kLightComponents, levelObjects, roots);
        GameObject& sunObject = NewGIObject(kDirectionalLightName, kLightComponents, levelObjects, roots);
        Light* point = pointObject.QueryComponent<Light>();
        Light* sun = sunObject.QueryComponent<Light>();
        if (point == nullptr || sun == nullptr || AddScriptComponent(pointObject, probe) == nullptr)
            return false;
        pointObject.GetTransform().SetLocalPosition(kPointStart);
        point->GetWritableLightData().m_Type = kLightPoint;
        point->GetWritableLightData().m_Range = kPointRange;
        point->SetColor(ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
        point->SetIntensity(kPointIntensity);
        point->SetBounceIntensity(kPointBounce);
        sun->GetWritableLightData().m_Type = kLightDirectional;
        sun->SetColor(ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
        sun->SetIntensity(kDirectionalIntensity);
        sun->SetBounceIntensity(kDirectionalBounce);

        // The floor (its own mesh, in world coordinates), the wall and the strip just in front of it.
        static const char* const kSurfaceComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        struct SurfaceObject
        {
            const char* name;
            Vector3f position, scale;
            Mesh* mesh;
            Object* material;
        };
        const SurfaceObject surfaces[kSurfaceCount] = {
            {"GI Floor", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f), assets.floorMesh, assets.floorMaterial},
            {"GI Wall", Vector3f(0.0f, 0.0f, kWallZ), Vector3f(1.0f, float(kWallRows), 1.0f), assets.wallMesh, assets.wallMaterial},
            {"GI Strip", Vector3f(0.0f, float(kStripRow), kWallZ - 0.01f), Vector3f(1.0f, 1.0f, 1.0f), assets.wallMesh, assets.stripMaterial}};
        EnlightenSceneMapping& mapping = settings.m_EnlightenSceneMapping;
        for (int32_t i = 0; i < kSurfaceCount; ++i)
        {
            GameObject& surface = NewGIObject(surfaces[i].name, kSurfaceComponents, levelObjects, roots);
            MeshFilter* filter = surface.QueryComponent<MeshFilter>();
            MeshRenderer* renderer = surface.QueryComponent<MeshRenderer>();
            if (filter == nullptr || renderer == nullptr)
                return false;
            surface.GetTransform().SetLocalPosition(surfaces[i].position);
            surface.GetTransform().SetLocalScale(surfaces[i].scale);
            filter->SetSharedMesh(surfaces[i].mesh->GetInstanceID());
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(surfaces[i].material->GetInstanceID(), 0);
            // All draw from the system's one atlas (index 0 of the realtime table).
            renderer->m_LightmapIndexDynamic = 0;
            renderer->m_LightmapTilingOffsetDynamic = SurfaceSTInAtlas(Surface(i));
            // The floor's rows come first in the system's lightmap, the wall's after them, the
            // strip over one of the wall's; the strip, listed last, is drawn over the wall.
            EnlightenRendererInformation entry;
            entry.renderer = renderer->GetInstanceID();
            entry.dynamicLightmapSTInSystem = SurfaceSTInSystem(Surface(i));
            entry.systemId = 0;
            entry.instanceHash = MakeKey(0x6a1d0c5e11f00d10ull + uint64_t(i), 0);
            mapping.m_Renderers.push_back(entry);
        }
        EnlightenSystemInformation system;
        system.rendererIndex = 0;
        system.rendererSize = kSurfaceCount;
        system.inputSystemHash = InputSystemHash();
        system.radiositySystemHash = DataKey();
        mapping.m_Systems.push_back(system);
        EnlightenSystemAtlasInformation atlas;
        atlas.atlasSize = kAtlasSize;
        atlas.atlasHash = MakeKey(0x6a1d0c5e11f00d20ull, 0);
        atlas.firstSystemId = 0;
        mapping.m_SystemAtlases.push_back(atlas);
        mapping.RebuildRendererLookup();
        settings.m_GISettings.m_EnableRealtimeLightmaps = true;

        const std::string folder = JoinPath(dataFolder, EnlightenRuntimeManager::GetGIDataFolder(scenePath));
        return WriteGIBlockFiles(folder, MakeGISystemBlockFiles(DataKey(), MakeSystemDescription()));
    }
}
