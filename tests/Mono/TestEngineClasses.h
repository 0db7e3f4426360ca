// The engine wrapper classes of a test "VexelEngine.dll": the few that the scripting bridge and the
// script components need (objects, components, transforms, game objects, text assets and the
// script component base), and the recording of the calls test scripts receive. Shared by the
// scripting tests' image and the player host's image.
#pragma once
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

struct ManagedImage;
class ManagedClassBuilder;

extern ManagedClassRecord EngineObject_Class;
extern ManagedClassRecord EngineComponent_Class;
extern ManagedClassRecord EngineTransform_Class;
extern ManagedClassRecord EngineGameObject_Class;
extern ManagedClassRecord EngineTextAsset_Class;
extern ManagedClassRecord EngineMonoBehaviour_Class;

// Defines the classes above in the image, in this order; called first by the image's define
// function, before the classes that derive from them.
void DefineTestEngineClasses(ManagedImage* image);

// What the scripts received, in order: "Awake", "Update", "TakeFloat 2.5", ...; each with the
// instance id of the receiving wrapper.
struct ScriptEvent
{
    std::string text;
    InstanceID instanceID;
};
std::vector<ScriptEvent>& ScriptEvents();
std::vector<std::string> ScriptEventTexts();
void RecordScriptEvent(ManagedObjectHeader* self, const std::string& text);

// A script method without parameters that records its name.
template<const char* Name>
void RecordScriptMessage(ManagedObjectHeader* self, const MethodRecord*) { RecordScriptEvent(self, Name); }
namespace ScriptMessageName
{
    inline constexpr char kAwake[] = "Awake";
    inline constexpr char kOnEnable[] = "OnEnable";
    inline constexpr char kStart[] = "Start";
    inline constexpr char kFixedUpdate[] = "FixedUpdate";
    inline constexpr char kUpdate[] = "Update";
    inline constexpr char kLateUpdate[] = "LateUpdate";
    inline constexpr char kOnDisable[] = "OnDisable";
    inline constexpr char kOnDestroy[] = "OnDestroy";
}

// Adds Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable and OnDestroy, each
// recording its name. The method records are shared: one class per process may have them.
ManagedClassBuilder& AddLifecycleRecorders(ManagedClassBuilder& builder);
