#include "Tools/ContentBuilder/ScriptFieldContent.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

ScriptFieldContent::~ScriptFieldContent()
{
    if (m_Script != nullptr)
        Object::DeleteObject(m_Script);
}

bool ScriptFieldContent::MakeAssets(const std::string& assetsFile, int64_t pathID)
{
    m_Script = MakeHostScript("FieldHolder");
    if (m_Script == nullptr)
        return false;
    m_PathID = pathID;
    m_Identifiers.SetObjectLocation(m_Script->GetInstanceID(), assetsFile, pathID);
    return true;
}

void ScriptFieldContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    writer.AddObject(*m_Script, m_PathID);
    preload.m_Assets.push_back(PPtr<Object>(m_Script));
}

bool ScriptFieldContent::AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots) const
{
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    GameObject& holder = CreateGameObjectWithHideFlags("FieldHolder", true, 0, kTransformOnly);
    GameObject& child = CreateGameObjectWithHideFlags("FieldChild", true, 0, kTransformOnly);
    GameObject& outsider = CreateGameObjectWithHideFlags("FieldOutsider", true, 0, kTransformOnly);
    child.GetTransform().SetParent(holder.GetTransformPtr());
    roots.push_back(&holder);
    roots.push_back(&outsider);
    levelObjects.insert(levelObjects.end(), {&holder, &child, &outsider});
    return AddScriptComponent(holder, *m_Script) != nullptr;
}
