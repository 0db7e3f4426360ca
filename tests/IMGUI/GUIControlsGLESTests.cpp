// A script's OnGUI on the built-in skin, run by the GUI manager on Mesa: a label, a button, a
// toggle, two windows and a horizontal slider, driven by touches injected on the shell's main view
// through the touch stand-in, which the engine's touch layer turns into the GUI's pointer events
// once a frame: a tap inside the button answers true once, the toggle flips, a touch on the back
// window brings it to the front, and the slider follows a drag. The first repaint reads back as the
// skin's textures over the laid-out rects with the text module's glyphs.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "Classes/UI/VexelView.h"
#include "Platform/UIKit/UITouch.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/GUIDefaultSkin.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Platform/iOS/TouchInput.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "tests/IMGUI/GUIDrawingTestSupport.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    void NoWindowContents(void*, int32_t, const MethodRecord*) {}
    ManagedClassRecord* const s_IntParameter[] = {&::Int32_Class};
    MethodRecord s_NoWindowContents = WithParameterClasses(MakeMethod<&NoWindowContents>("NoWindowContents", kMethodStatic), s_IntParameter);

    class GUIControlsGLES : public GUIDrawingGLES
    {
    protected:
        void SetUp() override
        {
            GUIDrawingGLES::SetUp();
            if (HasFatalFailure())
                return;
            GetGUIEventManager().Clear();
            CreateIMGUIModule();
            m_Function = NewDelegate(&WindowFunction_Class, nullptr, &s_NoWindowContents);
            m_Root = ScriptingGCHandleNew(m_Function);
            m_Input = static_cast<InputManager*>(Object::Produce(InputManager::kClassID, 0, kMemManager, kRegisterLocking));
            m_PreviousInput = GetManagerFromContext(kInputManager);
            SetManagerInContext(kInputManager, m_Input);
            // The view's points are the screen's pixels, so a touch lands on the GUI pixel under it.
            m_Touches.reset(new TouchScreenForTests(int(TargetSize().x), int(TargetSize().y)));
        }
        void TearDown() override
        {
            m_Touches.reset();
            if (m_Input != nullptr)
            {
                SetManagerInContext(kInputManager, m_PreviousInput);
                Object::DeleteObject(m_Input);
            }
            DestroyOnGUIBehaviours(m_Behaviours);
            if (m_Root != 0)
                ScriptingGCHandleFree(m_Root);
            DestroyIMGUIModule();
            GetGUIEventManager().Clear();
            GUIDrawingGLES::TearDown();
        }
        // One frame's input: the touch layer settles the frame's touches and queues the pointer
        // events it derives, which the GUI manager hands to OnGUI.
        void Frame()
        {
            m_Input->NewInputFrame();
            UpdateTouches();
            GUIManager::ProcessQueuedEvents();
            GetGUIEventManager().Clear();
        }
        double Now() { return m_Time += 0.05; }
        UITouch* Press(float x, float y)
        {
            UITouch* touch = m_Touches->Injector().Begin(m_Touches->View(), CGPoint{x, y}, Now());
            Frame();
            return touch;
        }
        void MoveTo(UITouch* touch, float x, float y)
        {
            m_Touches->Injector().Move(touch, CGPoint{x, y}, Now());
            Frame();
        }
        void Lift(UITouch* touch)
        {
            m_Touches->Injector().End(touch, Now());
            Frame();
        }
        // Began and ended between two frames: pressed in the first, lifted in the second.
        void Tap(float x, float y)
        {
            m_Touches->Injector().Tap(m_Touches->View(), CGPoint{x, y}, Now());
            Frame();
            Frame();
        }
        int32_t FrontWindow()
        {
            // Between events the windows are kept by the GUI manager with the display's keyboard state.
            GUIWindowState* windows = GetGUIManager()->GetKeyboardState(0).windows;
            return windows != nullptr && windows->GetWindowCount() > 0 ? windows->GetWindowAt(0)->id : -1;
        }

        // One behaviour whose OnGUI declares a label, a button, a toggle, a slider and two windows.
        void AddControls()
        {
            AddOnGUIBehaviour(m_Behaviours, "Controls", [this](MonoBehaviour&) {
                m_SkinInOnGUI = GUI_get_skin(nullptr, nullptr);
                GUI_Label_Text(nullptr, Rect{10, 10, 100, 20}, ScriptingStringNew("Score"), nullptr);
                m_Clicks += GUI_Button_Text(nullptr, Rect{10, 40, 80, 30}, ScriptingStringNew("Go"), nullptr) ? 1 : 0;
                m_Toggle = GUI_Toggle_Text(nullptr, Rect{100, 40, 80, 20}, m_Toggle, ScriptingStringNew("Sound"), nullptr) != 0;
                m_Slider = GUI_HorizontalSlider_Default(nullptr, Rect{10, 90, 112, 20}, m_Slider, 0, 100, nullptr);
                GUI_Window(nullptr, 1, Rect{190, 10, 100, 60}, m_Function, ScriptingStringNew("One"), nullptr);
                GUI_Window(nullptr, 2, Rect{210, 40, 100, 60}, m_Function, ScriptingStringNew("Two"), nullptr);
            });
        }

        int m_Clicks = 0;
        bool m_Toggle = false;
        float m_Slider = 0;
        GUISkin_Instance* m_SkinInOnGUI = nullptr;
        std::vector<GameObject*> m_Behaviours;
        ManagedDelegate* m_Function = nullptr;
        uint32_t m_Root = 0;
        InputManager* m_Input = nullptr;
        GameManager* m_PreviousInput = nullptr;
        std::unique_ptr<TouchScreenForTests> m_Touches;
        double m_Time = 1.0;
    };
}

TEST_P(GUIControlsGLES, AScriptsControlsOnTheBuiltInSkinAnswerInjectedTouches)
{
    ASSERT_NE(GetGUIDefaultSkin(), nullptr);
    AddControls();
    GUIManager::RepaintDisplay(0);
    ASSERT_NE(m_SkinInOnGUI, nullptr);
    EXPECT_EQ(static_cast<MonoBehaviour*>(ScriptingObjectGetCachedPtr(m_SkinInOnGUI)), GetGUIDefaultSkin());
    EXPECT_EQ(CountLogged("Exception"), 0);

    Tap(50, 55);
    EXPECT_EQ(m_Clicks, 1);
    GUIManager::RepaintDisplay(0);
    Frame();
    EXPECT_EQ(m_Clicks, 1);  // true once only
    Tap(5, 55);              // beside the button
    EXPECT_EQ(m_Clicks, 1);
    // A finger that slides off the button before it lifts does not click it.
    UITouch* slid = Press(50, 55);
    MoveTo(slid, 50, 80);
    Lift(slid);
    EXPECT_EQ(m_Clicks, 1);

    Tap(110, 50);
    EXPECT_TRUE(m_Toggle);
    Tap(110, 50);
    EXPECT_FALSE(m_Toggle);

    // Windows just created keep their declaration order: "One" in front.
    ASSERT_EQ(FrontWindow(), 1);
    Tap(300, 95);  // a corner only the back window covers
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(FrontWindow(), 2);
    Tap(195, 15);
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(FrontWindow(), 1);

    // The skin's slider: a press on the track jumps, the drag follows the finger.
    UITouch* finger = Press(60, 100);
    const float pressed = m_Slider;
    EXPECT_GT(pressed, 0);
    MoveTo(finger, 80, 100);
    EXPECT_GT(m_Slider, pressed);
    Lift(finger);
    const float released = m_Slider;
    // A drag that starts off the slider leaves it alone.
    UITouch* elsewhere = Press(150, 80);
    MoveTo(elsewhere, 20, 100);
    Lift(elsewhere);
    EXPECT_FLOAT_EQ(m_Slider, released);
    EXPECT_EQ(CountLogged("Exception"), 0);

    // Outside OnGUI the same calls are refused.
    EXPECT_TRUE(Raises([] { GUI_Label_Text(nullptr, Rect{0, 0, 1, 1}, ScriptingStringNew("x"), nullptr); }, ::ArgumentException_Class,
                       "You can only call GUI functions from inside OnGUI."));
}

namespace
{
    const ColorRGBA32 kBlack(0, 0, 0, 255);

    const GUIStyle& SkinStyle(GUISkinStyleIndex index)
    {
        auto* skin = static_cast<GUISkin_Instance*>(GetGUIDefaultSkin()->GetInstance());
        return *static_cast<GUIStyle*>(skin->m_BuiltinStyles[index]->m_Handle);
    }

    uint8_t Channel(float v) { return uint8_t(std::floor(v * 255.0f + 0.5f)); }

    // The style's look in the state over the rect: its background in nine cells with its borders,
    // then its text laid out by the text module in the padded rect, in the state's text colour.
    void DescribeStyle(GUIImage& image, const GUIStyle& style, int state, const Rectf& rect, const char* text, Texture2D& atlas)
    {
        const Rectf drawn = style.GetDrawRect(rect);
        const GUIStyleState& look = style.m_States[state];
        if (Texture2D* background = dynamic_pptr_cast<Texture2D>(::IDToPointer(look.background)))
            image.DrawNineSlice(drawn, *background, style.m_Border);
        if (text == nullptr)
            return;
        const UTF16String content(text);
        const Rectf padded(drawn.x + float(style.m_Padding.left), drawn.y + float(style.m_Padding.top),
                           drawn.width - float(style.m_Padding.left + style.m_Padding.right),
                           drawn.height - float(style.m_Padding.top + style.m_Padding.bottom));
        TextMeshGenerator* generator =
            GetTextMeshGenerator(content, style.GetCurrentFont(), style.m_Alignment, TextMeshGenerator::kAlignmentFromAnchor, style.m_RichText,
                                 true, ColorRGBA32(255, 255, 255, 255), style.m_FontSize, style.m_WordWrap ? padded.width : 0.0f, 16.0f,
                                 1.0f, 1.0f, style.m_FontStyle);
        ASSERT_NE(generator, nullptr) << text;
        ASSERT_GT(generator->rect.width, 4.0f) << text;
        Rectf imageRect, textRect;
        Vector2f total;
        style.CalcContentRects(padded, Vector2f(0, 0), Vector2f(generator->rect.width, generator->rect.height), imageRect, textRect, total);
        const ColorRGBA& c = look.textColor;
        image.DrawText(*generator, generator->GetTextOffset(textRect), atlas, ColorRGBA32(Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)));
    }
}

// The first repaint on the built-in skin, nothing hovered: each control's style over its rect (the
// backgrounds in nine cells as the GUI shaders sample them, then the text), the windows last, the
// back one first; neither window has focus.
TEST_P(GUIControlsGLES, TheFirstRepaintDrawsTheSkinsTexturesOverTheLaidOutRects)
{
    ASSERT_NE(GetGUIDefaultSkin(), nullptr);
    AddControls();
    BeginRepaint(kBlack);
    GUIManager::RepaintDisplay(0);
    const std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    EXPECT_EQ(CountLogged("Exception"), 0);
    ASSERT_EQ(FrontWindow(), 1);

    Texture2D* atlas = FontTexture();
    ASSERT_NE(atlas, nullptr);
    GUIImage expected(320, 128, kBlack);
    DescribeStyle(expected, SkinStyle(kSkinStyleLabel), GUIStyle::kNormal, Rectf(10, 10, 100, 20), "Score", *atlas);
    DescribeStyle(expected, SkinStyle(kSkinStyleButton), GUIStyle::kNormal, Rectf(10, 40, 80, 30), "Go", *atlas);
    DescribeStyle(expected, SkinStyle(kSkinStyleToggle), GUIStyle::kNormal, Rectf(100, 40, 80, 20), "Sound", *atlas);
    // The track takes the slider's rect; the thumb, at the start for 0, takes the track's height.
    DescribeStyle(expected, SkinStyle(kSkinStyleHorizontalSlider), GUIStyle::kNormal, Rectf(10, 90, 112, 20), nullptr, *atlas);
    DescribeStyle(expected, SkinStyle(kSkinStyleHorizontalSliderThumb), GUIStyle::kNormal, Rectf(10, 90, 10, 20), nullptr, *atlas);
    DescribeStyle(expected, SkinStyle(kSkinStyleWindow), GUIStyle::kNormal, Rectf(210, 40, 100, 60), "Two", *atlas);
    DescribeStyle(expected, SkinStyle(kSkinStyleWindow), GUIStyle::kNormal, Rectf(190, 10, 100, 60), "One", *atlas);
    // Filtering and blending on the device round within a few levels of the description's.
    ExpectGUIImage("gui-controls-skin", expected, pixels, 3);
}

INSTANTIATE_TEST_SUITE_P(API, GUIControlsGLES, ::testing::Values(3, 2));
