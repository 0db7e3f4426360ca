// The binder's shorter forms against their full forms: each short call, made in a fresh process,
// leaves the same export texts, listening state, modifier keys and answer as the full call with the
// omitted values filled in; undefined names in the by-name forms log and change nothing; each
// overload is reachable by its managed name and argument count; the six retired operations log
// their one line and change nothing.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "tests/Game/Core/Input/InputBinderScene.h"

namespace
{
    ManagedString* FormText(const char* text) { return BinderText(text); }
    constexpr double kFormFrame = 1.0 / 60.0;

    class InputBinderFormsTest : public InputBinderSceneTest
    {
    protected:
        // A fresh process on a device with nothing stored: two bindings, configured settings that
        // differ from each other (set on the statics, as the component's fields would), and capture
        // flags 1 0 1 0 1, unlike their initial values, with the listening ended.
        void Fresh()
        {
            RestartProcess();
            InputBinder_DeleteStoredBindings(nullptr, nullptr);
            InputBinder_Statics* statics = InputBinderStatics();
            statics->sensitivity = 2.0f;
            statics->gravity = 5.0f;
            statics->deadZone = 0.125f;
            InputBinder_DefineButtonTwoKeys(nullptr, FormText("Fire"), FormText("Space"), FormText("LetterA"), nullptr);
            InputBinder_DefineButtonOneKey(nullptr, FormText("Jump"), FormText("LetterW"), nullptr);
            StartBinder();
            InputBinder_StartListeningAt(nullptr, 1, 2, 1, 0, 1, 0, 1, nullptr);
            Step(kFormFrame);
            statics->listening = 0;
        }

        // Everything a form can change, and its answer.
        std::string Fingerprint(const std::string& answer)
        {
            InputBinder_Statics* s = InputBinderStatics();
            std::string modifiers;
            for (int32_t i = 0; i < List_get_Count(s->modifierKeys); ++i)
                modifiers += std::to_string(List_get_Item<int32_t>(s->modifierKeys, i)) + ",";
            return BinderUtf8(InputBinder_ExportAll(nullptr, nullptr)) + " | listening " + std::to_string(s->listening) + " " +
                   std::to_string(s->listenedBinding) + "/" + std::to_string(s->listenedSlot) + " flags " +
                   std::to_string(s->captureMouseMovement) + std::to_string(s->captureMouseButtons) + std::to_string(s->captureJoystickAxes) +
                   std::to_string(s->captureJoystickButtons) + std::to_string(s->captureKeyboard) + " modifiers " + modifiers +
                   " | answer " + answer;
        }

        std::string Run(const std::function<std::string()>& call)
        {
            Fresh();
            return Fingerprint(call());
        }
    };

    using FormCall = std::function<std::string()>;
    const std::string kNone;

    std::string Text(ManagedString* text) { return BinderUtf8(text); }

    struct FormCase
    {
        const char* form;
        FormCall shortForm;
        FormCall fullForm;
    };
}

TEST_F(InputBinderFormsTest, EachShorterFormDoesWhatItsFullFormDoesWithTheOmittedValuesFilledIn)
{
    auto T = FormText;
    const FormCase cases[] = {
        {"DefineButton, three inputs",
         [&] { InputBinder_DefineButtonThreeKeys(nullptr, T("Dash"), T("LetterD"), T("LetterE"), T("LetterF"), nullptr); return kNone; },
         [&] { InputBinder_DefineButton(nullptr, T("Dash"), T("LetterD"), T("LetterE"), T("LetterF"), T("LetterE"), nullptr); return kNone; }},
        {"DefineAxis (sensitivity)",
         [&] { InputBinder_DefineAxisSensitivity(nullptr, T("Move"), T("Fire"), T("Jump"), 7.0f, nullptr); return kNone; },
         [&] { InputBinder_DefineAxis(nullptr, T("Move"), T("Fire"), T("Jump"), 7.0f, 5.0f, 0.125f, nullptr); return kNone; }},
        {"DefineAxis (sensitivity, gravity)",
         [&] { InputBinder_DefineAxisSensitivityGravity(nullptr, T("Move"), T("Fire"), T("Jump"), 7.0f, 9.0f, nullptr); return kNone; },
         [&] { InputBinder_DefineAxis(nullptr, T("Move"), T("Fire"), T("Jump"), 7.0f, 9.0f, 0.125f, nullptr); return kNone; }},
        {"DefineAxisDefaults",
         [&] { InputBinder_DefineAxisDefaults(nullptr, T("Move"), T("Fire"), T("Jump"), nullptr); return kNone; },
         [&] { InputBinder_DefineAxis(nullptr, T("Move"), T("Fire"), T("Jump"), 2.0f, 5.0f, 0.125f, nullptr); return kNone; }},
        {"DefineAxis (binding)",
         [&] { InputBinder_DefineAxisOne(nullptr, T("Lift"), T("Jump"), nullptr); return kNone; },
         [&] { InputBinder_DefineAxis(nullptr, T("Lift"), T("Jump"), T(kInputNoSecondBinding), 2.0f, 5.0f, 0.125f, nullptr); return kNone; }},
        {"DefineAxis (binding, sensitivity)",
         [&] { InputBinder_DefineAxisOneSensitivity(nullptr, T("Lift"), T("Jump"), 7.0f, nullptr); return kNone; },
         [&] { InputBinder_DefineAxis(nullptr, T("Lift"), T("Jump"), T(kInputNoSecondBinding), 7.0f, 5.0f, 0.125f, nullptr); return kNone; }},
        {"DefineAxis (binding, sensitivity, gravity)",
         [&] { InputBinder_DefineAxisOneSensitivityGravity(nullptr, T("Lift"), T("Jump"), 7.0f, 9.0f, nullptr); return kNone; },
         [&] { InputBinder_DefineAxis(nullptr, T("Lift"), T("Jump"), T(kInputNoSecondBinding), 7.0f, 9.0f, 0.125f, nullptr); return kNone; }},
        {"DefineAxis (binding, sensitivity, gravity, dead zone)",
         [&] { InputBinder_DefineAxisOneFull(nullptr, T("Lift"), T("Jump"), 7.0f, 9.0f, 0.5f, nullptr); return kNone; },
         [&] { InputBinder_DefineAxis(nullptr, T("Lift"), T("Jump"), T(kInputNoSecondBinding), 7.0f, 9.0f, 0.5f, nullptr); return kNone; }},
        {"StartListening (index)",
         [&] { InputBinder_StartListeningIndex(nullptr, 0, nullptr); return kNone; },
         [&] { InputBinder_StartListeningAt(nullptr, 0, 1, 1, 0, 1, 0, 1, nullptr); return kNone; }},
        {"StartListening (index, slot)",
         [&] { InputBinder_StartListening(nullptr, 0, 2, nullptr); return kNone; },
         [&] { InputBinder_StartListeningAt(nullptr, 0, 2, 1, 0, 1, 0, 1, nullptr); return kNone; }},
        {"StartListening (index, slot, one flag)",
         [&] { InputBinder_StartListening3(nullptr, 0, 2, 0, nullptr); return kNone; },
         [&] { InputBinder_StartListeningAt(nullptr, 0, 2, 0, 0, 1, 0, 1, nullptr); return kNone; }},
        {"StartListening (index, slot, two flags)",
         [&] { InputBinder_StartListening4(nullptr, 0, 2, 0, 1, nullptr); return kNone; },
         [&] { InputBinder_StartListeningAt(nullptr, 0, 2, 0, 1, 1, 0, 1, nullptr); return kNone; }},
        {"StartListening (index, slot, three flags)",
         [&] { InputBinder_StartListening5(nullptr, 0, 2, 0, 1, 0, nullptr); return kNone; },
         [&] { InputBinder_StartListeningAt(nullptr, 0, 2, 0, 1, 0, 0, 1, nullptr); return kNone; }},
        {"StartListening (index, slot, four flags)",
         [&] { InputBinder_StartListening6(nullptr, 0, 2, 0, 1, 0, 1, nullptr); return kNone; },
         [&] { InputBinder_StartListeningAt(nullptr, 0, 2, 0, 1, 0, 1, 1, nullptr); return kNone; }},
        {"StartListening (name)",
         [&] { InputBinder_StartListeningName(nullptr, T("Jump"), nullptr); return kNone; },
         [&] { InputBinder_StartListeningAt(nullptr, 1, 1, 1, 0, 1, 0, 1, nullptr); return kNone; }},
        {"StartListening (name, slot)",
         [&] { InputBinder_StartListeningByName(nullptr, T("Jump"), 2, nullptr); return kNone; },
         [&] { InputBinder_StartListeningAt(nullptr, 1, 2, 1, 0, 1, 0, 1, nullptr); return kNone; }},
        {"StartListening (name, slot, one flag)",
         [&] { InputBinder_StartListeningByName3(nullptr, T("Jump"), 2, 0, nullptr); return kNone; },
         [&] { InputBinder_StartListeningAt(nullptr, 1, 2, 0, 0, 1, 0, 1, nullptr); return kNone; }},
        {"StartListening (name, slot, two flags)",
         [&] { InputBinder_StartListeningByName4(nullptr, T("Jump"), 2, 0, 1, nullptr); return kNone; },
         [&] { InputBinder_StartListeningAt(nullptr, 1, 2, 0, 1, 1, 0, 1, nullptr); return kNone; }},
        {"StartListening (name, slot, three flags)",
         [&] { InputBinder_StartListeningByName5(nullptr, T("Jump"), 2, 0, 1, 0, nullptr); return kNone; },
         [&] { InputBinder_StartListeningAt(nullptr, 1, 2, 0, 1, 0, 0, 1, nullptr); return kNone; }},
        {"StartListening (name, slot, four flags)",
         [&] { InputBinder_StartListeningByName6(nullptr, T("Jump"), 2, 0, 1, 0, 1, nullptr); return kNone; },
         [&] { InputBinder_StartListeningAt(nullptr, 1, 2, 0, 1, 0, 1, 1, nullptr); return kNone; }},
        {"StartListening (name, slot, five flags)",
         [&] { InputBinder_StartListeningByNameAt(nullptr, T("Jump"), 2, 0, 1, 0, 1, 0, nullptr); return kNone; },
         [&] { InputBinder_StartListeningAt(nullptr, 1, 2, 0, 1, 0, 1, 0, nullptr); return kNone; }},
        {"ChangeBinding (name, primary)",
         [&] { InputBinder_ChangeBindingPrimary(nullptr, T("Fire"), T("LetterQ"), nullptr); return kNone; },
         [&] { InputBinder_ChangeBinding(nullptr, T("Fire"), T("LetterQ"), T(""), nullptr); return kNone; }},
        {"ChangeBinding (name, primary, secondary, alternate)",
         [&] { InputBinder_ChangeBindingThree(nullptr, T("Fire"), T("LetterQ"), T("Pad1Axis2+"), T("LetterZ"), nullptr); return kNone; },
         [&] { InputBinder_ChangeBinding(nullptr, T("Fire"), T("LetterQ"), T("Pad1Axis2+"), nullptr); return kNone; }},
        {"ChangeBinding (name, primary, secondary, two alternates)",
         [&] { InputBinder_ChangeBindingFour(nullptr, T("Fire"), T("LetterQ"), T("LetterR"), T("LetterZ"), T("LetterX"), nullptr); return kNone; },
         [&] { InputBinder_ChangeBinding(nullptr, T("Fire"), T("LetterQ"), T("LetterR"), nullptr); return kNone; }},
        {"GetBindingText (name)",
         [&] { return Text(InputBinder_GetBindingTextPrimary(nullptr, T("Fire"), nullptr)); },
         [&] { return Text(InputBinder_GetBindingText(nullptr, T("Fire"), 1, nullptr)); }},
        {"GetBindingTextAt (index)",
         [&] { return Text(InputBinder_GetBindingTextAtName(nullptr, 1, nullptr)); },
         [&] { return Text(InputBinder_GetBindingTextAt(nullptr, 1, 0, nullptr)); }},
        {"AddModifierKey (name)",
         [&] { InputBinder_AddModifierKeyByName(nullptr, T("ShiftLeft"), nullptr); return kNone; },
         [&] { InputBinder_AddModifierKey(nullptr, 304, nullptr); return kNone; }},
        {"RemoveModifierKey (name)",
         [&] { InputBinder_AddModifierKey(nullptr, 304, nullptr);
               return std::to_string(InputBinder_RemoveModifierKeyByName(nullptr, T("ShiftLeft"), nullptr)); },
         [&] { InputBinder_AddModifierKey(nullptr, 304, nullptr);
               return std::to_string(InputBinder_RemoveModifierKey(nullptr, 304, nullptr)); }},
        {"RemoveModifierKey (name), absent",
         [&] { return std::to_string(InputBinder_RemoveModifierKeyByName(nullptr, T("ShiftRight"), nullptr)); },
         [&] { return std::to_string(InputBinder_RemoveModifierKey(nullptr, 303, nullptr)); }},
    };
    Fresh();
    const std::string untouched = Fingerprint(kNone);
    for (const FormCase& c : cases)
    {
        SCOPED_TRACE(c.form);
        const std::string viaShort = Run(c.shortForm);
        const std::string viaFull = Run(c.fullForm);
        EXPECT_EQ(viaShort, viaFull);
        EXPECT_NE(viaShort, untouched) << "a case whose full form changes nothing shows no forwarding";
    }
    EXPECT_TRUE(Errors().empty()) << (Errors().empty() ? "" : Errors().front());
}

TEST_F(InputBinderFormsTest, ByNameFormsOfAnUndefinedBindingLogAndDoNotListen)
{
    auto T = FormText;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"(name)", [&] { InputBinder_StartListeningName(nullptr, T("Nope"), nullptr); }},
        {"(name, slot)", [&] { InputBinder_StartListeningByName(nullptr, T("Nope"), 1, nullptr); }},
        {"(name, slot, one flag)", [&] { InputBinder_StartListeningByName3(nullptr, T("Nope"), 1, 1, nullptr); }},
        {"(name, slot, two flags)", [&] { InputBinder_StartListeningByName4(nullptr, T("Nope"), 1, 1, 1, nullptr); }},
        {"(name, slot, three flags)", [&] { InputBinder_StartListeningByName5(nullptr, T("Nope"), 1, 1, 1, 1, nullptr); }},
        {"(name, slot, four flags)", [&] { InputBinder_StartListeningByName6(nullptr, T("Nope"), 1, 1, 1, 1, 1, nullptr); }},
        {"(name, slot, five flags)", [&] { InputBinder_StartListeningByNameAt(nullptr, T("Nope"), 1, 1, 1, 1, 1, 1, nullptr); }},
    };
    Fresh();
    const std::string before = Fingerprint(kNone);
    for (const auto& [form, call] : cases)
    {
        SCOPED_TRACE(form);
        const size_t errorsBefore = Errors().size();
        call();
        EXPECT_EQ(Fingerprint(kNone), before);
        ASSERT_EQ(Errors().size(), errorsBefore + 1);
        EXPECT_NE(Errors().back().find("StartListening: the binding 'Nope' is not defined"), std::string::npos) << Errors().back();
    }
}

TEST_F(InputBinderFormsTest, KeyListFormsGivenANameOfNoKeyWarnAndLeaveCodeZerosEntries)
{
    auto T = FormText;
    Fresh();
    const std::string before = Fingerprint(kNone);
    InputBinder_AddModifierKeyByName(nullptr, T("NotAKey"), nullptr);
    InputBinder_ExcludeKeyByName(nullptr, T("NotAKey"), nullptr);
    EXPECT_EQ(InputBinder_RemoveModifierKeyByName(nullptr, T("NotAKey"), nullptr), 0) << "the built-in entry of code 0 stays";
    EXPECT_EQ(Fingerprint(kNone), before);
    EXPECT_EQ(LoggedWith("warning: InputBinder: 'NotAKey' is no input name").size(), 3u);
    EXPECT_EQ(List_get_Count(InputBinderStatics()->excludedKeys), 0);
    // The no-key name itself still names code 0.
    InputBinder_ExcludeKeyByName(nullptr, T("NoKey"), nullptr);
    ASSERT_EQ(List_get_Count(InputBinderStatics()->excludedKeys), 1);
    EXPECT_EQ(List_get_Item<int32_t>(InputBinderStatics()->excludedKeys, 0), 0);
}

TEST_F(InputBinderFormsTest, EveryFormIsReachableByItsManagedNameAndArgumentCount)
{
    const struct
    {
        const char* name;
        int32_t count;
        void* code;
    } rows[] = {
        {"DefineButton", 4, reinterpret_cast<void*>(&InputBinder_DefineButtonThreeKeys)},
        {"DefineButton", 5, reinterpret_cast<void*>(&InputBinder_DefineButton)},
        {"DefineAxis", 4, reinterpret_cast<void*>(&InputBinder_DefineAxisSensitivity)},
        {"DefineAxis", 5, reinterpret_cast<void*>(&InputBinder_DefineAxisSensitivityGravity)},
        {"DefineAxis", 6, reinterpret_cast<void*>(&InputBinder_DefineAxis)},
        {"DefineAxisOne", 2, reinterpret_cast<void*>(&InputBinder_DefineAxisOne)},
        {"DefineAxisOne", 3, reinterpret_cast<void*>(&InputBinder_DefineAxisOneSensitivity)},
        {"DefineAxisOne", 4, reinterpret_cast<void*>(&InputBinder_DefineAxisOneSensitivityGravity)},
        {"DefineAxisOne", 5, reinterpret_cast<void*>(&InputBinder_DefineAxisOneFull)},
        {"StartListening", 1, reinterpret_cast<void*>(&InputBinder_StartListeningIndex)},
        {"StartListening", 2, reinterpret_cast<void*>(&InputBinder_StartListening)},
        {"StartListening", 3, reinterpret_cast<void*>(&InputBinder_StartListening3)},
        {"StartListening", 6, reinterpret_cast<void*>(&InputBinder_StartListening6)},
        {"StartListening", 7, reinterpret_cast<void*>(&InputBinder_StartListeningAt)},
        {"StartListeningByName", 1, reinterpret_cast<void*>(&InputBinder_StartListeningName)},
        {"StartListeningByName", 4, reinterpret_cast<void*>(&InputBinder_StartListeningByName4)},
        {"StartListeningByName", 7, reinterpret_cast<void*>(&InputBinder_StartListeningByNameAt)},
        {"ChangeBinding", 2, reinterpret_cast<void*>(&InputBinder_ChangeBindingPrimary)},
        {"ChangeBinding", 3, reinterpret_cast<void*>(&InputBinder_ChangeBinding)},
        {"ChangeBinding", 5, reinterpret_cast<void*>(&InputBinder_ChangeBindingFour)},
        {"GetBindingText", 1, reinterpret_cast<void*>(&InputBinder_GetBindingTextPrimary)},
        {"GetBindingTextAt", 1, reinterpret_cast<void*>(&InputBinder_GetBindingTextAtName)},
        {"AddModifierKeyByName", 1, reinterpret_cast<void*>(&InputBinder_AddModifierKeyByName)},
        {"RemoveModifierKeyByName", 1, reinterpret_cast<void*>(&InputBinder_RemoveModifierKeyByName)},
        {"UseBindingProfile", 1, reinterpret_cast<void*>(&InputBinder_UseBindingProfile)},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.name) + "/" + std::to_string(row.count));
        const MethodRecord* method = FindMethod(&InputBinder_Class, row.name, row.count);
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->code, row.code);
    }
}

TEST_F(InputBinderFormsTest, TheRetiredOperationsMakeTheBinderLogTheirLineAndChangeNothingElse)
{
    const std::pair<const char*, std::function<void()>> cases[] = {
        {kInputBinderRetiredText, [] { InputBinder_OpenEditorWindow(nullptr, nullptr); }},
        {kInputBinderRetiredText, [] { InputBinder_ShowCalibrationPanel(nullptr, nullptr); }},
        {kInputBinderRetiredText, [] { InputBinder_DrawBindingOverlay(nullptr, nullptr); }},
        {kInputBinderRetiredText, [] { InputBinder_EnableRawInput(nullptr, nullptr); }},
        {kInputBinderRetiredText, [] { InputBinder_RefreshDeviceList(nullptr, nullptr); }},
        {kInputBinderNoProfilesText, [] { InputBinder_UseBindingProfile(nullptr, FormText("Arcade"), nullptr); }},
    };
    int32_t row = 0;
    for (const auto& [text, call] : cases)
    {
        SCOPED_TRACE(row++);
        // Before any binder exists: the call makes it.
        RestartProcess();
        call();
        EXPECT_TRUE(WidgetKit::Alive(InputBinderStatics()->instance));
        Fresh();
        const std::string before = Fingerprint(kNone);
        const size_t errorsBefore = Errors().size();
        call();
        EXPECT_EQ(Fingerprint(kNone), before);
        ASSERT_EQ(Errors().size(), errorsBefore + 1);
        EXPECT_EQ(Errors().back().substr(0, std::strlen(text)), text);
        EXPECT_EQ(Errors().back().find_first_not_of('\n', std::strlen(text)), std::string::npos) << "one fixed text";
    }
}
