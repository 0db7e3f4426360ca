// The managed GUI controls in a script's OnGUI run by the GUI manager: the OnGUI check of every
// control, the repeat button's answers, texture drawing's placement by scale mode (the record that
// reaches Graphics.DrawTexture), groups and their clip, and windows whose function the GUI
// manager calls through GUI.CallWindowDelegate.
#include <gtest/gtest.h>
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/IMGUIScriptingClasses.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    class GUIControlsTest : public GUITest
    {
    protected:
        void SetUp() override
        {
            GUITest::SetUp();
            GUIStyle* native = nullptr;
            m_Style = static_cast<GUIStyle_Instance*>(NewManagedStyle(native));
            m_Root = ScriptingGCHandleNew(m_Style);
        }
        void TearDown() override
        {
            ScriptingGCHandleFree(m_Root);
            for (Object* object : m_Owned)
                Object::DeleteObject(object);
            GUITest::TearDown();
        }
        void Send(int64_t type, float x, float y)
        {
            GetGUIEventManager().QueueEvent(MakeEvent(type, x, y));
            GUIManager::ProcessQueuedEvents();
            GetGUIEventManager().Clear();
        }
        static int32_t EventType() { return Event_get_type(Event_get_current(nullptr, nullptr), nullptr); }
        Texture2D* Image(int32_t width, int32_t height)
        {
            auto* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kRegisterLocking));
            texture->SetDefaultValues();
            m_Owned.push_back(texture);
            EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1));
            return texture;
        }

        GUIStyle_Instance* m_Style = nullptr;
        uint32_t m_Root = 0;
        std::vector<Object*> m_Owned;
    };

    std::vector<InternalDrawTextureArguments> s_Drawn;
    void CaptureDraw(InternalDrawTextureArguments* arguments) { s_Drawn.push_back(*arguments); }
    ManagedObjectHeader* s_Blend = nullptr;
    ManagedObjectHeader* s_Blit = nullptr;
}

TEST_F(GUIControlsTest, ControlsAndTheSkinOutsideOnGUIRaiseTheArgumentException)
{
    const Rect r{0, 0, 10, 10};
    ManagedString* text = ScriptingStringNew("x");
    GUIContent_Instance* content = GUIContent_get_none(nullptr, nullptr);
    const struct
    {
        const char* what;
        std::function<void()> call;
    } calls[] = {
        {"Label", [&] { GUI_Label_TextStyle(nullptr, r, text, m_Style, nullptr); }},
        {"Box", [&] { GUI_Box_TextStyle(nullptr, r, text, m_Style, nullptr); }},
        {"Button", [&] { GUI_Button_TextStyle(nullptr, r, text, m_Style, nullptr); }},
        {"RepeatButton", [&] { GUI_RepeatButton(nullptr, r, content, m_Style, nullptr); }},
        {"Toggle", [&] { GUI_Toggle(nullptr, r, false, content, m_Style, nullptr); }},
        {"DrawTexture", [&] { GUI_DrawTexture(nullptr, r, nullptr, nullptr); }},
        {"BeginGroup", [&] { GUI_BeginGroup(nullptr, r, nullptr); }},
        {"EndGroup", [&] { GUI_EndGroup(nullptr, nullptr); }},
        {"Window", [&] { GUI_Window_Style(nullptr, 1, r, nullptr, text, m_Style, nullptr); }},
        {"get_skin", [&] { GUI_get_skin(nullptr, nullptr); }},
        {"set_skin", [&] { GUI_set_skin(nullptr, nullptr, nullptr); }},
    };
    for (const auto& c : calls)
        EXPECT_TRUE(Raises(c.call, ::ArgumentException_Class, "You can only call GUI functions from inside OnGUI.")) << c.what;
}

TEST_F(GUIControlsTest, ARepeatButtonIsTrueWhileHeldInsideAndOnTheReleaseInsideOnly)
{
    const Rect rect{10, 10, 100, 30};
    std::vector<std::pair<int32_t, bool>> answers;
    AddGUIBehaviour("Repeat", [&](MonoBehaviour&) {
        const int32_t type = EventType();
        const bool pressed = GUI_RepeatButton(nullptr, rect, GUIContent_get_none(nullptr, nullptr), m_Style, nullptr);
        if (type != kEventLayout)
            answers.emplace_back(type, pressed);
    });
    using Answers = std::vector<std::pair<int32_t, bool>>;

    Send(InputEvent::kMouseDown, 20, 20);
    GUIManager::RepaintDisplay(0);
    Send(InputEvent::kMouseUp, 30, 20);
    EXPECT_EQ(answers, (Answers{{kEventMouseDown, false}, {kEventRepaint, true}, {kEventMouseUp, true}}));
    EXPECT_EQ(GUIUtility_get_hotControl(nullptr, nullptr), 0);

    answers.clear();
    Send(InputEvent::kMouseDown, 20, 20);
    Send(InputEvent::kMouseUp, 300, 20);  // released outside
    Send(InputEvent::kMouseUp, 20, 20);   // not the hot control any more
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(answers, (Answers{{kEventMouseDown, false}, {kEventMouseUp, false}, {kEventMouseUp, false}, {kEventRepaint, false}}));
}

TEST_F(GUIControlsTest, DrawTexturePlacesTheTextureByScaleModeInRepaintsOnly)
{
    s_Drawn.clear();
    s_Blend = NewNativeRecordObject();
    s_Blit = NewNativeRecordObject();
    const uint32_t blendRoot = ScriptingGCHandleNew(s_Blend), blitRoot = ScriptingGCHandleNew(s_Blit);
    ScopedCallDouble<InternalCalls::Graphics_DrawTexture> draw(&CaptureDraw);
    ScopedCallDouble<InternalCalls::GUI_get_blendMaterial> blend([] { return s_Blend; });
    ScopedCallDouble<InternalCalls::GUI_get_blitMaterial> blit([] { return s_Blit; });
    // The texture's size calls belong to the texture library's bindings, which this binary does not
    // register: the test's answer the texture's size (64 x 32) for the rest of the run.
    RegisterInternalCallDouble<InternalCalls::Texture_Internal_GetWidth>([](Object_Instance*) { return int32_t(64); });
    RegisterInternalCallDouble<InternalCalls::Texture_Internal_GetHeight>([](Object_Instance*) { return int32_t(32); });
    InternalCalls::Texture_Internal_GetWidth::slot.store(nullptr);
    InternalCalls::Texture_Internal_GetHeight::slot.store(nullptr);
    ManagedObjectHeader* wide = static_cast<ManagedObjectHeader*>(GetManagedWrapper(Image(64, 32)));

    const struct
    {
        const char* what;
        int32_t mode;
        bool blend;
        float aspect;
        Rect screen, source;
    } cases[] = {
        {"stretch", 0, true, 0, {10, 20, 40, 40}, {0, 0, 1, 1}},
        {"crop", 1, true, 0, {10, 20, 40, 40}, {0.25f, 0, 0.5f, 1}},
        {"fit", 2, true, 0, {10, 30, 40, 20}, {0, 0, 1, 1}},
        {"fit with an aspect of its own", 2, false, 0.5f, {20, 20, 20, 40}, {0, 0, 1, 1}},
    };
    bool drawnOutsideRepaint = false;
    AddGUIBehaviour("Texture", [&](MonoBehaviour&) {
        const size_t before = s_Drawn.size();
        GUI_set_color(nullptr, Color{1, 0.5f, 2, -1}, nullptr);
        for (const auto& c : cases)
            GUI_DrawTexture_Full(nullptr, Rect{10, 20, 40, 40}, wide, c.mode, c.blend, c.aspect, nullptr);
        GUI_DrawTexture_Full(nullptr, Rect{10, 20, 40, 40}, wide, 3, true, 0, nullptr);  // no such mode
        GUI_DrawTexture(nullptr, Rect{0, 0, 5, 5}, nullptr, nullptr);                      // a warning
        if (EventType() != kEventRepaint && s_Drawn.size() != before)
            drawnOutsideRepaint = true;
    });
    Log().clear();
    GUIManager::RepaintDisplay(0);
    EXPECT_FALSE(drawnOutsideRepaint);
    ASSERT_EQ(s_Drawn.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const InternalDrawTextureArguments& a = s_Drawn[i];
        const auto& c = cases[i];
        EXPECT_EQ(Rect_op_Equality(nullptr, a.screenRect, c.screen, nullptr), 1) << c.what;
        EXPECT_EQ(Rect_op_Equality(nullptr, a.sourceRect, c.source, nullptr), 1) << c.what;
        EXPECT_EQ(a.texture, wide) << c.what;
        EXPECT_EQ(a.mat, c.blend ? s_Blend : s_Blit) << c.what;
        EXPECT_EQ(a.leftBorder | a.rightBorder | a.topBorder | a.bottomBorder, 0) << c.what;
        // The tint clamped, times 255, truncated.
        EXPECT_EQ(a.color.r, 255);
        EXPECT_EQ(a.color.g, 127);
        EXPECT_EQ(a.color.b, 255);
        EXPECT_EQ(a.color.a, 0);
    }
    EXPECT_EQ(CountLogged("GUI.DrawTexture was given a null or destroyed texture"), 1);
    ScriptingGCHandleFree(blendRoot);
    ScriptingGCHandleFree(blitRoot);
}

TEST_F(GUIControlsTest, AGroupWithoutContentOrStyleLeavesTheMouseAloneAndClipsItsContents)
{
    const Rect group{50, 40, 100, 60};
    const struct
    {
        const char* what;
        bool styled;
        int32_t mouseUsed;
    } cases[] = {{"none and none", false, 0}, {"a style", true, 1}};
    for (const auto& c : cases)
    {
        int32_t mouseUsed = -1;
        Vector2 inside{};
        MonoBehaviour& behaviour = AddGUIBehaviour("Group", [&](MonoBehaviour&) {
            GetCurrentGUIState().m_MouseUsed = 0;
            if (c.styled)
                GUI_BeginGroup_Content(nullptr, group, GUIContent_get_none(nullptr, nullptr), m_Style, nullptr);
            else
                GUI_BeginGroup(nullptr, group, nullptr);
            if (EventType() == kEventMouseDown)
            {
                mouseUsed = GetCurrentGUIState().m_MouseUsed;
                inside = Event_get_mousePosition(Event_get_current(nullptr, nullptr), nullptr);
            }
            GUI_EndGroup(nullptr, nullptr);
        });
        Send(InputEvent::kMouseDown, 60, 50);
        EXPECT_EQ(mouseUsed, c.mouseUsed) << c.what;
        EXPECT_FLOAT_EQ(inside.x, 10) << c.what;  // in the group's own coordinates
        EXPECT_FLOAT_EQ(inside.y, 10) << c.what;
        EXPECT_EQ(CountLogged("GUIClip"), 0) << c.what;  // pushes and pops balanced
        behaviour.GetGameObject().SetActive(false);
    }
}

TEST_F(GUIControlsTest, TheGUIManagerCallsAWindowsFunctionThroughTheManagedGUI)
{
    EXPECT_NE(GetIMGUIScriptingClasses().gui_CallWindowDelegate, nullptr);
    std::vector<std::string> seen;
    SetWindowFunction([&](int id) { seen.push_back(std::to_string(id) + ":" + std::to_string(EventType())); });
    ManagedDelegate* function = static_cast<ManagedDelegate*>(FunctionObject());
    Rect placed{};
    AddGUIBehaviour("Windows", [&](MonoBehaviour&) {
        placed = GUI_Window_Style(nullptr, 7, Rect{10, 10, 80, 60}, function, ScriptingStringNew("title"), m_Style, nullptr);
    });
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"7:" + std::to_string(kEventLayout), "7:" + std::to_string(kEventRepaint)}));
    EXPECT_FLOAT_EQ(placed.width, 80);
    EXPECT_EQ(CountLogged("Exception"), 0);
}
