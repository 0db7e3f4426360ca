// Which fields of a script class get which commands: the filter, the value slots and their meta
// flags, arrays and lists, nested classes and structures, class arrays, base classes, callbacks,
// the depth limit and the remapper's reference-only lists.
#include <gtest/gtest.h>
#include "Runtime/IMGUI/GUIStyleScriptTransfer.h"
#include "Runtime/Mono/ScriptSerialization/ScriptTransferCommandTable.h"
#include "tests/Mono/ScriptSerialization/ScriptSerializationTestImage.h"
#include "tests/Mono/ScriptSerialization/ScriptTransferTestBackend.h"
#include "tests/Mono/ScriptingTestImage.h"

using namespace ScriptSerializationTests;

namespace
{
    const ScriptTransferBackendKey kReader = {kScriptTransferStreamedDataReader, 0};
    const ScriptTransferBackendKey kRemapper = {kScriptTransferPPtrRemapper, 1};

    const ScriptTransferCommand* FindCommand(const ScriptTransferCommandList& list, const char* fieldName)
    {
        for (size_t i = 0; i < list.Size(); ++i)
            if (list.commands[i].data.field.fieldName != nullptr && std::string(list.commands[i].data.field.fieldName) == fieldName)
                return &list.commands[i];
        return nullptr;
    }

    class ScriptFieldFilterTest : public ScriptSerializationFixture
    {
    };

    TEST_F(ScriptFieldFilterTest, EveryKindOfFieldGetsItsCommandsInDeclarationOrder)
    {
        ScriptingLogCapture log;
        ScriptTransferCommandList list = BuildTestList(&FieldsScript_Class, kReader);
        // Absent: the private field, the static, read-only and not-serialized ones, the short-based
        // enum, the delegate, the dotted name, the core library's date, the jagged array and the
        // generic class other than the list.
        const std::vector<std::string> expected = {
            "a:5", "kept:5", "flag:2", "letter:4", "text:0", "position:11", "intEnum:5", "byteEnum:2", "reference:21",
            "numbers:array(5)", "list:array(5)", "nested:nested(3)", "first:5", "second:5", "target:21", "nestedStruct:nested(2)",
            "left:5", "right:5", "nestedArray:classarray(3)", "first:5", "second:5", "target:21"};
        EXPECT_EQ(DescribeList(list), expected);
        EXPECT_EQ(log.Count("Unsupported enum type 'SerTests.ShortEnum' used for field 'shortEnum' in class 'FieldsScript'"), 1);
        EXPECT_EQ(list.depthLimitReported, 0);
    }

    TEST_F(ScriptFieldFilterTest, CommandDataCarriesMetaFlagsClassesAndOffsets)
    {
        ScriptingLogCapture log;
        ScriptTransferCommandList list = BuildTestList(&FieldsScript_Class, kReader);
        struct Row
        {
            const char* field;
            int32_t metaFlags;
            int32_t kindTransferred;
            ManagedClassRecord* classTransferred;
        };
        const Row rows[] = {{"a", 0x800, 8, &Int32_Class},
                            {"flag", 0x900, 2, &Boolean_Class},
                            {"letter", 0x2000800, 3, &Char_Class},
                            {"position", 0x800, 17, &Vector3_Class},
                            {"numbers", 0x800, 8, &Int32_Class},
                            {"list", 0x800, 8, &Int32_Class},
                            {"nestedArray", 0x800, 18, &Nested_Class}};
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.field);
            const ScriptTransferCommand* command = FindCommand(list, row.field);
            ASSERT_NE(command, nullptr);
            EXPECT_EQ(command->data.field.metaFlags, row.metaFlags);
            EXPECT_EQ(command->data.field.kindTransferred, row.kindTransferred);
            EXPECT_EQ(command->data.field.classTransferred, row.classTransferred);
            EXPECT_EQ(command->data.field.field->offset, static_cast<uint32_t>(command->data.field.offset));
        }
        const ScriptTransferCommand* nestedArray = FindCommand(list, "nestedArray");
        EXPECT_STREQ(nestedArray->data.field.elementClassName, "Nested");
        EXPECT_EQ(FindCommand(list, "a")->data.field.offset, static_cast<int32_t>(offsetof(Fields, a)));
        EXPECT_EQ(FindCommand(list, "a")->data.field.elementFunction, nullptr);
    }

    TEST_F(ScriptFieldFilterTest, PrivateFieldsNeedAnAttributeAndBaseClassesComeFirst)
    {
        struct Row
        {
            ManagedClassRecord* klass;
            std::vector<std::string> expected;
        };
        const Row rows[] = {{&PrivateVariables_Class, {"hidden:5"}},
                            {&BaseScript_Class, {"a:5"}},
                            {&DerivedScript_Class, {"a:5", "kept:5"}},
                            // An engine object field of its own class is a reference.
                            {&SelfScript_Class, {"reference:21"}},
                            // A plain class cannot contain itself: the field is left out silently.
                            {&SelfNested_Class, {"first:5", "second:5"}}};
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.klass->name);
            ScriptingLogCapture log;
            EXPECT_EQ(DescribeList(BuildTestList(row.klass, kReader)), row.expected);
            EXPECT_TRUE(log.entries.empty());
        }
    }

    TEST_F(ScriptFieldFilterTest, CallbackReceiversGetOnePairAroundTheirOwnFields)
    {
        const std::vector<std::string> expected = {"before", "a:5", "nested:nested(3)", "before", "first:5", "after", "after"};
        ScriptTransferCommandList list = BuildTestList(&CallbackScript_Class, kReader);
        EXPECT_EQ(DescribeList(list), expected);
        EXPECT_STREQ(list.commands[0].data.callback.method->name, "OnBeforeSerialize");
        EXPECT_EQ(list.commands[0].data.callback.method->declaringClass, &CallbackScript_Class);
        EXPECT_EQ(list.commands[3].data.callback.method->declaringClass, &CallbackNested_Class);
        EXPECT_EQ(list.commands[6].data.callback.isAfterDeserialize, 1);
        EXPECT_EQ(list.commands[6].data.callback.isBeforeSerialize, 0);
    }

    TEST_F(ScriptFieldFilterTest, ACompositionCycleIsCutAtDepthEightWithOneMessage)
    {
        ScriptingLogCapture log;
        ScriptTransferCommandList list = BuildTestList(&CycleScript_Class, kReader);
        // One nested command per level 0 to 7; the field at depth 8 is cut.
        ASSERT_EQ(list.Size(), 8u);
        for (size_t i = 0; i < list.Size(); ++i)
            EXPECT_EQ(list.commands[i].data.field.nestedCommandCount, static_cast<int32_t>(7 - i));
        EXPECT_EQ(list.depthLimitReported, 1);
        const char* message = "Serialization depth limit exceeded at 'SerTests::CycleB'. There may be an object composition cycle in one or more of your serialized classes.";
        EXPECT_EQ(log.Count(message), 1);

        // The whole table logs it once, whatever number of backends exceed it.
        uint8_t reported = 0;
        ScriptTransferBackendFunctions reader = TestFunctions();
        SetScriptTransferBackendFunctions(kScriptTransferStreamedDataReader, &reader);
        SetScriptTransferBackendFunctions(kScriptTransferStreamedDataWriter, &reader);
        ScriptTransferCommandTable* table = CreateScriptTransferCommandTable(&CycleScript_Class, &reported);
        SetScriptTransferBackendFunctions(kScriptTransferStreamedDataReader, nullptr);
        SetScriptTransferBackendFunctions(kScriptTransferStreamedDataWriter, nullptr);
        EXPECT_EQ(log.Count(message), 2);
        EXPECT_EQ(reported, 1);
        DestroyScriptTransferCommandTable(table);
    }

    TEST_F(ScriptFieldFilterTest, TheRemapperKeepsOnlyFieldsThatCanHoldReferences)
    {
        ScriptingLogCapture log;
        EXPECT_EQ(DescribeList(BuildTestList(&FieldsScript_Class, kRemapper)),
                  (std::vector<std::string>{"reference:21", "nested:nested(1)", "target:21", "nestedArray:classarray(1)", "target:21"}));
        EXPECT_TRUE(BuildTestList(&NumbersScript_Class, kRemapper).Empty());
        // Both key bytes count: the same kind without the reference filter keeps everything.
        EXPECT_EQ(DescribeList(BuildTestList(&NumbersScript_Class, ScriptTransferBackendKey{kScriptTransferPPtrRemapper, 0})),
                  (std::vector<std::string>{"a:5", "nested:nested(2)", "first:5", "second:5"}));
    }

    TEST_F(ScriptFieldFilterTest, TheGUIStyleClassIsAReferenceSlotOnlyWithTheGUIModule)
    {
        EXPECT_TRUE(BuildTestList(&StyleScript_Class, kReader).Empty());
        SetScriptGUIStyleClassGetter([] { return &GuiStyle_Class; });
        // The class alone is not enough: without the style's operations the field has no command.
        const bool emptyWithoutOperations = BuildTestList(&StyleScript_Class, kReader).Empty();
        SetScriptGUIStyleOperations(&GetGUIStyleScriptOperations());
        std::vector<std::string> reader = DescribeList(BuildTestList(&StyleScript_Class, kReader));
        std::vector<std::string> remapper = DescribeList(BuildTestList(&StyleScript_Class, kRemapper));
        SetScriptGUIStyleOperations(nullptr);
        SetScriptGUIStyleClassGetter(nullptr);
        EXPECT_TRUE(emptyWithoutOperations);
        EXPECT_EQ(reader, std::vector<std::string>{"reference:25"});
        EXPECT_EQ(remapper, std::vector<std::string>{"reference:25"});
    }

    TEST_F(ScriptFieldFilterTest, ABackendWithoutACommandForASlotLeavesTheFieldOut)
    {
        ScriptTransferBackendFunctions partial = TestFunctions();
        partial.fieldCommands[kScriptSlotVector3] = nullptr;
        partial.nestedClassCommand = nullptr;
        partial.elementFunctions[kScriptSlotInt32] = nullptr;
        ScriptingLogCapture log;
        ScriptTransferCommandList list;
        BuildScriptTransferCommands(ScriptTransferBuildContext{&FieldsScript_Class, &FieldsScript_Class, &GetCommonScriptingClasses(), 0, kReader, &partial},
                                    list, false);
        // Vector3 is not inlined as a structure; nested classes and int arrays vanish whole.
        EXPECT_EQ(FindCommand(list, "position"), nullptr);
        EXPECT_EQ(FindCommand(list, "nested"), nullptr);
        EXPECT_EQ(FindCommand(list, "numbers"), nullptr);
        EXPECT_EQ(FindCommand(list, "left"), nullptr);
        EXPECT_NE(FindCommand(list, "nestedArray"), nullptr);
        EXPECT_NE(FindCommand(list, "a"), nullptr);
    }

    TEST_F(ScriptFieldFilterTest, ClassQueries)
    {
        EXPECT_TRUE(IsScriptArrayOrList(ArrayClassOf(&Int32_Class)));
        EXPECT_TRUE(IsScriptArrayOrList(ScriptingClassGetFieldByName(&FieldsScript_Class, "list")->fieldClass));
        EXPECT_FALSE(IsScriptArrayOrList(&Nested_Class));
        EXPECT_FALSE(IsScriptArrayOrList(nullptr));
        EXPECT_TRUE(IsInlinableSerializableClass(&Nested_Class));
        EXPECT_TRUE(IsInlinableSerializableClass(&NestedStruct_Class));
        EXPECT_FALSE(IsInlinableSerializableClass(&DateTime_Class));   // core library
        EXPECT_FALSE(IsInlinableSerializableClass(&GuiStyle_Class));   // not serializable
        EXPECT_FALSE(IsInlinableSerializableClass(&Receiver_Class));   // interface
        EXPECT_FALSE(IsInlinableSerializableClass(nullptr));
        EXPECT_STREQ(GetScriptValueSlotInfo(kScriptSlotColor32).typeTreeName, "ColorRGBA");
        EXPECT_EQ(GetScriptValueSlotInfo(kScriptSlotBounds).byteSize, 24);
        EXPECT_STREQ(GetScriptValueSlotInfo(ScriptValueSlot(99)).typeTreeName, "");
    }
}
