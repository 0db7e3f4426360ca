// The GUI's binding block as the managed GUI reaches it: each of its calls, by managed class and
// method name, has a row of the internal-call list; the rows this library binds resolve by their
// signatures with their rows' types, and the rest wait in the list's waiting rows.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;

namespace
{
    struct ClassCalls
    {
        const char* className;
        const char* methods;  // blank-separated
    };
    const ClassCalls kGUICalls[] = {
        {"VexelEngine.Event", "Init Cleanup get_rawType get_type set_type GetTypeForControl Internal_GetMousePosition Internal_GetMouseDelta "
                              "get_modifiers set_modifiers get_clickCount get_character set_character get_commandName get_keyCode set_keyCode "
                              "Internal_SetNativeEvent set_displayIndex Use"},
        {"VexelEngine.GUI", "INTERNAL_get_color INTERNAL_set_color INTERNAL_set_backgroundColor INTERNAL_set_contentColor set_changed "
                            "get_enabled set_enabled INTERNAL_CALL_DoLabel INTERNAL_CALL_DoButton INTERNAL_CALL_DoToggle get_blendMaterial "
                            "get_blitMaterial SetNextControlName FocusControl get_usePageScrollbars InternalRepaintEditorWindow "
                            "INTERNAL_CALL_DoWindow BringWindowToFront FocusWindow"},
        {"VexelEngine.GUILayoutUtility", "INTERNAL_CALL_Internal_GetWindowRect INTERNAL_CALL_Internal_MoveWindow"},
        {"VexelEngine.GUISettings", "Internal_GetCursorFlashSpeed"},
        {"VexelEngine.GUIStyleState", "Init Cleanup GetBackgroundInternal GetBackgroundInternalFromDeserialization INTERNAL_set_textColor"},
        {"VexelEngine.GUIStyle",
         "Init InitCopy Cleanup get_name set_name GetStyleStatePtr AssignStyleState GetRectOffsetPtr AssignRectOffset get_imagePosition "
         "set_imagePosition get_alignment set_alignment get_wordWrap set_wordWrap get_clipping set_clipping get_fixedWidth set_fixedWidth "
         "get_fixedHeight set_fixedHeight get_stretchWidth set_stretchWidth get_stretchHeight set_stretchHeight get_fontSize set_fontSize "
         "get_fontStyle set_fontStyle get_richText set_richText INTERNAL_get_contentOffset INTERNAL_set_contentOffset "
         "INTERNAL_get_Internal_clipOffset INTERNAL_set_Internal_clipOffset SetFontInternal GetFontInternal "
         "GetFontInternalDuringLoadingThread Internal_GetLineHeight Internal_Draw INTERNAL_CALL_Internal_Draw2 "
         "INTERNAL_CALL_Internal_DrawPrefixLabel Internal_GetCursorFlashOffset INTERNAL_CALL_Internal_DrawCursor "
         "Internal_DrawWithTextSelection SetDefaultFont INTERNAL_CALL_Internal_GetCursorPixelPosition "
         "INTERNAL_CALL_Internal_GetCursorStringIndex Internal_GetNumCharactersThatFitWithinWidth Internal_CalcSize "
         "INTERNAL_CALL_Internal_CalcSizeWithConstraints Internal_CalcHeight Internal_CalcMinMaxWidth"},
        {"VexelEngine.GUIUtility", "Internal_GetPixelsPerPoint GetControlID INTERNAL_CALL_Internal_GetNextControlID2 Internal_GetHotControl "
                                   "Internal_SetHotControl get_keyboardControl set_keyboardControl get_systemCopyBuffer set_systemCopyBuffer "
                                   "Internal_GetDefaultSkin Internal_ExitGUI Internal_GetGUIDepth set_mouseUsed set_textFieldInput"},
        {"VexelEngine.GUIClip", "INTERNAL_CALL_Push Pop"},
    };

    template<class Row>
    bool Resolves()
    {
        try
        {
            return ByName<Row>() != nullptr;
        }
        catch (const KavrelExceptionWrapper&)
        {
            return false;
        }
    }

    struct ListedRow
    {
        const char* signature;
        bool (*resolves)();
    };
#define VEXEL_LISTED_ROW(Id, Signature, ...) {Signature, &Resolves<VexelEngine::InternalCalls::Id>},
    const ListedRow kRows[] = {VEXEL_INTERNAL_CALLS(VEXEL_LISTED_ROW)};
#undef VEXEL_LISTED_ROW
#define VEXEL_ROW_SIGNATURE(Id, ...) std::string(VexelEngine::InternalCalls::Id::kSignature),
    const std::set<std::string> kBound = {VEXEL_IMGUI_INTERNAL_CALL_BINDINGS(VEXEL_ROW_SIGNATURE)};
    const std::set<std::string> kWaiting = {VEXEL_INTERNAL_CALLS_WAITING(VEXEL_ROW_SIGNATURE)};
#undef VEXEL_ROW_SIGNATURE

    const ListedRow* FindRow(const std::string& name)
    {
        for (const ListedRow& row : kRows)
            if (std::strncmp(row.signature, name.c_str(), name.size()) == 0 && row.signature[name.size()] == '(')
                return &row;
        return nullptr;
    }
}

TEST(IMGUIBindings, EveryCallOfTheManagedGUIHasABoundRowThatResolves)
{
    size_t calls = 0, bound = 0;
    std::set<std::string> waiting;
    for (const ClassCalls& c : kGUICalls)
    {
        std::istringstream methods(c.methods);
        std::string method;
        while (methods >> method)
        {
            const std::string name = std::string(c.className) + "::" + method;
            ++calls;
            const ListedRow* row = FindRow(name);
            if (row == nullptr)
            {
                ADD_FAILURE() << "no row for " << name;
                continue;
            }
            if (kBound.count(row->signature) != 0)
            {
                ++bound;
                EXPECT_TRUE(row->resolves()) << row->signature;
                EXPECT_EQ(kWaiting.count(row->signature), 0u) << row->signature;
            }
            else
            {
                EXPECT_EQ(kWaiting.count(row->signature), 1u) << row->signature << " is neither bound nor waiting";
                waiting.insert(method);
            }
        }
    }
    // Nothing of the managed GUI waits: the default skin came with the built-in skin's content.
    EXPECT_EQ(waiting, std::set<std::string>{});
    EXPECT_GT(bound, 0u);
}
