// SerializationInfo: named values in insertion order, read back by name and type, and its errors.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

namespace
{
    using ClassLibraryTests::Catch;
    using ClassLibraryTests::Utf8;

    ManagedSerializationInfo* NewInfo(ManagedClassRecord* klass)
    {
        auto* info = reinterpret_cast<ManagedSerializationInfo*>(NewManagedObject(&SerializationInfo_Class));
        SerializationInfo_ctor(info, TypeFromHandle(klass), nullptr);
        return info;
    }
}

TEST(SerializationInfo, KeepsNamedValuesAndGrowsPastItsFirstCapacity)
{
    ManagedSerializationInfo* info = NewInfo(&String_Class);
    EXPECT_EQ(Utf8(SerializationInfo_get_FullTypeName(info, nullptr)), "System.String");
    EXPECT_EQ(SerializationInfo_get_ObjectType(info, nullptr), TypeFromHandle(&String_Class));
    const int32_t count = 9;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t value = i * 11;
        SerializationInfo_AddValue(info, StringFromUtf8(("m" + std::to_string(i)).c_str()), BoxValue(&Int32_Class, &value), nullptr);
    }
    SerializationInfo_AddValue(info, StringFromUtf8("nothing"), nullptr, nullptr);
    EXPECT_EQ(SerializationInfo_get_MemberCount(info, nullptr), count + 1);
    ManagedObjectHeader* seventh = SerializationInfo_GetValue(info, StringFromUtf8("m7"), TypeFromHandle(&Int32_Class), nullptr);
    ASSERT_NE(seventh, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(UnboxValue(seventh)), 77);
    EXPECT_NE(SerializationInfo_GetValue(info, StringFromUtf8("m0"), TypeFromHandle(&Object_Class), nullptr), nullptr);
    EXPECT_EQ(SerializationInfo_GetValue(info, StringFromUtf8("nothing"), TypeFromHandle(&String_Class), nullptr), nullptr);
}

TEST(SerializationInfo, RefusesNullsDuplicatesMissingMembersAndWrongTypes)
{
    ManagedSerializationInfo* info = NewInfo(&Object_Class);
    SerializationInfo_AddValue(info, StringFromUtf8("name"), StringFromUtf8("x"), nullptr);
    struct Case
    {
        const char* what;
        ManagedClassRecord* raised;
        std::string message;
        std::function<void()> body;
    };
    const Case cases[] = {
        {"null type", &ArgumentNullException_Class, "Value cannot be null.\nParameter name: type",
         [] { SerializationInfo_ctor(reinterpret_cast<ManagedSerializationInfo*>(NewManagedObject(&SerializationInfo_Class)), nullptr, nullptr); }},
        {"null name", &ArgumentNullException_Class, "Value cannot be null.\nParameter name: name",
         [&] { SerializationInfo_AddValue(info, nullptr, nullptr, nullptr); }},
        {"added twice", &SerializationException_Class, "Cannot add the same member twice to a SerializationInfo object.",
         [&] { SerializationInfo_AddValue(info, StringFromUtf8("name"), nullptr, nullptr); }},
        {"missing", &SerializationException_Class, "Member 'other' was not found.",
         [&] { SerializationInfo_GetValue(info, StringFromUtf8("other"), TypeFromHandle(&Object_Class), nullptr); }},
        {"wrong type", &InvalidCastException_Class, "Unable to cast object of type 'System.String' to type 'System.Int32'.",
         [&] { SerializationInfo_GetValue(info, StringFromUtf8("name"), TypeFromHandle(&Int32_Class), nullptr); }},
    };
    for (const Case& c : cases)
    {
        ManagedException* e = Catch(c.body);
        ASSERT_NE(e, nullptr) << c.what;
        EXPECT_EQ(e->klass, c.raised) << c.what;
        EXPECT_EQ(Utf8(e->message), c.message) << c.what;
    }
    EXPECT_EQ(SerializationInfo_get_MemberCount(info, nullptr), 1) << "a refused value is not added";
}
