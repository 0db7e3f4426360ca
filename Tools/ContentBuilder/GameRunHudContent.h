// The "game" data's in-run display: a RunHudScreen on kRunHudObjectName under the menu panel (out
// of the screens the hub hides at its start, so the display starts with the game and the craft
// finds it live), over the kit atlas's box sprite and the bitmap font: the score on its anchor and
// the set count at the top, the message panel with the blink label, the strip's grid with its cell
// template (lit marker, base, and the two play targets answering the click message), two counter
// rows, three goal rows, the flash strip, the popup template, the pause button and the pause
// panel's four controls (the resume control is named as the session's resume target), the
// use-item button, the mobile hint, and the two objects the display clicks at a run's start and
// when pausing. The hub's runHud slot names it.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"

class ContentIdentifiers;
class GameMenuContent;
class GameObject;
class Object;
class SerializedFileWriter;

constexpr const char* kRunHudObjectName = "RunHud";

class GameRunHudContent
{
public:
    explicit GameRunHudContent(ContentIdentifiers& identifiers) : m_Identifiers(identifiers) {}
    ~GameRunHudContent();
    GameRunHudContent(const GameRunHudContent&) = delete;
    GameRunHudContent& operator=(const GameRunHudContent&) = delete;

    // The scripts, placed in the shared assets from kFirstSharedPathID on.
    bool MakeAssets();
    void AddSharedAssets(SerializedFileWriter& writer) const;
    // The display under the menus' panel (after GameMenuContent::AddToFirstLevel); its slot on the hub.
    bool AddToFirstLevel(GameMenuContent& menus, std::vector<GameObject*>& levelObjects);
    void SetFields(SerializedFileWriter& writer) const;

private:
    enum Script { kSprite, kLabel, kButton, kNavigation, kGrid, kListener, kScreen, kScriptCount };
    static constexpr int64_t kFirstSharedPathID = 360;

    GameObject& NewObject(const char* name, GameObject* parent, float x, float y, std::vector<GameObject*>& levelObjects);
    InstanceID Add(GameObject& gameObject, Script script, ScriptFieldValues fields);
    InstanceID AddSprite(GameObject& gameObject, int32_t width, int32_t height, int32_t depth, float r, float g, float b);
    InstanceID AddLabel(GameObject& gameObject, const char* text, int32_t width, int32_t depth);
    // A button: its object (null on failure), its sprite and its caption label.
    struct Button
    {
        GameObject* object = nullptr;
        InstanceID sprite = 0;
        InstanceID caption = 0;
    };
    Button AddButton(const char* name, const char* caption, GameObject& parent, float x, float y, std::vector<GameObject*>& levelObjects);

    ContentIdentifiers& m_Identifiers;
    Object* m_Scripts[kScriptCount] = {};
    InstanceID m_AtlasComponent = 0;
    InstanceID m_FontComponent = 0;
    bool m_Failed = false;
    std::vector<std::pair<InstanceID, ScriptFieldValues>> m_Fields;
};
