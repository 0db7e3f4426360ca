#include "Tools/ContentBuilder/GISceneContent.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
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

    bool AddToLevel(const std::string& dataFolder, const char* scenePath, Object& probe, InstanceID cubeMesh, Object& wallMaterial, Mesh& floorMesh,
                    Object& floorMaterial, LightmapSettings& settings, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
    {
        static const char* const kLightComponents[] = {"Transform", "Light", nullptr};
        GameObject& pointObject = NewGIObject(kPointLightName, kLightComponents, levelObjects, roots);
        GameObject& sunObject = NewGIObject("GI Directional Light", kLightComponents, levelObjects, roots);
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

        // The floor (its own mesh, in world coordinates) and the wall (a flattened built-in cube).
        static const char* const kSurfaceComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        struct Surface
        {
            const char* name;
            Vector3f position, scale;
            InstanceID mesh;
            Object* material;
        };
        const Surface surfaces[2] = {{"GI Floor", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f), floorMesh.GetInstanceID(), &floorMaterial},
                                     {"GI Wall", Vector3f(0.0f, 0.5f * kWallRows, kWallZ + 0.05f), Vector3f(float(kColumns), float(kWallRows), 0.1f),
                                      cubeMesh, &wallMaterial}};
        EnlightenSceneMapping& mapping = settings.m_EnlightenSceneMapping;
        for (int i = 0; i < 2; ++i)
        {
            GameObject& surface = NewGIObject(surfaces[i].name, kSurfaceComponents, levelObjects, roots);
            MeshFilter* filter = surface.QueryComponent<MeshFilter>();
            MeshRenderer* renderer = surface.QueryComponent<MeshRenderer>();
            if (filter == nullptr || renderer == nullptr)
                return false;
            surface.GetTransform().SetLocalPosition(surfaces[i].position);
            surface.GetTransform().SetLocalScale(surfaces[i].scale);
            filter->SetSharedMesh(surfaces[i].mesh);
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(surfaces[i].material->GetInstanceID(), 0);
            // Both draw from the system's one atlas (index 0 of the realtime table).
            renderer->m_LightmapIndexDynamic = 0;
            renderer->m_LightmapTilingOffsetDynamic = SurfaceSTInAtlas(i == 0);
            // The floor's rows come first in the system's lightmap, the wall's after them.
            EnlightenRendererInformation entry;
            entry.renderer = renderer->GetInstanceID();
            entry.dynamicLightmapSTInSystem = SurfaceSTInSystem(i == 0);
            entry.systemId = 0;
            entry.instanceHash = MakeKey(0x6a1d0c5e11f00d10ull + uint64_t(i), 0);
            mapping.m_Renderers.push_back(entry);
        }
        EnlightenSystemInformation system;
        system.rendererIndex = 0;
        system.rendererSize = 2;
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
