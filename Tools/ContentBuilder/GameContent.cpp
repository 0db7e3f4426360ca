#include "Tools/ContentBuilder/GameContent.h"
#include <cctype>
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/GameImage.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tools/VexelPlayer/SessionProbe.h"

const char* const kGameSessionObjectName = "GameSession";
const char* const kPlatformServicesObjectName = "PlatformServices";

namespace
{
    std::string Escaped(const char* text)
    {
        std::string out;
        for (const char* c = text; *c != '\0'; ++c)
        {
            switch (*c)
            {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                default: out += *c; break;
            }
        }
        return out;
    }

    GameObject& NewLevelObject(const char* name, GameObject* parent, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
    {
        static const char* const kTransformOnly[] = {"Transform", nullptr};
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, kTransformOnly);
        if (parent != nullptr)
            gameObject.GetTransform().SetParent(parent->GetTransformPtr());
        else
            roots.push_back(&gameObject);
        levelObjects.push_back(&gameObject);
        return gameObject;
    }
}

std::string GameTextTableDocument()
{
    std::string document = std::string("<") + kTextTableElement + " language=\"" + TextTableLanguageName(kTextTableLanguageEnglish) + "\">\n";
    for (const GameTextEntry& entry : kGameTexts)
        document += std::string("  <") + kTextTableEntryTag + " " + kTextTableKeyAttribute + "=\"" + Escaped(entry.key) + "\">" + Escaped(entry.text) + "</" +
                    kTextTableEntryTag + ">\n";
    return document + "</" + kTextTableElement + ">\n";
}

GameContent::~GameContent()
{
    for (Object* asset : {m_SessionScript, m_MenuHubScript, m_ServicesScript, m_Texts, m_ProbeScript})
        if (asset != nullptr)
            Object::DeleteObject(asset);
}

bool GameContent::MakeAssets(const std::string& assetsFile, int64_t firstPathID)
{
    m_SessionScript = MakeScript("", "GameSession", kGameAssembly);
    m_MenuHubScript = MakeScript("", "MenuHub", kGameAssembly);
    m_ServicesScript = MakeScript("", "IosPlatformServices", kGameAssembly);
    if (m_Probes)
        m_ProbeScript = MakeScript("Driven", "SessionProbe", kDrivenScriptAssembly);
    TextAsset* texts = static_cast<TextAsset*>(Object::Produce(kClassID_TextAsset, 0, kMemBaseObject, kRegisterLocking));
    m_Texts = texts;
    if (m_SessionScript == nullptr || m_MenuHubScript == nullptr || m_ServicesScript == nullptr || (m_Probes && m_ProbeScript == nullptr) ||
        texts == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_ServicesScript->GetInstanceID(), assetsFile, kPlatformServicesScriptPathID);
    if (m_ProbeScript != nullptr)
        m_Identifiers.SetObjectLocation(m_ProbeScript->GetInstanceID(), assetsFile, kSessionProbeScriptPathID);
    texts->SetDefaultValues();
    texts->SetName(TextTableAssetPath(kTextTableLanguageEnglish).c_str());
    texts->AssignScript(EngineString(GameTextTableDocument().c_str()));
    int64_t pathID = firstPathID;
    for (Object* asset : {m_SessionScript, m_MenuHubScript, m_Texts})
        m_Identifiers.SetObjectLocation(asset->GetInstanceID(), assetsFile, pathID++);
    return m_Worlds.MakeAssets(assetsFile, pathID) >= 0 && m_Menus.MakeAssets(assetsFile) && m_RunHud.MakeAssets() &&
           m_ProgressPanel.MakeAssets() && m_MainMenu.MakeAssets() && m_Results.MakeAssets() &&
           m_Loadout.MakeAssets() && m_Leaderboard.MakeAssets() && m_Settings.MakeAssets() && m_WorldSelect.MakeAssets();
}

// The menus' assets, then each screen's own.
bool GameContent::AddSharedAssets(SerializedFileWriter& writer)
{
    if (!m_Menus.AddSharedAssets(writer))
        return false;
    // RunHudScreen: the in-run display's scripts.
    m_RunHud.AddSharedAssets(writer);
    return m_ProgressPanel.AddSharedAssets(writer) && m_MainMenu.AddSharedAssets(writer) && m_Results.AddSharedAssets(writer) &&
           m_Loadout.AddSharedAssets(writer) &&
           m_Leaderboard.AddSharedAssets(writer) &&
           m_Settings.AddSharedAssets(writer) &&
           m_WorldSelect.AddSharedAssets(writer);
}

void GameContent::SetFields(SerializedFileWriter& writer) const
{
    m_Menus.SetFields(writer);
    // RunHudScreen: the in-run display's components.
    m_RunHud.SetFields(writer);
    m_ProgressPanel.SetFields(writer);
    m_MainMenu.SetFields(writer);
    m_Results.SetFields(writer);
    m_Loadout.SetFields(writer);
    m_Leaderboard.SetFields(writer);
    m_Settings.SetFields(writer);
    m_WorldSelect.SetFields(writer);
}

void GameContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    std::string path;
    int64_t pathID = 0;
    for (Object* asset : {m_SessionScript, m_MenuHubScript, m_Texts})
        if (asset != nullptr && m_Identifiers.GetObjectLocation(asset->GetInstanceID(), path, pathID))
        {
            writer.AddObject(*asset, pathID);
            if (asset != m_Texts)
                preload.m_Assets.push_back(PPtr<Object>(asset));
        }
    for (Object* script : {m_ServicesScript, m_ProbeScript})
        if (script != nullptr && m_Identifiers.GetObjectLocation(script->GetInstanceID(), path, pathID))
        {
            writer.AddObject(*script, pathID);
            preload.m_Assets.push_back(PPtr<Object>(script));
        }
    m_Worlds.AddAssets(writer, preload);
    m_Menus.AddAssets(writer, preload);
}

bool GameContent::FillResources(Object& manager) const
{
    ResourceManager* resources = dynamic_pptr_cast<ResourceManager>(&manager);
    if (resources == nullptr || m_Texts == nullptr)
        return false;
    // The table holds its paths in lower case, as lookups compare them.
    std::string path = TextTableAssetPath(kTextTableLanguageEnglish);
    for (char& c : path)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    resources->AddResource(path.c_str(), m_Texts->GetInstanceID());
    m_Worlds.FillResources(manager);
    return true;
}

bool GameContent::AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    GameObject& session = NewLevelObject(kGameSessionObjectName, nullptr, levelObjects, roots);
    if (AddScriptComponent(session, *m_SessionScript) == nullptr)
        return false;
    GameObject& services = NewLevelObject(kPlatformServicesObjectName, nullptr, levelObjects, roots);
    if (AddScriptComponent(services, *m_ServicesScript) == nullptr)
        return false;
    GameObject& menuRoot = NewLevelObject(kMenuRootObjectName, nullptr, levelObjects, roots);
    Object* hub = AddScriptComponent(menuRoot, *m_MenuHubScript);
    if (hub == nullptr)
        return false;
    NewLevelObject(kLevelUpScreenName, &menuRoot, levelObjects, roots);
    // The analytics prefab records nothing of its own: below an inactive root it waits for the
    // analytics switch, which parents a copy under the session's root.
    GameObject& prefabs = NewLevelObject(kSessionPrefabsObjectName, nullptr, levelObjects, roots);
    prefabs.SetActive(false);
    m_AnalyticsPrefab = NewLevelObject(kAnalyticsPrefabName, &prefabs, levelObjects, roots).GetInstanceID();
    if (m_Probes && AddScriptComponent(NewLevelObject(kSessionProbeObjectName, nullptr, levelObjects, roots), *m_ProbeScript) == nullptr)
        return false;
    return m_Worlds.AddProbe(levelObjects, roots) && m_Menus.AddToFirstLevel(menuRoot, *hub, levelObjects, roots) &&
           m_RunHud.AddToFirstLevel(m_Menus, levelObjects) && m_ProgressPanel.AddToFirstLevel(m_Menus, levelObjects) &&
           m_MainMenu.AddToFirstLevel(m_Menus, levelObjects) &&
           m_Results.AddToFirstLevel(m_Menus, m_ProgressPanel.GetPanelComponent(), m_ProgressPanel.GetPanelObject(), levelObjects) && m_Loadout.AddToFirstLevel(m_Menus, levelObjects) &&
           m_Leaderboard.AddToFirstLevel(m_Menus, levelObjects) &&
           m_Settings.AddToFirstLevel(m_Menus, levelObjects) &&
           m_WorldSelect.AddToFirstLevel(m_Menus, levelObjects);
}

std::vector<ScriptFieldValue> GameContent::SessionFields() const
{
    typedef ScriptFieldValue Value;
    return {Value::Reference("analyticsPrefab", "GameObject", m_AnalyticsPrefab), Value::Float("sunEndAngle", GameSessionScene::kSunEndAngle),
            Value::Float("sunStartAngle", GameSessionScene::kSunStartAngle)};
}
