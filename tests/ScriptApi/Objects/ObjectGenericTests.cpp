// The shared bodies of the generic members: the type argument comes from the generic context of
// the instance's method record; results are cast to it (InvalidCastException on mismatch), the
// array conversion keeps nulls, and a record without a usable type argument fails cleanly.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Objects/Resources.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"

using namespace VexelEngine;
using namespace ObjectTests;

namespace
{
    struct GenericFixture : testing::Test
    {
        void SetUp() override { ResetEngineDoubles(); }

        ManagedArray* ObjectArray(std::initializer_list<Object_Instance*> elements)
        {
            ManagedArray* array = NewManagedArray(ArrayClassOf(&VexelEngine::Object_Class), static_cast<int32_t>(elements.size()));
            int32_t i = 0;
            for (Object_Instance* element : elements)
                ArrayStoreReference(array, i++, element);
            return array;
        }

        Object_Instance* asset = NewEngineObject(&TestAsset_Class, 41, true);
        Object_Instance* secondAsset = NewEngineObject(&TestAsset_Class, 42, false);
        Object_Instance* other = NewEngineObject(&OtherAsset_Class, 43, true);
        GenericInstance castToAsset{FindGenericDefinition(&Resources_Class, "CastObjectArray"), &TestAsset_Class};
    };

    TEST_F(GenericFixture, GenericDefinitionsAreDeclaredAndHiddenFromPlainLookup)
    {
        struct Case
        {
            ManagedClassRecord* klass;
            const char* name;
            int32_t parameters;
        };
        const Case cases[] = {
            {&VexelEngine::Object_Class, "Instantiate", 1},
            {&VexelEngine::Object_Class, "FindObjectOfType", 0},
            {&VexelEngine::Object_Class, "FindObjectsOfType", 0},
            {&ScriptableObject_Class, "CreateInstance", 0},
            {&Resources_Class, "CastObjectArray", 1},
        };
        for (const Case& c : cases)
        {
            const MethodRecord* definition = FindGenericDefinition(c.klass, c.name);
            ASSERT_NE(definition, nullptr) << c.name;
            EXPECT_TRUE(definition->IsStatic()) << c.name;
            EXPECT_EQ(definition->parameterCount, c.parameters) << c.name;
            EXPECT_NE(FindMethod(c.klass, c.name, c.parameters), definition) << c.name;
        }
        EXPECT_EQ(FindMethod(&VexelEngine::Object_Class, "Instantiate", 1)->code, reinterpret_cast<void*>(&Object_Instantiate));
    }

    TEST_F(GenericFixture, CastObjectArrayKeepsNullsAndTypesTheArray)
    {
        EXPECT_EQ(Resources_CastObjectArray_Generic(nullptr, nullptr, &castToAsset.record), nullptr);

        ManagedArray* converted = Resources_CastObjectArray_Generic(nullptr, ObjectArray({asset, nullptr, secondAsset}), &castToAsset.record);
        ASSERT_NE(converted, nullptr);
        EXPECT_EQ(converted->klass, ArrayClassOf(&TestAsset_Class));
        ASSERT_EQ(converted->GetLength(), 3);
        EXPECT_EQ(converted->At<ManagedObjectHeader*>(0), asset);
        EXPECT_EQ(converted->At<ManagedObjectHeader*>(1), nullptr);
        EXPECT_EQ(converted->At<ManagedObjectHeader*>(2), secondAsset);

        ManagedArray* empty = Resources_CastObjectArray_Generic(nullptr, ObjectArray({}), &castToAsset.record);
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->GetLength(), 0);
    }

    TEST_F(GenericFixture, CastObjectArrayRaisesInvalidCastAtTheFirstMismatch)
    {
        ManagedException* e = Catch([&] { Resources_CastObjectArray_Generic(nullptr, ObjectArray({asset, other, nullptr}), &castToAsset.record); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &InvalidCastException_Class);
        std::string message = Utf8(e->message);
        EXPECT_NE(message.find("OtherAsset"), std::string::npos) << message;
        EXPECT_NE(message.find("TestAsset"), std::string::npos) << message;
    }

    TEST_F(GenericFixture, InstantiateOfTChecksNullFirstAndCastsTheClone)
    {
        GenericInstance instantiateAsset(FindGenericDefinition(&VexelEngine::Object_Class, "Instantiate"), &TestAsset_Class);
        Object_Instance* clone = NewEngineObject(&TestAsset_Class, 44, true);
        Calls().cloneResult = clone;
        EXPECT_EQ(Object_Instantiate_Generic(nullptr, asset, &instantiateAsset.record), clone);
        EXPECT_EQ(Calls().object, asset);

        ResetEngineDoubles();
        ManagedException* e = Catch([&] { Object_Instantiate_Generic(nullptr, nullptr, &instantiateAsset.record); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &ArgumentException_Class);
        EXPECT_EQ(Utf8(e->message), "The Object you want to instantiate is null.");
        EXPECT_EQ(Calls().count, 0);

        // An engine that answers with another class: the cast fails.
        Calls().cloneResult = other;
        e = Catch([&] { Object_Instantiate_Generic(nullptr, asset, &instantiateAsset.record); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &InvalidCastException_Class);
    }

    TEST_F(GenericFixture, FindMembersOfTAskForTheTypeOfT)
    {
        GenericInstance findOne(FindGenericDefinition(&VexelEngine::Object_Class, "FindObjectOfType"), &TestAsset_Class);
        GenericInstance findAll(FindGenericDefinition(&VexelEngine::Object_Class, "FindObjectsOfType"), &TestAsset_Class);
        ManagedObjectHeader* assetType = TypeFromHandle(&TestAsset_Class);

        Calls().findResult = ObjectArray({secondAsset, asset});
        EXPECT_EQ(Object_FindObjectOfType_Generic(nullptr, &findOne.record), secondAsset);
        EXPECT_EQ(Calls().type, assetType);

        ManagedArray* all = Object_FindObjectsOfType_Generic(nullptr, &findAll.record);
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(all->klass, ArrayClassOf(&TestAsset_Class));
        EXPECT_EQ(all->GetLength(), 2);
        EXPECT_EQ(Calls().type, assetType);

        Calls().findResult = ObjectArray({});
        EXPECT_EQ(Object_FindObjectOfType_Generic(nullptr, &findOne.record), nullptr);

        Calls().findResult = ObjectArray({other});
        ManagedException* e = Catch([&] { Object_FindObjectOfType_Generic(nullptr, &findOne.record); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &InvalidCastException_Class);
    }

    TEST_F(GenericFixture, CreateInstanceOfTPassesTheTypeAndCasts)
    {
        GenericInstance create(FindGenericDefinition(&ScriptableObject_Class, "CreateInstance"), &TestScriptable_Class);
        Object_Instance* created = NewEngineObject(&TestScriptable_Class, 45, true);
        Calls().createResult = created;
        EXPECT_EQ(ScriptableObject_CreateInstance_Generic(nullptr, &create.record), created);
        EXPECT_EQ(Calls().last, "CreateInstanceFromType");
        EXPECT_EQ(Calls().type, TypeFromHandle(&TestScriptable_Class));

        Calls().createResult = NewEngineObject(&ScriptableObject_Class, 46, true);
        ManagedException* e = Catch([&] { ScriptableObject_CreateInstance_Generic(nullptr, &create.record); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &InvalidCastException_Class);
    }

    // Reached reflectively through the definition, or with a context the constraint forbids,
    // a shared body raises instead of reading a missing table or storing into a value array.
    TEST_F(GenericFixture, BodiesWithoutAnEngineTypeArgumentRaiseExecutionEngineException)
    {
        const MethodRecord* definition = FindGenericDefinition(&Resources_Class, "CastObjectArray");
        GenericInstance ofInt(definition, &Int32_Class);
        GenericInstance ofString(definition, &String_Class);
        GenericInstance ofNothing(definition, nullptr);
        GenericInstance createAsset(FindGenericDefinition(&ScriptableObject_Class, "CreateInstance"), &TestAsset_Class);
        struct Case
        {
            const char* what;
            const MethodRecord* record;
            bool create;
        };
        const Case cases[] = {
            {"no method record", nullptr, false},
            {"the definition itself", definition, false},
            {"empty context entry", &ofNothing.record, false},
            {"value type argument", &ofInt.record, false},
            {"class outside the constraint", &ofString.record, false},
            {"not a ScriptableObject", &createAsset.record, true},
        };
        ManagedArray* objects = ObjectArray({asset});
        for (const Case& c : cases)
        {
            ManagedException* e = Catch([&] {
                if (c.create)
                    ScriptableObject_CreateInstance_Generic(nullptr, c.record);
                else
                    Resources_CastObjectArray_Generic(nullptr, objects, c.record);
            });
            ASSERT_NE(e, nullptr) << c.what;
            EXPECT_EQ(e->klass, &ExecutionEngineException_Class) << c.what;
            EXPECT_FALSE(Utf8(e->message).empty()) << c.what;
        }
        EXPECT_EQ(Calls().count, 0);
    }
}
