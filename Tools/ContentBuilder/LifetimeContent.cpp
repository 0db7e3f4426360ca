#include "Tools/ContentBuilder/LifetimeContent.h"
#include <cstdio>
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Tools/ContentBuilder/SceneSettingsContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    const char* const kLifetimeSecondScenePath = "Assets/Scenes/Next.vexel";
    const char* const kTextNames[] = {"lifetime/unreached", "lifetime/keptbyfield", "lifetime/keptbycoroutine"};

    GameObject& NewGameObject(const char* name, GameObject* parent, bool active)
    {
        static const char* const kTransformOnly[] = {"Transform", nullptr};
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, kTransformOnly);
        if (parent != nullptr)
            gameObject.GetTransform().SetParent(parent->GetTransformPtr());
        if (!active)
            gameObject.SetActive(false);
        return gameObject;
    }

    void FillInitializeOnLoad(RuntimeInitializeOnLoadManager& manager)
    {
        // Class 1 has the same names in an assembly the player does not load; method 3 takes a
        // parameter. Neither may run.
        manager.m_AssemblyNames = {"VexelEngine.dll", "Missing.dll"};
        manager.m_NamespaceNames = {"PlayerTests"};
        RuntimeInitializeOnLoadManager::ClassInfo hooks;
        hooks.m_ClassName = "LoadHooks";
        hooks.m_NumOfMethods = 3;
        RuntimeInitializeOnLoadManager::ClassInfo missing = hooks;
        missing.m_AssemblyNameIndex = 1;
        missing.m_NumOfMethods = 1;
        missing.m_MethodIndex = 3;
        manager.m_ClassInfos = {hooks, missing};
        const struct { int32_t classIndex; const char* name; } methods[] = {
            {0, "BeforeSceneLoad"}, {0, "AfterSceneLoad"}, {0, "WithParameter"}, {1, "BeforeSceneLoad"}};
        for (const auto& method : methods)
        {
            RuntimeInitializeOnLoadManager::ClassMethodInfo info;
            info.m_ClassIndex = method.classIndex;
            info.m_MethodName = method.name;
            manager.m_ClassMethodInfos.push_back(info);
        }
        manager.m_BeforeMethodExecutionOrders = {3, 2, 0};
        manager.m_AfterMethodExecutionOrders = {1};
    }
}

void AddSceneObjects(SerializedFileWriter& writer, const std::vector<GameObject*>& gameObjects, int64_t& pathID)
{
    for (GameObject* gameObject : gameObjects)
    {
        writer.AddObject(*gameObject, pathID++);
        for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Component& component = gameObject->GetComponentAtIndex(i);
            if (const InstanceID script = GetScriptOfComponent(component))
                writer.AddScriptObject(component, script, pathID++);
            else
                writer.AddObject(component, pathID++);
        }
    }
}

LifetimeContent::~LifetimeContent()
{
    for (Object* object : m_Assets)
        Object::DeleteObject(object);
}

bool LifetimeContent::MakeAssets(const std::string& assetsFile, int64_t firstPathID)
{
    m_AssetsFile = assetsFile;
    m_Keeper = MakeHostScript("AssetKeeper");
    m_Early = MakeHostScript("EarlyWaker", -10);
    m_Late = MakeHostScript("LateWaker", 10);
    for (Object* script : {m_Keeper, m_Early, m_Late})
        if (script == nullptr)
            return false;
    m_Assets = {m_Keeper, m_Early, m_Late};
    for (const char* name : kTextNames)
    {
        Object* text = Object::Produce(kClassID_TextAsset, 0, kMemBaseObject, kRegisterLocking);
        if (text == nullptr)
            return false;
        text->SetDefaultValues();
        text->SetName(name);
        m_Texts.push_back(text);
        m_Assets.push_back(text);
    }
    int64_t pathID = firstPathID;
    for (Object* asset : m_Assets)
        m_Identifiers.SetObjectLocation(asset->GetInstanceID(), m_AssetsFile, pathID++);
    return true;
}

void LifetimeContent::FillManager(Object& manager) const
{
    if (BuildSettings* build = dynamic_pptr_cast<BuildSettings>(&manager))
        build->scenes.push_back(kLifetimeSecondScenePath);
    else if (ResourceManager* resources = dynamic_pptr_cast<ResourceManager>(&manager))
        for (size_t i = 0; i < m_Texts.size(); ++i)
            resources->AddResource(kTextNames[i], m_Texts[i]->GetInstanceID());
    else if (RuntimeInitializeOnLoadManager* onLoad = dynamic_pptr_cast<RuntimeInitializeOnLoadManager>(&manager))
        FillInitializeOnLoad(*onLoad);
}

void LifetimeContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    std::string path;
    int64_t pathID = 0;
    for (Object* asset : m_Assets)
        if (m_Identifiers.GetObjectLocation(asset->GetInstanceID(), path, pathID))
            writer.AddObject(*asset, pathID);
    for (Object* script : {m_Keeper, m_Early, m_Late})
        preload.m_Assets.push_back(PPtr<Object>(script));
}

bool LifetimeContent::AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots) const
{
    GameObject& keeper = NewGameObject("Keeper", nullptr, true);
    roots.push_back(&keeper);
    levelObjects.push_back(&keeper);
    return AddScriptComponent(keeper, *m_Keeper) != nullptr;
}

bool LifetimeContent::WriteSecondLevel(const std::string& folder, std::vector<GameObject*>& roots) const
{
    GameObject& squad = NewGameObject("Squad", nullptr, true);
    GameObject& wingman = NewGameObject("Wingman", &squad, true);
    GameObject& reserve = NewGameObject("Reserve", nullptr, false);
    GameObject& reservist = NewGameObject("Reservist", &reserve, true);
    roots.push_back(&squad);
    roots.push_back(&reserve);
    if (AddScriptComponent(squad, *m_Late) == nullptr || AddScriptComponent(wingman, *m_Early) == nullptr ||
        AddScriptComponent(reserve, *m_Early) == nullptr || AddScriptComponent(reservist, *m_Late) == nullptr)
        return false;

    RenderSettings* settings = MakeSceneRenderSettings();
    LightmapSettings* lightmaps = MakeSceneLightmapSettings();
    if (settings == nullptr || lightmaps == nullptr)
    {
        for (Object* made : {static_cast<Object*>(settings), static_cast<Object*>(lightmaps)})
            if (made != nullptr)
                Object::DeleteObject(made);
        return false;
    }
    SerializedFileWriter writer(m_Identifiers, "level1", true);
    writer.SetSceneFile(true);
    int64_t pathID = 1;
    AddSceneObjects(writer, {&squad, &wingman, &reserve, &reservist}, pathID);
    writer.AddObject(*settings, pathID++);
    writer.AddObject(*lightmaps, pathID++);
    const std::string path = JoinPath(folder, "level1");
    const bool written = writer.WriteToFile(path.c_str());
    Object::DeleteObject(settings);
    Object::DeleteObject(lightmaps);
    if (!written)
        std::fprintf(stderr, "vexel_content_builder: could not write %s\n", path.c_str());
    return written;
}
