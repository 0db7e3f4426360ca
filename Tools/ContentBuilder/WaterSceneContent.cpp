#include "Tools/ContentBuilder/WaterSceneContent.h"
#include <iterator>
#include "Game/Effects/Water/WaterShaderNames.h"
#include "Game/GameImage.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/ContentBuilder/WaterShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    enum ScriptIndex { kReflectiveWater, kPlanarReflector, kMaterialSetup, kTileRenderer, kSpecularLight, kPlatformSwitch, kWaterProbe, kScriptCount };
    const struct { const char* namespaze; const char* className; bool driven; } kScriptClasses[kScriptCount] = {
        {"", "ReflectiveWater", false}, {"", "PlanarReflector", false}, {"", "WaterMaterialSetup", false}, {"", "WaterTileRenderer", false},
        {"", "WaterSpecularLight", false}, {"", "PlatformContentSwitch", false}, {"Driven", "WaterProbe", true}};
    enum MaterialIndex { kWaterMaterial, kTileMaterial, kBoxMaterial, kMaterialCount };
    constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
}

WaterSceneContent::~WaterSceneContent()
{
    for (Object* script : m_Scripts)
        Object::DeleteObject(script);
    for (Vexel::Material* material : m_Materials)
        Object::DeleteObject(material);
}

bool WaterSceneContent::MakeAssets(const std::string& assetsFile, int64_t firstPathID)
{
    for (const auto& entry : kScriptClasses)
    {
        Object* script = MakeScript(entry.namespaze, entry.className, entry.driven ? kDrivenScriptAssembly : kGameAssembly);
        if (script == nullptr)
            return false;
        m_Identifiers.SetObjectLocation(script->GetInstanceID(), assetsFile, firstPathID + int64_t(m_Scripts.size()));
        m_Scripts.push_back(script);
    }
    return true;
}

void WaterSceneContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    std::string path;
    int64_t pathID = 0;
    for (Object* script : m_Scripts)
        if (m_Identifiers.GetObjectLocation(script->GetInstanceID(), path, pathID))
        {
            writer.AddObject(*script, pathID);
            preload.m_Assets.push_back(PPtr<Object>(script));
        }
}

bool WaterSceneContent::AddSharedAssets(SerializedFileWriter& writer, int64_t firstPathID)
{
    const InstanceID water = m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kWaterShaderPathID);
    const InstanceID unlit = m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitColorShaderPathID);
    m_Materials = {MakeContentMaterial("Water Surface", water, {{"_HorizonColor", WaterScene::kHorizonColor}}, {}),
                   MakeContentMaterial("Water Tiles", water, {}, {}),
                   MakeContentMaterial("Mirrored Box", unlit, {{"_Color", WaterScene::kBoxColor}}, {})};
    int64_t pathID = firstPathID;
    for (Vexel::Material* material : m_Materials)
    {
        if (material == nullptr)
            return false;
        writer.AddObject(*material, pathID++);
    }
    return true;
}

bool WaterSceneContent::AddToLevel(GameObject& cameraObject, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    typedef ScriptFieldValue Value;
    Camera* camera = cameraObject.QueryComponent<Camera>();
    if (camera == nullptr || m_Scripts.size() != kScriptCount || m_Materials.size() != kMaterialCount)
        return false;
    cameraObject.GetTransform().SetLocalPosition(WaterScene::kCameraPosition);
    camera->SetClearFlags(Camera::kClearSolidColor);
    camera->SetBackgroundColor(WaterScene::kBackground);
    camera->SetOrthographic(false);

    const InstanceID cube = m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinCubeMeshPathID);
    static const char* const kDrawn[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    auto add = [&](const char* name, const char* const* components, GameObject* parent, bool active = true) -> GameObject& {
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, active, 0, components);
        if (parent != nullptr)
            gameObject.GetTransform().SetParent(parent->GetTransformPtr());
        else
            roots.push_back(&gameObject);
        levelObjects.push_back(&gameObject);
        return gameObject;
    };
    auto draw = [&](GameObject& gameObject, MaterialIndex material) {
        MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
        MeshRenderer* renderer = gameObject.QueryComponent<MeshRenderer>();
        if (filter == nullptr || renderer == nullptr)
            return false;
        filter->SetSharedMesh(cube);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(m_Materials[material]->GetInstanceID(), 0);
        return true;
    };
    auto script = [&](GameObject& gameObject, ScriptIndex index) { return AddScriptComponent(gameObject, *m_Scripts[index]); };

    // The reflective water plane.
    GameObject& water = add(WaterScene::kWaterName, kDrawn, nullptr);
    water.SetLayer(kWaterLayer);
    water.GetTransform().SetLocalPosition(WaterScene::kWaterPosition);
    water.GetTransform().SetLocalScale(WaterScene::kWaterScale);
    Object* reflective = script(water, kReflectiveWater);
    if (!draw(water, kWaterMaterial) || reflective == nullptr)
        return false;
    m_Fields.emplace_back(reflective->GetInstanceID(),
                          ScriptFieldValues{Value::Int("waterMode", 1), Value::Bool("disablePixelLights", true),
                                            Value::Int("textureSize", WaterScene::kReflectionTextureSize), Value::Float("clipPlaneOffset", WaterScene::kClipPlaneOffset)});

    // The box above it, with the probe; written inactive, the platform switch activates it.
    GameObject& box = add(WaterScene::kBoxName, kDrawn, nullptr, false);
    box.GetTransform().SetLocalPosition(WaterScene::kBoxPosition);
    box.GetTransform().SetLocalScale(WaterScene::kBoxScale);
    if (!draw(box, kBoxMaterial) || script(box, kWaterProbe) == nullptr)
        return false;

    // The tiles under their reflector and material setup.
    GameObject& tiles = add(WaterScene::kTilesName, kTransformOnly, nullptr);
    Object* reflector = script(tiles, kPlanarReflector);
    Object* setup = script(tiles, kMaterialSetup);
    if (reflector == nullptr || setup == nullptr)
        return false;
    // Everything but the water, cleared to the camera's background, sampled as the shader's reflection.
    m_Fields.emplace_back(reflector->GetInstanceID(),
                          ScriptFieldValues{Value::LayerMask("reflectionMask", ~(1u << kWaterLayer)), Value::Bool("reflectSkybox", false),
                                            Value::Color("clearColor", WaterScene::kBackground), Value::String("reflectionSampler", kWaterReflectionTexture),
                                            Value::Float("clipPlaneOffset", 0.07f)});
    m_Fields.emplace_back(setup->GetInstanceID(),
                          ScriptFieldValues{Value::Reference("sharedMaterial", "Material", m_Materials[kTileMaterial]->GetInstanceID())});
    for (int32_t i = 0; i < WaterScene::kTileCount; ++i)
    {
        const std::string name = "Water Tile " + std::to_string(i);
        GameObject& tile = add(name.c_str(), kDrawn, &tiles);
        tile.SetLayer(kWaterLayer);
        const float x = (float(i) - float(WaterScene::kTileCount - 1) * 0.5f) * WaterScene::kTileSpacing;
        tile.GetTransform().SetLocalPosition(Vector3f(x, WaterScene::kTileHeight, WaterScene::kTileDepth));
        tile.GetTransform().SetLocalScale(Vector3f(WaterScene::kTileSize, 0.002f, WaterScene::kTileSize));
        Object* renderer = script(tile, kTileRenderer);
        if (!draw(tile, kTileMaterial) || renderer == nullptr)
            return false;
        m_Fields.emplace_back(renderer->GetInstanceID(), ScriptFieldValues{Value::Reference("reflection", "PlanarReflector", reflector->GetInstanceID()),
                                                                           Value::Reference("waterSetup", "WaterMaterialSetup", setup->GetInstanceID())});
    }

    // The directional light whose direction the tiles' material takes.
    GameObject& lightObject = add(WaterScene::kLightName, kTransformOnly, nullptr);
    lightObject.GetTransform().SetLocalRotation(EulerToQuaternion(WaterScene::kLightEulerDegrees * kRadiansPerDegree, kOrderZXY));
    Light* light = static_cast<Light*>(AddComponentByName(lightObject, "Light", nullptr));
    Object* specular = script(lightObject, kSpecularLight);
    if (light == nullptr || specular == nullptr)
        return false;
    light->GetWritableLightData().m_Type = kLightDirectional;
    m_Fields.emplace_back(specular->GetInstanceID(),
                          ScriptFieldValues{Value::Reference("specularLight", "Transform", lightObject.GetTransform().GetInstanceID()),
                                            Value::Reference("waterSetup", "WaterMaterialSetup", setup->GetInstanceID())});

    // The platform switch: group 1 keeps the listed box and behaviour and its child on.
    GameObject& platform = add(WaterScene::kSwitchName, kTransformOnly, nullptr);
    add(WaterScene::kSwitchChildName, kTransformOnly, &platform);
    Object* platformSwitch = script(platform, kPlatformSwitch);
    if (platformSwitch == nullptr)
        return false;
    m_Fields.emplace_back(platformSwitch->GetInstanceID(),
                          ScriptFieldValues{Value::Int("platformGroup", 1), Value::References("switchedObjects", "GameObject", {box.GetInstanceID()}),
                                            Value::References("switchedBehaviours", "MonoBehaviour", {specular->GetInstanceID()}),
                                            Value::Bool("switchChildren", true)});
    return true;
}

void WaterSceneContent::SetFields(SerializedFileWriter& writer) const
{
    for (const auto& [component, fields] : m_Fields)
        writer.SetComponentScriptFields(component, ToScriptFieldData(fields));
}
