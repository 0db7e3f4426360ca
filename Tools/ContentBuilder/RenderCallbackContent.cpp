#include "Tools/ContentBuilder/RenderCallbackContent.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

RenderCallbackContent::~RenderCallbackContent()
{
    for (Object* script : {m_Effect, m_Counter})
        if (script != nullptr)
            Object::DeleteObject(script);
}

bool RenderCallbackContent::MakeAssets(const std::string& assetsFile, int64_t firstPathID)
{
    m_Effect = MakeScript("Driven", "InvertEffect", kDrivenScriptAssembly);
    m_Counter = MakeScript("Driven", "RenderObjectCounter", kDrivenScriptAssembly);
    if (m_Effect == nullptr || m_Counter == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_Effect->GetInstanceID(), assetsFile, firstPathID);
    m_Identifiers.SetObjectLocation(m_Counter->GetInstanceID(), assetsFile, firstPathID + 1);
    return true;
}

void RenderCallbackContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    std::string path;
    int64_t pathID = 0;
    for (Object* script : {m_Effect, m_Counter})
        if (m_Identifiers.GetObjectLocation(script->GetInstanceID(), path, pathID))
        {
            writer.AddObject(*script, pathID);
            preload.m_Assets.push_back(PPtr<Object>(script));
        }
}

bool RenderCallbackContent::AddToFirstLevel(GameObject& camera, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots) const
{
    if (AddScriptComponent(camera, *m_Effect) == nullptr)
        return false;
    static const char* const kCameraComponents[] = {"Transform", "Camera", nullptr};
    GameObject& overlay = CreateGameObjectWithHideFlags("Overlay Camera", true, 0, kCameraComponents);
    roots.push_back(&overlay);
    levelObjects.push_back(&overlay);
    Camera* overlayCamera = overlay.QueryComponent<Camera>();
    overlayCamera->SetDepth(1.0f);
    overlayCamera->SetCullingMask(0);
    overlayCamera->SetClearFlags(Camera::kClearNothing);
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    GameObject& counter = CreateGameObjectWithHideFlags("Render Object Counter", true, 0, kTransformOnly);
    roots.push_back(&counter);
    levelObjects.push_back(&counter);
    return AddScriptComponent(counter, *m_Counter) != nullptr;
}
