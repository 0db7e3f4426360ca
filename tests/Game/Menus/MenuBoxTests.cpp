// The modal boxes and screens: the message box's kinds as one table (buttons, default control,
// links, captions), a box shown over another, the text check whose refusal shows the box again,
// the slider box (a start value confirmed unmoved, cancel, equal bounds), the notification two
// frames after the last show, and the text input screen's submit, failures and cancel.
#include <gtest/gtest.h>
#include "Game/Menus/TextInputScreen.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitTestDriver.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "ScriptApi/Physics/Colliders.h"
#include "tests/Game/Menus/MenuTestScene.h"

using namespace VexelEngine;
using ManagedTestText::Text;
using Events = std::vector<std::string>;

namespace
{
    // The text check's answer, and the texts it was asked about.
    std::string s_CheckAnswer;
    Events s_Checked;
    ManagedString* BoxTextCheck(void*, ManagedString* typed, const MethodRecord*)
    {
        s_Checked.push_back(ManagedTestText::Utf8(typed));
        return Text(s_CheckAnswer.c_str());
    }
    ManagedClassRecord* const s_TextParam[] = {&::String_Class};
    MethodRecord s_BoxTextCheck = WithParameterClasses(MakeMethod<&BoxTextCheck>("BoxTextCheck", kMethodStatic, &::String_Class), s_TextParam);

    // The text input screen's handler: records its call and answers through the failure
    // callback with the queued failures, else completes.
    Events s_Failures;
    int s_Submits = 0;
    void InputSubmit(void*, ManagedString* first, ManagedString* typed, ManagedDelegate* done, ManagedDelegate* failed, const MethodRecord*)
    {
        ++s_Submits;
        AddGameTestEvent("submit " + ManagedTestText::Utf8(first) + "/" + ManagedTestText::Utf8(typed));
        if (s_Failures.empty())
        {
            InvokeDelegate<void>(done);
            return;
        }
        std::string failure = s_Failures.front();
        s_Failures.erase(s_Failures.begin());
        InvokeDelegate<void>(failed, Text(failure.c_str()));
    }
    ManagedClassRecord* const s_SubmitParams[] = {&::String_Class, &::String_Class, &UiCallback_Class, &TextInputFailureCallback_Class};
    MethodRecord s_InputSubmit = WithParameterClasses(MakeMethod<&InputSubmit>("InputSubmit", kMethodStatic), s_SubmitParams);

    class MenuBoxTest : public MenuSceneTest
    {
    protected:
        void SetUp() override
        {
            MenuSceneTest::SetUp();
            s_CheckAnswer.clear();
            s_Checked.clear();
            s_Failures.clear();
            s_Submits = 0;
        }
        void Show(int32_t kind, const char* a = nullptr, const char* b = nullptr, const char* c = nullptr)
        {
            MenuHub_ShowMessageBox(m_Hub, Text("Title"), Text("Text"), kind, a != nullptr ? NewGameTestPressCallback(a) : nullptr,
                                   b != nullptr ? NewGameTestPressCallback(b) : nullptr, c != nullptr ? NewGameTestPressCallback(c) : nullptr, nullptr);
        }
        std::string Label(UILabel_Instance* label) { return ManagedTestText::Utf8(UILabel_get_text(label, nullptr)); }
        bool Shown() { return Active(WidgetKit::GameObjectOf(m_Box)); }
    };
}

TEST_F(MenuBoxTest, EachKindShowsItsButtonsFocusesItsDefaultAndLinksItsRow)
{
    GameObject_Instance* a = m_Box->buttonA;
    GameObject_Instance* b = m_Box->buttonB;
    GameObject_Instance* c = m_Box->buttonC;
    struct Case
    {
        int32_t kind;
        bool showA, showB, showC;
        GameObject_Instance* focus;
        const char* captionA;  // null: not checked
        const char* captionC;
    };
    const Case cases[] = {
        {0, true, false, false, a, kMessageBoxCaptions[0], nullptr},
        {1, true, true, false, a, kMessageBoxCaptions[0], nullptr},
        {2, true, false, true, a, kMessageBoxCaptions[1], kMessageBoxCaptions[2]},
        {3, true, true, true, a, kMessageBoxCaptions[1], kMessageBoxCaptions[2]},
        {4, true, true, true, a, kMessageBoxCaptions[1], kMessageBoxCaptions[3]},
        {5, false, true, false, b, nullptr, nullptr},
        {6, false, false, false, nullptr, nullptr, nullptr},
        {7, true, false, false, a, kMessageBoxCaptions[0], nullptr},
        {-1, true, false, false, a, kMessageBoxCaptions[0], nullptr},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE("kind " + std::to_string(k.kind));
        for (GameObject_Instance* button : {a, b, c})
            Nav(button)->onLeft = Nav(button)->onRight = nullptr;
        Show(k.kind);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(Active(a), k.showA);
        EXPECT_EQ(Active(b), k.showB);
        EXPECT_EQ(Active(c), k.showC);
        EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), k.focus);
        if (k.captionA != nullptr)
        {
            EXPECT_EQ(Caption(a), k.captionA);
        }
        if (k.captionC != nullptr)
        {
            EXPECT_EQ(Caption(c), k.captionC);
        }
        if (k.showC)
        {
            EXPECT_EQ(Nav(a)->onRight, c);
            EXPECT_EQ(Nav(c)->onLeft, a);
            EXPECT_EQ(Nav(c)->onRight, b);
        }
        else if (k.showA)
        {
            EXPECT_EQ(Nav(a)->onRight, b) << "even with B hidden";
        }
        if (k.kind == 5)
        {
            EXPECT_EQ(Nav(b)->onLeft, a) << "B's left is the hidden A";
        }
        EXPECT_EQ(MenuHub_IsMessageBoxShown(m_Hub, nullptr), 1);
        MenuHub_HideMessageBoxes(m_Hub, nullptr);
        EXPECT_FALSE(Shown());
    }
    EXPECT_EQ(TakeGameTestEvents(), Events{}) << "hiding runs no action";
    EXPECT_EQ(LoggedWith(kMessageBoxLogPrefix).size(), 9u) << "every show is logged";
}

TEST_F(MenuBoxTest, AKindOneBoxOverAKindThreeBoxRelinksAToBAndReplacesTheActions)
{
    Show(3, "a3", "b3", "c3");
    EXPECT_EQ(Nav(m_Box->buttonA)->onRight, m_Box->buttonC);
    Show(1, "a1", "b1");
    EXPECT_FALSE(Active(m_Box->buttonC));
    EXPECT_EQ(Nav(m_Box->buttonA)->onRight, m_Box->buttonB);
    EXPECT_EQ(Nav(m_Box->buttonB)->onLeft, m_Box->buttonA);
    EXPECT_EQ(Caption(m_Box->buttonA), kMessageBoxCaptions[0]);
    EXPECT_EQ(Stack(), std::vector<MenuScreen_Instance*>{m_Box}) << "stacked once";
    MessageBox_OnButtonB(m_Box, m_Box->buttonB, nullptr);
    EXPECT_EQ(TakeGameTestEvents(), Events{"b1 pressed"});
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Stack().empty());
}

TEST_F(MenuBoxTest, ATapOnAButtonRunsItsActionOnceAndOneWithoutAnActionOnlyCloses)
{
    Show(2, "a", nullptr, "c");
    ASSERT_TRUE(KitTestDriver::Tap(m_Box->buttonC));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(TakeGameTestEvents(), Events{"c pressed"}) << "the box's handler replaced the listener's";
    EXPECT_EQ(UICameraStatics()->inputBlocked, 1) << "closing pauses the navigation";
    RunFrame(0.3);
    Show(2);
    ASSERT_TRUE(KitTestDriver::Tap(m_Box->buttonC));
    EXPECT_FALSE(Shown());
    Show(2, "a", nullptr, "c");
    EXPECT_EQ(TakeGameTestEvents(), Events{}) << "a box shown again replaced the actions; none ran";
}

TEST_F(MenuBoxTest, ARefusedTextShowsTheBoxAgainWithTheAnswerAndAnAcceptedOneClosesIt)
{
    MenuHub_ShowMessageBoxEx(m_Hub, Text("Name"), Text("Name your world"), 1, NewMessageBoxTextCheck(nullptr, &s_BoxTextCheck), NewGameTestPressCallback("cancel"),
                             nullptr);
    EXPECT_TRUE(Active(WidgetKit::GameObjectOf(m_Box->inputField)));
    EXPECT_FALSE(Active(WidgetKit::GameObjectOf(m_Box->textLabel)));
    EXPECT_EQ(Label(m_Box->promptLabel), "Name your world");
    UIInput_set_value(m_Box->inputField, Text("Taken"), nullptr);
    s_CheckAnswer = "That name is taken";
    MessageBox_OnButtonA(m_Box, m_Box->buttonA, nullptr);
    EXPECT_EQ(s_Checked, Events{"Taken"});
    EXPECT_TRUE(Shown()) << "the refusal is shown, not written into a closed box";
    EXPECT_EQ(Label(m_Box->promptLabel), "That name is taken");
    EXPECT_EQ(Label(m_Box->titleLabel), "Name");
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), m_Box->buttonA);
    EXPECT_EQ(ManagedTestText::Utf8(UIInput_get_value(m_Box->inputField, nullptr)), "Taken") << "the refused text stays to be corrected";

    s_CheckAnswer.clear();
    UIInput_set_value(m_Box->inputField, Text("Fresh"), nullptr);
    MessageBox_OnButtonA(m_Box, m_Box->buttonA, nullptr);
    EXPECT_FALSE(Shown());
    // B still holds the cancel action given with the box.
    MenuHub_ShowMessageBoxEx(m_Hub, Text("Name"), Text("Again"), 1, NewMessageBoxTextCheck(nullptr, &s_BoxTextCheck), NewGameTestPressCallback("cancel"), nullptr);
    EXPECT_EQ(ManagedTestText::Utf8(UIInput_get_value(m_Box->inputField, nullptr)), "") << "a new question starts with an empty field";
    MessageBox_OnButtonB(m_Box, m_Box->buttonB, nullptr);
    EXPECT_EQ(TakeGameTestEvents(), Events{"cancel pressed"});
}

TEST_F(MenuBoxTest, OnlyTheSliderBoxOpenCountsAsAShownBox)
{
    MenuHub_ShowSliderBox(m_Hub, Text("Rate"), 5, NewGameTestValueCallback("rate"), nullptr, 3, 1, 5, nullptr);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(MenuHub_IsMessageBoxShown(m_Hub, nullptr), 1);
    EXPECT_EQ(MenuHub_IsPromptActive(nullptr, nullptr), 0);
}

TEST_F(MenuBoxTest, TheSliderBoxConfirmsItsStartUnmovedAndAMovedPositionAndCancelNeverConfirms)
{
    struct Case
    {
        const char* name;
        float start, minimum, maximum;
        float moveTo;  // < 0: unmoved
        bool cancel;
        const char* label;
        Events events;
    };
    const Case cases[] = {
        {"unmoved", 3, 1, 5, -1, false, "3", {"rate value 3.000000"}},
        {"moved to the last step", 3, 1, 5, 1.0f, false, "5", {"rate value 5.000000"}},
        {"cancelled", 3, 1, 5, 0.75f, true, "4", {"rate-cancel pressed"}},
        {"equal bounds", 7, 2, 2, -1, false, "2", {"rate value 2.000000"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        KitSlider_set_value(m_SliderControl, 0.125f, nullptr);
        MenuHub_ShowSliderBox(m_Hub, Text("Rate"), 5, NewGameTestValueCallback("rate"), NewGameTestPressCallback("rate-cancel"), c.start, c.minimum, c.maximum,
                              nullptr);
        EXPECT_FALSE(Active(m_Slider->hiddenPartA));
        EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), m_Slider->okButton);
        if (c.minimum == c.maximum)
        {
            EXPECT_EQ(m_SliderControl->rawValue, 0.125f) << "the slider does not move";
        }
        if (c.moveTo >= 0)
            KitSlider_set_value(m_SliderControl, c.moveTo, nullptr);
        EXPECT_EQ(ManagedTestText::Utf8(UILabel_get_text(m_Slider->valueLabel, nullptr)), c.label);
        if (c.cancel)
            OptionSliderScreen_Cancel(m_Slider, nullptr, nullptr);
        else
            OptionSliderScreen_Confirm(m_Slider, nullptr, nullptr);
        EXPECT_FALSE(Active(WidgetKit::GameObjectOf(m_Slider)));
        EXPECT_EQ(TakeGameTestEvents(), c.events);
        EXPECT_TRUE(Stack().empty());
    }
}

TEST_F(MenuBoxTest, AScreenShownTwiceWithinTwoFramesNotifiesOnceTwoFramesAfterTheSecondShow)
{
    MenuScreen_Instance* screen = NewScreen("Noticed");
    Add<KitPanel_Instance>(WidgetKit::GameObjectOf(screen), KitPanel_Class);
    screen->notifyObjectName = Text("Notice");
    NewButton("Notice", m_Root);
    MenuScreen_Show(screen);
    EXPECT_EQ(UICameraStatics()->inputBlocked, 1) << "showing pauses the navigation";
    RunFrame();
    MenuScreen_Show(screen);
    RunFrame();
    EXPECT_EQ(TakeGameTestEvents(), Events{});
    RunFrame();
    EXPECT_EQ(TakeGameTestEvents(), Events{"clicked Notice"});
    for (int i = 0; i < 3; ++i)
        RunFrame();
    EXPECT_EQ(TakeGameTestEvents(), Events{});
}

TEST_F(MenuBoxTest, TheTextInputScreenSubmitsAtOnceOnlyWithAFirstTextAndShowsTheLastFailure)
{
    GameObject_Instance* object = NewObject("TextInput", m_Screens);
    auto* screen = Add<TextInputScreen_Instance>(object, TextInputScreen_Class);
    screen->inputField = Add<UIInput_Instance>(NewObject("TextInputField", object), UIInput_Class);
    screen->primaryButton = NewButton("TextInputSubmit", object);
    screen->secondaryButton = NewButton("TextInputCancel", object);
    screen->linkButton = NewButton("TextInputLinkButton", object);
    UILabel_Instance* status = Add<UILabel_Instance>(NewObject(kTextInputStatusName, object), UILabel_Class);
    Add<UILabel_Instance>(NewObject(kTextInputFirstName, object), UILabel_Class);
    Add<UILabel_Instance>(NewObject(kTextInputSecondName, object), UILabel_Class);
    GameObject_SetActive(object, 0, nullptr);
    ManagedDelegate* handler = NewDelegate(&TextInputSubmitHandler_Class, nullptr, &s_InputSubmit);

    TextInputScreen_Show(screen, Text("first"), nullptr, handler, nullptr, nullptr);
    EXPECT_FALSE(Active(object)) << "no cancel action: refused";
    EXPECT_EQ(LoggedWith(kTextInputMissingHandlers).size(), 1u);

    TextInputScreen_Show(screen, Text(""), Text("second"), handler, NewGameTestPressCallback("cancel"), nullptr);
    EXPECT_TRUE(Active(object));
    EXPECT_EQ(s_Submits, 0) << "an empty first text waits for the player";
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), screen->primaryButton);

    s_Failures = {"first failure", "second failure"};
    UIInput_set_value(screen->inputField, Text("typed"), nullptr);
    TextInputScreen_Submit(screen, nullptr, nullptr);
    TextInputScreen_Submit(screen, nullptr, nullptr);
    EXPECT_EQ(ManagedTestText::Utf8(UILabel_get_text(status, nullptr)), "second failure");
    EXPECT_TRUE(Active(object)) << "a failure keeps the screen for another try";
    TextInputScreen_Cancel(screen, nullptr, nullptr);
    EXPECT_FALSE(Active(object));
    EXPECT_EQ(TakeGameTestEvents(), (Events{"submit /typed", "submit /typed", "cancel pressed"}));

    // A first text given: submitted at once with the field's text, and the completion closes.
    TextInputScreen_Show(screen, Text("world"), Text("second"), handler, NewGameTestPressCallback("cancel"), nullptr);
    EXPECT_EQ(TakeGameTestEvents(), Events{"submit world/typed"});
    EXPECT_FALSE(Active(object));
    EXPECT_TRUE(Stack().empty());
}

TEST_F(MenuBoxTest, AChecklistToggleClickedTwiceLeavesTheChosenCaptionsAsTheyWereAndTheToggleOff)
{
    GameObject_Instance* object = NewObject("Checklist", m_Screens);
    auto* box = Add<OptionToggleScreen_Instance>(object, OptionToggleScreen_Class);
    box->okButton = NewButton("ChecklistOk", object);
    box->cancelButton = NewButton("ChecklistCancel", object);
    // The toggle flips itself on a click, before the box's handler sets it to match the list.
    box->toggleButton = NewObject("ChecklistToggle", object);
    auto* toggle = Add<KitToggle_Instance>(box->toggleButton, KitToggle_Class);
    Add<MonoBehaviour_Instance>(box->toggleButton, BoxCollider_Class);
    UILabel_set_text(Add<UILabel_Instance>(NewObject(kOptionToggleCaptionChild, box->toggleButton), UILabel_Class), Text("Fog"), nullptr);
    box->onConfirm = NewGameTestPressCallback("checklist-ok");
    MenuScreen_Show(box);
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), box->okButton);
    RunFrame();

    ASSERT_TRUE(KitTestDriver::Tap(box->toggleButton));
    ASSERT_EQ(List_get_Count(box->chosen), 1);
    EXPECT_EQ(ManagedTestText::Utf8(List_get_Item<ManagedString*>(box->chosen, 0)), "Fog");
    EXPECT_EQ(KitToggle_get_value(toggle, nullptr), 1);
    ASSERT_TRUE(KitTestDriver::Tap(box->toggleButton));
    EXPECT_EQ(List_get_Count(box->chosen), 0);
    EXPECT_EQ(KitToggle_get_value(toggle, nullptr), 0);

    // Opened again, one click still runs one handler.
    MenuScreen_Show(box);
    ASSERT_TRUE(KitTestDriver::Tap(box->toggleButton));
    EXPECT_EQ(List_get_Count(box->chosen), 1);
    ASSERT_TRUE(KitTestDriver::Tap(box->okButton));
    EXPECT_FALSE(Active(object));
    EXPECT_EQ(TakeGameTestEvents(), Events{"checklist-ok pressed"});
}
