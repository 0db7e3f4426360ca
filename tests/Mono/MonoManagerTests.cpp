// The script manager: its wake-up (assemblies, exception catcher, class tables, log hook), the
// class search of the loaded assemblies, its serialized fields and the set of loaded scripts.
#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Mono/ScriptingTestImage.h"

// Defined with the test image's UnhandledExceptionHandler class.
extern std::atomic<int> g_RegisterUECatcherCalls;
extern std::atomic<bool> g_RegisterUECatcherThrows;

namespace
{
    // Two script assemblies that both define "OrderTests.Shared" and "Driven.Clash" (with other
    // fields in each), and a class named like one of the core library's.
    struct ClashA
    {
        ManagedObjectHeader header;
        float speed;
    };
    struct ClashB
    {
        ManagedObjectHeader header;
        ManagedString* label;
        int32_t count;
    };
    ManagedClassRecord s_ClashA;
    ManagedClassRecord s_ClashB;
    ManagedClassRecord s_SharedA;
    ManagedClassRecord s_OnlyA;
    ManagedClassRecord s_FakeString;
    ManagedClassRecord s_SharedB;
    ManagedClassRecord s_OnlyB;

    void DefineOrderA(ManagedImage* image)
    {
        ManagedClassBuilder(image, s_SharedA, "OrderTests", "Shared", &Object_Class, sizeof(ManagedObjectHeader));
        ManagedClassBuilder(image, s_OnlyA, "OrderTests", "OnlyA", &Object_Class, sizeof(ManagedObjectHeader));
        ManagedClassBuilder(image, s_FakeString, "System", "String", &Object_Class, sizeof(ManagedObjectHeader));
        ManagedClassBuilder(image, s_ClashA, "Driven", "Clash", &Object_Class, sizeof(ClashA))
            .Field("speed", offsetof(ClashA, speed), kTypeR4, &Single_Class);
    }
    void DefineOrderB(ManagedImage* image)
    {
        ManagedClassBuilder(image, s_SharedB, "OrderTests", "Shared", &Object_Class, sizeof(ManagedObjectHeader));
        ManagedClassBuilder(image, s_OnlyB, "OrderTests", "OnlyB", &Object_Class, sizeof(ManagedObjectHeader));
        ManagedClassBuilder(image, s_ClashB, "Driven", "Clash", &Object_Class, sizeof(ClashB))
            .Field("label", offsetof(ClashB, label), kTypeString, &String_Class)
            .Field("count", offsetof(ClashB, count), kTypeI4, &Int32_Class);
    }
    ManagedImage s_OrderA = {"OrderA.dll", &DefineOrderA, nullptr, nullptr};
    ManagedImage s_OrderB = {"OrderB.dll", &DefineOrderB, nullptr, nullptr};

    const bool s_Registered = []
    {
        RegisterManagedImage(&s_OrderA);
        RegisterManagedImage(&s_OrderB);
        return true;
    }();

    MonoManager::AssemblyNames Names(std::initializer_list<const char*> names)
    {
        MonoManager::AssemblyNames result;
        for (const char* name : names)
            result.push_back(EngineString(name));
        return result;
    }

    class MonoManagerTest : public testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            static const bool registered = []
            {
                RegisterMonoScriptClasses();
                RegisterMonoManagerClass();
                ManagerTable::InitializeClassIDs(GetManagerTable());
                return true;
            }();
            (void)registered;
        }

        void SetUp() override
        {
            ASSERT_TRUE(s_Registered);
            g_RegisterUECatcherThrows.store(false);
            m_Manager = NewManager();
            ASSERT_NE(m_Manager, nullptr);
            SetManagerInContext(kMonoManager, m_Manager);
        }

        void TearDown() override
        {
            for (MonoScript* script : m_Scripts)
                Object::DeleteObject(script);
            Object::DeleteObject(m_Manager);
            g_RegisterUECatcherThrows.store(false);
            SetPreLogHook(nullptr);
            // Back to what the test environment set up.
            ManagedImage* images[] = {GetImageByName("VexelEngine.dll")};
            ScriptingSetAssemblyImages(images, 1);
            FillBuiltinScriptingClasses();
            GetScriptingManager().RebuildClassIDToScriptingClass();
        }

        static MonoManager* NewManager()
        {
            return dynamic_cast<MonoManager*>(Object::Produce(MonoManager::kClassID, 0, kMemScriptManager, kRegisterLocking));
        }

        MonoScript* NewScript(ScriptingClassPtr klass)
        {
            MonoScript* script = CreateMonoScriptForClass(klass);
            if (script != nullptr)
                m_Scripts.push_back(script);
            return script;
        }

        MonoManager* m_Manager = nullptr;
        std::vector<MonoScript*> m_Scripts;
    };

    TEST_F(MonoManagerTest, IsTheScriptingManagerOfSlotFive)
    {
        EXPECT_EQ(m_Manager->GetClassID(), kClassID_MonoManager);
        EXPECT_STREQ(Object::GetClassName(*m_Manager), "MonoManager");
        EXPECT_EQ(GetSuperClassID(MonoManager::kClassID), GlobalGameManager::kClassID);
        EXPECT_EQ(GetManagerTable().classIDs[kMonoManager], MonoManager::kClassID);
        EXPECT_EQ(&GetScriptingManager(), static_cast<ScriptingManager*>(m_Manager));
        EXPECT_EQ(GetMonoManagerPtr(), m_Manager);

        // Without a manager in the slot the stand-alone instance answers, and scripts made
        // meanwhile are entered there.
        SetManagerInContext(kMonoManager, nullptr);
        ScriptingManager& standAlone = GetScriptingManager();
        EXPECT_NE(&standAlone, static_cast<ScriptingManager*>(m_Manager));
        EXPECT_EQ(GetMonoManagerPtr(), nullptr);
        MonoScript* script = NewScript(&TestBase_Class);
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(standAlone.GetMonoScripts().count(script->GetInstanceID()), 1u);
        EXPECT_EQ(m_Manager->GetMonoScripts().count(script->GetInstanceID()), 0u);

        SetManagerInContext(kMonoManager, m_Manager);
        MonoScript* second = NewScript(&TestDerived_Class);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(m_Manager->GetMonoScripts().count(second->GetInstanceID()), 1u);
        EXPECT_EQ(FindMonoScriptByClass(m_Manager->GetMonoScripts(), &TestDerived_Class), second);
    }

    TEST_F(MonoManagerTest, WakeUpOpensEveryNamedAssemblyAndLeavesEmptyEntries)
    {
        ScriptingLogCapture capture;
        int catcherCalls = g_RegisterUECatcherCalls.load();
        m_Manager->SetAssemblyNames(Names({"VexelEngine.dll", "", "Missing.dll", "OrderB.dll"}));
        int32_t opened = ManagedRuntimeGetAssemblyOpenCount();
        m_Manager->AwakeAfterLoad(0);

        // The empty name is never opened; the missing one is tried and left empty.
        EXPECT_EQ(ManagedRuntimeGetAssemblyOpenCount() - opened, 3);
        ASSERT_EQ(m_Manager->GetAssemblyCount(), 4);
        ManagedImage* const expected[] = {GetImageByName("VexelEngine.dll"), nullptr, nullptr, &s_OrderB};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(m_Manager->GetAssemblyImage(i), expected[i]) << i;
            EXPECT_EQ(ScriptingGetAssemblyImage(i), expected[i]) << i;
        }
        EXPECT_EQ(ScriptingGetAssemblyImageCount(), 4);
        EXPECT_EQ(m_Manager->GetAssemblyImage(-1), nullptr);
        EXPECT_EQ(m_Manager->GetAssemblyImage(4), nullptr);
        EXPECT_EQ(m_Manager->GetAssemblyIndex(&s_OrderB), 3);
        EXPECT_EQ(m_Manager->GetAssemblyIndex(GetImageByName("VexelEngine.dll")), 0);
        EXPECT_EQ(m_Manager->GetAssemblyIndex(&s_OrderA), -1);
        EXPECT_EQ(m_Manager->GetAssemblyIndex(nullptr), -1);

        // Catcher registered, class tables built, hook installed.
        EXPECT_EQ(g_RegisterUECatcherCalls.load() - catcherCalls, 1);
        EXPECT_EQ(m_Manager->ClassIDToScriptingClass(Transform::kClassID), &EngineTransform_Class);
        EXPECT_EQ(m_Manager->ScriptingClassToClassID(&Int32_Class), kPseudoClassIDInt32);
        EXPECT_EQ(GetBuiltinScriptingClasses().systemString, &String_Class);
        EXPECT_EQ(GetPreLogHook(), &ExtractStackTraceForLog);
        EXPECT_EQ(ScriptingFindClass("OrderB.dll", "OrderTests", "OnlyB"), &s_OnlyB);
        EXPECT_EQ(capture.Count("catcher failed"), 0);
    }

    TEST_F(MonoManagerTest, WakingAgainReloadsTheImagesAndReinstallsTheHook)
    {
        int catcherCalls = g_RegisterUECatcherCalls.load();
        m_Manager->SetAssemblyNames(Names({"VexelEngine.dll", "OrderA.dll", "OrderB.dll"}));
        m_Manager->AwakeAfterLoad(0);
        EXPECT_EQ(m_Manager->FindClassInLoadedAssemblies("OrderTests", "OnlyB"), &s_OnlyB);

        SetPreLogHook(nullptr);
        m_Manager->SetAssemblyNames(Names({"VexelEngine.dll", "OrderA.dll"}));
        m_Manager->AwakeAfterLoad(0);
        ASSERT_EQ(m_Manager->GetAssemblyCount(), 2);
        EXPECT_EQ(m_Manager->GetAssemblyImage(1), &s_OrderA);
        EXPECT_EQ(m_Manager->GetAssemblyImage(2), nullptr);
        EXPECT_EQ(m_Manager->FindClassInLoadedAssemblies("OrderTests", "OnlyB"), nullptr);
        EXPECT_EQ(ScriptingFindClass("OrderB.dll", "OrderTests", "OnlyB"), nullptr);
        EXPECT_EQ(GetPreLogHook(), &ExtractStackTraceForLog);
        EXPECT_EQ(g_RegisterUECatcherCalls.load() - catcherCalls, 2);
        EXPECT_EQ(m_Manager->ClassIDToScriptingClass(Transform::kClassID), &EngineTransform_Class);
    }

    TEST_F(MonoManagerTest, ExceptionOfTheCatcherIsLoggedAndTheWakeUpGoesOn)
    {
        ScriptingLogCapture capture;
        g_RegisterUECatcherThrows.store(true);
        m_Manager->SetAssemblyNames(Names({"VexelEngine.dll"}));
        m_Manager->AwakeAfterLoad(0);
        EXPECT_EQ(capture.Count("catcher failed"), 1);
        EXPECT_EQ(m_Manager->ClassIDToScriptingClass(Transform::kClassID), &EngineTransform_Class);
        EXPECT_EQ(GetPreLogHook(), &ExtractStackTraceForLog);
    }

    TEST_F(MonoManagerTest, ClassSearchTakesTheCoreLibraryFirstThenTheAssembliesInOrder)
    {
        struct Case
        {
            std::initializer_list<const char*> names;
            const char* namespaze;
            const char* name;
            ManagedClassRecord* expected;
        };
        const Case cases[] = {
            {{"OrderA.dll", "OrderB.dll"}, "OrderTests", "Shared", &s_SharedA},
            {{"OrderB.dll", "OrderA.dll"}, "OrderTests", "Shared", &s_SharedB},
            {{"", "Missing.dll", "OrderB.dll"}, "OrderTests", "Shared", &s_SharedB},
            {{"OrderA.dll", "OrderB.dll"}, "OrderTests", "OnlyB", &s_OnlyB},
            {{"OrderA.dll"}, "System", "String", &String_Class},
            {{"OrderA.dll"}, "OrderTests", "OnlyB", nullptr},
            {{"OrderA.dll"}, "OrderTests", "Nowhere", nullptr},
            {{}, "OrderTests", "Shared", nullptr},
        };
        for (const Case& c : cases)
        {
            m_Manager->SetAssemblyNames(Names(c.names));
            m_Manager->AwakeAfterLoad(0);
            EXPECT_EQ(m_Manager->FindClassInLoadedAssemblies(c.namespaze, c.name), c.expected) << c.name;
            EXPECT_EQ(ScriptingFindClass("", c.namespaze, c.name), c.expected) << c.name;
        }
    }

    // A class of one full name in two assemblies: a lookup that names an assembly finds that
    // assembly's class (its name without regard to case), in either load order, and so does a
    // script asset naming it; a name of no loaded assembly, or none, finds the first in load order.
    TEST_F(MonoManagerTest, ClassLookupNamingAnAssemblyFindsThatAssemblysClassOfAClashingName)
    {
        struct Case
        {
            std::initializer_list<const char*> loaded;
            const char* assembly;
            ManagedClassRecord* expected;
        };
        const Case cases[] = {
            {{"OrderA.dll", "OrderB.dll"}, "OrderA.dll", &s_ClashA},
            {{"OrderA.dll", "OrderB.dll"}, "OrderB.dll", &s_ClashB},
            {{"OrderB.dll", "OrderA.dll"}, "OrderA.dll", &s_ClashA},
            {{"OrderB.dll", "OrderA.dll"}, "OrderB.dll", &s_ClashB},
            {{"OrderA.dll", "OrderB.dll"}, "orderb.DLL", &s_ClashB},
            {{"OrderA.dll", "OrderB.dll"}, "Missing.dll", &s_ClashA},
            {{"OrderB.dll", "OrderA.dll"}, "", &s_ClashB},
            {{"OrderA.dll"}, "OrderB.dll", &s_ClashA},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.assembly);
            m_Manager->SetAssemblyNames(Names(c.loaded));
            m_Manager->AwakeAfterLoad(0);
            ManagedClassRecord* found = ScriptingFindClass(c.assembly, "Driven", "Clash");
            ASSERT_EQ(found, c.expected);
            // Each has its own fields, not the other's.
            const bool isA = found == &s_ClashA;
            EXPECT_EQ(FindField(found, "speed") != nullptr, isA);
            EXPECT_EQ(FindField(found, "label") != nullptr, !isA);
        }

        // A script asset binds to the class of the assembly it names.
        m_Manager->SetAssemblyNames(Names({"OrderA.dll", "OrderB.dll"}));
        m_Manager->AwakeAfterLoad(0);
        for (ManagedClassRecord* klass : {&s_ClashA, &s_ClashB})
        {
            MonoScript* script = NewScript(klass);
            ASSERT_NE(script, nullptr);
            EXPECT_EQ(script->GetAssemblyName(), EngineString(klass == &s_ClashA ? "OrderA.dll" : "OrderB.dll"));
            script->Rebuild();
            EXPECT_EQ(script->GetScriptClass(), klass);
        }
    }

    TEST_F(MonoManagerTest, DestroyingRemovesOnlyItsOwnHook)
    {
        m_Manager->AwakeAfterLoad(0);
        ASSERT_EQ(GetPreLogHook(), &ExtractStackTraceForLog);
        Object::DeleteObject(m_Manager);
        EXPECT_EQ(GetPreLogHook(), nullptr);
        EXPECT_EQ(GetManagerFromContext(kMonoManager), nullptr);

        m_Manager = NewManager();
        ASSERT_NE(m_Manager, nullptr);
        PreLogHook other = [](std::string&, std::string&, std::string&, int32_t, std::string&, int32_t*, int32_t, int32_t) { return 0; };
        SetPreLogHook(other);
        Object::DeleteObject(m_Manager);
        EXPECT_EQ(GetPreLogHook(), other);
        m_Manager = NewManager();
        ASSERT_NE(m_Manager, nullptr);
    }

    // Counts the references it sees and moves each by a fixed step.
    class ShiftFunctor : public GenerateIDFunctor
    {
    public:
        InstanceID GenerateInstanceID(InstanceID id, TransferMetaFlags) override
        {
            seen.push_back(id);
            return id + 1000;
        }
        std::vector<InstanceID> seen;
    };

    TEST_F(MonoManagerTest, SerializedFieldsRoundTripAndRemapOnlyTheScripts)
    {
        MonoScript* first = NewScript(&TestBase_Class);
        MonoScript* second = NewScript(&TestDerived_Class);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        m_Manager->SetAssemblyNames(Names({"VexelEngine.dll", "", "Game.dll"}));
        const std::set<InstanceID> scripts = {first->GetInstanceID(), second->GetInstanceID()};
        ASSERT_EQ(std::set<InstanceID>(m_Manager->GetMonoScripts().begin(), m_Manager->GetMonoScripts().end()), scripts);

        // The stored form: version 2, a set of script references, then a vector of names.
        TypeTree tree;
        {
            TypeTreeBuilder builder(tree);
            builder.SetObjectRange(m_Manager, int32_t(sizeof(MonoManager)));
            ASSERT_TRUE(TransferObject(*m_Manager, builder));
        }
        EXPECT_EQ(tree.Root().GetNode().m_Version, 2);
        struct Node
        {
            const char* name;
            const char* type;
        };
        const Node scriptNodes[] = {{"m_Scripts", "set"}, {"Array", "Array"}, {"data", "PPtr<MonoScript>"}};
        const Node nameNodes[] = {{"m_AssemblyNames", "vector"}, {"Array", "Array"}, {"data", "string"}};
        TypeTreeIterator field = tree.Root().Children();
        ASSERT_FALSE(field.IsNull());
        EXPECT_STREQ(field.Name(), "m_Scripts");
        TypeTreeIterator namesField = field.Next();
        ASSERT_FALSE(namesField.IsNull());
        EXPECT_TRUE(namesField.Next().IsNull());
        auto checkArrayField = [](TypeTreeIterator node, const Node* nodes)
        {
            EXPECT_STREQ(node.Name(), nodes[0].name);
            EXPECT_STREQ(node.Type(), nodes[0].type);
            TypeTreeIterator array = node.Children();
            ASSERT_FALSE(array.IsNull());
            EXPECT_STREQ(array.Name(), nodes[1].name);
            TypeTreeIterator data = array.Children().Next();
            ASSERT_FALSE(data.IsNull());
            EXPECT_STREQ(data.Name(), nodes[2].name);
            EXPECT_STREQ(data.Type(), nodes[2].type);
        };
        checkArrayField(field, scriptNodes);
        checkArrayField(namesField, nameNodes);
        TypeTreeIterator reference = field.Children().Children().Next().Children();
        ASSERT_FALSE(reference.IsNull());
        EXPECT_STREQ(reference.Name(), "m_FileID");
        EXPECT_STREQ(reference.Type(), "int");
        EXPECT_STREQ(reference.Next().Name(), "m_PathID");
        EXPECT_STREQ(reference.Next().Type(), "SInt64");

        dynamic_array<uint8_t> bytes;
        {
            MemoryCacheWriter cacher(bytes);
            StreamedDataWriter writer;
            writer.SetupWrite(cacher);
            ASSERT_TRUE(TransferObject(*m_Manager, writer));
            writer.CompleteWriting();
        }

        // Reading replaces both lists; the images stay as they are until the wake-up.
        MonoManager* copy = NewManager();
        ASSERT_NE(copy, nullptr);
        copy->GetMonoScripts().insert(77);
        copy->SetAssemblyNames(Names({"Old.dll"}));
        {
            MemoryCacheReader cacher(bytes);
            StreamedDataReader reader;
            reader.SetupRead(cacher, 0, bytes.size());
            EXPECT_TRUE(TransferObject(*copy, reader));
            reader.EndReading();
        }
        EXPECT_EQ(std::set<InstanceID>(copy->GetMonoScripts().begin(), copy->GetMonoScripts().end()), scripts);
        EXPECT_EQ(copy->GetAssemblyNames(), Names({"VexelEngine.dll", "", "Game.dll"}));
        EXPECT_EQ(copy->GetAssemblyImage(0), nullptr);

        // The remapper sees the two scripts only, and stores back only when it writes.
        std::set<InstanceID> shifted;
        for (InstanceID id : scripts)
            shifted.insert(id + 1000);
        for (bool writeBack : {false, true})
        {
            ShiftFunctor functor;
            PPtrRemapper remapper(functor, writeBack);
            EXPECT_TRUE(TransferObject(*copy, remapper));
            EXPECT_EQ(functor.seen.size(), 2u);
            EXPECT_EQ(std::set<InstanceID>(functor.seen.begin(), functor.seen.end()), scripts);
            EXPECT_EQ(std::set<InstanceID>(copy->GetMonoScripts().begin(), copy->GetMonoScripts().end()), writeBack ? shifted : scripts);
        }
        EXPECT_EQ(copy->GetAssemblyNames().size(), 3u);
        Object::DeleteObject(copy);
    }
}
