// A fixture for script components: a test clock with its time and delayed-call managers, script
// assets of the test classes, game objects with script components, and one frame of the player
// loop's script passes.
#pragma once
#include <vector>
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "tests/Objects/Time/ManualClock.h"
#include "tests/Mono/ScriptTestClasses.h"
#include "tests/Mono/ScriptingTestImage.h"

class MonoBehaviourTest : public ClockFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A registered script asset naming the class (namespace "ScriptTests").
    MonoScript* MakeScript(ManagedClassRecord& klass);
    // An active game object with a transform, destroyed after the test.
    GameObject& MakeGameObject(const char* name = "Player");
    // A script component bound to the script and added to the game object (woken as a component
    // joining it); disabled ones are added disabled.
    MonoBehaviour* AddScript(GameObject& gameObject, ManagedClassRecord& klass, bool enabled = true);
    // One frame: the clock, the fixed steps with FixedUpdate and the fixed pass, Update and the
    // frame pass, LateUpdate, then the end-of-frame pass.
    void RunFrame(double seconds = 0.02);
    // The events since the last call.
    std::vector<std::string> TakeEvents();

    std::vector<InstanceID> m_Owned;
    bool m_WasPlaying = false;
};
