#include "Tools/ContentBuilder/EffectsMotionSceneContent.h"
#include "Game/GameImage.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/EdgeMotionEffectShaderContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

EffectsMotionSceneContent::~EffectsMotionSceneContent()
{
    for (Object* object : {m_Blur, m_Mover})
        if (object != nullptr)
            Object::DeleteObject(object);
    if (m_BoxMaterial != nullptr)
        Object::DeleteObject(m_BoxMaterial);
}

bool EffectsMotionSceneContent::MakeAssets(const std::string& assetsFile, int64_t firstPathID)
{
    m_Blur = MakeScript("", "CameraMotionBlurEffect", kGameAssembly);
    if (m_Blur == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_Blur->GetInstanceID(), assetsFile, firstPathID);
    if (m_Moving)
    {
        if ((m_Mover = MakeScript("Driven", "MotionBoxMover", kDrivenScriptAssembly)) == nullptr)
            return false;
        m_Identifiers.SetObjectLocation(m_Mover->GetInstanceID(), assetsFile, firstPathID + 1);
    }
    return true;
}

void EffectsMotionSceneContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    std::string path;
    int64_t pathID = 0;
    for (Object* script : {m_Blur, m_Mover})
        if (script != nullptr && m_Identifiers.GetObjectLocation(script->GetInstanceID(), path, pathID))
        {
            writer.AddObject(*script, pathID);
            preload.m_Assets.push_back(PPtr<Object>(script));
        }
}

bool EffectsMotionSceneContent::AddSharedAssets(SerializedFileWriter& writer, int64_t firstPathID, InstanceID unlitColorShader)
{
    if (!m_Scene.AddSharedAssets(writer, firstPathID, unlitColorShader))
        return false;
    m_BoxMaterial = MakeContentMaterial(EffectsMotionScene::kMovingBoxMaterialName, unlitColorShader, {{"_Color", EffectsMotionScene::kMovingBoxColor}}, {});
    if (m_BoxMaterial == nullptr)
        return false;
    writer.AddObject(*m_BoxMaterial, firstPathID + int64_t(std::size(EffectsFogScene::kBoxes)));
    return true;
}

bool EffectsMotionSceneContent::AddToLevel(GameObject& camera, InstanceID cubeMesh, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    using namespace EffectsMotionScene;
    if (m_Blur == nullptr || m_BoxMaterial == nullptr || (m_Moving && m_Mover == nullptr) || !m_Scene.AddScene(camera, cubeMesh, levelObjects, roots))
        return false;
    static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    GameObject& box = CreateGameObjectWithHideFlags(kMovingBoxName, true, 0, kComponents);
    roots.push_back(&box);
    levelObjects.push_back(&box);
    MeshFilter* filter = box.QueryComponent<MeshFilter>();
    MeshRenderer* renderer = box.QueryComponent<MeshRenderer>();
    if (filter == nullptr || renderer == nullptr)
        return false;
    box.GetTransform().SetLocalPosition(MovingBoxAt(0));
    box.GetTransform().SetLocalScale(kMovingBoxSize);
    filter->SetSharedMesh(cubeMesh);
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(m_BoxMaterial->GetInstanceID(), 0);
    if (m_Moving && AddScriptComponent(box, *m_Mover) == nullptr)
        return false;

    Object* blur = AddScriptComponent(camera, *m_Blur);
    if (blur == nullptr)
        return false;
    typedef ScriptFieldValue Value;
    auto shader = [&](int64_t pathID) { return m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, pathID); };
    m_Fields.emplace_back(blur->GetInstanceID(),
                          ScriptFieldValues{Value::Reference("motionShader", "Shader", shader(kCameraMotionBlurShaderPathID)),
                                            Value::Reference("reconstructionShader", "Shader", shader(kMotionReconstructionShaderPathID)),
                                            Value::Reference("velocityOverwriteShader", "Shader", shader(kVelocityOverwriteShaderPathID))});
    return true;
}

void EffectsMotionSceneContent::SetFields(SerializedFileWriter& writer) const
{
    for (const auto& [component, fields] : m_Fields)
        writer.SetComponentScriptFields(component, ToScriptFieldData(fields));
}
