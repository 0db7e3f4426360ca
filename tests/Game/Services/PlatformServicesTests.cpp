// The platform-services facade over the scripted implementation: forwarding with no
// implementation and with one, the wrapper routine's two steps (resuming its caller only after the
// implementation's routine ended, also one that ends in its first step), the started form, a
// second registration, and an implementation that is not a behaviour.
#include <gtest/gtest.h>
#include "Game/Services/PlatformServices.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Game/Services/ScriptedPlatformServices.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Catch;
    using ManagedTestText::Text;
    using Lines = std::vector<std::string>;

    std::string ExceptionClass(ManagedException* exception)
    {
        const std::string text = DescribeGameException(exception);
        return text.substr(0, text.find(':'));
    }

    class PlatformServicesTest : public GameSceneTest
    {
    protected:
        void TearDown() override
        {
            for (GameObject_Instance* object : m_Objects)
                if (WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            GameSceneTest::TearDown();
        }
        ScriptedPlatformServices_Instance* NewServices(const char* name, int32_t routineFrames = 0)
        {
            auto* holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(holder, Text(name), nullptr);
            m_Objects.push_back(holder);
            auto* services = static_cast<ScriptedPlatformServices_Instance*>(
                GameObject_AddComponent(holder, TypeFromHandle(&ScriptedPlatformServices_Class), nullptr));
            services->available = 1;
            services->routineFrames = routineFrames;
            EXPECT_EQ(TakeGameTestEvents(), Lines{"platform Awake"}) << "the engine's wake-up message is the interface's operation 0";
            return services;
        }
        Lines RunFrames(int count)
        {
            Lines all;
            for (int i = 0; i < count; ++i)
            {
                RunFrame();
                for (std::string& event : TakeGameTestEvents())
                    all.push_back("frame " + std::to_string(i + 1) + ": " + event);
            }
            return all;
        }
        std::vector<GameObject_Instance*> m_Objects;
    };
}

TEST_F(PlatformServicesTest, WithoutAnImplementationOnlyIsAvailableAnswers)
{
    EXPECT_EQ(PlatformServices_IsAvailable(nullptr, nullptr), 0);
    EXPECT_EQ(ExceptionClass(Catch([] { PlatformServices_GetReadyState(nullptr, nullptr); })), "System.NullReferenceException");
    EXPECT_EQ(ExceptionClass(Catch([] { PlatformServices_GetImplementationType(nullptr, nullptr); })), "System.NullReferenceException");
    EXPECT_EQ(ExceptionClass(Catch([] { PlatformServices_LoadWorldPreview(nullptr, nullptr, nullptr, nullptr); })), "System.NullReferenceException");
    // A wrapper can be made; its first step finds no implementation.
    ManagedObjectHeader* wrapper = PlatformServices_CreateAuthenticateRoutine(nullptr, nullptr);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(ExceptionClass(Catch([&] { InterfaceCall<ManagedBool>(&IEnumerator_Class, kEnumeratorMoveNext, wrapper); })),
              "System.NullReferenceException");
}

TEST_F(PlatformServicesTest, CallsForwardTheirArgumentsAndResults)
{
    ScriptedPlatformServices_Instance* services = NewServices("Services");
    services->readyState = NullableBool{1, 1};
    PlatformServices_SetImplementation(nullptr, services, nullptr);
    EXPECT_EQ(PlatformServices_IsAvailable(nullptr, nullptr), 1);
    const NullableBool ready = PlatformServices_GetReadyState(nullptr, nullptr);
    EXPECT_EQ(ready.hasValue, 1);
    EXPECT_EQ(ready.value, 1);
    EXPECT_EQ(PlatformServices_GetItemCount(nullptr, nullptr), 1);
    EXPECT_EQ(PlatformServices_IsActivityReportEnabled(nullptr, nullptr), 0);
    int32_t out = -5;
    EXPECT_EQ(PlatformServices_Operation23(nullptr, nullptr, &out, nullptr), 0);
    EXPECT_EQ(ClassFromSystemType(PlatformServices_GetImplementationType(nullptr, nullptr)), &ScriptedPlatformServices_Class);
    EXPECT_EQ(TakeGameTestEvents(), (Lines{"platform IsAvailable", "platform GetReadyState", "platform GetItemCount", "platform IsActivityReportEnabled",
                                           "platform Operation23"}));
}

TEST_F(PlatformServicesTest, AYieldedWrapperResumesItsCallerOnlyAfterTheImplementationsRoutineEnded)
{
    struct Case
    {
        int32_t routineFrames;
        Lines events;
    };
    const Case cases[] = {
        {2, {"start: caller yields", "start: platform PersistSave", "start: PersistSave step", "frame 1: PersistSave step", "frame 2: PersistSave ends",
             "frame 2: caller resumed"}},
        // Ending in its first step: the caller goes on with the next frame, not before.
        {0, {"start: caller yields", "start: platform PersistSave", "start: PersistSave ends", "frame 1: caller resumed"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.routineFrames);
        ScriptedPlatformServices_Instance* services = NewServices("Services", c.routineFrames);
        services->failPersist = 1;
        PlatformServices_SetImplementation(nullptr, services, nullptr);
        ManagedObjectHeader* wrapper = PlatformServices_CreatePersistRoutine(nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(TakeGameTestEvents(), Lines{}) << "making the wrapper calls nothing";
        MonoBehaviour_StartCoroutine(services, NewGameTestCaller(wrapper), nullptr);
        Lines events = TakeGameTestEvents();
        for (std::string& event : events)
            event = "start: " + event;
        for (std::string& event : RunFrames(4))
            events.push_back(event);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(PlatformServicesTest, ASecondRegistrationReplacesTheFirstAlsoForWrappersMadeBefore)
{
    ScriptedPlatformServices_Instance* first = NewServices("First");
    ScriptedPlatformServices_Instance* second = NewServices("Second", 1);
    first->readyState = NullableBool{1, 0};
    second->readyState = NullableBool{1, 1};
    PlatformServices_SetImplementation(nullptr, first, nullptr);
    ManagedObjectHeader* wrapper = PlatformServices_CreateRoutine10(nullptr, nullptr);
    PlatformServices_RegisterImplementation(nullptr, second, nullptr);
    EXPECT_EQ(PlatformServices_GetReadyState(nullptr, nullptr).value, 1);
    ASSERT_EQ(InterfaceCall<ManagedBool>(&IEnumerator_Class, kEnumeratorMoveNext, wrapper), 1);
    auto* running = InterfaceCall<ManagedObjectHeader*>(&IEnumerator_Class, kEnumeratorGetCurrent, wrapper);
    EXPECT_NE(running, nullptr) << "the running coroutine is the wrapper's current value";
    EXPECT_EQ(TakeGameTestEvents(), (Lines{"platform GetReadyState", "platform Operation53", "Operation53 step"})) << "on the second";
    EXPECT_EQ(InterfaceCall<ManagedBool>(&IEnumerator_Class, kEnumeratorMoveNext, wrapper), 0);
    EXPECT_EQ(ExceptionClass(Catch([&] { InterfaceCall<void>(&IEnumerator_Class, kEnumeratorReset, wrapper); })), "System.NotSupportedException");
    // The started form runs on the implementation registered now and hands back the running coroutine.
    EXPECT_NE(PlatformServices_LoadWorldPreview(nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(TakeGameTestEvents(), (Lines{"platform LoadWorldPreview", "LoadWorldPreview step"}));
}

TEST_F(PlatformServicesTest, AnImplementationThatIsNotABehaviourCannotRunRoutines)
{
    ManagedObjectHeader* plain = NewManagedObject(&PlainPlatformServices_Class);
    PlatformServices_SetImplementation(nullptr, plain, nullptr);
    EXPECT_EQ(PlatformServices_IsAvailable(nullptr, nullptr), 1) << "calls still forward";
    EXPECT_EQ(ExceptionClass(Catch([] { PlatformServices_Operation46(nullptr, nullptr, nullptr, nullptr, nullptr); })), "System.NullReferenceException");
    ManagedObjectHeader* wrapper = PlatformServices_CreateRoutine15(nullptr, nullptr);
    EXPECT_EQ(ExceptionClass(Catch([&] { InterfaceCall<ManagedBool>(&IEnumerator_Class, kEnumeratorMoveNext, wrapper); })),
              "System.NullReferenceException");
}
