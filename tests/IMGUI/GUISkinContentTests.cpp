// The built-in skin as the content builder writes it, loaded from the built-in resources file:
// a managed GUISkin with the built-in font, twenty styles whose backgrounds are the skin's
// textures, no custom styles and the default settings, answered by Internal_GetDefaultSkin.
#include <gtest/gtest.h>
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/GUIDefaultSkin.h"
#include "Runtime/IMGUI/GUIUtilityScriptBindings.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Text/Font.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "tests/IMGUI/GUIDrawingTestSupport.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    class BuiltinSkinGLES : public GUIDrawingGLES
    {
    protected:
        void SetUp() override
        {
            GUIDrawingGLES::SetUp();
            if (HasFatalFailure())
                return;
            // The style class comes from the running GUI module, as in the player.
            CreateIMGUIModule();
        }
        void TearDown() override
        {
            DestroyIMGUIModule();
            GUIDrawingGLES::TearDown();
        }

        static std::string TextureName(InstanceID id)
        {
            Texture2D* texture = dynamic_pptr_cast<Texture2D>(::IDToPointer(id));
            return texture != nullptr ? texture->GetName() : "(none)";
        }
    };
}

TEST_P(BuiltinSkinGLES, TheBuiltInSkinLoadsWithItsFontTwentyStylesTheirTexturesAndTheDefaultSettings)
{
    MonoBehaviour* loaded = GetGUIDefaultSkin();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(std::string(loaded->GetName()), "GameSkin");
    ASSERT_EQ(loaded->GetScriptClass(), &GUISkin_Class);
    auto* skin = static_cast<GUISkin_Instance*>(loaded->GetInstance());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(GUIUtilityScriptBindings::Internal_GetDefaultSkin(0), skin);

    Font* font = dynamic_pptr_cast<Font>(ScriptingObjectGetCachedPtr(skin->m_Font));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(std::string(font->GetName()), "Arial");
    for (int32_t i = 0; i < kSkinBuiltinStyleCount; ++i)
    {
        ASSERT_NE(skin->m_BuiltinStyles[i], nullptr) << i;
        ASSERT_NE(skin->m_BuiltinStyles[i]->m_Handle, nullptr) << i;
        // Each style's state views were made after it was filled.
        EXPECT_NE(skin->m_BuiltinStyles[i]->m_States[kStyleNormal], nullptr) << i;
    }
    ASSERT_NE(skin->m_CustomStyles, nullptr);
    EXPECT_EQ(skin->m_CustomStyles->GetLength(), 0);

    // A few styles through the cache, with the textures and offsets the builder gave them.
    const struct
    {
        const char* name;
        GUISkinStyleIndex index;
        int state;
        const char* texture;
        RectOffset border;
    } styles[] = {
        {"box", kSkinStyleBox, GUIStyle::kNormal, "box", RectOffset{6, 6, 6, 6}},
        {"button", kSkinStyleButton, GUIStyle::kHover, "button hover", RectOffset{6, 6, 6, 6}},
        {"toggle", kSkinStyleToggle, GUIStyle::kOnNormal, "toggle on", RectOffset{14, 0, 14, 0}},
        {"text field", kSkinStyleTextField, GUIStyle::kFocused, "textfield on", RectOffset{4, 4, 4, 4}},
        {"window", kSkinStyleWindow, GUIStyle::kOnNormal, "window on", RectOffset{8, 8, 20, 8}},
        {"horizontal slider thumb", kSkinStyleHorizontalSliderThumb, GUIStyle::kActive, "slider thumb active", RectOffset{4, 4, 0, 0}},
        {"vertical scrollbar", kSkinStyleVerticalScrollbar, GUIStyle::kNormal, "vertical scrollbar", RectOffset{0, 0, 8, 8}},
    };
    for (const auto& s : styles)
    {
        GUIStyle_Instance* style = GUISkin_FindStyle(skin, ScriptingStringNew(s.name), nullptr);
        ASSERT_EQ(style, skin->m_BuiltinStyles[s.index]) << s.name;
        const GUIStyle& native = *static_cast<GUIStyle*>(style->m_Handle);
        EXPECT_EQ(Utf8(GUIStyle_get_name(style, nullptr)), s.name);
        EXPECT_EQ(TextureName(native.m_States[s.state].background), s.texture) << s.name;
        EXPECT_EQ(native.m_Border, s.border) << s.name;
    }
    EXPECT_TRUE(static_cast<GUIStyle*>(skin->m_BuiltinStyles[kSkinStyleTextArea]->m_Handle)->m_WordWrap);
    EXPECT_EQ(static_cast<GUIStyle*>(skin->m_BuiltinStyles[kSkinStyleScrollView]->m_Handle)->m_States[GUIStyle::kNormal].background, 0);

    GUISettings_Instance* settings = GUISkin_get_settings(skin, nullptr);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(GUISettings_get_doubleClickSelectsWord(settings, nullptr));
    EXPECT_TRUE(GUISettings_get_tripleClickSelectsLine(settings, nullptr));
    EXPECT_EQ(settings->m_CursorFlashSpeed, -1.0f);
    EXPECT_EQ(GUISettings_get_cursorFlashSpeed(settings, nullptr), 2.0f);  // the platform's period
    EXPECT_EQ(GUISettings_get_selectionColor(settings, nullptr).b, 1.0f);
    EXPECT_EQ(GUISettings_get_cursorColor(settings, nullptr).g, 1.0f);
    // Loaded once for the process.
    EXPECT_EQ(GetGUIDefaultSkin(), loaded);
}

INSTANTIATE_TEST_SUITE_P(API, BuiltinSkinGLES, ::testing::Values(3));
