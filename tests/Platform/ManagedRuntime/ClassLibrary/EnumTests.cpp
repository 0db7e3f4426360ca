// System.Enum: the text of a boxed value and Parse, values, names and description attributes in
// declaration order, and the field reflection the descriptions come through.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Enum.h"
#include "Platform/ManagedRuntime/ClassLibrary/FieldInfo.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

using namespace ClassLibraryTests;

namespace
{
    ManagedClassRecord s_CompareOp_Class;
    ManagedClassRecord s_Small_Class;
    ManagedClassRecord s_Wide_Class;
    ManagedClassRecord s_Labelled_Class;

    struct Labelled : ManagedObjectHeader
    {
        int32_t count;
    };

    // Declared out of value order, with a repeated value, as the game's enumerations may be.
    const ManagedEnumMember kCompareOps[] = {
        {"Greater", 3, ">"}, {"Less", 0, "<"}, {"LessOrEqual", 1, "<="}, {"Equal", 2, "=="}, {"GreaterOrEqual", 4, ">="}, {"Same", 2},
    };
    const ManagedEnumMember kSmall[] = {{"Off", 0}, {"On", -1}};
    const ManagedEnumMember kWide[] = {{"Top", int64_t(uint64_t(1) << 63)}};

    void DefineClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, s_CompareOp_Class, "EnumTests", "CompareOp", &Enum_Class, 0).Enum(&Int32_Class).EnumMembers(kCompareOps);
        ManagedClassBuilder(image, s_Small_Class, "EnumTests", "Small", &Enum_Class, 0).Enum(&SByte_Class).EnumMembers(kSmall);
        ManagedClassBuilder(image, s_Wide_Class, "EnumTests", "Wide", &Enum_Class, 0).Enum(&UInt64_Class).EnumMembers(kWide);
        ManagedClassBuilder(image, s_Labelled_Class, "EnumTests", "Labelled", &Object_Class, sizeof(Labelled))
            .Field("count", offsetof(Labelled, count), kTypeI4, &Int32_Class)
            .FieldAttribute(&DescriptionAttribute_Class, {AttributeString("how many")});
    }
    ManagedImage s_Image = {"EnumTests.dll", &DefineClasses, nullptr, nullptr};
    const bool s_Registered = (RegisterManagedImage(&s_Image), true);

    ManagedObjectHeader* TypeOf(ManagedClassRecord& klass) { return TypeFromHandle(&klass); }

    std::string Description(ManagedClassRecord& klass, const char* member)
    {
        ManagedFieldInfo* field = Type_GetField(TypeOf(klass), Text(member), nullptr);
        if (field == nullptr)
            return "<no field>";
        ManagedArray* attributes = FieldInfo_GetCustomAttributes(field, TypeOf(DescriptionAttribute_Class), 0, nullptr);
        EXPECT_EQ(attributes->klass, ArrayClassOf(&DescriptionAttribute_Class));
        if (attributes->GetLength() == 0)
            return "<none>";
        return Utf8(DescriptionAttribute_get_Description(attributes->At<ManagedDescriptionAttribute*>(0), nullptr));
    }
}

TEST(EnumText, BoxedValuesShowTheirMemberNameOrTheirNumberAndParseBack)
{
    EnsureClassLayout(&DateTimeKind_Class);
    const struct
    {
        ManagedClassRecord* klass;
        int64_t value;
        const char* expected;
    } cases[] = {
        {&DateTimeKind_Class, DateTimeKind_Unspecified, "Unspecified"},
        {&DateTimeKind_Class, DateTimeKind_Local, "Local"},
        {&DateTimeKind_Class, 7, "7"},  // no member of that value
        {&DateTimeKind_Class, -2, "-2"},
        {&BindingFlags_Class, 16, "16"},  // an enumeration without named members
        {&s_Small_Class, -1, "On"},
        {&s_Wide_Class, int64_t(uint64_t(1) << 63), "Top"},
        {&s_Wide_Class, -1, "18446744073709551615"},  // unsigned at its width
    };
    for (const auto& c : cases)
    {
        ManagedObjectHeader* boxed = Box(c.klass, c.value);
        EXPECT_EQ(Utf8(VirtualCall<ManagedString*>(kSlotToString, boxed)), c.expected) << c.expected;
        // Parse reads no unsigned 64-bit numbers.
        if (c.klass != &s_Wide_Class || c.value != -1)
        {
            EXPECT_EQ(EnumBoxedValue(Enum_Parse(nullptr, TypeOf(*c.klass), Text(c.expected), 0, nullptr)), c.value) << c.expected;
        }
    }
    EXPECT_EQ(ClassName(Catch([] { Enum_ToString(nullptr, nullptr); })), "System.NullReferenceException");
    ManagedException* missing = Catch([] { Enum_Parse(nullptr, TypeOf(s_CompareOp_Class), Text(" Sometimes "), 0, nullptr); });
    EXPECT_EQ(ClassName(missing), "System.ArgumentException");
    EXPECT_EQ(Utf8(missing->message), "Requested value ' Sometimes ' was not found.");
}

TEST(EnumMembers, ValuesAndNamesInDeclarationOrder)
{
    ManagedArray* values = Enum_GetValues(nullptr, TypeOf(s_CompareOp_Class), nullptr);
    ASSERT_EQ(values->klass, ArrayClassOf(&s_CompareOp_Class));
    ManagedArray* names = Enum_GetNames(nullptr, TypeOf(s_CompareOp_Class), nullptr);
    ASSERT_EQ(values->GetLength(), 6);
    ASSERT_EQ(names->GetLength(), 6);
    for (int32_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(values->At<int32_t>(uint32_t(i)), kCompareOps[i].value);
        EXPECT_EQ(Utf8(names->At<ManagedString*>(uint32_t(i))), kCompareOps[i].name);
    }
    // A narrow underlying type keeps its width and sign.
    ManagedArray* small = Enum_GetValues(nullptr, TypeOf(s_Small_Class), nullptr);
    EXPECT_EQ(small->At<int8_t>(1), -1);

    int32_t two = 2;
    EXPECT_EQ(Utf8(Enum_GetName(nullptr, TypeOf(s_CompareOp_Class), BoxValue(&s_CompareOp_Class, &two), nullptr)), "Equal") << "the first with the value";
    EXPECT_EQ(Utf8(Enum_GetName(nullptr, TypeOf(s_CompareOp_Class), BoxValue(&Int32_Class, &two), nullptr)), "Equal");
    int32_t nine = 9;
    EXPECT_EQ(Enum_GetName(nullptr, TypeOf(s_CompareOp_Class), BoxValue(&Int32_Class, &nine), nullptr), nullptr);
    EXPECT_EQ(Enum_IsDefined(nullptr, TypeOf(s_CompareOp_Class), BoxValue(&Int32_Class, &two), nullptr), 1);
    EXPECT_EQ(Enum_IsDefined(nullptr, TypeOf(s_CompareOp_Class), BoxValue(&Int32_Class, &nine), nullptr), 0);
    EXPECT_EQ(Enum_IsDefined(nullptr, TypeOf(s_CompareOp_Class), Text("Same"), nullptr), 1);
    EXPECT_EQ(Enum_IsDefined(nullptr, TypeOf(s_CompareOp_Class), Text("same"), nullptr), 0);

    EXPECT_EQ(ClassName(Catch([] { Enum_GetValues(nullptr, nullptr, nullptr); })), "System.ArgumentNullException");
    EXPECT_EQ(ClassName(Catch([] { Enum_GetNames(nullptr, TypeOf(Int32_Class), nullptr); })), "System.ArgumentException");
}

TEST(EnumMembers, DescriptionAttributesThroughTheMembersFields)
{
    const char* expected[] = {">", "<", "<=", "==", ">=", "<none>"};
    for (size_t i = 0; i < std::size(kCompareOps); ++i)
        EXPECT_EQ(Description(s_CompareOp_Class, kCompareOps[i].name), expected[i]) << kCompareOps[i].name;
    EXPECT_EQ(Description(s_CompareOp_Class, "Missing"), "<no field>");
    EXPECT_STREQ(EnumMemberDescription(&s_CompareOp_Class, 4), ">=");
    EXPECT_EQ(EnumMemberDescription(&s_Small_Class, 0), nullptr);
    ManagedFieldInfo* field = Type_GetField(TypeOf(s_CompareOp_Class), Text("LessOrEqual"), nullptr);
    EXPECT_EQ(Utf8(FieldInfo_get_Name(field, nullptr)), "LessOrEqual");
    // A class's own field carries its attribute data.
    EXPECT_EQ(Description(s_Labelled_Class, "count"), "how many");
    EXPECT_EQ(ClassName(Catch([] { Type_GetField(TypeOf(s_CompareOp_Class), nullptr, nullptr); })), "System.ArgumentNullException");
}
