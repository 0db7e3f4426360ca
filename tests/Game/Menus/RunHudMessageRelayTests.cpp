// The relay on the menu root's object: each message the craft sends it clicks the display's object
// named for that message (here each answers by showing a hidden object through the kit), and only
// that one; a message whose target is missing or destroyed passes with nothing clicked and no error.
#include "Game/Menus/RunHudMessageRelay.h"
#include "Game/Menus/RunHudScreen.h"
#include "Platform/WidgetKit/KitActivateOnClick.h"
#include "ScriptApi/Objects/Object.h"
#include "tests/Game/Menus/MenuTestScene.h"

using namespace VexelEngine;

namespace
{
    class RunHudMessageRelayTest : public MenuSceneTest
    {
    protected:
        // A relay whose five targets each show a hidden object of their own when clicked.
        void SetUp() override
        {
            MenuSceneTest::SetUp();
            m_RelayObject = NewObject("RelayHost", nullptr);
            m_Relay = Add<RunHudMessageRelay_Instance>(m_RelayObject, RunHudMessageRelay_Class);
            ASSERT_NE(m_Relay, nullptr);
            GameObject_Instance** slots[] = {&m_Relay->panelShown, &m_Relay->panelHidden, &m_Relay->streakBonus, &m_Relay->multiplierLost,
                                             &m_Relay->pauseHint};
            for (size_t i = 0; i < std::size(slots); ++i)
            {
                GameObject_Instance* target = NewObject(("Target" + std::to_string(i)).c_str(), nullptr);
                m_Shown[i] = NewObject(("Shown" + std::to_string(i)).c_str(), nullptr);
                GameObject_SetActive(m_Shown[i], 0, nullptr);
                auto* activate = Add<KitActivateOnClick_Instance>(target, KitActivateOnClick_Class);
                ASSERT_NE(activate, nullptr);
                activate->target = m_Shown[i];
                *slots[i] = target;
                m_Targets[i] = target;
            }
        }
        void TearDown() override
        {
            for (GameObject_Instance* object : m_Targets)
                if (WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            for (GameObject_Instance* object : m_Shown)
                Object_DestroyImmediate(nullptr, object, nullptr);
            Object_DestroyImmediate(nullptr, m_RelayObject, nullptr);
            MenuSceneTest::TearDown();
        }

        std::vector<int> ShownTargets() const
        {
            std::vector<int> shown;
            for (size_t i = 0; i < std::size(m_Shown); ++i)
                if (GameObject_get_activeSelf(m_Shown[i], nullptr) != 0)
                    shown.push_back(int(i));
            return shown;
        }

        GameObject_Instance* m_RelayObject = nullptr;
        RunHudMessageRelay_Instance* m_Relay = nullptr;
        GameObject_Instance* m_Targets[5] = {};
        GameObject_Instance* m_Shown[5] = {};
    };

    // In the relay's field order.
    const char* const kCraftMessages[] = {kRunHudShowPanelMessage, kRunHudHidePanelMessage, kRunHudStreakMessage, kRunHudMultiplierLostMessage,
                                          kRunHudPauseHintMessage};
}

TEST_F(RunHudMessageRelayTest, EachCraftMessageClicksItsOwnTargetOnly)
{
    for (size_t i = 0; i < std::size(kCraftMessages); ++i)
    {
        for (GameObject_Instance* shown : m_Shown)
            GameObject_SetActive(shown, 0, nullptr);
        GameObject_SendMessage(m_RelayObject, ManagedTestText::Text(kCraftMessages[i]), nullptr, SendMessageOptions_RequireReceiver, nullptr);
        EXPECT_EQ(ShownTargets(), std::vector<int>{int(i)}) << kCraftMessages[i];
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(RunHudMessageRelayTest, AMessageWithoutALiveTargetClicksNothing)
{
    m_Relay->streakBonus = nullptr;
    Object_DestroyImmediate(nullptr, m_Targets[3], nullptr);
    m_Targets[3] = nullptr;
    for (const char* message : {kRunHudStreakMessage, kRunHudMultiplierLostMessage})
        GameObject_SendMessage(m_RelayObject, ManagedTestText::Text(message), nullptr, SendMessageOptions_RequireReceiver, nullptr);
    EXPECT_TRUE(ShownTargets().empty());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}
