#include "tests/Mono/MonoBehaviourTestSupport.h"
#include "tests/Mono/TestGameObjects.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"

void MonoBehaviourTest::SetUp()
{
    ClockFixture::SetUp();
    m_WasPlaying = IsWorldPlaying;
    IsWorldPlaying = true;
    ScriptEvents().clear();
    InvokeMemberCalls().clear();
    ClearRoutinePrograms();
    g_StartProgram = -1;
    // The first frame only consumes the clock's start and the second is a nominal step; from
    // then on the clock follows the test's real time.
    RunFrame(0.0);
    RunFrame(0.02);
}

void MonoBehaviourTest::TearDown()
{
    for (auto it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
        if (Object* object = IDToPointer(*it))
        {
            if (object->GetClassID() == GameObject::kClassID)
                DestroyObjectHighLevel(object);
            else
                Object::DeleteObject(object);
        }
    m_Owned.clear();
    ClockFixture::TearDown();
    ClearRoutinePrograms();
    IsWorldPlaying = m_WasPlaying;
}

MonoScript* MonoBehaviourTest::MakeScript(ManagedClassRecord& klass)
{
    MonoScript* script = static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kRegisterLocking));
    script->Init(EngineString(), EngineString(klass.name), EngineString(klass.namespaze), EngineString("VexelEngine.dll"), false);
    script->Rebuild();
    m_Owned.push_back(script->GetInstanceID());
    return script;
}

GameObject& MonoBehaviourTest::MakeGameObject(const char* name)
{
    GameObject& gameObject = CreateTestGameObject(name);
    m_Owned.push_back(gameObject.GetInstanceID());
    return gameObject;
}

MonoBehaviour* MonoBehaviourTest::AddScript(GameObject& gameObject, ManagedClassRecord& klass, bool enabled)
{
    MonoScript* script = MakeScript(klass);
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kRegisterLocking));
    behaviour->SetScript(PPtr<MonoScript>(script));
    if (!enabled)
        behaviour->SetEnabled(false);
    gameObject.AddComponentInternal(behaviour);
    return behaviour;
}

void MonoBehaviourTest::RunFrame(double seconds)
{
    Frame(seconds);
    while (time->StepFixedFrame())
    {
        GetFixedBehaviourManager().Update();
        calls->Update(DelayedCallManager::kRunFixedFrameRate);
    }
    GetBehaviourManager().Update();
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    GetLateBehaviourManager().Update();
    calls->Update(DelayedCallManager::kEndOfFrame);
}

std::vector<std::string> MonoBehaviourTest::TakeEvents()
{
    std::vector<std::string> texts = ScriptEventTexts();
    ScriptEvents().clear();
    return texts;
}
