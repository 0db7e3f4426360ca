// The real engine classes under the engine: a script class deriving from VexelEngine.MonoBehaviour,
// attached through the engine's script component, gets its lifecycle messages; the engine finds
// the group's classes by name and wraps its game objects in VexelEngine.GameObject.
#include <gtest/gtest.h>
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/BehaviourManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "tests/Objects/Time/ManualClock.h"
#include "tests/ScriptApi/GameObjects/GameObjectTestClasses.h"
#include "tests/ScriptApi/GameObjects/TestGameObject.h"

namespace
{
    typedef std::vector<std::string> Texts;

    class ScriptComponentTest : public ClockFixture
    {
    protected:
        void SetUp() override
        {
            ClockFixture::SetUp();
            m_WasPlaying = IsWorldPlaying;
            IsWorldPlaying = true;
            GameObjectTests::TakeRecorderEvents();
        }
        void TearDown() override
        {
            for (auto it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
                if (Object* object = IDToPointer(*it))
                {
                    if (object->GetClassID() == GameObject::kClassID)
                        DestroyObjectHighLevel(object);
                    else
                        Object::DeleteObject(object);
                }
            IsWorldPlaying = m_WasPlaying;
            ClockFixture::TearDown();
        }

        GameObject& MakeGameObject()
        {
            GameObject& gameObject = CreateGameObjectWithTransform("Player");
            m_Owned.push_back(gameObject.GetInstanceID());
            return gameObject;
        }

        MonoBehaviour* AddScript(GameObject& gameObject, ManagedClassRecord& klass)
        {
            MonoScript* script = static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kRegisterLocking));
            script->Init(EngineString(), EngineString(klass.name), EngineString(klass.namespaze), EngineString("GameObjectsTests.dll"), false);
            script->Rebuild();
            m_Owned.push_back(script->GetInstanceID());
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kRegisterLocking));
            behaviour->SetScript(PPtr<MonoScript>(script));
            gameObject.AddComponentInternal(behaviour);
            return behaviour;
        }

        void RunFrame()
        {
            Frame(0.02);
            GetBehaviourManager().Update();
        }

        std::vector<InstanceID> m_Owned;
        bool m_WasPlaying = false;
    };
}

TEST_F(ScriptComponentTest, ScriptDerivedFromTheEngineMonoBehaviourGetsItsLifecycle)
{
    GameObject& gameObject = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(gameObject, GameObjectTests::Recorder_Class);
    ASSERT_EQ(114, MonoBehaviour::kClassID);
    ScriptingObject instance = behaviour->GetInstance();
    ASSERT_NE(nullptr, instance);
    EXPECT_EQ(&GameObjectTests::Recorder_Class, instance->klass);
    // The engine bound the script instance itself as the component's managed object.
    EXPECT_EQ(behaviour->GetInstanceID(), static_cast<VexelEngine::Object_Instance*>(instance)->m_ObjectInstanceID);
    EXPECT_EQ(behaviour, static_cast<VexelEngine::Object_Instance*>(instance)->m_NativeObjectPtr);
    EXPECT_EQ((Texts{"Awake", "OnEnable"}), GameObjectTests::TakeRecorderEvents());

    RunFrame();
    EXPECT_EQ((Texts{"Start", "Update"}), GameObjectTests::TakeRecorderEvents());
    RunFrame();
    EXPECT_EQ((Texts{"Update"}), GameObjectTests::TakeRecorderEvents());

    DestroyObjectHighLevel(&gameObject);
    EXPECT_EQ((Texts{"OnDestroy"}), GameObjectTests::TakeRecorderEvents());
    // Its managed object now compares equal to null.
    EXPECT_EQ(nullptr, static_cast<VexelEngine::Object_Instance*>(instance)->m_NativeObjectPtr);
}

TEST_F(ScriptComponentTest, EngineLooksUpTheClassesByNameAndWrapsGameObjectsInThem)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    EXPECT_EQ(&VexelEngine::MonoBehaviour_Class, common.monoBehaviour);
    EXPECT_EQ(&VexelEngine::Component_Class, common.component);
    EXPECT_EQ(&VexelEngine::Coroutine_Class, common.coroutine);

    const ScriptingManager& manager = GetScriptingManager();
    EXPECT_EQ(&VexelEngine::GameObject_Class, manager.ClassIDToScriptingClass(GameObject::kClassID));
    EXPECT_EQ(&VexelEngine::Behaviour_Class, manager.ClassIDToScriptingClass(Behaviour::kClassID));
    EXPECT_EQ(&VexelEngine::MonoBehaviour_Class, manager.ClassIDToScriptingClass(MonoBehaviour::kClassID));

    GameObject& gameObject = MakeGameObject();
    ScriptingObject wrapper = GetManagedWrapper(&gameObject);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(&VexelEngine::GameObject_Class, wrapper->klass);
    EXPECT_EQ(gameObject.GetInstanceID(), static_cast<VexelEngine::Object_Instance*>(wrapper)->m_ObjectInstanceID);
    // The transform's wrapper is a VexelEngine.Component (its own class, when defined, derives from it).
    ScriptingObject transform = GetManagedWrapper(gameObject.QueryComponent<Transform>());
    ASSERT_NE(nullptr, transform);
    EXPECT_TRUE(ClassIsSubclassOf(transform->klass, &VexelEngine::Component_Class));
}
