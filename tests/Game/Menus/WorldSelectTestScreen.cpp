#include "tests/Game/Menus/WorldSelectTestScreen.h"
#include "Game/Core/UiListBuilder.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

using namespace VexelEngine;

namespace
{
    template<class T>
    T* Add(GameObject_Instance* object, ManagedClassRecord& klass)
    {
        return static_cast<T*>(GameObject_AddComponent(object, TypeFromHandle(&klass), nullptr));
    }

    ManagedArray* Bindings(std::initializer_list<std::pair<const char*, GameObject_Instance*>> pairs)
    {
        ManagedArray* array = NewManagedArray(ArrayClassOf(&ListBinding_Class), int32_t(pairs.size()));
        int32_t i = 0;
        for (const auto& [key, target] : pairs)
        {
            auto* binding = static_cast<ListBinding_Instance*>(NewManagedObject(&ListBinding_Class));
            ListBinding_ctor(binding, nullptr);
            binding->key = ManagedTestText::Text(key);
            binding->target = target;
            ArrayStoreReference(array, i++, binding);
        }
        return array;
    }
}

WorldSelectTestScreen NewWorldSelectTestScreen(const TestObjectMaker& make, GameObject_Instance* parent)
{
    WorldSelectTestScreen made;
    GameObject_Instance* object = make("WorldSelect", parent);
    GameObject_SetActive(object, 0, nullptr);
    made.screen = Add<WorldSelectScreen_Instance>(object, WorldSelectScreen_Class);
    GameObject_Instance* list = make("WorldList", object);
    made.view = Add<WorldListView_Instance>(list, WorldListView_Class);
    made.cards = make("Cards", list);
    GameObject_Instance* card = make("Card", made.cards);
    GameObject_Instance* title = make("Title", card);
    Add<UILabel_Instance>(title, UILabel_Class);
    GameObject_Instance* subtitle = make("Subtitle", card);
    Add<UILabel_Instance>(subtitle, UILabel_Class);
    GameObject_Instance* picture = make("Picture", card);
    Add<KitTextureWidget_Instance>(picture, KitTextureWidget_Class);
    made.view->cardTemplate = card;
    made.view->cardBindings = Bindings({{kWorldCardTitleKey, title},
                                        {kWorldCardSubtitleKey, subtitle},
                                        {kWorldCardPictureKey, picture},
                                        {kWorldCardLockedKey, make("Locked", card)},
                                        {kWorldCardNewKey, make("New", card)}});
    made.view->placeholderTemplate = make("Placeholder", list);
    made.view->leftArrow = make("LeftArrow", list);
    made.view->rightArrow = make("RightArrow", list);
    made.view->leftNewIndicator = make("LeftNew", list);
    made.view->rightNewIndicator = make("RightNew", list);
    made.view->selectedIndex = -1;
    made.screen->worldList = made.view;
    GameObject_Instance* details = make("Details", object);
    made.details = Add<UiListBuilder_Instance>(details, UiListBuilder_Class);
    GameObject_Instance* row = make("Row", details);
    KitEventListener_Get(nullptr, row, nullptr);
    GameObject_Instance* text = make("Text", row);
    Add<UILabel_Instance>(text, UILabel_Class);
    made.details->rowTemplate = row;
    made.details->bindings = Bindings({{"text", text}});
    made.screen->detailsList = details;
    return made;
}

GameObject_Instance* WorldCardChild(GameObject_Instance* card, const char* name)
{
    Transform_Instance* child = Transform_Find(WidgetKit::TransformOf(card), ManagedTestText::Text(name), nullptr);
    return child != nullptr ? WidgetKit::GameObjectOf(child) : nullptr;
}

// ---- WorldSelectSceneTest ----
#include <algorithm>
#include <filesystem>
#include "Game/Core/GameSession.h"
#include "Game/Core/TextKeys.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Steps/GameRules.h"
#include "Game/World/WorldEntry.h"
#include "Game/World/WorldFiles.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "tests/Game/Services/ScriptedPlatformServices.h"

void WorldSelectSceneTest::SetUp()
{
    MenuSceneTest::SetUp();
    std::string document = "<texts language=\"English\">\n";
    for (const GameTextEntry& entry : kGameTexts)
        document += std::string("  <text key=\"") + entry.key + "\">" + entry.text + "</text>\n";
    LoadTextTable(document + "</texts>\n");
    char pattern[] = "/tmp/vexel-worldselect-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_RootFolder = std::string(pattern) + "/";
    m_WorldsFolder = m_RootFolder + "Worlds";
    WorldFiles_SetRootFolder(nullptr, ManagedTestText::Text(m_RootFolder.c_str()), nullptr);
    GameRules_set_WorldsFolder(nullptr, ManagedTestText::Text(m_WorldsFolder.c_str()), nullptr);
    m_SessionObject = NewObject("Session", nullptr);
    auto* session = Add<GameSession_Instance>(m_SessionObject, GameSession_Class);
    Behaviour_set_enabled(session, 0, nullptr);
    GameSessionStatics()->instance = session;
    GameSessionStatics()->worldsFolder = ManagedTestText::Text(m_WorldsFolder.c_str());
    m_Services = Add<ScriptedPlatformServices_Instance>(m_SessionObject, ScriptedPlatformServices_Class);
    m_Services->available = 1;
    PlatformServices_SetImplementation(nullptr, m_Services, nullptr);
    m_Worlds = NewWorldSelectTestScreen([this](const char* name, GameObject_Instance* parent) { return NewObject(name, parent); }, m_Screens);
    m_Hub->worldSelectScreen = m_Worlds.screen;
    TakeGameTestEvents();
}

void WorldSelectSceneTest::TearDown()
{
    SetWorldFileWriter(nullptr);
    PlatformServices_SetImplementation(nullptr, nullptr, nullptr);
    if (WidgetKit::Alive(m_SessionObject))
        Object_DestroyImmediate(nullptr, m_SessionObject, nullptr);
    GameSessionStatics()->instance = nullptr;
    GameSessionStatics()->worldsFolder = ManagedTestText::Text("");
    std::error_code ignored;
    std::filesystem::remove_all(m_RootFolder, ignored);
    MenuSceneTest::TearDown();
}

WorldEntry_Instance* WorldSelectSceneTest::Entry(const char* id, const char* folder, int32_t state)
{
    WorldEntry_Instance* entry = NewWorldEntry();
    entry->title = ManagedTestText::Text(id);
    entry->description = ManagedTestText::Text((std::string("About ") + id).c_str());
    entry->location->fileName = ManagedTestText::Text(id);
    entry->location->folder = ManagedTestText::Text(folder);
    entry->firstListFlag = 1;
    entry->bestValue = -1.0f;
    entry->state = state;
    return entry;
}

void WorldSelectSceneTest::Listed(std::initializer_list<WorldEntry_Instance*> entries)
{
    m_Services->worlds = static_cast<ManagedList*>(NewManagedObject(&::ArrayList_Class));
    ArrayList_ctor(m_Services->worlds, nullptr);
    for (WorldEntry_Instance* entry : entries)
        ArrayList_Add(m_Services->worlds, entry, nullptr);
}

size_t WorldSelectSceneTest::PlatformCalls(const std::string& operation)
{
    for (std::string& event : TakeGameTestEvents())
        m_Events.push_back(event);
    return size_t(std::count(m_Events.begin(), m_Events.end(), "platform " + operation));
}

std::vector<std::string> WorldSelectSceneTest::WorldsFolderFiles() const
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(m_WorldsFolder, error))
        files.push_back(item.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

int32_t WorldSelectSceneTest::Cards() const { return List_get_Count(m_Worlds.view->items); }
