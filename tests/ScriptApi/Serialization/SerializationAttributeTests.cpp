// The serialization attribute classes of the engine assembly: what the engine finds by name,
// FormerlySerializedAsAttribute's stored name, and the field filter reading the real attributes.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptSerialization/ScriptTransferBuilder.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "tests/ScriptApi/ScriptApiTestEnvironment.h"

namespace
{
    using VexelEngine::Serialization::FormerlySerializedAsAttribute_Class;
    using VexelEngine::Serialization::FormerlySerializedAsAttribute_Instance;

    struct Plain : ManagedObjectHeader
    {
        int32_t hidden;
        int32_t kept;
    };
    ManagedClassRecord s_Plain;
    ManagedClassRecord s_PrivateVariables;

    void DefineClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, s_Plain, "SerializationTests", "Plain", &Object_Class, sizeof(Plain))
            .Field("hidden", offsetof(Plain, hidden), kTypeI4, &Int32_Class, kFieldAttrPrivate)
            .Field("kept", offsetof(Plain, kept), kTypeI4, &Int32_Class, kFieldAttrPrivate)
            .FieldAttribute(&VexelEngine::SerializeField_Class);
        ManagedClassBuilder(image, s_PrivateVariables, "SerializationTests", "PrivateVariables", &Object_Class, sizeof(Plain))
            .Attribute(&VexelEngine::SerializePrivateVariables_Class)
            .Field("hidden", offsetof(Plain, hidden), kTypeI4, &Int32_Class, kFieldAttrPrivate);
    }
    ManagedImage s_Image = {"SerializationTests.dll", &DefineClasses, nullptr, nullptr};
    const bool s_Added = AddScriptApiTestImage(&s_Image);

    TEST(SerializationAttributeTest, TheEngineFindsTheAttributesByName)
    {
        ASSERT_TRUE(s_Added);
        const CommonScriptingClasses& common = GetCommonScriptingClasses();
        EXPECT_EQ(common.serializeField, &VexelEngine::SerializeField_Class);
        EXPECT_EQ(common.serializePrivateVariables, &VexelEngine::SerializePrivateVariables_Class);
        EXPECT_EQ(common.formerlySerializedAsAttribute, &FormerlySerializedAsAttribute_Class);
        for (ManagedClassRecord* klass : {&VexelEngine::SerializeField_Class, &VexelEngine::SerializePrivateVariables_Class, &FormerlySerializedAsAttribute_Class})
            EXPECT_TRUE(ClassIsSubclassOf(klass, &Attribute_Class)) << klass->name;
    }

    TEST(SerializationAttributeTest, FormerlySerializedAsKeepsExactlyTheGivenName)
    {
        const MethodRecord* ctor = FindMethod(&FormerlySerializedAsAttribute_Class, ".ctor", 1, 0);
        const MethodRecord* getter = FindMethod(&FormerlySerializedAsAttribute_Class, "get_oldName", 0, 0);
        ASSERT_NE(ctor, nullptr);
        ASSERT_NE(getter, nullptr);
        ManagedString* name = StringFromUtf8("m_Speed");
        for (ManagedString* given : {name, static_cast<ManagedString*>(nullptr)})
        {
            auto* attribute = static_cast<FormerlySerializedAsAttribute_Instance*>(NewManagedObject(&FormerlySerializedAsAttribute_Class));
            void* arguments[] = {given};
            ManagedException* exception = nullptr;
            InvokeMethod(ctor, attribute, arguments, &exception);
            ASSERT_EQ(exception, nullptr);
            EXPECT_EQ(InvokeMethod(getter, attribute, nullptr, &exception), given);
            EXPECT_EQ(attribute->m_OldName, given);
        }
    }

    TEST(SerializationAttributeTest, TheFieldFilterTakesPrivateFieldsOnlyWithAnAttribute)
    {
        const CommonScriptingClasses& common = GetCommonScriptingClasses();
        struct Row
        {
            ManagedClassRecord* klass;
            const char* field;
            bool serialized;
        };
        const Row rows[] = {{&s_Plain, "hidden", false}, {&s_Plain, "kept", true}, {&s_PrivateVariables, "hidden", true}};
        for (const Row& row : rows)
        {
            SCOPED_TRACE(std::string(row.klass->name) + "." + row.field);
            ScriptTransferBackendFunctions functions = {};
            ScriptTransferBuildContext context = {row.klass, row.klass, &common, 0, {kScriptTransferStreamedDataReader, 0}, &functions};
            ScriptTransferCommandList list;
            ScriptFieldDescriptor descriptor;
            EXPECT_EQ(DescribeScriptField(descriptor, FindField(row.klass, row.field), row.klass, context, list), row.serialized);
            EXPECT_EQ(descriptor.metaFlags, 0x800);
        }
    }
}
