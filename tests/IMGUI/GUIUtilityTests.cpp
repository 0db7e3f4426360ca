// VexelEngine.GUIUtility and its companions as the native GUI manager and scripts use them: the
// per-control state objects, the end of a GUI call by exception, the OnGUI check, the display
// mask of GUITargetAttribute, and a script behaviour's OnGUI run through the GUI manager, which
// finds the managed callbacks in the script-class cache.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/IMGUI/IMGUIScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUIExitException.h"
#include "ScriptApi/IMGUI/GUIStateObjects.h"
#include "ScriptApi/IMGUI/GUITargetAttribute.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    class GUIUtilityTest : public GUITest
    {
    protected:
        static ManagedException* NewException(ManagedClassRecord& klass, ManagedException* inner = nullptr)
        {
            auto* exception = reinterpret_cast<ManagedException*>(NewManagedObject(&klass));
            ::Exception_ctor(exception, nullptr);
            exception->innerException = inner;
            return exception;
        }
        static int32_t Statics(int32_t GUIUtility_Statics::*field)
        {
            RunClassConstructor(&GUIUtility_Class);
            return static_cast<GUIUtility_Statics*>(GUIUtility_Class.staticFields)->*field;
        }
    };
}

TEST_F(GUIUtilityTest, StateObjectsAreKeptPerControlIdAndTypeAndReplacedByAnotherType)
{
    ManagedObjectHeader* typeA = TypeFromHandle(&GUIContent_Class);
    ManagedObjectHeader* typeB = TypeFromHandle(&GUIExitException_Class);
    ManagedObjectHeader* first = GUIStateObjects_GetStateObject(nullptr, typeA, 5, nullptr);
    EXPECT_EQ(GUIStateObjects_GetStateObject(nullptr, typeA, 5, nullptr), first);
    EXPECT_EQ(first->klass, &GUIContent_Class);
    EXPECT_EQ(Utf8(static_cast<GUIContent_Instance*>(first)->m_Text), "");  // made by its constructor
    ManagedObjectHeader* second = GUIUtility_GetStateObject(nullptr, typeB, 5, nullptr);
    EXPECT_EQ(second->klass, &GUIExitException_Class);
    ManagedObjectHeader* third = GUIStateObjects_GetStateObject(nullptr, typeA, 5, nullptr);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_NE(GUIStateObjects_GetStateObject(nullptr, typeA, 6, nullptr), third);  // another control id

    // Event has no parameterless constructor; a null type is refused.
    EXPECT_TRUE(Raises([&] { GUIStateObjects_GetStateObject(nullptr, TypeFromHandle(&Event_Class), 7, nullptr); },
                       ::MissingMethodException_Class, "parameterless"));
    EXPECT_TRUE(Raises([&] { GUIStateObjects_GetStateObject(nullptr, nullptr, 7, nullptr); }, ::ArgumentNullException_Class, "type"));
}

TEST_F(GUIUtilityTest, OnlyTheExitExceptionOrAnExitExceptionInsideEndsTheGUICall)
{
    const struct
    {
        const char* what;
        ManagedException* exception;
        bool handled;
    } cases[] = {
        {"null", nullptr, false},
        {"exit", NewException(GUIExitException_Class), true},
        {"ordinary around exit", NewException(::Exception_Class, NewException(GUIExitException_Class)), true},
        {"ordinary around ordinary", NewException(::Exception_Class, NewException(::Exception_Class)), false},
        {"ordinary", NewException(::ArgumentException_Class), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUIUtility_EndGUIFromException(nullptr, c.exception, nullptr) != 0, c.handled) << c.what;
}

TEST_F(GUIUtilityTest, GUICallsOutsideOnGUIRaiseTheArgumentException)
{
    EXPECT_EQ(GUIUtility_Internal_GetGUIDepth(nullptr, nullptr), 0);
    EXPECT_TRUE(Raises([] { GUIUtility_CheckOnGUI(nullptr, nullptr); }, ::ArgumentException_Class,
                       "You can only call GUI functions from inside OnGUI."));
}

TEST_F(GUIUtilityTest, TheDisplayMaskComesFromTheOnGUIAttributeOrIsMinusOne)
{
    const auto mask = [](ManagedClassRecord& klass) {
        return GUITargetAttribute_GetGUITargetAttrValue(nullptr, TypeFromHandle(&klass), ScriptingStringNew("OnGUI"), nullptr);
    };
    EXPECT_EQ(mask(TargetedBehaviourClass()), 6);
    EXPECT_EQ(mask(GUIContent_Class), -1);  // no OnGUI
    MonoBehaviour& plain = AddGUIBehaviour("Plain", [](MonoBehaviour&) {});
    ASSERT_NE(plain.GetScriptClass(), nullptr);
    EXPECT_EQ(mask(*plain.GetScriptClass()), -1);  // an OnGUI without the attribute
    EXPECT_EQ(GUITargetAttribute_GetGUITargetAttrValue(nullptr, nullptr, ScriptingStringNew("OnGUI"), nullptr), -1);
}

TEST_F(GUIUtilityTest, TheGUIManagerRunsOnGUIBetweenTheManagedBeginAndEnd)
{
    const IMGUIScriptingClasses& classes = GetIMGUIScriptingClasses();
    EXPECT_NE(classes.event_Internal_MakeMasterEventCurrent, nullptr);
    EXPECT_NE(classes.guiUtility_BeginGUI, nullptr);
    EXPECT_NE(classes.guiUtility_EndGUI, nullptr);
    EXPECT_NE(classes.guiUtility_EndGUIFromException, nullptr);
    EXPECT_NE(classes.guiTargetAttribute_GetGUITargetAttrValue, nullptr);

    std::vector<int32_t> types;
    int32_t caller = 0;
    GUIContent_Instance* temporary = nullptr;
    MonoBehaviour& behaviour = AddGUIBehaviour("Drawer", [&](MonoBehaviour& self) {
        GUIUtility_CheckOnGUI(nullptr, nullptr);  // inside a GUI call: no exception
        Event_Instance* current = Event_get_current(nullptr, nullptr);
        ASSERT_NE(current, nullptr);
        types.push_back(Event_get_type(current, nullptr));
        caller = self.GetInstanceID();
        temporary = GUIContent_Temp_Text(nullptr, ScriptingStringNew("label"), nullptr);
    });
    bool exitRaised = false;
    AddGUIBehaviour("Leaver", [&](MonoBehaviour&) {
        exitRaised = true;
        ManagedException* exit = reinterpret_cast<ManagedException*>(NewManagedObject(&::Exception_Class));
        ::Exception_ctor(exit, nullptr);
        exit->innerException = reinterpret_cast<ManagedException*>(NewManagedObject(&GUIExitException_Class));
        RaiseManagedException(exit);
    });
    Log().clear();
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(types, (std::vector<int32_t>{kEventLayout, kEventRepaint}));
    EXPECT_EQ(caller, behaviour.GetInstanceID());
    EXPECT_NE(Statics(&GUIUtility_Statics::callerInstanceID), 0);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_Text, nullptr);  // EndGUI cleared the temporary contents
    EXPECT_TRUE(exitRaised);
    EXPECT_EQ(CountLogged("Exception"), 0);  // the exit exception is not logged
    EXPECT_EQ(GetCurrentGUIState().m_OnGUINesting, 0);
}
