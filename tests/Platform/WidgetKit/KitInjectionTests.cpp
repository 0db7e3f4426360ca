// The kit driven as a player would drive it: taps on buttons with listeners, navigation along
// key-navigation links, submit, typing into a field, selection notices and the event statics.
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitTestDriver.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Input/TouchScreenKeyboard.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"
#include "tests/Platform/WidgetKit/KitTestScene.h"

using namespace VexelEngine;

namespace
{
    class KitInjectionTest : public KitSceneTest
    {
    protected:
        // A button with a listener whose press delegate and two combined click delegates log.
        KitButton_Instance* MakeButton(const char* name, MonoBehaviour_Instance*& recorder)
        {
            GameObject_Instance* gameObject = MakeObject(name);
            auto* button = Add<KitButton_Instance>(gameObject, &KitButton_Class);
            Add<KitSprite_Instance>(gameObject, &KitSprite_Class);
            recorder = Add<MonoBehaviour_Instance>(MakeObject("Handlers"), &KitRecorder_Class);
            KitEventListener_Instance* listener = KitEventListener_Get(nullptr, gameObject, nullptr);
            EXPECT_NE(nullptr, listener);
            if (listener == nullptr || recorder == nullptr)
                return button;
            listener->onPress = NewKitPressDelegate(recorder, &g_KitRecorderPress);
            listener->onClick = DelegateCombine(NewKitClickDelegate(recorder, &g_KitRecorderClickA), NewKitClickDelegate(recorder, &g_KitRecorderClickB));
            return button;
        }
    };

    // The on-screen keyboard as the engine's calls answer the script keyboard: what it was opened
    // on, the text typed on it, its return key and whether it is up.
    struct KitKeyboard
    {
        std::string openedOn;
        std::string text;
        bool done = false;
        bool up = false;
        int opened = 0;
    } s_Keyboard;

    using ManagedTestText::Utf8;

    class KitKeyboardTest : public KitSceneTest
    {
    protected:
        void SetUp() override
        {
            KitSceneTest::SetUp();
            s_Keyboard = KitKeyboard{};
            namespace Calls = InternalCalls;
            RegisterInternalCallDouble<Calls::TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper>(
                [](TouchScreenKeyboard_Instance* self, TouchScreenKeyboard_InternalConstructorHelperArguments*, ManagedString* text, ManagedString*) {
                    s_Keyboard.openedOn = s_Keyboard.text = Utf8(text);
                    s_Keyboard.done = false;
                    s_Keyboard.up = true;
                    ++s_Keyboard.opened;
                    self->m_Ptr = &s_Keyboard;
                });
            RegisterInternalCallDouble<Calls::TouchScreenKeyboard_Destroy>([](TouchScreenKeyboard_Instance*) {});
            RegisterInternalCallDouble<Calls::TouchScreenKeyboard_get_text>(
                [](TouchScreenKeyboard_Instance*) { return StringFromUtf8(s_Keyboard.text.c_str()); });
            RegisterInternalCallDouble<Calls::TouchScreenKeyboard_get_done>([](TouchScreenKeyboard_Instance*) { return ManagedBool(s_Keyboard.done); });
            RegisterInternalCallDouble<Calls::TouchScreenKeyboard_set_active>(
                [](TouchScreenKeyboard_Instance*, ManagedBool value) { s_Keyboard.up = value != 0; });
        }

        // A field with a label showing its value; an 8-character limit.
        UIInput_Instance* MakeField(const char* name, const char* value)
        {
            GameObject_Instance* gameObject = MakeObject(name);
            auto* field = Add<UIInput_Instance>(gameObject, &UIInput_Class);
            auto* label = Add<UILabel_Instance>(MakeObject("FieldLabel", gameObject), &UILabel_Class);
            if (field == nullptr || label == nullptr)
                return nullptr;
            field->label = label;
            field->characterLimit = 8;
            UIInput_set_value(field, StringFromUtf8(value), nullptr);
            return field;
        }

        static std::string Value(UIInput_Instance* field) { return Utf8(UIInput_get_value(field, nullptr)); }
        static std::string Shown(UIInput_Instance* field) { return Utf8(UILabel_get_text(field->label, nullptr)); }
    };
}

TEST_F(KitInjectionTest, ATapSendsPressDownPressUpAndClickToEveryHandler)
{
    MonoBehaviour_Instance* recorder = nullptr;
    KitButton_Instance* button = MakeButton("Play", recorder);
    ASSERT_NE(nullptr, button);
    GameObject_Instance* gameObject = WidgetKit::GameObjectOf(button);
    // The listener is got, not added again; a message receiver on the object hears the same.
    EXPECT_EQ(KitEventListener_Get(nullptr, gameObject, nullptr), KitEventListener_Get(nullptr, gameObject, nullptr));
    Add<MonoBehaviour_Instance>(gameObject, &KitRecorder_Class);

    ASSERT_TRUE(KitTestDriver::Tap(gameObject));
    EXPECT_EQ((std::vector<std::string>{"press Play 1", "message press Play 1", "press Play 0", "message press Play 0", "clickA Play", "clickB Play",
                                        "message click Play"}),
              TakeKitEvents());
    EXPECT_EQ(kKitButtonNormal, button->state) << "released without hover";
    EXPECT_EQ(nullptr, UICameraStatics()->currentObject) << "only while a notification runs";

    // The game presses a named object by sending the kit's click message with a receiver
    // required: the listener answers it.
    GameObject_SendMessage_Name(gameObject, StringFromUtf8(WidgetKit::kClickMessage), nullptr);
    EXPECT_EQ((std::vector<std::string>{"clickA Play", "clickB Play", "message click Play"}), TakeKitEvents());
}

TEST_F(KitInjectionTest, NothingIsSentToAControlThatTakesNoClicks)
{
    struct Case
    {
        const char* what;
        std::function<void(KitButton_Instance*)> prepare;
    };
    const Case cases[] = {
        {"disabled button", [](KitButton_Instance* button) { KitButton_set_isEnabled(button, 0, nullptr); }},
        {"inactive object", [](KitButton_Instance* button) { GameObject_SetActive(WidgetKit::GameObjectOf(button), 0, nullptr); }},
        {"disabled button component", [](KitButton_Instance* button) { Behaviour_set_enabled(button, 0, nullptr); }},
        {"input blocked", [](KitButton_Instance*) { UICameraStatics()->inputBlocked = 1; }},
    };
    for (const Case& c : cases)
    {
        MonoBehaviour_Instance* recorder = nullptr;
        KitButton_Instance* button = MakeButton("Locked", recorder);
        ASSERT_NE(nullptr, button);
        c.prepare(button);
        EXPECT_FALSE(KitTestDriver::Tap(WidgetKit::GameObjectOf(button))) << c.what;
        UICameraStatics()->selectedObject = WidgetKit::GameObjectOf(button);
        KitTestDriver::Submit();
        EXPECT_TRUE(TakeKitEvents().empty()) << c.what;
        UICameraStatics()->selectedObject = nullptr;
        UICameraStatics()->inputBlocked = 0;
    }
    EXPECT_FALSE(KitTestDriver::Tap(nullptr));

    // A disabled button shows its disabled state, and takes clicks again once enabled.
    MonoBehaviour_Instance* recorder = nullptr;
    KitButton_Instance* button = MakeButton("Back", recorder);
    KitButton_set_isEnabled(button, 0, nullptr);
    EXPECT_EQ(kKitButtonDisabled, button->state);
    KitButton_set_isEnabled(button, 1, nullptr);
    EXPECT_TRUE(KitTestDriver::Tap(WidgetKit::GameObjectOf(button)));
    EXPECT_EQ(4u, TakeKitEvents().size());
}

TEST_F(KitInjectionTest, NavigationFollowsExplicitLinksAndSubmitClicksTheSelection)
{
    MonoBehaviour_Instance* recorder = nullptr;
    KitButton_Instance* top = MakeButton("Top", recorder);
    KitButton_Instance* bottom = MakeButton("Bottom", recorder);
    KitButton_Instance* side = MakeButton("Side", recorder);
    ASSERT_TRUE(top && bottom && side);
    GameObject_Instance* topObject = WidgetKit::GameObjectOf(top);
    GameObject_Instance* bottomObject = WidgetKit::GameObjectOf(bottom);
    GameObject_Instance* sideObject = WidgetKit::GameObjectOf(side);
    // Side lies straight below Top, Bottom far off to the right: only the links decide.
    Transform_set_position(WidgetKit::TransformOf(sideObject), Vector3{0.0f, -10.0f, 0.0f}, nullptr);
    Transform_set_position(WidgetKit::TransformOf(bottomObject), Vector3{500.0f, -400.0f, 0.0f}, nullptr);
    auto* topNavigation = Add<KitKeyNavigation_Instance>(topObject, &KitKeyNavigation_Class);
    auto* bottomNavigation = Add<KitKeyNavigation_Instance>(bottomObject, &KitKeyNavigation_Class);
    Add<KitKeyNavigation_Instance>(sideObject, &KitKeyNavigation_Class);
    ASSERT_TRUE(topNavigation && bottomNavigation);
    topNavigation->constraint = kKitNavigationExplicit;
    topNavigation->onDown = bottomObject;
    bottomNavigation->constraint = kKitNavigationExplicit;
    bottomNavigation->onUp = topObject;

    UICamera_set_selectedObject(nullptr, topObject, nullptr);
    TakeKitEvents();
    KitTestDriver::Nav(kKitNavigateDown);
    EXPECT_EQ(bottomObject, UICamera_get_selectedObject(nullptr, nullptr));
    KitTestDriver::Nav(kKitNavigateLeft);
    EXPECT_EQ(bottomObject, UICamera_get_selectedObject(nullptr, nullptr)) << "no link and explicit: stays";
    KitTestDriver::Nav(kKitNavigateUp);
    EXPECT_EQ(topObject, UICamera_get_selectedObject(nullptr, nullptr));
    EXPECT_EQ(kKitButtonHover, top->state) << "the selected button shows as hovered";
    EXPECT_EQ(kKitButtonNormal, bottom->state);

    // Blocked input moves nothing and submits nothing.
    UICameraStatics()->inputBlocked = 1;
    KitTestDriver::Nav(kKitNavigateDown);
    KitTestDriver::Submit();
    EXPECT_EQ(topObject, UICamera_get_selectedObject(nullptr, nullptr));
    EXPECT_TRUE(TakeKitEvents().empty());
    UICameraStatics()->inputBlocked = 0;

    KitTestDriver::Submit();
    EXPECT_EQ((std::vector<std::string>{"press Top 1", "press Top 0", "clickA Top", "clickB Top"}), TakeKitEvents());

    // Without the explicit constraint a missing link falls back to the nearest control that way.
    topNavigation->constraint = 0;
    topNavigation->onDown = nullptr;
    KitTestDriver::Nav(kKitNavigateDown);
    EXPECT_EQ(sideObject, UICamera_get_selectedObject(nullptr, nullptr));
}

TEST_F(KitInjectionTest, SelectionNotifiesTheObjectsAndTheHookAndTypingFocusesAField)
{
    MonoBehaviour_Instance* recorder = nullptr;
    KitButton_Instance* button = MakeButton("Option", recorder);
    ASSERT_NE(nullptr, button);
    GameObject_Instance* fieldObject = MakeObject("Name");
    auto* field = Add<UIInput_Instance>(fieldObject, &UIInput_Class);
    auto* label = Add<UILabel_Instance>(MakeObject("NameLabel", fieldObject), &UILabel_Class);
    ASSERT_TRUE(field && label);
    field->label = label;
    field->characterLimit = 8;

    // The hook hears every new selection, null included.
    UICameraStatics()->onSelectionChange = NewDelegate(&KitSelectionHook_Class, recorder, &g_KitRecorderClickA);
    UICamera_set_selectedObject(nullptr, WidgetKit::GameObjectOf(button), nullptr);
    EXPECT_EQ(kKitButtonHover, button->state);
    EXPECT_EQ(std::vector<std::string>{"clickA Option"}, TakeKitEvents());

    KitTestDriver::Type(field, "Ada");
    EXPECT_EQ(kKitButtonNormal, button->state) << "the old selection was told it lost it";
    EXPECT_EQ(std::vector<std::string>{"clickA Name"}, TakeKitEvents());
    EXPECT_NE(0, UIInput_get_isSelected(field, nullptr));
    EXPECT_NE(0, UICameraStatics()->inputHasFocus);
    KitTestDriver::Type(field, " Lovelace");
    char* value = StringToUtf8(UIInput_get_value(field, nullptr));
    EXPECT_STREQ("Ada Love", value) << "cut to the character limit";
    FreeNative(value);
    char* shown = StringToUtf8(UILabel_get_text(label, nullptr));
    EXPECT_STREQ("Ada Love", shown);
    FreeNative(shown);

    UICamera_set_selectedObject(nullptr, nullptr, nullptr);
    EXPECT_EQ(0, UICameraStatics()->inputHasFocus);
    EXPECT_EQ(std::vector<std::string>{"clickA null"}, TakeKitEvents());
}

TEST_F(KitInjectionTest, FindByNameAndTheControlScheme)
{
    GameObject_Instance* gameObject = MakeObject("KitFindMe");
    EXPECT_EQ(gameObject, KitTestDriver::Find("KitFindMe"));
    GameObject_SetActive(gameObject, 0, nullptr);
    EXPECT_EQ(nullptr, KitTestDriver::Find("KitFindMe")) << "only active objects";
    EXPECT_EQ(nullptr, KitTestDriver::Find("NoSuchObject"));
    UICamera_set_controlScheme(nullptr, kKitSchemeController, nullptr);
    EXPECT_EQ(kKitSchemeController, UICamera_get_controlScheme(nullptr, nullptr));
}

TEST_F(KitInjectionTest, TheEventCameraNavigatesOnAnAxisThroughItsReplaceableFunction)
{
    MonoBehaviour_Instance* recorder = nullptr;
    KitButton_Instance* top = MakeButton("Top", recorder);
    KitButton_Instance* bottom = MakeButton("Bottom", recorder);
    ASSERT_TRUE(top && bottom);
    auto* navigation = Add<KitKeyNavigation_Instance>(WidgetKit::GameObjectOf(top), &KitKeyNavigation_Class);
    auto* camera = Add<UICamera_Instance>(MakeObject("UI Camera"), &UICamera_Class);
    ASSERT_TRUE(navigation && camera);
    EXPECT_EQ(kKitDefaultSubmitKey0, camera->submitKey0);
    EXPECT_EQ(kKitDefaultSubmitKey1, camera->submitKey1);
    navigation->constraint = kKitNavigationExplicit;
    navigation->onDown = WidgetKit::GameObjectOf(bottom);
    UICameraStatics()->getAxis = NewDelegate(&KitAxisFunction_Class, recorder, &g_KitRecorderAxis);
    UICamera_set_selectedObject(nullptr, WidgetKit::GameObjectOf(top), nullptr);
    KitTestDriver::Step(0.0f, 1.0f / 30.0f);

    // Blocked: the axis moves nothing.
    UICameraStatics()->inputBlocked = 1;
    g_KitRecorderVertical = -1.0f;
    UICamera_Update(camera, nullptr);
    EXPECT_EQ(WidgetKit::GameObjectOf(top), UICamera_get_selectedObject(nullptr, nullptr));
    UICameraStatics()->inputBlocked = 0;
    g_KitRecorderVertical = 0.0f;
    UICamera_Update(camera, nullptr);

    // Pushed down past half way: one step down; held, no more steps.
    g_KitRecorderVertical = -0.8f;
    UICamera_Update(camera, nullptr);
    EXPECT_EQ(WidgetKit::GameObjectOf(bottom), UICamera_get_selectedObject(nullptr, nullptr));
    UICamera_set_selectedObject(nullptr, WidgetKit::GameObjectOf(top), nullptr);
    UICamera_Update(camera, nullptr);
    EXPECT_EQ(WidgetKit::GameObjectOf(top), UICamera_get_selectedObject(nullptr, nullptr)) << "an axis held past half way is one step";

    // Either submit key clicks the selection, unless a text field has the focus.
    TakeKitEvents();
    for (int32_t key : {kKitDefaultSubmitKey0, kKitDefaultSubmitKey1})
    {
        KitKeysDown() = {key};
        UICamera_Update(camera, nullptr);
        EXPECT_EQ((std::vector<std::string>{"press Top 1", "press Top 0", "clickA Top", "clickB Top"}), TakeKitEvents()) << "key " << key;
    }
    UICameraStatics()->inputHasFocus = 1;
    UICamera_Update(camera, nullptr);
    EXPECT_TRUE(TakeKitEvents().empty());
}

TEST_F(KitKeyboardTest, ATapOpensTheKeyboardOnTheValueWhoseTextTheFieldTakesUntilItIsDone)
{
    UIInput_Instance* field = MakeField("WorldName", "Reef");
    ASSERT_NE(nullptr, field);
    GameObject_Instance* fieldObject = WidgetKit::GameObjectOf(field);
    KitTestDriver::Step(0.1f, 0.1f);
    EXPECT_EQ(0, s_Keyboard.opened) << "no keyboard before the field is tapped";

    ASSERT_TRUE(KitTestDriver::Tap(fieldObject));
    EXPECT_EQ(fieldObject, UICamera_get_selectedObject(nullptr, nullptr));
    EXPECT_NE(0, UIInput_get_isSelected(field, nullptr));
    EXPECT_NE(0, UICameraStatics()->inputHasFocus);
    EXPECT_EQ(1, s_Keyboard.opened);
    EXPECT_EQ("Reef", s_Keyboard.openedOn);
    ASSERT_TRUE(KitTestDriver::Tap(fieldObject));
    EXPECT_EQ(1, s_Keyboard.opened) << "a tap on the field being edited keeps its keyboard";

    // Each frame the keyboard's text becomes the value, cut to the limit.
    s_Keyboard.text = "Reef Two";
    KitTestDriver::Step(0.1f, 0.1f);
    EXPECT_EQ("Reef Two", Value(field));
    EXPECT_EQ("Reef Two", Shown(field));
    s_Keyboard.text = "Reef Three";
    KitTestDriver::Step(0.1f, 0.1f);
    EXPECT_EQ("Reef Thr", Value(field));

    // The return key: the last text still arrives, then the edit ends.
    s_Keyboard.text = "Lagoon";
    s_Keyboard.done = true;
    KitTestDriver::Step(0.1f, 0.1f);
    EXPECT_EQ("Lagoon", Value(field));
    EXPECT_EQ(nullptr, UICamera_get_selectedObject(nullptr, nullptr));
    EXPECT_EQ(0, UIInput_get_isSelected(field, nullptr));
    EXPECT_EQ(0, UICameraStatics()->inputHasFocus);
    EXPECT_FALSE(s_Keyboard.up);
    s_Keyboard.text = "Later";
    KitTestDriver::Step(0.1f, 0.1f);
    EXPECT_EQ("Lagoon", Value(field)) << "a closed keyboard no longer reaches the field";

    // Typing straight into the value still works and opens no keyboard.
    KitTestDriver::Type(field, "!");
    EXPECT_EQ("Lagoon!", Value(field));
    EXPECT_EQ(1, s_Keyboard.opened);
}

TEST_F(KitKeyboardTest, AnotherSelectionOrHidingTheFieldEndsTheEdit)
{
    UIInput_Instance* first = MakeField("FirstField", "one");
    UIInput_Instance* second = MakeField("SecondField", "two");
    ASSERT_TRUE(first && second);
    GameObject_Instance* firstObject = WidgetKit::GameObjectOf(first);
    GameObject_Instance* secondObject = WidgetKit::GameObjectOf(second);

    ASSERT_TRUE(KitTestDriver::Tap(firstObject));
    ASSERT_TRUE(KitTestDriver::Tap(secondObject));
    EXPECT_EQ(secondObject, UICamera_get_selectedObject(nullptr, nullptr));
    EXPECT_EQ(0, UIInput_get_isSelected(first, nullptr));
    EXPECT_NE(0, UIInput_get_isSelected(second, nullptr));
    EXPECT_NE(0, UICameraStatics()->inputHasFocus);
    EXPECT_EQ(2, s_Keyboard.opened);
    EXPECT_EQ("two", s_Keyboard.openedOn) << "the second field's keyboard opens on its own value";
    s_Keyboard.text = "typed";
    KitTestDriver::Step(0.1f, 0.1f);
    EXPECT_EQ("one", Value(first)) << "the field that lost the selection keeps its value";
    EXPECT_EQ("typed", Value(second));

    // The field's box closes while it is edited: selection, focus and keyboard go.
    GameObject_SetActive(secondObject, 0, nullptr);
    EXPECT_EQ(nullptr, UICamera_get_selectedObject(nullptr, nullptr));
    EXPECT_EQ(0, UIInput_get_isSelected(second, nullptr));
    EXPECT_EQ(0, UICameraStatics()->inputHasFocus);
    EXPECT_FALSE(s_Keyboard.up);
    s_Keyboard.text = "after";
    GameObject_SetActive(secondObject, 1, nullptr);
    KitTestDriver::Step(0.1f, 0.1f);
    EXPECT_EQ("typed", Value(second));
}
