// What the clip-asset and event tests share: the player's class list started once per process, a
// user of clips that records the messages it hears, clips made and deleted with the fixture, and
// the tests' script assembly "AnimationTests.dll" with the engine's, whose listener scripts record
// each event call with its argument.
#pragma once
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Common/TestClassIDs.h"
#include "tests/Foundation/Logging/LogCapture.h"

// Links itself to clips as an animator does and records "Modify:<tag>" and "Delete:<tag>".
class ClipUserProbe : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(ClipUserProbe, Component, false)
public:
    ClipUserProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode), users(this) {}
    static void InitializeClass();

    ObjectUserList users;
    std::string tag;
    std::vector<std::string>* heard = nullptr;
};

class AnimationClipTest : public testing::Test
{
protected:
    static void SetUpTestSuite();
    void TearDown() override;

    // A clip of the class list, deleted after the test unless the test deletes it (Forget).
    AnimationClip& NewClip(const char* name = "Clip");
    ClipUserProbe& NewUser(const char* tag);
    void Forget(Object& object);
    // Deletes the object as the engine does (its CleanupBeforeDelete runs first).
    void Delete(Object& object);

    std::vector<std::string> m_Heard;
    LogCapture m_Log;

private:
    std::vector<InstanceID> m_Owned;
};

// The same, with the script runtime: game objects with listener scripts, whose calls land in
// Calls() as "<listener tag> <method> <argument>".
class AnimationEventTest : public AnimationClipTest
{
protected:
    static void SetUpTestSuite();
    void TearDown() override;

    // An active game object with a transform, destroyed after the test.
    GameObject& NewGameObject(const char* name);
    // A listener script component of the game object; its calls carry the tag.
    MonoBehaviour& AddListener(GameObject& gameObject, const char* tag, bool enabled = true);

    static std::vector<std::string>& Calls();
    // How many steps the enumerators the listeners returned ran.
    static int CoroutineSteps();
    // Error-level messages captured so far.
    std::vector<std::string> Errors() const;

private:
    std::vector<InstanceID> m_GameObjects;
    std::vector<InstanceID> m_Scripts;
};

// The tests' script "AnimatedScript" (a script component): a float, a bool and a material reference.
struct AnimatedScript_Instance : ManagedObjectHeader
{
    InstanceID instanceID;
    void* cachedPtr;
    float speed;
    ManagedBool on;
    ManagedObjectHeader* tint;
};

// A clip (or another object) through one backend by the class's registered transfers, as files and
// copies reach it.
namespace ClipObjectStream
{
    dynamic_array<uint8_t> Write(Object& clip, TransferInstructionFlags flags = 0);
    // False when the reader went past the bytes or stopped before their end.
    bool Read(Object& clip, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags = 0);
    bool ReadSwapped(AnimationClip& clip, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags = kSwapEndianess);
    void BuildTree(AnimationClip& clip, TypeTree& tree, TransferInstructionFlags flags = 0);
    bool MatchRead(AnimationClip& clip, dynamic_array<uint8_t>& bytes, const TypeTree& stored, TransferInstructionFlags flags = 0);
    inline std::vector<uint8_t> Bytes(const dynamic_array<uint8_t>& bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end()); }
}
