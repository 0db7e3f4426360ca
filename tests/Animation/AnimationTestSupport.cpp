#include "tests/Animation/AnimationTestSupport.h"
#include <map>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameObjects/GameObjectTransfer.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "ScriptApi/EngineEnumClasses.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Math/AnimationEvent.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Transforms/Transform.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

namespace
{
template<const char* Text>
void HeardByProbe(Component* receiver, int, MessageData&)
{
    ClipUserProbe& probe = *static_cast<ClipUserProbe*>(receiver);
    if (probe.heard != nullptr)
        probe.heard->push_back(std::string(Text) + ":" + probe.tag);
}
constexpr char kModify[] = "Modify";
constexpr char kDelete[] = "Delete";

// The listeners' tags by managed instance (kept alive by their behaviours for the test).
std::map<const ManagedObjectHeader*, std::string>& Tags()
{
    static std::map<const ManagedObjectHeader*, std::string> tags;
    return tags;
}
std::vector<std::string> s_Calls;
int s_CoroutineSteps = 0;

void Heard(const ManagedObjectHeader* self, const std::string& what) { s_Calls.push_back(Tags()[self] + " " + what); }

std::string Text(ManagedString* value)
{
    if (value == nullptr)
        return "null";
    char* text = StringToUtf8(value);
    std::string result(text);
    FreeNative(text);
    return result;
}

std::string NameOf(ManagedObjectHeader* wrapper)
{
    Object* object = ScriptingObjectGetCachedPtr(wrapper);
    return object != nullptr ? object->GetName() : "null";
}

void Listener_Ping(ManagedObjectHeader* self, const MethodRecord*) { Heard(self, "Ping"); }
void Listener_TakeFloat(ManagedObjectHeader* self, float value, const MethodRecord*) { Heard(self, "TakeFloat " + std::to_string(value)); }
void Listener_TakeInt(ManagedObjectHeader* self, int32_t value, const MethodRecord*) { Heard(self, "TakeInt " + std::to_string(value)); }
void Listener_TakeMode(ManagedObjectHeader* self, int32_t value, const MethodRecord*) { Heard(self, "TakeMode " + std::to_string(value)); }
void Listener_TakeString(ManagedObjectHeader* self, ManagedString* value, const MethodRecord*) { Heard(self, "TakeString " + Text(value)); }
void Listener_TakeObject(ManagedObjectHeader* self, ManagedObjectHeader* value, const MethodRecord*) { Heard(self, "TakeObject " + NameOf(value)); }
void Listener_TakeTransform(ManagedObjectHeader* self, ManagedObjectHeader* value, const MethodRecord*)
{
    Heard(self, "TakeTransform " + NameOf(value));
}
void Listener_TakeEvent(ManagedObjectHeader* self, VexelEngine::AnimationEvent_Instance* event, const MethodRecord*)
{
    using namespace VexelEngine;
    const VexelEngine::AnimatorClipInfo clip = event->animatorClipInfo;
    Heard(self, "TakeEvent " + Text(AnimationEvent_get_functionName(event, nullptr)) + " t=" + std::to_string(AnimationEvent_get_time(event, nullptr)) +
                    " s=" + Text(AnimationEvent_get_stringParameter(event, nullptr)) + " f=" + std::to_string(AnimationEvent_get_floatParameter(event, nullptr)) +
                    " i=" + std::to_string(AnimationEvent_get_intParameter(event, nullptr)) +
                    " o=" + NameOf(AnimationEvent_get_objectReferenceParameter(event, nullptr)) + " source=" + std::to_string(event->source) +
                    " clip=" + std::to_string(clip.m_ClipInstanceID) + " state=" + (event->stateSender != nullptr ? "set" : "null"));
}
void Listener_TwoParams(ManagedObjectHeader* self, int32_t, int32_t, const MethodRecord*) { Heard(self, "TwoParams"); }

// An enumerator that counts its one step and ends.
ManagedBool Steps_MoveNext(ManagedObjectHeader*, const MethodRecord*)
{
    ++s_CoroutineSteps;
    return false;
}
ManagedObjectHeader* Steps_get_Current(ManagedObjectHeader*, const MethodRecord*) { return nullptr; }
void Steps_Reset(ManagedObjectHeader*, const MethodRecord*) {}

ManagedClassRecord s_Listener_Class;
ManagedClassRecord s_Steps_Class;
ManagedClassRecord s_Mode_Class;
ManagedClassRecord s_Animated_Class;

ManagedObjectHeader* Listener_Routine(ManagedObjectHeader* self, const MethodRecord*)
{
    Heard(self, "Routine");
    return NewManagedObject(&s_Steps_Class);
}

ManagedClassRecord* const s_Float[] = {&Single_Class};
ManagedClassRecord* const s_Int[] = {&Int32_Class};
ManagedClassRecord* const s_Mode[] = {&s_Mode_Class};
ManagedClassRecord* const s_String[] = {&String_Class};
ManagedClassRecord* const s_EngineObject[] = {&VexelEngine::Object_Class};
ManagedClassRecord* const s_Transform[] = {&VexelEngine::Transform_Class};
ManagedClassRecord* const s_Event[] = {&VexelEngine::AnimationEvent_Class};
ManagedClassRecord* const s_TwoInts[] = {&Int32_Class, &Int32_Class};

MethodRecord s_ListenerMethods[] = {
    MakeMethod<&Listener_Ping>("Ping"),
    WithParameterClasses(MakeMethod<&Listener_TakeFloat>("TakeFloat"), s_Float),
    WithParameterClasses(MakeMethod<&Listener_TakeInt>("TakeInt"), s_Int),
    WithParameterClasses(MakeMethod<&Listener_TakeMode>("TakeMode"), s_Mode),
    WithParameterClasses(MakeMethod<&Listener_TakeString>("TakeString"), s_String),
    WithParameterClasses(MakeMethod<&Listener_TakeObject>("TakeObject"), s_EngineObject),
    WithParameterClasses(MakeMethod<&Listener_TakeTransform>("TakeTransform"), s_Transform),
    WithParameterClasses(MakeMethod<&Listener_TakeEvent>("TakeEvent"), s_Event),
    WithParameterClasses(MakeMethod<&Listener_TwoParams>("TwoParams"), s_TwoInts),
    MakeMethod<&Listener_Routine>("Routine", 0, &IEnumerator_Class),
};
MethodRecord s_MoveNext = MakeMethod<&Steps_MoveNext>("MoveNext", 0, &Boolean_Class);
MethodRecord s_GetCurrent = MakeMethod<&Steps_get_Current>("get_Current", 0, &Object_Class);
MethodRecord s_Reset = MakeMethod<&Steps_Reset>("Reset");
const ManagedEnumMember s_ModeMembers[] = {{"Still", 0}, {"Glide", 1}, {"Spin", 2}};

void DefineAnimationTestScripts(ManagedImage* image)
{
    DefineEngineInt32Enum(image, s_Mode_Class, "Mode", s_ModeMembers, "AnimationTests");
    ManagedClassBuilder(image, s_Steps_Class, "AnimationTests", "Steps", &Object_Class, sizeof(ManagedObjectHeader))
        .Virtual(int(kObjectVirtualSlotCount) + int(kEnumeratorMoveNext), s_MoveNext)
        .Virtual(int(kObjectVirtualSlotCount) + int(kEnumeratorGetCurrent), s_GetCurrent)
        .Virtual(int(kObjectVirtualSlotCount) + int(kEnumeratorReset), s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    ManagedClassBuilder(image, s_Animated_Class, "AnimationTests", "Animated", &VexelEngine::MonoBehaviour_Class, sizeof(AnimatedScript_Instance))
        .Field("speed", offsetof(AnimatedScript_Instance, speed), kTypeR4, &Single_Class)
        .Field("on", offsetof(AnimatedScript_Instance, on), kTypeBoolean, &Boolean_Class)
        .Field("tint", offsetof(AnimatedScript_Instance, tint), kTypeClass, &VexelEngine::Material_Class);
    ManagedClassBuilder listener(image, s_Listener_Class, "AnimationTests", "EventListener", &VexelEngine::MonoBehaviour_Class,
                                 sizeof(VexelEngine::Object_Instance));
    for (MethodRecord& method : s_ListenerMethods)
        listener.Method(method);
}

ManagedImage s_TestImage = {"AnimationTests.dll", &DefineAnimationTestScripts, nullptr, nullptr};
}

void ClipUserProbe::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnDidModifyMotion, &HeardByProbe<kModify>, 0);
    RegisterMessageHandler(kClassID, kMsgOnDidDeleteMotion, &HeardByProbe<kDelete>, 0);
}

void AnimationClipTest::SetUpTestSuite()
{
    static const bool started = (RegisterClassWithTransfers<ClipUserProbe>(&ClipUserProbe::InitializeClass, nullptr, nullptr), RegisterPlayerClasses(),
                                 Object::CallInitializeClassCallbacks(), Object::CallPostInitializeClassCallbacks(), true);
    (void)started;
}

void AnimationClipTest::TearDown()
{
    for (auto it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
        if (Object* object = IDToPointer(*it))
            Delete(*object);
    m_Owned.clear();
}

AnimationClip& AnimationClipTest::NewClip(const char* name)
{
    AnimationClip* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemAnimation, kRegisterLocking));
    clip->SetName(name);
    m_Owned.push_back(clip->GetInstanceID());
    return *clip;
}

ClipUserProbe& AnimationClipTest::NewUser(const char* tag)
{
    ClipUserProbe* probe = static_cast<ClipUserProbe*>(Object::Produce(ClipUserProbe::kClassID, 0, kMemBaseObject, kRegisterLocking));
    probe->tag = tag;
    probe->heard = &m_Heard;
    m_Owned.push_back(probe->GetInstanceID());
    return *probe;
}

void AnimationClipTest::Forget(Object& object)
{
    std::erase(m_Owned, object.GetInstanceID());
}

void AnimationClipTest::Delete(Object& object) { Object::DeleteObject(&object); }

void AnimationEventTest::SetUpTestSuite()
{
    AnimationClipTest::SetUpTestSuite();
    static const bool started = StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, {&s_TestImage});
    ASSERT_TRUE(started);
}

void AnimationEventTest::TearDown()
{
    for (InstanceID id : m_GameObjects)
        if (Object* object = IDToPointer(id))
            DestroyObjectHighLevel(object);
    m_GameObjects.clear();
    for (InstanceID id : m_Scripts)
        Object::DeleteObject(IDToPointer(id));
    m_Scripts.clear();
    s_Calls.clear();
    s_CoroutineSteps = 0;
    AnimationClipTest::TearDown();
}

GameObject& AnimationEventTest::NewGameObject(const char* name)
{
    static const char* const kComponents[] = {"Transform", nullptr};
    GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, kComponents);
    m_GameObjects.push_back(gameObject.GetInstanceID());
    return gameObject;
}

MonoBehaviour& AnimationEventTest::AddListener(GameObject& gameObject, const char* tag, bool enabled)
{
    MonoScript* script = static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kRegisterLocking));
    script->Init(EngineString(), EngineString("EventListener"), EngineString("AnimationTests"), EngineString("AnimationTests.dll"), false);
    script->Rebuild();
    m_Scripts.push_back(script->GetInstanceID());
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kRegisterLocking));
    behaviour->SetScript(PPtr<MonoScript>(script));
    if (!enabled)
        behaviour->SetEnabled(false);
    gameObject.AddComponentInternal(behaviour);
    Tags()[behaviour->GetInstance()] = tag;
    return *behaviour;
}

std::vector<std::string>& AnimationEventTest::Calls() { return s_Calls; }
int AnimationEventTest::CoroutineSteps() { return s_CoroutineSteps; }

std::vector<std::string> AnimationEventTest::Errors() const
{
    std::vector<std::string> errors;
    for (const LogCapture::Message& message : m_Log.Messages())
        if (message.type == kLogTypeError)
            errors.push_back(message.message);
    return errors;
}

namespace ClipObjectStream
{
dynamic_array<uint8_t> Write(Object& clip, TransferInstructionFlags flags)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cacher(bytes);
    StreamedDataWriter writer(flags);
    writer.SetupWrite(cacher);
    TransferObject(clip, writer);
    writer.CompleteWriting();
    return bytes;
}

template<class Reader>
bool ReadWith(Object& clip, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags)
{
    MemoryCacheReader cacher(bytes);
    Reader reader(flags, kMemAnimation);
    reader.SetupRead(cacher, 0, bytes.size());
    TransferObject(clip, reader);
    return !reader.IsOutOfBounds() && reader.EndReading() == bytes.size();
}

bool Read(Object& clip, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags) { return ReadWith<StreamedDataReader>(clip, bytes, flags); }
bool ReadSwapped(AnimationClip& clip, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags)
{
    return ReadWith<SwappedStreamedDataReader>(clip, bytes, flags);
}

void BuildTree(AnimationClip& clip, TypeTree& tree, TransferInstructionFlags flags)
{
    TypeTreeBuilder builder(tree, flags);
    TransferObject(clip, builder);
}

bool MatchRead(AnimationClip& clip, dynamic_array<uint8_t>& bytes, const TypeTree& stored, TransferInstructionFlags flags)
{
    MemoryCacheReader cacher(bytes);
    TypeTreeMatchReader reader(flags, kMemAnimation);
    reader.SetupRead(cacher, 0, bytes.size(), stored.Root());
    TransferObject(clip, reader);
    reader.EndReading();
    return !reader.IsOutOfBounds();
}
}
