#include "Tools/ContentBuilder/ShowcasePlayableContent.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

bool ShowcasePlayableContent::MakeScript(std::vector<Object*>& assets)
{
    if ((m_Script = ::MakeScript("Driven", ShowcasePlayable::kProbeScriptClass, kDrivenScriptAssembly)) == nullptr)
        return false;
    assets.push_back(m_Script);
    return true;
}

void ShowcasePlayableContent::AddScript(SerializedFileWriter& writer, PreloadData& preload, int64_t pathID)
{
    if (m_Script == nullptr)
        return;
    preload.m_Assets.push_back(PPtr<Object>(m_Script));
    writer.AddObject(*m_Script, pathID);
}

bool ShowcasePlayableContent::AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    if (m_Script == nullptr)
        return false;
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    GameObject& probe = CreateGameObjectWithHideFlags(ShowcasePlayable::kObjectName, true, 0, kTransformOnly);
    levelObjects.push_back(&probe);
    roots.push_back(&probe);
    probe.GetTransform().SetLocalPosition(ShowcasePlayable::kPosition);
    return AddScriptComponent(probe, *m_Script) != nullptr;
}
