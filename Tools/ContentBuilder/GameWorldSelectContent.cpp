#include "Tools/ContentBuilder/GameWorldSelectContent.h"
#include "Game/Core/MenuHub.h"
#include "Game/GameImage.h"
#include "Game/Services/IosPlatformServices.h"
#include "Game/World/WorldListView.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    typedef ScriptFieldValue Value;

    // By GameWorldSelectContent's Script: the kit's grid, then the game's.
    const ContentScriptClass kWorldSelectScriptClasses[] = {
        {"KitGrid", "WidgetKit.dll"},
        {"UiListBuilder", kGameAssembly},
        {"WorldListView", kGameAssembly},
        {"WorldSelectScreen", kGameAssembly}};

    ScriptFieldValue Bindings(const char* name, std::vector<std::pair<const char*, InstanceID>> bindings)
    {
        std::vector<std::vector<ScriptFieldValue>> records;
        for (const auto& [key, target] : bindings)
            records.push_back({Value::String("key", key), Value::Reference("target", "GameObject", target), Value::String("path", "")});
        return Value::Records(name, "ListBinding", {Value::String("key", ""), Value::Reference("target", "GameObject", 0), Value::String("path", "")},
                              std::move(records));
    }
}

GameWorldSelectContent::GameWorldSelectContent(ContentIdentifiers& identifiers) : m_Scripts(identifiers, kWorldSelectFirstPathID, kWorldSelectScriptClasses)
{
    static_assert(std::size(kWorldSelectScriptClasses) == kScriptCount);
}

bool GameWorldSelectContent::AddToFirstLevel(GameMenuContent& menus, std::vector<GameObject*>& levelObjects)
{
    using namespace GameWorldSelect;
    if (menus.GetScreensRoot() == nullptr || m_Scripts.Script(kWorldSelect) == nullptr)
        return false;
    GameObject& screen = menus.NewObject(kScreenName, menus.GetScreensRoot(), 0.0f, 0.0f, levelObjects);
    menus.AddSprite(menus.NewObject("WorldSelectBack", &screen, kColumnX, 0.0f, levelObjects), kBackWidth, kBackHeight, kDepth - 1, -1.0f);

    // The card row and the card prefab: the bindings name its children.
    GameObject& list = menus.NewObject("WorldList", &screen, 0.0f, kCardsY, levelObjects);
    GameObject& cards = menus.NewObject("WorldCards", &list, 0.0f, 0.0f, levelObjects);
    GameObject& card = menus.NewObject(kCardName, &cards, 0.0f, 0.0f, levelObjects);
    menus.AddSprite(card, kCardWidth, kCardHeight, kDepth, 1.0f);
    GameObject& title = menus.NewObject("Title", &card, 0.0f, 40.0f, levelObjects);
    menus.AddLabel(title, "", kCardWidth - 40, kDepth + 1);
    GameObject& subtitle = menus.NewObject("Subtitle", &card, 0.0f, -30.0f, levelObjects);
    menus.AddLabel(subtitle, "", kCardWidth - 40, kDepth + 1);
    GameObject& locked = menus.NewObject("Locked", &card, -200.0f, 80.0f, levelObjects);
    menus.AddLabel(locked, "Locked", 140, kDepth + 1);
    GameObject& fresh = menus.NewObject("New", &card, 200.0f, 80.0f, levelObjects);
    menus.AddLabel(fresh, "New", 140, kDepth + 1);
    GameObject& placeholder = menus.NewObject("WorldCardLoading", &list, 0.0f, 0.0f, levelObjects);
    menus.AddSprite(placeholder, kCardWidth, kCardHeight, kDepth, -1.0f);
    // The arrows either side of the card page through the worlds: buttons of the screen named after
    // the handlers they run, shown while there is a world that way.
    GameObject* leftArrow = menus.AddButton(kPreviousArrowName, "<", screen, -kArrowX, kCardsY, levelObjects, kDepth + 2, kArrowWidth, kArrowHeight);
    GameObject* rightArrow = menus.AddButton(kNextArrowName, ">", screen, kArrowX, kCardsY, levelObjects, kDepth + 2, kArrowWidth, kArrowHeight);
    if (leftArrow == nullptr || rightArrow == nullptr)
        return false;
    GameObject& leftNew = menus.NewObject("WorldNewLeft", &list, -kArrowX, -float(kArrowHeight), levelObjects);
    menus.AddLabel(leftNew, "New", 60, kDepth + 1);
    GameObject& rightNew = menus.NewObject("WorldNewRight", &list, kArrowX, -float(kArrowHeight), levelObjects);
    menus.AddLabel(rightNew, "New", 60, kDepth + 1);
    Object* view = m_Scripts.Add(list, kWorldList,
                                 {Value::Reference("cardTemplate", "GameObject", card.GetInstanceID()),
                                  Value::Reference("placeholderTemplate", "GameObject", placeholder.GetInstanceID()), Value::Float("spacing", kWorldListSpacing),
                                  Value::Bool("refreshRequests", false), Value::Bool("refreshCards", false), Value::Reference("hiddenOnUse", "Component", 0),
                                  Bindings("cardBindings", {{kWorldCardTitleKey, title.GetInstanceID()},
                                                            {kWorldCardSubtitleKey, subtitle.GetInstanceID()},
                                                            {kWorldCardLockedKey, locked.GetInstanceID()},
                                                            {kWorldCardNewKey, fresh.GetInstanceID()}}),
                                  Value::Reference("leftArrow", "GameObject", leftArrow->GetInstanceID()),
                                  Value::Reference("rightArrow", "GameObject", rightArrow->GetInstanceID()),
                                  Value::Reference("leftNewIndicator", "GameObject", leftNew.GetInstanceID()),
                                  Value::Reference("rightNewIndicator", "GameObject", rightNew.GetInstanceID()), Value::Int("selectedIndex", 0),
                                  Value::Bool("showNewBadges", true)});

    // The details: the platform's rows as buttons whose caption shows the row's text.
    GameObject& details = menus.NewObject("WorldDetails", &screen, kColumnX, kDetailsY, levelObjects);
    m_Scripts.Add(details, kGrid,
                  {Value::Int("arrangement", kKitArrangementVertical), Value::Int("maxPerLine", 0), Value::Float("cellWidth", 0.0f),
                   Value::Float("cellHeight", kRowStep), Value::Bool("hideInactive", true)});
    GameObject* row = menus.AddButton(kDetailRowName, "", details, 0.0f, 0.0f, levelObjects, kDepth + 2);
    if (row == nullptr || view == nullptr)
        return false;
    menus.SetLinks(*row, nullptr, nullptr);
    GameObject* caption = nullptr;
    for (GameObject* object : levelObjects)
        if (object->GetTransform().GetParent() == row->GetTransformPtr())
            caption = object;
    if (caption == nullptr)
        return false;
    Object* builder = m_Scripts.Add(details, kListBuilder,
                                    {Value::Reference("template", "GameObject", row->GetInstanceID()), Bindings("bindings", {{kTabRowTextKey, caption->GetInstanceID()}}),
                                     Value::Float("cellWidth", 0.0f), Value::Int("templateWidth", 0), Value::Float("totalWidth", 0.0f), Value::Float("spacing", 0.0f),
                                     Value::String("nameFormat", "{0}")});

    // The buttons, named after their handlers, one column a controller walks up and down; the
    // details list's last row leads down to the first.
    float y = kButtonsY;
    std::vector<GameObject*> buttons;
    for (const auto& [handler, text] : kButtons)
    {
        GameObject* button = menus.AddButton(handler, text, screen, kColumnX, y, levelObjects, kDepth + 2);
        if (button == nullptr)
            return false;
        buttons.push_back(button);
        y -= kRowStep;
    }
    // Left and right from the column reach the arrows, which lead to each other and down to the column.
    for (size_t i = 0; i < buttons.size(); ++i)
        menus.SetLinks(*buttons[i], leftArrow, rightArrow, i > 0 ? buttons[i - 1] : nullptr, i + 1 < buttons.size() ? buttons[i + 1] : nullptr);
    menus.SetLinks(*leftArrow, nullptr, rightArrow, nullptr, buttons.front());
    menus.SetLinks(*rightArrow, leftArrow, nullptr, nullptr, buttons.front());
    if (!menus.AddNavigation(details))
        return false;
    menus.SetLinks(details, nullptr, nullptr, nullptr, buttons.front());
    if (builder == nullptr || m_Scripts.Failed() || menus.Failed())
        return false;
    Object* component = m_Scripts.Add(screen, kWorldSelect,
                                      {Value::String("notifyObjectName", ""), Value::Bool("suspendNavigation", true), Value::Reference("defaultControl", "GameObject", 0),
                                       Value::Reference("detailsList", "GameObject", details.GetInstanceID()), Value::Reference("sceneReference", "Object", 0),
                                       Value::Reference("worldList", "WorldListView", view->GetInstanceID()), Value::Bool("sceneFlag", false),
                                       Value::Bool("forceRefresh", false), Value::Int("mode", 0)});
    if (component == nullptr)
        return false;
    screen.SetActive(false);
    menus.AddHubField(Value::Reference("worldSelectScreen", "MenuScreen", component->GetInstanceID()));
    return !m_Scripts.Failed();
}

