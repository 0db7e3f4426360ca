#include "Tools/ContentBuilder/GameLeaderboardContent.h"
#include "Tools/ContentBuilder/KitWidgetFields.h"
#include <cstring>
#include "Game/GameImage.h"
#include "Game/Menus/LeaderboardScreen.h"
#include "Game/Services/IosPlatformServices.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Tools/ContentBuilder/GameMainMenuContent.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    typedef ScriptFieldValue Value;

    // By GameLeaderboardContent's Script: the kit's, then the game's.
    const ContentScriptClass kLeaderboardScriptClasses[] = {
        {"KitGrid", "WidgetKit.dll"},
        {"KitButton", "WidgetKit.dll"},
        {"UiListBuilder", kGameAssembly},
        {"LeaderboardScreen", kGameAssembly}};

    // The mark's kit button: the box colour in every state but the disabled one.
    ScriptFieldValues MarkButtonFields()
    {
        return KitFields::ButtonFields(GameMenu::kBoxColour, GameMenu::kBoxColour, GameMenu::kBoxColour, GameLeaderboard::kHighlightColour);
    }

    GameObject* Named(const std::vector<GameObject*>& levelObjects, const char* name)
    {
        for (GameObject* object : levelObjects)
            if (std::strcmp(object->GetName(), name) == 0)
                return object;
        return nullptr;
    }
}

GameLeaderboardContent::GameLeaderboardContent(ContentIdentifiers& identifiers) : m_Scripts(identifiers, kLeaderboardFirstPathID, kLeaderboardScriptClasses)
{
    static_assert(std::size(kLeaderboardScriptClasses) == kScriptCount);
}

bool GameLeaderboardContent::AddToFirstLevel(GameMenuContent& menus, std::vector<GameObject*>& levelObjects)
{
    using namespace GameLeaderboard;
    GameObject* screens = menus.GetScreensRoot();
    GameObject* mainMenu = Named(levelObjects, GameMainMenu::kScreenName);
    if (m_Scripts.Script(kScreen) == nullptr || screens == nullptr || mainMenu == nullptr)
        return false;
    GameObject* opener = menus.AddButton(kOpenButtonName, kOpenCaption, *mainMenu, kOpenX, kOpenY, levelObjects);
    if (opener == nullptr)
        return false;
    menus.SetLinks(*opener, nullptr, nullptr);

    GameObject& screen = menus.NewObject(kScreenName, screens, 0.0f, 0.0f, levelObjects);
    menus.AddSprite(menus.NewObject("LeaderboardBack", &screen, 0.0f, 0.0f, levelObjects), kBackWidth, kBackHeight, kDepth, -1.0f);
    auto label = [&](const char* name, GameObject& parent, float x, float y, int32_t width) {
        return menus.AddLabel(menus.NewObject(name, &parent, x, y, levelObjects), "", width, kDepth + 1);
    };
    auto button = [&](const char* name, const char* caption, GameObject& parent, float x, float y) {
        GameObject* made = menus.AddButton(name, caption, parent, x, y, levelObjects, kDepth + 1);
        if (made != nullptr)
            menus.SetLinks(*made, nullptr, nullptr);
        return made;
    };
    GameObject* back = button("LeaderboardBackButton", "Back", screen, -kButtonX, kTopY);
    const InstanceID title = label("LeaderboardTitle", screen, kTitleX, kTopY, kTitleWidth);
    const InstanceID timeLeft = label("LeaderboardTimeLeft", screen, kTimeLeftX, kTopY, kTimeLeftWidth);
    GameObject* previousBoard = button("LeaderboardPreviousBoard", "<", screen, -kButtonX, kBoardY);
    const InstanceID boardTitle = label("LeaderboardBoardTitle", screen, 0.0f, kBoardY, kMiddleWidth);
    GameObject* nextBoard = button("LeaderboardNextBoard", ">", screen, kButtonX, kBoardY);
    GameObject& days = menus.NewObject("LeaderboardDays", &screen, 0.0f, 0.0f, levelObjects);
    GameObject* previousDay = button("LeaderboardPreviousDay", "Earlier", days, -kButtonX, kDayY);
    const InstanceID date = label("LeaderboardDate", days, 0.0f, kDayY, kMiddleWidth);
    GameObject* nextDay = button("LeaderboardNextDay", "Later", days, kButtonX, kDayY);
    const InstanceID status = label("LeaderboardStatus", screen, 0.0f, kStatusY, kStatusWidth);

    // The list and its row template: a tappable row (the page entries answer a tap) of the three
    // columns over its mark.
    GameObject& panel = menus.NewObject("LeaderboardListPanel", &screen, 0.0f, 0.0f, levelObjects);
    GameObject& list = menus.NewObject("LeaderboardScores", &panel, 0.0f, kListY, levelObjects);
    const InstanceID grid = m_Scripts.AddID(list, kGrid,
                                            {Value::Int("arrangement", kKitArrangementVertical), Value::Int("maxPerLine", 0), Value::Float("cellWidth", 0.0f),
                                             Value::Float("cellHeight", kRowStep), Value::Bool("hideInactive", true)});
    GameObject& row = menus.NewObject("LeaderboardRow", &list, 0.0f, 0.0f, levelObjects);
    auto* collider = static_cast<BoxCollider*>(AddComponentByName(row, "BoxCollider", nullptr));
    if (collider == nullptr || back == nullptr || previousBoard == nullptr || nextBoard == nullptr || previousDay == nullptr || nextDay == nullptr)
        return false;
    collider->SetSize(Vector3f(float(kRowWidth), kRowStep, 1.0f));
    GameObject& mark = menus.NewObject(kLeaderboardMarkChild, &row, 0.0f, 0.0f, levelObjects);
    menus.AddSprite(mark, kRowWidth, kMarkHeight, kDepth + 1, -1.0f);
    m_Scripts.AddID(mark, kButton, MarkButtonFields());
    GameObject& rank = menus.NewObject("LeaderboardRank", &row, kRankX, 0.0f, levelObjects);
    menus.AddLabel(rank, "", kRankWidth, kDepth + 2);
    GameObject& player = menus.NewObject("LeaderboardPlayer", &row, kPlayerX, 0.0f, levelObjects);
    menus.AddLabel(player, "", kPlayerWidth, kDepth + 2);
    GameObject& score = menus.NewObject("LeaderboardScore", &row, kScoreX, 0.0f, levelObjects);
    menus.AddLabel(score, "", kScoreWidth, kDepth + 2);
    const ScriptFieldValues bindingShape = {Value::String("key", ""), Value::Reference("target", "GameObject", 0), Value::String("path", "")};
    const InstanceID builder =
        m_Scripts.AddID(list, kListBuilder,
                        {Value::Reference("template", "GameObject", row.GetInstanceID()),
                         Value::Records("bindings", "ListBinding", bindingShape,
                                        {{Value::String("key", kScoreRowRankKey), Value::Reference("target", "GameObject", rank.GetInstanceID()), Value::String("path", "")},
                                         {Value::String("key", kScoreRowNameKey), Value::Reference("target", "GameObject", player.GetInstanceID()), Value::String("path", "")},
                                         {Value::String("key", kScoreRowScoreKey), Value::Reference("target", "GameObject", score.GetInstanceID()), Value::String("path", "")}}),
                         Value::Float("cellWidth", 0.0f), Value::Int("templateWidth", 0), Value::Float("totalWidth", 0.0f), Value::Float("spacing", 0.0f),
                         Value::String("nameFormat", "{0}")});
    if (menus.Failed() || m_Scripts.Failed() || grid == 0 || builder == 0)
        return false;

    m_Scripts.AddID(screen, kScreen,
                    {Value::String("notifyObjectName", ""), Value::Bool("suspendNavigation", true), Value::Reference("defaultControl", "GameObject", 0),
                     Value::Reference("listPanel", "GameObject", panel.GetInstanceID()), Value::Reference("timeLeftLabel", "UILabel", timeLeft),
                     Value::Reference("nextDayButton", "GameObject", nextDay->GetInstanceID()),
                     Value::Reference("previousDayButton", "GameObject", previousDay->GetInstanceID()), Value::Reference("dateLabel", "UILabel", date),
                     Value::Reference("dayNavigation", "GameObject", days.GetInstanceID()), Value::Reference("scoreList", "UiListBuilder", builder),
                     Value::Reference("statusLabel", "UILabel", status), Value::Reference("leaderboardTitleLabel", "UILabel", title),
                     Value::Reference("boardTitleLabel", "UILabel", boardTitle), Value::Reference("nextBoardArrow", "GameObject", nextBoard->GetInstanceID()),
                     Value::Reference("previousBoardArrow", "GameObject", previousBoard->GetInstanceID()),
                     Value::Reference("openButton", "GameObject", opener->GetInstanceID()), Value::Reference("backButton", "GameObject", back->GetInstanceID())});
    // Shown at load so that its Awake hooks the buttons; the hub's Init hides it.
    screen.SetActive(true);
    return !menus.Failed() && !m_Scripts.Failed();
}

