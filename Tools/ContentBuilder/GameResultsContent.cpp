#include "Tools/ContentBuilder/GameResultsContent.h"
#include <string>
#include "Game/Core/MenuHub.h"
#include "Game/GameImage.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    typedef ScriptFieldValue Value;

    // The scripts by GameResultsContent's Script: the kit's listener, then the screen.
    const ContentScriptClass kResultsScriptClasses[] = {
        {"KitEventListener", "WidgetKit.dll"},
        {"ResultsScreen", kGameAssembly}};
}

GameResultsContent::GameResultsContent(ContentIdentifiers& identifiers) : m_Scripts(identifiers, kResultsFirstPathID, kResultsScriptClasses)
{
    static_assert(std::size(kResultsScriptClasses) == kScriptCount);
}

bool GameResultsContent::AddToFirstLevel(GameMenuContent& menus, InstanceID progressPanel, GameObject* panelObject, std::vector<GameObject*>& levelObjects)
{
    GameObject* screens = menus.GetScreensRoot();
    if (m_Scripts.Script(kScreen) == nullptr || screens == nullptr)
        return false;
    GameObject& screen = menus.NewObject(kMenuResultsScreenName, screens, 0.0f, 0.0f, levelObjects);
    menus.AddSprite(menus.NewObject("ResultsBackdrop", &screen, 0.0f, 0.0f, levelObjects), GameResults::kBackdropWidth, GameResults::kBackdropHeight,
                    GameResults::kBackdropDepth, GameResults::kBackdropColour);
    menus.AddSprite(menus.NewObject("ResultsBack", &screen, 0.0f, 0.0f, levelObjects), GameResults::kBoxWidth, GameResults::kBoxHeight, GameResults::kBoxDepth, -1.0f);
    auto line = [&](const char* name, float y, bool told) {
        GameObject& object = menus.NewObject(name, &screen, 0.0f, y, levelObjects);
        const InstanceID label = menus.AddLabel(object, "", GameResults::kLineWidth, GameResults::kBoxDepth + 1);
        // The lines the screen tells before they change answer the menu root's message.
        if (told)
            m_Scripts.AddID(object, kListener, {});
        return label;
    };
    const InstanceID cause = line("ResultsCause", GameResults::kCauseY, false);
    const InstanceID score = line(kResultsScoreLabelName, GameResults::kScoreY, false);
    const InstanceID newBest = line("ResultsNewBestLine", GameResults::kNewBestY, false);
    const InstanceID stats = line("ResultsStats", GameResults::kStatsY, true);
    const InstanceID message = line("ResultsMessage", GameResults::kMessageY, true);
    const InstanceID timeLeft = line("ResultsTimeLeft", GameResults::kTimeLeftY, false);
    // The panel sits in the box, so it shows and hides with the screen and nothing behind it shows through.
    if (panelObject != nullptr)
    {
        panelObject->GetTransform().SetParent(screen.GetTransformPtr());
        panelObject->GetTransform().SetLocalPosition(Vector3f(0.0f, GameResults::kPanelY, 0.0f));
    }
    GameObject& levelFive = menus.NewObject("ResultsLevelFive", &screen, 0.0f, GameResults::kLevelFiveY, levelObjects);
    menus.AddSprite(levelFive, GameResults::kLevelFiveSize, GameResults::kLevelFiveSize, GameResults::kBoxDepth + 1, 1.0f);

    GameObject* buttons[6] = {};
    for (int i = 0; i < 6; ++i)
        buttons[i] = menus.AddButton(GameResults::kButtonNames[i], GameResults::kButtonCaptions[i], screen, GameResults::kButtonColumnX[i % 2], GameResults::kButtonRowY[i / 2], levelObjects, GameResults::kButtonDepth);
    for (GameObject* button : buttons)
        if (button == nullptr)
            return false;
    // Left and right within each row.
    for (int i = 0; i < 6; i += 2)
    {
        menus.SetLinks(*buttons[i], nullptr, buttons[i + 1]);
        menus.SetLinks(*buttons[i + 1], buttons[i], nullptr);
    }
    const InstanceID viewLabel = menus.AddLabel(menus.NewObject("ResultsViewLabel", buttons[4], 0.0f, 0.0f, levelObjects), "", GameMenu::kButtonWidth - 20, GameResults::kButtonDepth + 1);
    const InstanceID touchLabel = menus.AddLabel(menus.NewObject("ResultsTouchLabel", buttons[5], 0.0f, 0.0f, levelObjects), "", GameMenu::kButtonWidth - 20, GameResults::kButtonDepth + 1);
    if (menus.Failed())
        return false;
    // Hidden until the sequence's end shows them.
    buttons[4]->SetActive(false);
    buttons[5]->SetActive(false);
    const InstanceID component = m_Scripts.AddID(
        screen, kScreen,
        {Value::String("notifyObjectName", ""), Value::Bool("suspendNavigation", true), Value::Reference("defaultControl", "GameObject", 0),
         Value::Int("runCounter", 0), Value::Reference("progressPanel", "ProgressPanel", progressPanel),
         Value::Reference("scoreLabelHolder", "Component", score), Value::Reference("levelFiveObject", "GameObject", levelFive.GetInstanceID()),
         Value::Reference("defaultButton", "GameObject", buttons[0]->GetInstanceID()),
         Value::Reference("leaderboardButton", "GameObject", buttons[2]->GetInstanceID()),
         Value::Reference("shareButton", "GameObject", buttons[3]->GetInstanceID()), Value::Reference("messageLabel", "UILabel", message),
         Value::Reference("timeLeftLabel", "UILabel", timeLeft), Value::Reference("statsLabel", "UILabel", stats),
         Value::Reference("causeLabel", "UILabel", cause), Value::Reference("newBestLabel", "UILabel", newBest),
         Value::Reference("touchSettingButton", "GameObject", buttons[5]->GetInstanceID()), Value::Reference("touchSettingLabel", "UILabel", touchLabel),
         Value::Reference("viewModeButton", "GameObject", buttons[4]->GetInstanceID()), Value::Reference("viewModeLabel", "UILabel", viewLabel)});
    // Hidden until a run is over; the hub holds it in its results slot.
    screen.SetActive(false);
    menus.AddHubField(Value::Reference("resultsScreen", "ResultsScreen", component));
    return !menus.Failed() && !m_Scripts.Failed();
}

