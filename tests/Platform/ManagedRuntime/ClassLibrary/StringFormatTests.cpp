#include <gtest/gtest.h>
#include <initializer_list>
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

using namespace ClassLibraryTests;

namespace
{
    ManagedArray* Objects(std::initializer_list<ManagedObjectHeader*> items)
    {
        ManagedArray* array = NewManagedArray(ArrayClassOf(&Object_Class), static_cast<int32_t>(items.size()));
        int32_t i = 0;
        for (ManagedObjectHeader* item : items)
            ArrayStoreReference(array, i++, item);
        return array;
    }

    std::string Format(const char* format, ManagedArray* args) { return Utf8(String_Format(nullptr, Text(format), args, nullptr)); }

    TEST(StringFormat, ItemsAlignmentsAndEscapes)
    {
        // A string, a value that writes itself through its ToString, and null.
        ManagedArray* args = Objects({Text("ab"), Box(&Boolean_Class, ManagedBool(1)), nullptr});
        struct Case
        {
            const char* format;
            const char* expected;
        };
        const Case cases[] = {
            {"", ""},
            {"plain", "plain"},
            {"{0}-{1}", "ab-True"},
            {"{1}{0}{0}", "Trueabab"},
            {"[{2}]", "[]"},
            {"[{2,3}]", "[   ]"},
            {"{{{0}}}", "{ab}"},
            {"[{0,5}]", "[   ab]"},
            {"[{0,-5}]", "[ab   ]"},
            {"[{0, 3 }]", "[ ab]"},
            {"[{0,1}]", "[ab]"},
            // Values that do not format themselves ignore the item format.
            {"{0:x8}", "ab"},
            {"{0:a}}b}", "ab"},
            {"{1:F1}", "True"},
            {"{2:F1}", ""},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Format(c.format, args), c.expected) << c.format;
    }

    TEST(StringFormat, NumbersTakeTheItemFormat)
    {
        ManagedArray* args = Objects({Box(&Single_Class, 1.0f), Box(&Single_Class, 2.25f), Box(&Single_Class, 3.0f), Box(&Int32_Class, int32_t(7)),
                                      Box(&Double_Class, -0.5)});
        EXPECT_EQ(Format("({0:F1}, {1:F1}, {2:F1})", args), "(1.0, 2.3, 3.0)");
        EXPECT_EQ(Format("{1} {3} {4}", args), "2.25 7 -0.5");
        EXPECT_EQ(Format("[{1,6:F2}] [{3,-5:F1}]", args), "[  2.25] [7.0  ]");
        EXPECT_EQ(Format("{4:F0}|{4:}|{3:G}", args), "-1|-0.5|7");
        EXPECT_EQ(Format("{1:f1}", args), "2.3");
        ManagedException* e = Catch([&] { Format("{0:Q}", args); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &FormatException_Class);
        EXPECT_EQ(Utf8(e->message), "Format specifier was invalid.");
    }

    TEST(StringFormat, MalformedItemsAndMissingArgumentsRaise)
    {
        ManagedArray* one = Objects({Text("x")});
        for (const char* format : {"{", "}", "{0", "{x}", "{0,}", "{0,x}", "{-1}", "a}b", "{0:{}", "{ 0}", "{1}", "{0}{1}", "{1000000}", "{0,1000000}"})
        {
            ManagedException* e = Catch([&] { Format(format, one); });
            ASSERT_NE(e, nullptr) << format;
            EXPECT_EQ(ClassName(e), "System.FormatException") << format;
            EXPECT_EQ(e->hResult, static_cast<int32_t>(0x80131537u)) << format;
        }
        EXPECT_EQ(Utf8(Catch([&] { Format("{0:F1", one); })->message), "Input string was not in a correct format.");
        EXPECT_EQ(Utf8(Catch([&] { Format("{1}", one); })->message),
                  "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        ManagedException* nullFormat = Catch([&] { String_Format(nullptr, nullptr, one, nullptr); });
        ASSERT_NE(nullFormat, nullptr);
        EXPECT_EQ(nullFormat->klass, &ArgumentNullException_Class);
        EXPECT_EQ(Utf8(nullFormat->message), "Value cannot be null.\nParameter name: format");
        ManagedException* nullArgs = Catch([&] { Format("{0}", nullptr); });
        ASSERT_NE(nullArgs, nullptr);
        EXPECT_EQ(nullArgs->klass, &ArgumentNullException_Class);
        EXPECT_EQ(Utf8(nullArgs->message), "Value cannot be null.\nParameter name: args");
    }

    TEST(FormatExceptionClass, ConstructorsAndPlaceInTheClassLibrary)
    {
        EXPECT_EQ(FormatException_Class.parent, &SystemException_Class);
        EXPECT_EQ(ClassName(reinterpret_cast<ManagedException*>(NewManagedObject(&FormatException_Class))), "System.FormatException");
        ManagedException* made = reinterpret_cast<ManagedException*>(NewManagedObject(&FormatException_Class));
        FormatException_ctor(made, nullptr);
        EXPECT_EQ(Utf8(made->message), "Invalid format.");
        EXPECT_EQ(made->hResult, static_cast<int32_t>(0x80131537u));
        const MethodRecord* ctor = FindMethod(&FormatException_Class, ".ctor", 1);
        ASSERT_NE(ctor, nullptr);
        ManagedException* byReflection = reinterpret_cast<ManagedException*>(NewManagedObject(&FormatException_Class));
        void* arguments[] = {Text("given")};
        ManagedException* exception = nullptr;
        InvokeMethod(ctor, byReflection, arguments, &exception);
        EXPECT_EQ(exception, nullptr);
        EXPECT_EQ(Utf8(byReflection->message), "given");
        EXPECT_EQ(Utf8(VirtualCall<ManagedString*>(kSlotToString, byReflection)), "System.FormatException: given");
    }

    TEST(RaiseWithMessage, RaisesTheClassWithItsDefaultConstructionAndTheMessage)
    {
        ManagedException* e = Catch([] { RaiseWithMessage(&ArgumentException_Class, Text("bad argument")); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &ArgumentException_Class);
        EXPECT_EQ(Utf8(e->message), "bad argument");
        // The default constructor ran: the class's result code is set.
        EXPECT_NE(e->hResult, 0);
        EXPECT_NE(e->trace, nullptr);
    }
}
