#include "Tools/ContentBuilder/EffectsHdrSceneContent.h"
#include <iterator>
#include "Game/GameImage.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/BloomToneEffectShaderContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

EffectsHdrSceneContent::~EffectsHdrSceneContent()
{
    for (Object* object : {m_Bloom, m_Tonemapping})
        if (object != nullptr)
            Object::DeleteObject(object);
    for (Vexel::Material* material : m_Materials)
        Object::DeleteObject(material);
}

bool EffectsHdrSceneContent::MakeAssets(const std::string& assetsFile, int64_t firstPathID)
{
    m_Bloom = MakeScript("", "BloomEffect", kGameAssembly);
    m_Tonemapping = MakeScript("", "TonemappingEffect", kGameAssembly);
    if (m_Bloom == nullptr || m_Tonemapping == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_Bloom->GetInstanceID(), assetsFile, firstPathID);
    m_Identifiers.SetObjectLocation(m_Tonemapping->GetInstanceID(), assetsFile, firstPathID + 1);
    return true;
}

void EffectsHdrSceneContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    std::string path;
    int64_t pathID = 0;
    for (Object* script : {m_Bloom, m_Tonemapping})
        if (m_Identifiers.GetObjectLocation(script->GetInstanceID(), path, pathID))
        {
            writer.AddObject(*script, pathID);
            preload.m_Assets.push_back(PPtr<Object>(script));
        }
}

bool EffectsHdrSceneContent::AddSharedAssets(SerializedFileWriter& writer, int64_t firstPathID, InstanceID unlitColorShader)
{
    int64_t pathID = firstPathID;
    if (!EffectsFogScene::AddBoxMaterials(writer, pathID, unlitColorShader, m_Materials))
        return false;
    const EffectsFogScene::Box& bright = EffectsHdrScene::kBrightBox;
    Vexel::Material* material = MakeContentMaterial(bright.materialName, unlitColorShader, {{"_Color", bright.color}}, {});
    if (material == nullptr)
        return false;
    m_Materials.push_back(material);
    writer.AddObject(*material, pathID);
    return true;
}

bool EffectsHdrSceneContent::AddToLevel(GameObject& cameraObject, InstanceID cubeMesh, std::vector<GameObject*>& levelObjects,
                                        std::vector<GameObject*>& roots)
{
    Camera* camera = cameraObject.QueryComponent<Camera>();
    if (camera == nullptr || m_Bloom == nullptr || m_Tonemapping == nullptr || m_Materials.size() != std::size(EffectsFogScene::kBoxes) + 1 ||
        !EffectsFogScene::AddScene(cameraObject, cubeMesh, m_Materials, levelObjects, roots) ||
        !EffectsFogScene::AddBox(EffectsHdrScene::kBrightBox, cubeMesh, *m_Materials.back(), levelObjects, roots))
        return false;
    camera->SetHDR(true);

    typedef ScriptFieldValue Value;
    auto shader = [&](int64_t pathID) { return m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, pathID); };
    Object* bloom = AddScriptComponent(cameraObject, *m_Bloom);
    Object* tonemapping = AddScriptComponent(cameraObject, *m_Tonemapping);
    if (bloom == nullptr || tonemapping == nullptr)
        return false;
    m_Fields.emplace_back(bloom->GetInstanceID(),
                          ScriptFieldValues{Value::Reference("lensFlareShader", "Shader", shader(kBloomLensFlaresShaderPathID)),
                                            Value::Reference("screenBlendShader", "Shader", shader(kBloomScreenBlendShaderPathID)),
                                            Value::Reference("blurAndFlaresShader", "Shader", shader(kBloomBlurFlaresShaderPathID)),
                                            Value::Reference("brightPassShader", "Shader", shader(kBloomBrightPassShaderPathID)),
                                            Value::Float("bloomThreshold", EffectsHdrScene::kBloomThreshold)});
    m_Fields.emplace_back(tonemapping->GetInstanceID(), ScriptFieldValues{Value::Reference("toneShader", "Shader", shader(kTonemappingShaderPathID))});
    return true;
}

void EffectsHdrSceneContent::FillQualitySettings(QualitySettings& settings)
{
    for (QualitySetting& level : settings.GetLevels())
        level.antiAliasing = 0;
}

void EffectsHdrSceneContent::SetFields(SerializedFileWriter& writer) const
{
    for (const auto& [component, fields] : m_Fields)
        writer.SetComponentScriptFields(component, ToScriptFieldData(fields));
}
