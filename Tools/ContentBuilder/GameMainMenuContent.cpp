#include "Tools/ContentBuilder/GameMainMenuContent.h"
#include "Game/Core/MenuHub.h"
#include "Game/GameImage.h"
#include "Game/Menus/MainMenuScreen.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitTween.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    typedef ScriptFieldValue Value;

    // By GameMainMenuContent's Script: the kit's, then the game's.
    const ContentScriptClass kMainMenuScriptClasses[] = {
        {"KitGrid", "WidgetKit.dll"},
        {"KitTween", "WidgetKit.dll"},
        {"KitPlayTweenOnClick", "WidgetKit.dll"},
        {"KitPanel", "WidgetKit.dll"},
        {"UiListBuilder", kGameAssembly},
        {"MainMenuScreen", kGameAssembly},
        {"ShareMenuScreen", kGameAssembly}};

    ScriptFieldValues MainMenuScreenBase(InstanceID defaultControl)
    {
        return {Value::String("notifyObjectName", ""), Value::Bool("suspendNavigation", true), Value::Reference("defaultControl", "GameObject", defaultControl)};
    }

    // An alpha tween between the two values, on real time.
    ScriptFieldValues MainMenuAlphaTween(float from, float to, float seconds)
    {
        return {Value::Int("property", kKitTweenAlpha), Value::Vector4("from", Vector4f(from, 0.0f, 0.0f, 0.0f)),
                Value::Vector4("to", Vector4f(to, 0.0f, 0.0f, 0.0f)), Value::Float("duration", seconds), Value::Bool("ignoreTimeScale", true)};
    }

    // A list builder over the template whose labels the bindings (key, label object) fill.
    ScriptFieldValues MainMenuListFields(InstanceID rowTemplate, std::vector<std::pair<const char*, InstanceID>> bindings)
    {
        std::vector<ScriptFieldValues> records;
        for (const auto& [key, target] : bindings)
            records.push_back({Value::String("key", key), Value::Reference("target", "GameObject", target), Value::String("path", "")});
        return {Value::Reference("template", "GameObject", rowTemplate),
                Value::Records("bindings", "ListBinding", {Value::String("key", ""), Value::Reference("target", "GameObject", 0), Value::String("path", "")},
                               records),
                Value::Float("cellWidth", 0.0f), Value::Int("templateWidth", 0), Value::Float("totalWidth", 0.0f), Value::Float("spacing", 0.0f),
                Value::String("nameFormat", "{0}")};
    }
}

GameMainMenuContent::GameMainMenuContent(ContentIdentifiers& identifiers) : m_Scripts(identifiers, kMainMenuFirstPathID, kMainMenuScriptClasses)
{
    static_assert(std::size(kMainMenuScriptClasses) == kScriptCount);
}

bool GameMainMenuContent::AddMainMenu(GameMenuContent& menus, std::vector<GameObject*>& levelObjects)
{
    using namespace GameMainMenu;
    GameObject& screen = menus.NewObject(kScreenName, menus.GetScreensRoot(), 0.0f, 0.0f, levelObjects);
    menus.AddSprite(menus.NewObject("MainMenuBack", &screen, 0.0f, 0.0f, levelObjects), kBackWidth, kBackHeight, 1, -1.0f);
    menus.AddLabel(menus.NewObject("MainMenuTitle", &screen, kColumnX, kTitleY, levelObjects), "Vexel Run", kColumnWidth, 2);

    // The list and its entry template, a button whose caption the entry's text fills.
    GameObject& list = menus.NewObject("MainMenuList", &screen, kColumnX, kListY, levelObjects);
    Object* grid = m_Scripts.Add(list, kGrid,
                                 {Value::Int("arrangement", kKitArrangementVertical), Value::Int("maxPerLine", 0), Value::Float("cellWidth", 0.0f),
                                  Value::Float("cellHeight", kEntryStep), Value::Bool("hideInactive", true)});
    GameObject* entry = menus.AddButton(kEntryTemplateName, "", list, 0.0f, 0.0f, levelObjects);
    GameObject* quit = menus.AddButton("MainMenuQuit", kQuitCaption, screen, kColumnX, kQuitY, levelObjects);
    if (entry == nullptr || quit == nullptr || grid == nullptr)
        return false;
    const InstanceID quitNavigation = menus.NavigationOf(*quit);
    menus.SetLinks(*entry, nullptr, nullptr);
    menus.SetLinks(*quit, nullptr, nullptr);
    GameObject* caption = nullptr;
    for (GameObject* object : levelObjects)
        if (object->GetTransform().GetParent() == entry->GetTransformPtr())
            caption = object;
    Object* menuList = caption != nullptr ? m_Scripts.Add(list, kListBuilder, MainMenuListFields(entry->GetInstanceID(), {{kMainMenuEntryTextKey, caption->GetInstanceID()}})) : nullptr;
    const InstanceID info = menus.AddLabel(menus.NewObject("MainMenuInfo", &screen, kColumnX, kInfoY, levelObjects), "", kColumnWidth, 2);

    // The news panel right of the centre line: its status label over a vertical list of rows, each
    // a box with a collider (its click opens the entry's link) and the entry's title, summary and
    // date. The screen hides it when no news can be shown.
    GameObject& news = menus.NewObject("MainMenuNews", &screen, kNewsX, 0.0f, levelObjects);
    const InstanceID newsStatus = menus.AddLabel(menus.NewObject("MainMenuNewsStatus", &news, 0.0f, kNewsStatusY, levelObjects), "", kNewsRowWidth, 2);
    GameObject& newsList = menus.NewObject("MainMenuNewsList", &news, 0.0f, kNewsListY, levelObjects);
    Object* newsGrid = m_Scripts.Add(newsList, kGrid,
                                     {Value::Int("arrangement", kKitArrangementVertical), Value::Int("maxPerLine", 0), Value::Float("cellWidth", 0.0f),
                                      Value::Float("cellHeight", kNewsRowStep), Value::Bool("hideInactive", true)});
    GameObject& newsRow = menus.NewObject("MainMenuNewsRow", &newsList, 0.0f, 0.0f, levelObjects);
    menus.AddSprite(newsRow, kNewsRowWidth, kNewsRowHeight, 3, 1.0f);
    auto* newsCollider = static_cast<BoxCollider*>(AddComponentByName(newsRow, "BoxCollider", nullptr));
    if (newsCollider != nullptr)
        newsCollider->SetSize(Vector3f(float(kNewsRowWidth), float(kNewsRowHeight), 1.0f));
    std::vector<std::pair<const char*, InstanceID>> newsBindings;
    const char* const newsKeys[kNewsLineCount] = {kMainMenuNewsTitleKey, kMainMenuNewsSummaryKey, kMainMenuNewsDateKey};
    for (int32_t line = 0; line < kNewsLineCount; ++line)
    {
        GameObject& label = menus.NewObject(newsKeys[line], &newsRow, 0.0f, kNewsLineY[line], levelObjects);
        menus.AddLabel(label, "", kNewsRowWidth - 20, 4);
        newsBindings.emplace_back(newsKeys[line], label.GetInstanceID());
    }
    Object* newsBuilder = m_Scripts.Add(newsList, kListBuilder, MainMenuListFields(newsRow.GetInstanceID(), newsBindings));
    if (newsCollider == nullptr || newsGrid == nullptr)
        return false;

    // The loading panel over everything, and the object that fades it out when the menu opens.
    GameObject& loading = menus.NewObject("MainMenuLoading", &screen, 0.0f, 0.0f, levelObjects);
    menus.AddSprite(loading, kLoadingWidth, kLoadingHeight, 20, -1.0f);
    auto* fade = static_cast<Behaviour*>(m_Scripts.Add(loading, kTween, MainMenuAlphaTween(1.0f, 0.0f, kLoadingFadeSeconds)));
    const InstanceID loadingText = menus.AddLabel(menus.NewObject("MainMenuLoadingText", &loading, 0.0f, 0.0f, levelObjects), kMainMenuLoadingText, kMenuLineWidth, 21);
    loading.SetActive(false);
    m_Scripts.Add(menus.NewObject(kMainMenuEnteredObject, &screen, 0.0f, 0.0f, levelObjects), kPlayTween,
                  {Value::Reference("tweenTarget", "GameObject", loading.GetInstanceID()), Value::Int("playDirection", 1)});
    // The menu leaves the screen with the menus (a run starts) and comes back with them: the
    // hub's state messages play its position tween forward and back.
    auto* away = static_cast<Behaviour*>(
        m_Scripts.Add(screen, kTween,
                      {Value::Int("property", kKitTweenPosition), Value::Vector4("from", Vector4f(0.0f, 0.0f, 0.0f, 0.0f)),
                       Value::Vector4("to", Vector4f(0.0f, kAwayY, 0.0f, 0.0f)), Value::Float("duration", 0.0f), Value::Bool("ignoreTimeScale", true)}));
    m_Scripts.Add(menus.StateTarget(kMenuLeaveMenusName, levelObjects), kPlayTween,
                  {Value::Reference("tweenTarget", "GameObject", screen.GetInstanceID()), Value::Int("playDirection", 1)});
    m_Scripts.Add(menus.StateTarget(kMenuEnterMenusName, levelObjects), kPlayTween,
                  {Value::Reference("tweenTarget", "GameObject", screen.GetInstanceID()), Value::Int("playDirection", -1)});
    if (fade == nullptr || away == nullptr || menuList == nullptr || newsBuilder == nullptr || m_Scripts.Failed() || menus.Failed())
        return false;
    fade->SetEnabled(false);
    away->SetEnabled(false);

    // The content panel stays unset: the loading panel covers the menu until it fades out.
    ScriptFieldValues fields = MainMenuScreenBase(0);
    for (Value& value :
         ScriptFieldValues{Value::Reference("contentPanel", "GameObject", 0), Value::Reference("newsList", "UiListBuilder", newsBuilder->GetInstanceID()),
                           Value::Reference("menuList", "UiListBuilder", menuList->GetInstanceID()),
                           Value::Reference("listHolder", "GameObject", list.GetInstanceID()),
                           Value::Reference("loadingPanel", "GameObject", loading.GetInstanceID()), Value::Reference("loadingLabel", "UILabel", loadingText),
                           Value::Reference("infoLabel", "UILabel", info), Value::Bool("skipUpdateNotice", false),
                           Value::Reference("newsStatusLabel", "UILabel", newsStatus), Value::Reference("newsPanel", "GameObject", news.GetInstanceID()),
                           Value::Reference("extraButton", "KitKeyNavigation", quitNavigation),
                           Value::Reference("menuLayout", "KitGrid", grid->GetInstanceID())})
        fields.push_back(std::move(value));
    Object* component = m_Scripts.Add(screen, kMainMenu, std::move(fields));
    if (component == nullptr)
        return false;
    menus.AddHubField(Value::Reference("mainMenuScreen", "MenuScreen", component->GetInstanceID()));
    return true;
}

bool GameMainMenuContent::AddShareMenu(GameMenuContent& menus, std::vector<GameObject*>& levelObjects)
{
    using namespace GameMainMenu;
    // A panel of its own, whose alpha the tween moves: the screen leaves when it reaches 0.
    GameObject& share = menus.NewObject(kShareScreenName, menus.GetScreensRoot(), kShareX, kShareY, levelObjects);
    m_Scripts.Add(share, kPanel, {Value::Float("alpha", 0.0f), Value::Reference("material", "Material", menus.PanelMaterial()), Value::Int("depth", kSharePanelDepth)});
    auto* tween = static_cast<Behaviour*>(m_Scripts.Add(share, kTween, MainMenuAlphaTween(0.0f, 1.0f, kShareFadeSeconds)));
    menus.AddSprite(menus.NewObject("ShareMenuBack", &share, 0.0f, 0.0f, levelObjects), kShareWidth, kShareHeight, 30, -1.0f);
    GameObject* button = menus.AddButton("ShareMenuButton", "Share", share, 0.0f, 0.0f, levelObjects, 31, kShareButtonWidth, kShareButtonHeight);
    if (button == nullptr || tween == nullptr)
        return false;
    menus.SetLinks(*button, nullptr, nullptr);
    tween->SetEnabled(false);
    ScriptFieldValues fields = MainMenuScreenBase(button->GetInstanceID());
    for (Value& value : ScriptFieldValues{Value::Reference("focusControl", "GameObject", button->GetInstanceID()),
                                          Value::Reference("shareButton", "GameObject", button->GetInstanceID()),
                                          Value::References("tweens", "KitTween", {tween->GetInstanceID()})})
        fields.push_back(std::move(value));
    Object* component = m_Scripts.Add(share, kShareMenu, std::move(fields));
    if (component == nullptr)
        return false;
    share.SetActive(false);
    menus.AddHubField(Value::Reference("shareScreen", "MenuScreen", component->GetInstanceID()));
    return true;
}

bool GameMainMenuContent::AddToFirstLevel(GameMenuContent& menus, std::vector<GameObject*>& levelObjects)
{
    if (menus.GetScreensRoot() == nullptr || m_Scripts.Script(kMainMenu) == nullptr)
        return false;
    return AddMainMenu(menus, levelObjects) && AddShareMenu(menus, levelObjects) && !m_Scripts.Failed() && !menus.Failed();
}

