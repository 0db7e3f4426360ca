// Script caches: keys, script types, message slots and signature errors, sharing and release,
// and the registry under two threads.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <thread>
#include <unordered_map>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "tests/Mono/ScriptingTestImage.h"

namespace
{
    // The classes of a user assembly "Game", built after the engine assembly.
    ManagedClassRecord s_GameBase;
    ManagedClassRecord s_Player;
    ManagedClassRecord s_InheritsOnly;
    ManagedClassRecord s_EnemyA;
    ManagedClassRecord s_EnemyB;
    ManagedClassRecord s_Abstract;
    ManagedClassRecord s_Plain;
    ManagedClassRecord s_Generic;
    ManagedClassRecord s_Handlers;
    ManagedClassRecord s_Listener;

    void NoArgs(ManagedObjectHeader*, const MethodRecord*) {}
    void OneArg(ManagedObjectHeader*, ManagedObjectHeader*, const MethodRecord*) {}
    void TwoArgs(ManagedObjectHeader*, ManagedObjectHeader*, ManagedObjectHeader*, const MethodRecord*) {}
    ManagedObjectHeader* Enumerator(ManagedObjectHeader*, const MethodRecord*) { return nullptr; }

    MethodRecord s_BaseUpdate = MakeMethod<&NoArgs>("Update");
    MethodRecord s_BaseFixedUpdate = MakeMethod<&NoArgs>("FixedUpdate");
    MethodRecord s_PlayerUpdate = MakeMethod<&NoArgs>("Update");
    MethodRecord s_PlayerUpdateLater = MakeMethod<&NoArgs>("Update");
    MethodRecord s_PlayerStart = MakeMethod<&Enumerator>("Start", 0, &IEnumerator_Class);
    MethodRecord s_PlayerAwake = MakeMethod<&Enumerator>("Awake", 0, &IEnumerator_Class);
    MethodRecord s_PlayerLateUpdate = MakeMethod<&OneArg>("LateUpdate");
    MethodRecord s_PlayerStaticOnEnable = MakeMethod<&NoArgs>("OnEnable", kMethodStatic);
    MethodRecord s_HandlersRenderImage = MakeMethod<&TwoArgs>("OnRenderImage");
    MethodRecord s_HandlersInstantiate = MakeMethod<&OneArg>("OnNetworkInstantiate");
    MethodRecord s_HandlersAudio = MakeMethod<&TwoArgs>("OnAudioFilterRead");
    MethodRecord s_HandlersEnable = MakeMethod<&OneArg>("OnEnable");

    // Engine message handlers, one per row of EngineMessageSlotsFollowTheirSignatures.
    MethodRecord s_ListenerLevel = MakeMethod<&OneArg>("OnLevelWasLoaded");
    MethodRecord s_ListenerFocus = MakeMethod<&OneArg>("OnApplicationFocus");
    MethodRecord s_ListenerPause = MakeMethod<&OneArg>("OnApplicationPause");
    MethodRecord s_ListenerQuit = MakeMethod<&OneArg>("OnApplicationQuit");
    MethodRecord s_ListenerCollision = MakeMethod<&TwoArgs>("OnCollisionEnter");
    MethodRecord s_ListenerTrigger = MakeMethod<&OneArg>("OnTriggerEnter");
    MethodRecord s_ListenerParticle = MakeMethod<&OneArg>("OnParticleCollision");
    MethodRecord s_ListenerJointBreak = MakeMethod<&OneArg>("OnJointBreak2D");
    MethodRecord s_ListenerControllerHit = MakeMethod<&OneArg>("OnControllerColliderHit");
    MethodRecord s_ListenerBecameVisible = MakeMethod<&NoArgs>("OnBecameVisible");
    MethodRecord s_ListenerLayers = MakeMethod<&NoArgs>("OnLayersChanged");
    MethodRecord s_ListenerStaticInvisible = MakeMethod<&NoArgs>("OnBecameInvisible", kMethodStatic);

    ManagedClassRecord* const s_OneObject[] = {&Object_Class};
    ManagedClassRecord* const s_TwoObjects[] = {&Object_Class, &Object_Class};
    ManagedClassRecord* const s_OneString[] = {&String_Class};
    ManagedClassRecord* const s_FloatAndString[] = {&Single_Class, &String_Class};
    ManagedClassRecord* const s_OneInt[] = {&Int32_Class};
    ManagedClassRecord* const s_OneBool[] = {&Boolean_Class};
    ManagedClassRecord* s_OneGameObject[1];
    ManagedClassRecord* s_OneTransform[1];

    void DefineGameClasses(ManagedImage* image)
    {
        ManagedClassRecord* monoBehaviour = ClassFromName(GetImageByName("VexelEngine.dll"), "VexelEngine", "MonoBehaviour");
        s_PlayerLateUpdate.parameterClasses = s_OneObject;
        s_HandlersRenderImage.parameterClasses = s_TwoObjects;
        s_HandlersInstantiate.parameterClasses = s_OneString;
        s_HandlersAudio.parameterClasses = s_FloatAndString;
        s_HandlersEnable.parameterClasses = s_OneObject;
        ManagedImage* engine = GetImageByName("VexelEngine.dll");
        s_OneGameObject[0] = ClassFromName(engine, "VexelEngine", "GameObject");
        s_OneTransform[0] = ClassFromName(engine, "VexelEngine", "Transform");
        s_ListenerLevel.parameterClasses = s_OneInt;
        s_ListenerFocus.parameterClasses = s_OneBool;
        s_ListenerPause.parameterClasses = s_OneString;
        s_ListenerQuit.parameterClasses = s_OneObject;
        s_ListenerCollision.parameterClasses = s_TwoObjects;
        s_ListenerTrigger.parameterClasses = s_OneObject;
        s_ListenerParticle.parameterClasses = s_OneGameObject;
        s_ListenerJointBreak.parameterClasses = s_OneTransform;
        s_ListenerControllerHit.parameterClasses = s_OneString;
        const uint32_t size = sizeof(ScriptingObjectWrapper);
        ManagedClassBuilder(image, s_GameBase, "", "GameBase", monoBehaviour, size).Method(s_BaseUpdate).Method(s_BaseFixedUpdate);
        ManagedClassBuilder(image, s_Player, "", "Player", &s_GameBase, size)
            .Method(s_PlayerStaticOnEnable)
            .Method(s_PlayerUpdate)
            .Method(s_PlayerUpdateLater)
            .Method(s_PlayerStart)
            .Method(s_PlayerAwake)
            .Method(s_PlayerLateUpdate);
        ManagedClassBuilder(image, s_InheritsOnly, "", "InheritsOnly", &s_GameBase, size);
        ManagedClassBuilder(image, s_EnemyA, "GameA", "Enemy", monoBehaviour, size);
        ManagedClassBuilder(image, s_EnemyB, "GameB", "Enemy", monoBehaviour, size);
        ManagedClassBuilder(image, s_Abstract, "", "AbstractScript", monoBehaviour, size).Abstract();
        ManagedClassBuilder(image, s_Plain, "", "Plain", &Object_Class, sizeof(ManagedObjectHeader));
        ManagedClassBuilder(image, s_Generic, "", "GenericScript`1", monoBehaviour, size).GenericDefinition(1);
        ManagedClassBuilder(image, s_Handlers, "", "Handlers", monoBehaviour, size)
            .Method(s_HandlersRenderImage)
            .Method(s_HandlersInstantiate)
            .Method(s_HandlersAudio)
            .Method(s_HandlersEnable);
        ManagedClassBuilder(image, s_Listener, "", "Listener", monoBehaviour, size)
            .Method(s_ListenerLevel)
            .Method(s_ListenerFocus)
            .Method(s_ListenerPause)
            .Method(s_ListenerQuit)
            .Method(s_ListenerCollision)
            .Method(s_ListenerTrigger)
            .Method(s_ListenerParticle)
            .Method(s_ListenerJointBreak)
            .Method(s_ListenerControllerHit)
            .Method(s_ListenerBecameVisible)
            .Method(s_ListenerLayers)
            .Method(s_ListenerStaticInvisible);
    }

    ManagedImage s_GameImage = {"Game", &DefineGameClasses, nullptr, nullptr};

    // The engine assembly first, so that its classes exist when the game's are defined.
    const bool s_ScriptCacheRegistered = []
    {
        RegisterManagedImage(GetScriptingTestImage());
        RegisterManagedImage(&s_GameImage);
        return true;
    }();

    // A holder's reference, released at the end of the scope.
    struct Held
    {
        MonoScriptCache* cache;
        explicit Held(ScriptingClassPtr klass) : cache(FindOrBuildMonoScriptCache(klass, false, nullptr)) { cache->Retain(); }
        ~Held() { cache->Release(); }
        MonoScriptCache* operator->() const { return cache; }
    };

    TEST(MonoScriptCacheTest, KeysTypesAndSharing)
    {
        ASSERT_TRUE(s_ScriptCacheRegistered);
        struct Row
        {
            ScriptingClassPtr klass;
            const char* key;
            int type;
            bool hasMethods;
        };
        const Row rows[] = {
            {&s_Player, "Game::Player", kScriptTypeMonoBehaviourDerived, true},
            {&s_EnemyA, "Game:GameA:Enemy", kScriptTypeMonoBehaviourDerived, true},
            {&s_EnemyB, "Game:GameB:Enemy", kScriptTypeMonoBehaviourDerived, true},
            {&s_Abstract, "Game::AbstractScript", kScriptTypeClassIsAbstract, false},
            {&s_Generic, "Game::GenericScript`1", kScriptTypeClassIsGeneric, false},
            {&s_Plain, "Game::Plain", kScriptTypeNothingDerived, false},
            {nullptr, "ClassNotFound", kScriptTypeScriptMissing, false},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.key);
            ScriptingLogCapture capture;
            EXPECT_EQ(MakeScriptCacheKey(row.klass), row.key);
            Held first(row.klass);
            Held second(row.klass);
            EXPECT_EQ(first.cache, second.cache);
            EXPECT_EQ(first->GetRefCount(), 3);
            EXPECT_EQ(first->klass, row.klass);
            EXPECT_EQ(first->scriptType, row.type);
            EXPECT_EQ(first->key, row.key);
            EXPECT_EQ(first->keyHash, HashScriptCacheKey(row.key));
            EXPECT_EQ(first->methods.size(), row.hasMethods ? size_t(kScriptMessageCacheSlots + GetMessageCount()) : size_t(0));
            EXPECT_EQ(FindRegisteredMonoScriptCache(row.key), first.cache);
        }
        Held a(&s_EnemyA);
        Held b(&s_EnemyB);
        EXPECT_NE(a.cache, b.cache);
    }

    TEST(MonoScriptCacheTest, ReleasingTheLastHolderRemovesTheCache)
    {
        MonoScriptCache* first = FindOrBuildMonoScriptCache(&s_InheritsOnly, false, nullptr);
        first->Retain();
        first->Retain();
        EXPECT_EQ(first->GetRefCount(), 3);
        first->Release();
        EXPECT_EQ(FindRegisteredMonoScriptCache("Game::InheritsOnly"), first);
        first->Release();
        EXPECT_EQ(FindRegisteredMonoScriptCache("Game::InheritsOnly"), nullptr);

        MonoScriptCache* fresh = AcquireMonoScriptCache(&s_InheritsOnly, false, nullptr);
        EXPECT_EQ(fresh->GetRefCount(), 2);
        EXPECT_EQ(FindRegisteredMonoScriptCache("Game::InheritsOnly"), fresh);
        fresh->Release();
        EXPECT_EQ(FindRegisteredMonoScriptCache("Game::InheritsOnly"), nullptr);

        // A cache built on its own is freed by its only release.
        MonoScriptCache* alone = BuildMonoScriptCache("Game::Player", &s_Player, nullptr);
        EXPECT_EQ(alone->GetRefCount(), 1);
        alone->Release();
        EXPECT_EQ(FindRegisteredMonoScriptCache("Game::Player"), nullptr);
    }

    TEST(MonoScriptCacheTest, MessageSlotsAndSignatureErrors)
    {
        ScriptingLogCapture capture;
        Held player(&s_Player);
        // The class's own first-declared Update wins over the base's; the base's FixedUpdate is used.
        EXPECT_EQ(player->methods[0], &s_PlayerUpdate);
        EXPECT_EQ(player->methods[2], &s_BaseFixedUpdate);
        // LateUpdate takes a parameter: reported and never called.
        EXPECT_EQ(player->methods[1], nullptr);
        EXPECT_EQ(capture.Count("Script error (Player): LateUpdate() can not take parameters."), 1);
        // Awake as a coroutine: reported. Start as a coroutine: slot 10 only, without message.
        EXPECT_EQ(player->methods[3], nullptr);
        EXPECT_EQ(capture.Count("Script error (Player): Awake() can not be a coroutine."), 1);
        EXPECT_EQ(player->methods[4], nullptr);
        EXPECT_EQ(player->methods[kScriptMessageStartCoroutine], &s_PlayerStart);
        EXPECT_EQ(capture.Count("Start()"), 0);
        // A static method is no message.
        EXPECT_EQ(player->methods[7], nullptr);
        EXPECT_EQ(capture.entries.size(), 2u);

        Held inherits(&s_InheritsOnly);
        EXPECT_EQ(inherits->methods[0], &s_BaseUpdate);
    }

    TEST(MonoScriptCacheTest, CheckedSignatures)
    {
        ScriptingLogCapture capture;
        Held handlers(&s_Handlers);
        // System.Object parameters are accepted.
        EXPECT_EQ(handlers->methods[12], &s_HandlersRenderImage);
        EXPECT_EQ(handlers->methods[17], nullptr);
        EXPECT_EQ(capture.Count("Script error(Handlers): OnNetworkInstantiate.\nThe function parameters have to be of type: "
                                "NetworkMessageInfo.\nThe function will be ignored."),
                  GetCommonScriptingClasses().networkMessageInfo != nullptr ? 1 : 0);
        EXPECT_EQ(handlers->methods[19], nullptr);
        EXPECT_EQ(handlers->methods[7], nullptr);
        EXPECT_EQ(capture.Count("Script error (Handlers): OnEnable() can not take parameters."), 1);

        // A wrong parameter count.
        ScriptingClassPtr expected[] = {&Object_Class, &Object_Class, &Object_Class};
        EXPECT_FALSE(CheckMessageSignature(&s_HandlersRenderImage, &s_Handlers, expected, 3, nullptr));
        EXPECT_EQ(capture.Count("Script error (Handlers): OnRenderImage.\nThe function must have exactly 3 parameters.\n"
                                "The function will be ignored."),
                  1);
        EXPECT_TRUE(CheckMessageSignature(&s_HandlersRenderImage, &s_Handlers, &String_Class, &Int32_Class, nullptr));
        EXPECT_FALSE(CheckMessageSignature(&s_HandlersAudio, &s_Handlers, &Int32_Class, &String_Class, nullptr));
        EXPECT_EQ(capture.Count("The function parameters have to be of type: Int32 and String."), 1);
        EXPECT_FALSE(CheckMessageSignature(nullptr, &s_Handlers, expected, 1, nullptr));
    }

    // Each engine message sent to scripts gets the slot 28 + its index when the method's parameter
    // fits the message; a mismatch is reported once and the slot stays empty.
    TEST(MonoScriptCacheTest, EngineMessageSlotsFollowTheirSignatures)
    {
        ASSERT_GT(GetMessageCount(), 0);
        ScriptingLogCapture capture;
        Held listener(&s_Listener);
        struct Row
        {
            const char* message;
            const MethodRecord* method; // null: the slot stays empty
            const char* error;          // the error text, or null for none
        };
        const Row rows[] = {
            {"OnLevelWasLoaded", &s_ListenerLevel, nullptr},           // Int32 for the integer code
            {"OnApplicationFocus", &s_ListenerFocus, nullptr},         // Boolean for the boolean code
            {"OnApplicationPause", nullptr, "Script error: OnApplicationPause\nThis message parameter has to be of type: Boolean\nThe message will be ignored."},
            {"OnApplicationQuit", nullptr, "Script error: OnApplicationQuit\nThe message may not have any parameters.\nThe message will be ignored."},
            {"OnCollisionEnter", nullptr, "Script error: OnCollisionEnter\nThe message must have 0 or 1 parameters.\nThe message will be ignored."},
            {"OnTriggerEnter", &s_ListenerTrigger, nullptr},           // System.Object fits every message
            {"OnParticleCollision", &s_ListenerParticle, nullptr},     // the wrapper class of the native class
            {"OnJointBreak2D", nullptr, "Script error: OnJointBreak2D\nThis message parameter has to be of type: "},
            {"OnControllerColliderHit", &s_ListenerControllerHit, nullptr}, // any object
            {"OnBecameVisible", &s_ListenerBecameVisible, nullptr},
            {"OnLayersChanged", nullptr, nullptr},                     // never sent to scripts
            {"OnBecameInvisible", nullptr, nullptr},                   // a static method is no message
            {"OnTriggerExit", nullptr, nullptr},                       // not defined
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.message);
            const int index = FindMessageID(row.message);
            ASSERT_GE(index, 0);
            EXPECT_EQ(listener->methods[size_t(kScriptMessageCacheSlots + index)], row.method);
            if (row.error != nullptr)
            {
                EXPECT_EQ(capture.Count(row.error), 1);
            }
        }
        EXPECT_EQ(capture.entries.size(), 4u);
        // The errors are reported when the cache is built, not again when it is shared.
        Held again(&s_Listener);
        EXPECT_EQ(capture.entries.size(), 4u);
    }

    TEST(MonoScriptCacheTest, ScriptTypeTexts)
    {
        struct Row
        {
            int type;
            const char* name;
            const char* text;
        };
        const Row rows[] = {
            {0, "A", ""},
            {2, "A", ""},
            {-1, "A", "The class named 'A' is not yet initialized!"},
            {-2, "", "The class named 'Unknown' is not derived from MonoBehaviour or ScriptableObject!"},
            {-3, nullptr, "The class named 'Unknown' does not exist!"},
            {-4, "A", "The class named 'A' is abstract. The script class can't be abstract!"},
            {-5, "A", "The class named 'A' is an interface. The script can't be an interface!"},
            {-6, "A", "The class named 'A' is generic. Generic MonoBehaviours are not supported!"},
            {-7, "A", "The referenced script on this Behaviour is missing!"},
            {-8, "A", ""},
            {3, "A", ""},
        };
        for (const Row& row : rows)
        {
            EXPECT_EQ(FormatScriptTypeError(row.type, row.name), row.text) << row.type;
            EXPECT_EQ(IsValidScriptType(row.type), row.type >= 0 && row.type <= 2) << row.type;
        }
    }

    TEST(MonoScriptCacheTest, MessageTableEntriesAndRange)
    {
        const ScriptMessageTable& table = GetScriptMessageTable();
        EXPECT_STREQ(table.names[0], "Update");
        EXPECT_STREQ(table.names[10], "Start");
        EXPECT_STREQ(table.names[20], "OnDidApplyAnimationProperties");
        EXPECT_EQ(table.names[21], nullptr);
        EXPECT_EQ(table.names[28], nullptr);
        ScriptingLogCapture capture;
        SetScriptMessageEntry(29, nullptr, "Bad");
        SetScriptMessageEntry(-1, nullptr, "Bad");
        EXPECT_EQ(capture.Count("out of range"), 2);
        EXPECT_EQ(table.names[28], nullptr);
    }

    // The registry is reached from the main thread and the loading thread at once.
    TEST(MonoScriptCacheTest, TwoThreadsShareOneCachePerClass)
    {
        ScriptingClassPtr classes[] = {&s_EnemyA, &s_EnemyB, &s_InheritsOnly, &s_Player};
        auto work = [&]
        {
            for (int round = 0; round < 2000; ++round)
            {
                ScriptingClassPtr klass = classes[round % 4];
                MonoScriptCache* cache = AcquireMonoScriptCache(klass, false, nullptr);
                EXPECT_EQ(cache->klass, klass);
                cache->Release();
            }
        };
        ScriptingLogCapture capture;
        std::thread other(work);
        work();
        other.join();
        for (ScriptingClassPtr klass : classes)
            EXPECT_EQ(FindRegisteredMonoScriptCache(MakeScriptCacheKey(klass)), nullptr);
    }
}

namespace
{
    // Two key texts with the same hash still name two caches.
    TEST(MonoScriptCacheTest, KeysWithTheSameHashGetTheirOwnCaches)
    {
        std::unordered_map<uint32_t, EngineString> seen;
        EngineString first, second;
        for (int i = 0; i < 2000000 && first.empty(); ++i)
        {
            EngineString key = EngineString("Game::Script") + std::to_string(i).c_str();
            auto inserted = seen.emplace(HashScriptCacheKey(key), key);
            if (!inserted.second)
            {
                first = inserted.first->second;
                second = key;
            }
        }
        ASSERT_FALSE(first.empty());
        ASSERT_EQ(HashScriptCacheKey(first), HashScriptCacheKey(second));

        MonoScriptCache* a = BuildMonoScriptCache(first, &s_Player, nullptr);
        a->Retain();
        MonoScriptCache* b = BuildMonoScriptCache(second, &s_EnemyA, nullptr);
        b->Retain();
        EXPECT_EQ(FindRegisteredMonoScriptCache(first), a);
        EXPECT_EQ(FindRegisteredMonoScriptCache(second), b);
        a->Release();
        EXPECT_EQ(FindRegisteredMonoScriptCache(first), nullptr);
        EXPECT_EQ(FindRegisteredMonoScriptCache(second), b);
        b->Release();
        EXPECT_EQ(FindRegisteredMonoScriptCache(second), nullptr);
    }
}

namespace
{
    class MonoScriptTest : public testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            static const bool registered = []
            {
                RegisterMonoScriptClasses();
                return true;
            }();
            (void)registered;
            // The game assembly is searched after the engine's.
            ManagedImage* images[] = {GetImageByName("VexelEngine.dll"), GetImageByName("Game")};
            ScriptingSetAssemblyImages(images, 2);
        }
        static void TearDownTestSuite()
        {
            ManagedImage* images[] = {GetImageByName("VexelEngine.dll")};
            ScriptingSetAssemblyImages(images, 1);
        }
    };

    TEST_F(MonoScriptTest, ScriptsFindTheirClassAndShareItsCache)
    {
        struct Row
        {
            ScriptingClassPtr klass;
            const char* className;
            const char* fullName;
            int type;
        };
        const Row rows[] = {
            {&s_Player, "Player", "Player", kScriptTypeMonoBehaviourDerived},
            {&s_EnemyA, "Enemy", "GameA.Enemy", kScriptTypeMonoBehaviourDerived},
            {&s_Abstract, "AbstractScript", "AbstractScript", kScriptTypeClassIsAbstract},
        };
        ScriptingLogCapture capture;
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.fullName);
            MonoScript* first = CreateMonoScriptForClass(row.klass);
            MonoScript* second = CreateMonoScriptForClass(row.klass);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            EXPECT_STREQ(first->GetScriptClassName(), row.className);
            EXPECT_EQ(first->GetFullClassName(), row.fullName);
            EXPECT_EQ(first->GetAssemblyName(), "Game.dll");
            EXPECT_TRUE(first->GetScriptText().empty());
            EXPECT_FALSE(first->GetPropertiesHash().IsValid());
            EXPECT_EQ(first->GetScriptClass(), row.klass);
            EXPECT_EQ(first->GetScriptType(), row.type);
            EXPECT_EQ(first->GetScriptCache(), second->GetScriptCache());
            EXPECT_EQ(first->GetScriptCache()->GetRefCount(), 3);
            const EngineString key = MakeScriptCacheKey(row.klass);
            Object::DeleteObject(first);
            EXPECT_EQ(FindRegisteredMonoScriptCache(key), second->GetScriptCache());
            Object::DeleteObject(second);
            EXPECT_EQ(FindRegisteredMonoScriptCache(key), nullptr);
        }
    }

    TEST_F(MonoScriptTest, MissingClassesShareTheClassNotFoundCache)
    {
        ScriptingLogCapture capture;
        MonoScript* script = CreateMonoScriptForClass(&s_Player);
        ASSERT_NE(script, nullptr);
        script->Init("class Gone {}", "Gone", "Nowhere", "Game.dll", false);
        script->AwakeAfterLoad(0);
        EXPECT_EQ(script->GetScriptClass(), nullptr);
        EXPECT_EQ(script->GetScriptType(), kScriptTypeScriptMissing);
        EXPECT_EQ(script->GetScriptText(), "class Gone {}");
        EXPECT_EQ(script->GetScriptCache(), FindRegisteredMonoScriptCache("ClassNotFound"));
        // Read from a file: the threaded wake-up rebound it, the main-thread one does not again.
        script->Init("", "Player", "", "Game.dll", false);
        script->AwakeAfterLoadThreaded();
        const MonoScriptCache* cache = script->GetScriptCache();
        EXPECT_EQ(script->GetScriptClass(), &s_Player);
        script->Init("", "Gone", "", "Game.dll", false);
        script->AwakeAfterLoad(2);
        EXPECT_EQ(script->GetScriptCache(), cache);
        Object::DeleteObject(script);

        EXPECT_EQ(CreateMonoScriptForClass(nullptr), nullptr);
        EXPECT_EQ(capture.Count("null class"), 1);
    }

    TEST_F(MonoScriptTest, OldAssemblyIdentifiersAreConverted)
    {
        struct Row
        {
            const char* identifier;
            const char* assembly;
            const char* nameSpace;
        };
        const Row rows[] = {
            {"Vexel Engine Special", "VexelEngine.dll", "VexelEngine"},
            {"Vexel Editor Special", "VexelEditor.dll", "VexelEditor"},
            {"Game", "Assembly - Game.dll", "Kept"},
            {"", "Assembly - .dll", "Kept"},
        };
        for (const Row& row : rows)
        {
            EngineString assembly, nameSpace = "Kept";
            ConvertOldAssemblyIdentifier(row.identifier, assembly, nameSpace);
            EXPECT_EQ(assembly, row.assembly) << row.identifier;
            EXPECT_EQ(nameSpace, row.nameSpace) << row.identifier;
        }
    }
}

namespace
{
    struct ScriptRoot
    {
        MonoScript* script;
        static const char* GetTypeString() { return "MonoScript"; }
        template<class T> void Transfer(T& transfer) { script->Transfer(transfer); }
    };

    // The layout of data of version 1: the assembly identifier instead of the assembly name.
    struct OldScript
    {
        EngineString className = "Player";
        EngineString nameSpace = "Kept";
        EngineString identifier;
        static const char* GetTypeString() { return "MonoScript"; }
        template<class T> void Transfer(T& transfer)
        {
            transfer.SetVersion(1);
            transfer.Transfer(className, "m_ClassName");
            transfer.Transfer(nameSpace, "m_Namespace");
            transfer.Transfer(identifier, "m_AssemblyIdentifier");
        }
    };

    template<class T>
    void BuildTree(T& value, TypeTree& tree)
    {
        TypeTreeBuilder builder(tree);
        builder.SetObjectRange(&value, int32_t(sizeof(T)));
        builder.TransferWithTypeString(value, "Base", T::GetTypeString());
    }

    template<class T>
    dynamic_array<uint8_t> WriteBytes(T& value)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter cacher(bytes);
        StreamedDataWriter writer;
        writer.SetupWrite(cacher);
        writer.TransferWithTypeString(value, "Base", T::GetTypeString());
        writer.CompleteWriting();
        return bytes;
    }

    TEST_F(MonoScriptTest, SerializedFieldsRoundTrip)
    {
        ScriptingLogCapture capture;
        MonoScript* script = CreateMonoScriptForClass(&s_EnemyA);
        ASSERT_NE(script, nullptr);
        script->Init("text", "Enemy", "GameA", "Game.dll", true);
        ScriptRoot root{script};

        TypeTree tree;
        BuildTree(root, tree);
        EXPECT_EQ(tree.Root().GetNode().m_Version, 4);
        struct Field
        {
            const char* name;
            const char* type;
            uint32_t metaFlags;
        };
        const Field fields[] = {
            {"m_ExecutionOrder", "int", 16}, {"m_PropertiesHash", "Hash128", 16}, {"m_ClassName", "string", 16},
            {"m_Namespace", "string", 16},   {"m_AssemblyName", "string", 16},    {"m_IsEditorScript", "bool", 1},
        };
        TypeTreeIterator child = tree.Root().Children();
        while (!child.IsNull() && std::strcmp(child.Name(), "m_ExecutionOrder") != 0)
            child = child.Next();
        for (const Field& field : fields)
        {
            ASSERT_FALSE(child.IsNull()) << field.name;
            EXPECT_STREQ(child.Name(), field.name);
            EXPECT_STREQ(child.Type(), field.type);
            EXPECT_EQ(child.GetNode().m_MetaFlag & 0x7FFF, field.metaFlags) << field.name;
            if (std::strcmp(field.name, "m_PropertiesHash") == 0)
            {
                int count = 0;
                for (TypeTreeIterator b = child.Children(); !b.IsNull(); b = b.Next(), ++count)
                {
                    EXPECT_STREQ(b.Name(), FormatString("bytes[%d]", count).c_str());
                    EXPECT_STREQ(b.Type(), "UInt8");
                }
                EXPECT_EQ(count, 16);
            }
            child = child.Next();
        }
        EXPECT_TRUE(child.IsNull());

        dynamic_array<uint8_t> bytes = WriteBytes(root);
        MonoScript* copy = CreateMonoScriptForClass(&s_Player);
        ASSERT_NE(copy, nullptr);
        {
            MemoryCacheReader cacher(bytes);
            StreamedDataReader reader;
            reader.SetupRead(cacher, 0, bytes.size());
            ScriptRoot copyRoot{copy};
            reader.TransferWithTypeString(copyRoot, "Base", "MonoScript");
            reader.EndReading();
        }
        EXPECT_EQ(copy->GetScriptText(), "text");
        EXPECT_STREQ(copy->GetScriptClassName(), "Enemy");
        EXPECT_EQ(copy->GetNameSpace(), "GameA");
        EXPECT_EQ(copy->GetAssemblyName(), "Game.dll");
        EXPECT_TRUE(copy->IsEditorScript());
        copy->AwakeAfterLoadThreaded();
        EXPECT_EQ(copy->GetScriptClass(), &s_EnemyA);

        // Data of version 1 converts its assembly identifier.
        OldScript old;
        old.identifier = "Vexel Engine Special";
        TypeTree oldTree;
        BuildTree(old, oldTree);
        dynamic_array<uint8_t> oldBytes = WriteBytes(old);
        {
            MemoryCacheReader cacher(oldBytes);
            TypeTreeMatchReader reader(0);
            reader.SetupRead(cacher, 0, oldBytes.size(), oldTree.Root());
            ScriptRoot copyRoot{copy};
            reader.TransferWithTypeString(copyRoot, "Base", "MonoScript");
            reader.EndReading();
        }
        EXPECT_STREQ(copy->GetScriptClassName(), "Player");
        EXPECT_EQ(copy->GetAssemblyName(), "VexelEngine.dll");
        EXPECT_EQ(copy->GetNameSpace(), "VexelEngine");
        Object::DeleteObject(copy);
        Object::DeleteObject(script);
    }
}

namespace
{
    TEST_F(MonoScriptTest, ScriptSetLookupSkipsAndDropsDeadMembers)
    {
        ScriptingLogCapture capture;
        MonoScript* gone = CreateMonoScriptForClass(&s_Player);
        MonoScript* enemyA = CreateMonoScriptForClass(&s_EnemyA);
        MonoScript* enemyB = CreateMonoScriptForClass(&s_EnemyB);
        MonoScript* player = CreateMonoScriptForClass(&s_Player);
        ASSERT_TRUE(gone != nullptr && enemyA != nullptr && enemyB != nullptr && player != nullptr);
        const InstanceID goneID = gone->GetInstanceID();
        MonoScriptSet scripts;
        for (MonoScript* script : {gone, enemyA, enemyB, player})
            scripts.insert(script->GetInstanceID());
        Object::DeleteObject(gone);

        // In instance-id order: run-time ids are negative and grow downwards, so the last made comes first.
        MonoScript* firstEnemy = enemyA->GetInstanceID() < enemyB->GetInstanceID() ? enemyA : enemyB;
        struct Row
        {
            ScriptingClassPtr klass;
            const char* className;
            MonoScript* expected;
        };
        const Row rows[] = {
            {&s_Player, "Player", player},
            {&s_EnemyB, nullptr, enemyB},
            {nullptr, "Enemy", firstEnemy},
            {&s_Plain, "Plain", nullptr},
            {nullptr, nullptr, nullptr},
        };
        for (const Row& row : rows)
        {
            if (row.klass != nullptr || row.className == nullptr)
            {
                EXPECT_EQ(FindMonoScriptByClass(scripts, row.klass), row.expected);
            }
            if (row.className != nullptr || row.klass == nullptr)
            {
                EXPECT_EQ(FindMonoScriptByClassName(scripts, row.className), row.expected);
            }
        }
        FindMonoScriptByClassName(scripts, "Nothing");
        EXPECT_EQ(scripts.count(goneID), 0u);
        EXPECT_EQ(scripts.size(), 3u);
        for (MonoScript* script : {enemyA, enemyB, player})
            Object::DeleteObject(script);
    }
}
