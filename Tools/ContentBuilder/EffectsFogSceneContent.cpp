#include "Tools/ContentBuilder/EffectsFogSceneContent.h"
#include <iterator>
#include "Game/GameImage.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/LookEffectShaderContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

EffectsFogSceneContent::~EffectsFogSceneContent()
{
    for (Object* object : {m_Fog, m_Vignette})
        if (object != nullptr)
            Object::DeleteObject(object);
    for (Vexel::Material* material : m_Materials)
        Object::DeleteObject(material);
}

bool EffectsFogSceneContent::MakeAssets(const std::string& assetsFile, int64_t firstPathID)
{
    m_Fog = MakeScript("", "GlobalFogEffect", kGameAssembly);
    m_Vignette = MakeScript("", "VignetteAndChromaticAberrationEffect", kGameAssembly);
    if (m_Fog == nullptr || m_Vignette == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_Fog->GetInstanceID(), assetsFile, firstPathID);
    m_Identifiers.SetObjectLocation(m_Vignette->GetInstanceID(), assetsFile, firstPathID + 1);
    return true;
}

void EffectsFogSceneContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    std::string path;
    int64_t pathID = 0;
    for (Object* script : {m_Fog, m_Vignette})
        if (m_Identifiers.GetObjectLocation(script->GetInstanceID(), path, pathID))
        {
            writer.AddObject(*script, pathID);
            preload.m_Assets.push_back(PPtr<Object>(script));
        }
}

bool EffectsFogSceneContent::AddSharedAssets(SerializedFileWriter& writer, int64_t firstPathID, InstanceID unlitColorShader)
{
    return EffectsFogScene::AddBoxMaterials(writer, firstPathID, unlitColorShader, m_Materials);
}

bool EffectsFogScene::AddBoxMaterials(SerializedFileWriter& writer, int64_t& pathID, InstanceID unlitColorShader, std::vector<Vexel::Material*>& materials)
{
    for (const Box& box : kBoxes)
    {
        Vexel::Material* material = MakeContentMaterial(box.materialName, unlitColorShader, {{"_Color", box.color}}, {});
        if (material == nullptr)
            return false;
        materials.push_back(material);
        writer.AddObject(*material, pathID++);
    }
    return true;
}

bool EffectsFogScene::AddBox(const Box& box, InstanceID cubeMesh, const Vexel::Material& material, std::vector<GameObject*>& levelObjects,
                             std::vector<GameObject*>& roots)
{
    static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    GameObject& gameObject = CreateGameObjectWithHideFlags(box.name, true, 0, kComponents);
    roots.push_back(&gameObject);
    levelObjects.push_back(&gameObject);
    MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
    MeshRenderer* renderer = gameObject.QueryComponent<MeshRenderer>();
    if (filter == nullptr || renderer == nullptr)
        return false;
    gameObject.GetTransform().SetLocalPosition(box.centre);
    gameObject.GetTransform().SetLocalScale(box.size);
    filter->SetSharedMesh(cubeMesh);
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(material.GetInstanceID(), 0);
    return true;
}

bool EffectsFogScene::AddScene(GameObject& cameraObject, InstanceID cubeMesh, const std::vector<Vexel::Material*>& materials,
                               std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    Camera* camera = cameraObject.QueryComponent<Camera>();
    if (camera == nullptr || materials.size() < std::size(kBoxes))
        return false;
    cameraObject.GetTransform().SetLocalPosition(kCameraPosition);
    camera->SetClearFlags(2);
    camera->SetBackgroundColor(kBackground);
    camera->SetOrthographic(false);
    camera->SetFieldOfView(kFieldOfView);
    camera->SetNear(kNear);
    camera->SetFar(kFar);
    for (size_t i = 0; i < std::size(kBoxes); ++i)
        if (!AddBox(kBoxes[i], cubeMesh, *materials[i], levelObjects, roots))
            return false;
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    GameObject& sun = CreateGameObjectWithHideFlags(kSunAnchorName, true, 0, kTransformOnly);
    sun.GetTransform().SetLocalPosition(kSunAnchorPosition);
    roots.push_back(&sun);
    levelObjects.push_back(&sun);
    return true;
}

bool EffectsFogSceneContent::AddScene(GameObject& cameraObject, InstanceID cubeMesh, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    return m_Materials.size() == std::size(EffectsFogScene::kBoxes) && EffectsFogScene::AddScene(cameraObject, cubeMesh, m_Materials, levelObjects, roots);
}

bool EffectsFogSceneContent::AddToLevel(GameObject& cameraObject, InstanceID cubeMesh, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    using namespace EffectsFogScene;
    if (m_Fog == nullptr || m_Vignette == nullptr || !AddScene(cameraObject, cubeMesh, levelObjects, roots))
        return false;
    typedef ScriptFieldValue Value;
    auto shader = [&](int64_t pathID) { return m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, pathID); };
    Object* fog = AddScriptComponent(cameraObject, *m_Fog);
    Object* vignette = AddScriptComponent(cameraObject, *m_Vignette);
    if (fog == nullptr || vignette == nullptr)
        return false;
    m_Fields.emplace_back(fog->GetInstanceID(), ScriptFieldValues{Value::Reference("fogShader", "Shader", shader(kGlobalFogShaderPathID)),
                                                                  Value::Float("fogTop", kFogTop), Value::Float("fogLayerDensity", kFogLayerDensity)});
    m_Fields.emplace_back(vignette->GetInstanceID(),
                          ScriptFieldValues{Value::Reference("darkenShader", "Shader", shader(kVignetteShaderPathID)),
                                            Value::Reference("blurShader", "Shader", shader(kContrastBlurShaderPathID)),
                                            Value::Reference("aberrationShader", "Shader", shader(kAberrationShaderPathID))});
    return true;
}

void EffectsFogSceneContent::FillRenderSettings(RenderSettings& settings)
{
    settings.m_Fog = true;
    settings.m_FogMode = RenderSettings::kFogLinear;
    settings.m_FogColor = EffectsFogScene::kFogColor;
    settings.m_LinearFogStart = EffectsFogScene::kFogStart;
    settings.m_LinearFogEnd = EffectsFogScene::kFogEnd;
}

void EffectsFogSceneContent::SetFields(SerializedFileWriter& writer) const
{
    for (const auto& [component, fields] : m_Fields)
        writer.SetComponentScriptFields(component, ToScriptFieldData(fields));
}
