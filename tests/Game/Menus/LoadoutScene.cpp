#include "tests/Game/Menus/LoadoutScene.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/UiListBuilder.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/Objects/Object.h"

using namespace VexelEngine;

namespace
{
    ListBinding_Instance* NewBinding(const char* key, GameObject_Instance* target)
    {
        auto* binding = static_cast<ListBinding_Instance*>(NewManagedObject(&ListBinding_Class));
        ListBinding_ctor(binding, nullptr);
        binding->key = ManagedTestText::Text(key);
        binding->target = target;
        return binding;
    }
}

void LoadoutSceneTest::SetUp()
{
    MenuSceneTest::SetUp();
}

void LoadoutSceneTest::TearDown()
{
    // The session is a root of its own: the menu scene's teardown does not reach it.
    if (WidgetKit::Alive(m_SessionObject))
        Object_DestroyImmediate(nullptr, m_SessionObject, nullptr);
    MenuSceneTest::TearDown();
}

void LoadoutSceneTest::AddSession()
{
    m_SessionObject = NewObject("Session", nullptr);
    m_Session = Add<GameSession_Instance>(m_SessionObject, GameSession_Class);
    Behaviour_set_enabled(m_Session, 0, nullptr);
    GameSessionStatics()->instance = m_Session;
    m_Catalog = Add<ProgressionCatalog_Instance>(m_SessionObject, ProgressionCatalog_Class);
    m_Session->progression = m_Catalog;
    m_Catalog->levels = NewManagedArray(ArrayClassOf(&LevelEntry_Class), 24);
    for (int32_t i = 0; i < 24; ++i)
        ArrayStoreReference(m_Catalog->levels, i, NewLevelEntry({}, 4));
    m_Catalog->goals = NewManagedArray(ArrayClassOf(&GoalDefinition_Class), 0);
    m_Catalog->items = NewManagedArray(ArrayClassOf(&ItemDefinition_Class), kProgressionItemCount - 1);
    for (int32_t item = 1; item < kProgressionItemCount; ++item)
        ArrayStoreReference(m_Catalog->items, item - 1, NewItemDefinition(item));
    m_Catalog->loadoutOptions = NewManagedArray(ArrayClassOf(&LoadoutOption_Class), 4);
    ArrayStoreReference(m_Catalog->loadoutOptions, 0, NewLoadoutOption("loadout_booster", 12, 0));
    ArrayStoreReference(m_Catalog->loadoutOptions, 1, NewLoadoutOption("loadout_horn", 14, 0));
    ArrayStoreReference(m_Catalog->loadoutOptions, 2, NewLoadoutOption("loadout_armour", 16, 0));
    ArrayStoreReference(m_Catalog->loadoutOptions, 3, NewLoadoutOption("loadout_wide", 15, 12));
    SaveData_Init(nullptr, nullptr);
    SaveData_Attach(nullptr, NewSaveValueMap(), nullptr);
    m_Record = NewPlayerProgress();
    ProgressionCatalog_InitProgress(m_Catalog, m_Record, nullptr);
    m_Session->progress = m_Record;
}

void LoadoutSceneTest::Unlock(std::initializer_list<int32_t> items)
{
    for (int32_t item : items)
        ArrayElement<ManagedBool>(m_Record->unlocked, item) = 1;
}

UiListBuilder_Instance* LoadoutSceneTest::NewList(const char* name, GameObject_Instance* parent, const char* titleKey, const char* spriteKey,
                                                  const char* markerKey)
{
    GameObject_Instance* list = NewObject(name, parent);
    Add<KitGrid_Instance>(list, KitGrid_Class)->arrangement = kKitArrangementVertical;
    auto* builder = Add<UiListBuilder_Instance>(list, UiListBuilder_Class);
    GameObject_Instance* row = NewObject("Row", list);
    Add<KitWidget_Instance>(row, KitWidget_Class);
    GameObject_Instance* title = NewObject("Title", row);
    Add<UILabel_Instance>(title, UILabel_Class);
    GameObject_Instance* sprite = NewObject("Sprite", row);
    Add<KitSprite_Instance>(sprite, KitSprite_Class);
    GameObject_Instance* marker = NewObject("Marker", row);
    builder->rowTemplate = row;
    builder->bindings = NewManagedArray(ArrayClassOf(&ListBinding_Class), 3);
    ArrayStoreReference(builder->bindings, 0, NewBinding(titleKey, title));
    ArrayStoreReference(builder->bindings, 1, NewBinding(spriteKey, sprite));
    ArrayStoreReference(builder->bindings, 2, NewBinding(markerKey, marker));
    return builder;
}

int32_t LoadoutSceneTest::Rows(UiListBuilder_Instance* list) { return Transform_get_childCount(WidgetKit::TransformOf(list), nullptr); }

GameObject_Instance* LoadoutSceneTest::Row(UiListBuilder_Instance* list, int32_t index)
{
    return WidgetKit::GameObjectOf(Transform_GetChild(WidgetKit::TransformOf(list), index, nullptr));
}

GameObject_Instance* LoadoutSceneTest::Below(GameObject_Instance* row, const char* name)
{
    Transform_Instance* child = Transform_Find(WidgetKit::TransformOf(row), ManagedTestText::Text(name), nullptr);
    return child != nullptr ? WidgetKit::GameObjectOf(child) : nullptr;
}

std::string LoadoutSceneTest::TitleOf(GameObject_Instance* row)
{
    auto* label = WidgetKit::FindComponent<UILabel_Instance>(Below(row, "Title"), &UILabel_Class);
    return label != nullptr ? ManagedTestText::Utf8(UILabel_get_text(label, nullptr)) : std::string();
}

std::string LoadoutSceneTest::SpriteOf(GameObject_Instance* row)
{
    auto* sprite = WidgetKit::FindComponent<KitSprite_Instance>(Below(row, "Sprite"), &KitSprite_Class);
    return sprite != nullptr ? ManagedTestText::Utf8(KitSprite_get_spriteName(sprite, nullptr)) : std::string();
}
