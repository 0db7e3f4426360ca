// VexelEngine.Display: the class initialiser's one display, the list the engine hands over by name
// (one display per native pointer, the first the main one), and the displays-updated event.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Rendering/Display.h"
#include "tests/ScriptApi/Application/ApplicationTestSupport.h"
#include "tests/ScriptApi/ScriptApiTestEnvironment.h"

using namespace VexelEngine;
using ApplicationTests::CallByName;

namespace
{
    std::vector<std::string> s_Fired;

    void OnFirst(void*, const MethodRecord*) { s_Fired.push_back("first"); }
    void OnSecond(void*, const MethodRecord*) { s_Fired.push_back("second"); }

    MethodRecord s_OnFirst = MakeMethod<&OnFirst>("OnFirst", kMethodStatic);
    MethodRecord s_OnSecond = MakeMethod<&OnSecond>("OnSecond", kMethodStatic);
    ManagedClassRecord s_Listeners_Class;

    void DefineTestClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, s_Listeners_Class, "DisplayTests", "Listeners", &Object_Class, sizeof(ManagedObjectHeader))
            .Method(s_OnFirst)
            .Method(s_OnSecond);
    }

    ManagedImage s_Image = {"DisplayTests.dll", &DefineTestClasses, nullptr, nullptr};
    const bool s_Added = AddScriptApiTestImage(&s_Image);

    std::vector<void*> NativePointers()
    {
        std::vector<void*> pointers;
        ManagedArray* displays = DisplayStatics()->displays;
        for (int32_t i = 0; i < displays->GetLength(); ++i)
            pointers.push_back(displays->At<Display_Instance*>(i)->nativeDisplay);
        return pointers;
    }

    // As the engine calls it: by name, with an IntPtr[] of its displays.
    void Recreate(ManagedArray* pointers)
    {
        void* arguments[] = {pointers};
        ManagedException* exception = nullptr;
        CallByName(&Display_Class, "RecreateDisplayList", 1, arguments, &exception);
        EXPECT_EQ(exception, nullptr);
    }

    ManagedArray* PointerArray(std::vector<uintptr_t> values)
    {
        ManagedArray* array = NewManagedArray(ArrayClassOf(&IntPtr_Class), static_cast<int32_t>(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            array->At<uintptr_t>(static_cast<uint32_t>(i)) = values[i];
        return array;
    }
}

// One test, since the class's statics live for the process.
TEST(Display, StartsWithOneDisplayAndTakesTheEnginesListWithTheFirstAsMain)
{
    // Before the engine's list: one display without a native pointer, which is the main one.
    EXPECT_EQ(NativePointers(), (std::vector<void*>{nullptr}));
    EXPECT_EQ(Display_get_main(nullptr, nullptr), DisplayStatics()->displays->At<Display_Instance*>(0));

    Recreate(PointerArray({0x1000, 0x2000}));
    EXPECT_EQ(NativePointers(), (std::vector<void*>{reinterpret_cast<void*>(0x1000), reinterpret_cast<void*>(0x2000)}));
    EXPECT_EQ(DisplayStatics()->displays->klass, ArrayClassOf(&Display_Class));
    Display_Instance* main = Display_get_main(nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->nativeDisplay, reinterpret_cast<void*>(0x1000));

    // A list without displays (or none at all) leaves scripts their displays and main display.
    Recreate(PointerArray({}));
    Recreate(nullptr);
    EXPECT_EQ(NativePointers().size(), 2u);
    EXPECT_EQ(Display_get_main(nullptr, nullptr), main);

    Recreate(PointerArray({0x3000}));
    EXPECT_EQ(NativePointers(), (std::vector<void*>{reinterpret_cast<void*>(0x3000)}));
    EXPECT_NE(Display_get_main(nullptr, nullptr), main);
}

TEST(Display, FiringTheUpdateRunsEverySubscriberInOrderAndNothingWithoutThem)
{
    s_Fired.clear();
    ManagedException* exception = nullptr;
    CallByName(&Display_Class, "FireDisplaysUpdated", 0, nullptr, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_TRUE(s_Fired.empty());

    ManagedDelegate* first = NewDelegate(&DisplaysUpdatedDelegate_Class, nullptr, &s_OnFirst);
    ManagedDelegate* second = NewDelegate(&DisplaysUpdatedDelegate_Class, nullptr, &s_OnSecond);
    Display_add_onDisplaysUpdated(nullptr, first, nullptr);
    Display_add_onDisplaysUpdated(nullptr, second, nullptr);
    Display_FireDisplaysUpdated(nullptr, nullptr);
    EXPECT_EQ(s_Fired, (std::vector<std::string>{"first", "second"}));

    Display_remove_onDisplaysUpdated(nullptr, first, nullptr);
    Display_FireDisplaysUpdated(nullptr, nullptr);
    EXPECT_EQ(s_Fired, (std::vector<std::string>{"first", "second", "second"}));
    Display_remove_onDisplaysUpdated(nullptr, second, nullptr);
    EXPECT_EQ(DisplayStatics()->onDisplaysUpdated, nullptr);
}
