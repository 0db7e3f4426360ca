// VexelEngine.GUISkin as scripts and the controls use it: the style cache with its fixed names
// (case-insensitive, custom styles in front, built-in styles renamed), the one red error style
// with its warning, a destroyed skin, the skin made current (default font, changed callbacks),
// the enumeration of its styles, and the default skin that BeginGUI installs.
#include <gtest/gtest.h>
#include <cctype>
#include <set>
#include "Platform/ManagedRuntime/ClassLibrary/Collections.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/IMGUI/GUIUtilityScriptBindings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Text/Font.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/Objects/Object.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    std::vector<std::string> s_Changes;
    void FirstChange(void*, const MethodRecord*) { s_Changes.push_back("first"); }
    void SecondChange(void*, const MethodRecord*) { s_Changes.push_back("second"); }
    MethodRecord s_FirstChange = MakeMethod<&FirstChange>("FirstChange", kMethodStatic);
    MethodRecord s_SecondChange = MakeMethod<&SecondChange>("SecondChange", kMethodStatic);

    ManagedObjectHeader* s_DefaultSkin = nullptr;
    std::vector<int32_t> s_SkinModes;

    class GUISkinTest : public GUITest
    {
    protected:
        void TearDown() override
        {
            Statics()->m_SkinChanged = nullptr;
            for (InstanceID id : m_Skins)
                if (Object* skin = ::IDToPointer(id))
                    DestroyObjectHighLevel(skin);
            m_Skins.clear();
            GUITest::TearDown();
        }

        GUISkin_Instance* NewSkin(const char* name)
        {
            auto* skin = static_cast<GUISkin_Instance*>(ScriptableObject_CreateInstanceFromType(nullptr, TypeFromHandle(&GUISkin_Class), nullptr));
            EXPECT_NE(skin, nullptr);
            Object_set_name(skin, ScriptingStringNew(name), nullptr);
            m_Skins.push_back(skin->m_ObjectInstanceID);
            return skin;
        }

        static GUIStyle_Instance* NamedStyle(const char* name)
        {
            GUIStyle_Instance* style = NewGUIStyle();
            GUIStyle_set_name(style, ScriptingStringNew(name), nullptr);
            return style;
        }
        static ManagedArray* Styles(std::initializer_list<GUIStyle_Instance*> styles)
        {
            ManagedArray* array = ScriptingArrayNew(&GUIStyle_Class, sizeof(void*), int32_t(styles.size()));
            int32_t i = 0;
            for (GUIStyle_Instance* style : styles)
                ScriptingArraySetRef(array, i++, style);
            return array;
        }
        static std::string Name(GUIStyle_Instance* style) { return Utf8(GUIStyle_get_name(style, nullptr)); }
        static GUIStyle& Native(GUIStyle_Instance* style) { return *static_cast<GUIStyle*>(style->m_Handle); }
        static GUIStyle_Instance* Find(GUISkin_Instance* skin, const char* name) { return GUISkin_FindStyle(skin, ScriptingStringNew(name), nullptr); }
        static GUIStyle_Instance* Get(GUISkin_Instance* skin, const char* name) { return GUISkin_GetStyle(skin, ScriptingStringNew(name), nullptr); }
        static GUISkin_Statics* Statics()
        {
            EnsureClassLayout(&GUISkin_Class);
            return static_cast<GUISkin_Statics*>(GUISkin_Class.staticFields);
        }

        std::vector<InstanceID> m_Skins;
    };
}

TEST_F(GUISkinTest, ANewSkinHasOneNullCustomStyleAndFindsItsBuiltInStylesByTheirFixedNamesInAnyCase)
{
    GUISkin_Instance* skin = NewSkin("Plain");
    ASSERT_NE(skin->m_CustomStyles, nullptr);
    ASSERT_EQ(skin->m_CustomStyles->GetLength(), 1);
    EXPECT_EQ(ScriptingArrayGetRef(skin->m_CustomStyles, 0), nullptr);
    ASSERT_NE(GUISkin_get_settings(skin, nullptr), nullptr);

    const struct
    {
        const char* lookup;
        GUISkinStyleIndex style;
    } cases[] = {
        {"box", kSkinStyleBox},
        {"BUTTON", kSkinStyleButton},
        {"Text Field", kSkinStyleTextField},
        {"text area", kSkinStyleTextArea},
        {"Window", kSkinStyleWindow},
        {"horizontal scrollbar LEFT button", kSkinStyleHorizontalScrollbarLeftButton},
        {"vertical slider thumb", kSkinStyleVerticalSliderThumb},
        {"Scroll View", kSkinStyleScrollView},
    };
    for (const auto& c : cases)
    {
        GUIStyle_Instance* builtIn = GUISkin_GetBuiltinStyle(skin, c.style);
        ASSERT_NE(builtIn, nullptr) << c.lookup;
        EXPECT_EQ(Find(skin, c.lookup), builtIn) << c.lookup;
    }
    EXPECT_EQ(Find(skin, "missing"), nullptr);

    // Twenty distinct names, and the scrollbar parts named after their scrollbar.
    std::set<std::string> names;
    for (int32_t i = 0; i < kSkinBuiltinStyleCount; ++i)
    {
        std::string name = Name(GUISkin_GetBuiltinStyle(skin, GUISkinStyleIndex(i)));
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        names.insert(name);
    }
    EXPECT_EQ(names.size(), size_t(kSkinBuiltinStyleCount));
    const struct
    {
        GUISkinStyleIndex scrollbar, part;
        const char* suffix;
    } parts[] = {
        {kSkinStyleHorizontalScrollbar, kSkinStyleHorizontalScrollbarThumb, " thumb"},
        {kSkinStyleHorizontalScrollbar, kSkinStyleHorizontalScrollbarLeftButton, " left button"},
        {kSkinStyleHorizontalScrollbar, kSkinStyleHorizontalScrollbarRightButton, " right button"},
        {kSkinStyleVerticalScrollbar, kSkinStyleVerticalScrollbarThumb, " thumb"},
        {kSkinStyleVerticalScrollbar, kSkinStyleVerticalScrollbarUpButton, " up button"},
        {kSkinStyleVerticalScrollbar, kSkinStyleVerticalScrollbarDownButton, " down button"},
    };
    for (const auto& p : parts)
        EXPECT_EQ(Name(GUISkin_GetBuiltinStyle(skin, p.part)), Name(GUISkin_GetBuiltinStyle(skin, p.scrollbar)) + p.suffix);
}

TEST_F(GUISkinTest, CustomStylesHideBuiltInOnesOfTheirNameAndTheLaterOfTwoWins)
{
    GUISkin_Instance* skin = NewSkin("Custom");
    GUIStyle_Instance* shout = NamedStyle("BOX");
    GUIStyle_Instance* early = NamedStyle("Extra");
    GUIStyle_Instance* late = NamedStyle("extra");
    GUISkin_set_customStyles(skin, Styles({shout, nullptr, early, late}), nullptr);
    EXPECT_EQ(Find(skin, "box"), shout);
    EXPECT_EQ(Find(skin, "Box"), shout);
    GUIStyle_Instance* box = GUISkin_GetBuiltinStyle(skin, kSkinStyleBox);
    EXPECT_NE(box, shout);
    EXPECT_EQ(Name(box), "box");
    EXPECT_EQ(Name(shout), "BOX");  // custom styles keep their names
    EXPECT_EQ(Find(skin, "EXTRA"), late);
}

TEST_F(GUISkinTest, AStyleSetOnTheSkinTakesItsFixedNameAtOnceAndANullOneIsMadeAnew)
{
    GUISkin_Instance* skin = NewSkin("Setters");
    GUIStyle_Instance* other = NamedStyle("Other");
    GUISkin_SetBuiltinStyle(skin, kSkinStyleLabel, other);
    EXPECT_EQ(Name(other), "label");
    EXPECT_EQ(Find(skin, "label"), other);
    EXPECT_EQ(Find(skin, "Other"), nullptr);

    GUIStyle_Instance* button = GUISkin_GetBuiltinStyle(skin, kSkinStyleButton);
    GUISkin_SetBuiltinStyle(skin, kSkinStyleButton, nullptr);
    GUIStyle_Instance* made = GUISkin_GetBuiltinStyle(skin, kSkinStyleButton);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, button);
    EXPECT_EQ(Name(made), "button");
}

TEST_F(GUISkinTest, AMissingStyleGivesEverySkinTheOneRedErrorStyleAndAWarningNamingStyleSkinAndEvent)
{
    GUISkin_Instance* first = NewSkin("First");
    GUISkin_Instance* second = NewSkin("Second");
    Log().clear();
    // Before the GUI has made any event current there is no event to name.
    EnsureClassLayout(&Event_Class);
    Event_Instance*& current = static_cast<Event_Statics*>(Event_Class.staticFields)->s_Current;
    Event_Instance* saved = current;
    current = nullptr;
    GUIStyle_Instance* a = Get(first, "nothing");
    GUIStyle_Instance* b = Get(second, "Nothing Else");
    current = saved;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, GUISkin_get_error(nullptr, nullptr));
    EXPECT_EQ(Native(a).m_States[GUIStyle::kNormal].textColor, ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(Native(a).m_StretchHeight);
    EXPECT_EQ(CountLogged("Unable to find the GUI style 'nothing' in the skin 'First', event (none)"), 1);
    EXPECT_EQ(CountLogged("Unable to find the GUI style 'Nothing Else' in the skin 'Second', event (none)"), 1);
    EXPECT_EQ(Get(first, "box"), GUISkin_GetBuiltinStyle(first, kSkinStyleBox));

    AddGUIBehaviour("Looker", [&](MonoBehaviour&) { Get(first, "inside"); });
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(CountLogged("Unable to find the GUI style 'inside' in the skin 'First', event Layout"), 1);
    EXPECT_EQ(CountLogged("Unable to find the GUI style 'inside' in the skin 'First', event Repaint"), 1);
}

TEST_F(GUISkinTest, AStyleByNameComesFromTheCurrentSkinOrIsTheErrorStyleWithAnError)
{
    GUISkin_Instance* skin = NewSkin("Current");
    GUISkin_MakeCurrent(skin, nullptr);
    EXPECT_EQ(GUIStyle_op_Implicit(nullptr, ScriptingStringNew("Button"), nullptr), GUISkin_GetBuiltinStyle(skin, kSkinStyleButton));
    DestroyObjectHighLevel(::IDToPointer(skin->m_ObjectInstanceID));
    Log().clear();
    EXPECT_EQ(GUIStyle_op_Implicit(nullptr, ScriptingStringNew("Button"), nullptr), GUISkin_get_error(nullptr, nullptr));
    EXPECT_EQ(CountLogged("There is no current GUISkin"), 1);
}

TEST_F(GUISkinTest, ADestroyedSkinFindsNothingAndASkinWithoutCustomStylesStillBuildsItsCache)
{
    GUISkin_Instance* skin = NewSkin("Gone");
    DestroyObjectHighLevel(::IDToPointer(skin->m_ObjectInstanceID));
    Log().clear();
    EXPECT_EQ(Find(skin, "box"), nullptr);
    EXPECT_EQ(Find(nullptr, "box"), nullptr);
    EXPECT_EQ(CountLogged("The GUISkin has been destroyed"), 2);

    GUISkin_Instance* bare = NewSkin("Bare");
    Log().clear();
    GUISkin_set_customStyles(bare, nullptr, nullptr);
    EXPECT_EQ(CountLogged("no custom style array"), 1);
    EXPECT_EQ(Find(bare, "box"), GUISkin_GetBuiltinStyle(bare, kSkinStyleBox));
    EXPECT_NE(Find(bare, "box"), nullptr);
}

TEST_F(GUISkinTest, MakingASkinCurrentSetsTheDefaultFontAndRunsTheChangedCallbacksInOrder)
{
    Font* fonts[2];
    for (Font*& font : fonts)
    {
        font = static_cast<Font*>(Object::Produce(kClassID_Font, 0, kMemBaseObject, kRegisterLocking));
        ASSERT_NE(font, nullptr);
        font->SetDefaultValues();
    }
    GUISkin_Instance* skin = NewSkin("Fonts");
    GUISkin_Instance* elsewhere = NewSkin("Elsewhere");
    GUISkin_MakeCurrent(elsewhere, nullptr);
    GUISkin_set_font(skin, GetManagedWrapper(fonts[0]), nullptr);
    EXPECT_NE(GUIStyle().GetCurrentFont(), fonts[0]);  // not current: styles without a font keep theirs
    s_Changes.clear();
    Statics()->m_SkinChanged = DelegateCombine(NewDelegate(&SkinChangedDelegate_Class, nullptr, &s_FirstChange),
                                               NewDelegate(&SkinChangedDelegate_Class, nullptr, &s_SecondChange));
    GUISkin_MakeCurrent(skin, nullptr);
    EXPECT_EQ(GUISkin_get_current(nullptr, nullptr), skin);
    EXPECT_EQ(GUIStyle().GetCurrentFont(), fonts[0]);
    EXPECT_EQ(s_Changes, (std::vector<std::string>{"first", "second"}));
    // The current skin's font setter changes the default font too.
    GUISkin_set_font(skin, GetManagedWrapper(fonts[1]), nullptr);
    EXPECT_EQ(GUIStyle().GetCurrentFont(), fonts[1]);
    SetGUIDefaultFont(nullptr);
    for (Font* font : fonts)
        Object::DeleteObject(font);
}

TEST_F(GUISkinTest, TheEnumeratorWalksTheBuiltInStylesInCacheOrderThenTheCustomOnes)
{
    GUISkin_Instance* skin = NewSkin("Walk");
    GUIStyle_Instance* alpha = NamedStyle("Alpha");
    GUIStyle_Instance* beta = NamedStyle("Beta");
    GUISkin_set_customStyles(skin, Styles({alpha, beta}), nullptr);
    auto* enumerator = static_cast<ManagedArrayListEnumerator*>(GUISkin_GetEnumerator(skin, nullptr));
    std::vector<std::string> names;
    while (ArrayListEnumerator_MoveNext(enumerator, nullptr))
        names.push_back(Name(static_cast<GUIStyle_Instance*>(ArrayListEnumerator_get_Current(enumerator, nullptr))));
    ASSERT_EQ(names.size(), 22u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7),
              (std::vector<std::string>{"box", "button", "toggle", "label", "window", "text field", "text area"}));
    EXPECT_EQ(names[19], "scroll view");
    EXPECT_EQ(names[20], "Alpha");
    EXPECT_EQ(names[21], "Beta");
}

TEST_F(GUISkinTest, BeginGUIInstallsTheDefaultSkinOfTheSkinMode)
{
    GUISkin_Instance* skin = NewSkin("Default");
    s_DefaultSkin = skin;
    s_SkinModes.clear();
    ScopedCallDouble<InternalCalls::GUIUtility_Internal_GetDefaultSkin> defaultSkin([](int32_t skinMode) {
        s_SkinModes.push_back(skinMode);
        return s_DefaultSkin;
    });
    GUISkin_MakeCurrent(NewSkin("Before"), nullptr);
    GUISkin_Instance* during = nullptr;
    AddGUIBehaviour("Skinned", [&](MonoBehaviour&) { during = GUISkin_GetCurrentInGUI(nullptr, nullptr); });
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(during, skin);
    ASSERT_FALSE(s_SkinModes.empty());
    EXPECT_EQ(s_SkinModes.front(), 0);  // the game's skin mode
    // Outside a GUI call the skin is out of reach.
    EXPECT_TRUE(Raises([] { GUISkin_GetCurrentInGUI(nullptr, nullptr); }, ::ArgumentException_Class, "inside OnGUI"));
    s_DefaultSkin = nullptr;
}
