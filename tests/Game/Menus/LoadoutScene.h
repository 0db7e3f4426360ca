// The loadout tests' scene: the menu scene with a session holding a catalogue (a definition for
// every item, four loadout options of which the last upgrades the first) and a player record at
// level 1 with nothing unlocked, destroyed after each test; lists of the list builder whose rows are named by index.
#pragma once
#include <initializer_list>
#include "Game/Core/GameSession.h"
#include "Game/Core/ProgressionCatalog.h"
#include "tests/Game/Menus/MenuTestScene.h"

struct UiListBuilder_Instance;

class LoadoutSceneTest : public MenuSceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The session, catalogue and record; the option items 12, 14, 16 and 15 (15 upgrades 12).
    void AddSession();
    void Unlock(std::initializer_list<int32_t> items);
    // A list under the parent: grid, list builder and a row template whose children "Title"
    // (label), "Sprite" (sprite) and "Marker" take the keys given.
    UiListBuilder_Instance* NewList(const char* name, VexelEngine::GameObject_Instance* parent, const char* titleKey, const char* spriteKey,
                                    const char* markerKey);
    static int32_t Rows(UiListBuilder_Instance* list);
    static VexelEngine::GameObject_Instance* Row(UiListBuilder_Instance* list, int32_t index);
    static VexelEngine::GameObject_Instance* Below(VexelEngine::GameObject_Instance* row, const char* name);
    static std::string TitleOf(VexelEngine::GameObject_Instance* row);
    static std::string SpriteOf(VexelEngine::GameObject_Instance* row);

    VexelEngine::GameObject_Instance* m_SessionObject = nullptr;
    GameSession_Instance* m_Session = nullptr;
    ProgressionCatalog_Instance* m_Catalog = nullptr;
    PlayerProgress_Instance* m_Record = nullptr;
};
