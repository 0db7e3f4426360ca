#include "tests/Mono/TestEngineClasses.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord EngineObject_Class;
ManagedClassRecord EngineComponent_Class;
ManagedClassRecord EngineTransform_Class;
ManagedClassRecord EngineGameObject_Class;
ManagedClassRecord EngineTextAsset_Class;
ManagedClassRecord EngineMonoBehaviour_Class;

namespace
{
    using namespace ScriptMessageName;
    MethodRecord s_Awake = MakeMethod<&RecordScriptMessage<kAwake>>("Awake");
    MethodRecord s_OnEnable = MakeMethod<&RecordScriptMessage<kOnEnable>>("OnEnable");
    MethodRecord s_Start = MakeMethod<&RecordScriptMessage<kStart>>("Start");
    MethodRecord s_FixedUpdate = MakeMethod<&RecordScriptMessage<kFixedUpdate>>("FixedUpdate");
    MethodRecord s_Update = MakeMethod<&RecordScriptMessage<kUpdate>>("Update");
    MethodRecord s_LateUpdate = MakeMethod<&RecordScriptMessage<kLateUpdate>>("LateUpdate");
    MethodRecord s_OnDisable = MakeMethod<&RecordScriptMessage<kOnDisable>>("OnDisable");
    MethodRecord s_OnDestroy = MakeMethod<&RecordScriptMessage<kOnDestroy>>("OnDestroy");
}

void DefineTestEngineClasses(ManagedImage* image)
{
    const char* ns = "VexelEngine";
    ManagedClassBuilder(image, EngineObject_Class, ns, "Object", &Object_Class, sizeof(ScriptingObjectWrapper))
        .Field("m_InstanceID", offsetof(ScriptingObjectWrapper, instanceID), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("m_CachedPtr", offsetof(ScriptingObjectWrapper, cachedPtr), kTypeI, &IntPtr_Class, kFieldAttrPrivate);
    ManagedClassBuilder(image, EngineComponent_Class, ns, "Component", &EngineObject_Class, sizeof(ScriptingObjectWrapper));
    ManagedClassBuilder(image, EngineTransform_Class, ns, "Transform", &EngineComponent_Class, sizeof(ScriptingObjectWrapper));
    ManagedClassBuilder(image, EngineGameObject_Class, ns, "GameObject", &EngineObject_Class, sizeof(ScriptingObjectWrapper));
    // Also the wrapper class of script assets, whose own class the player assembly lacks.
    ManagedClassBuilder(image, EngineTextAsset_Class, ns, "TextAsset", &EngineObject_Class, sizeof(ScriptingObjectWrapper));
    ManagedClassBuilder(image, EngineMonoBehaviour_Class, ns, "MonoBehaviour", &EngineComponent_Class, sizeof(ScriptingObjectWrapper));
}

std::vector<ScriptEvent>& ScriptEvents()
{
    static std::vector<ScriptEvent> events;
    return events;
}

std::vector<std::string> ScriptEventTexts()
{
    std::vector<std::string> texts;
    for (const ScriptEvent& event : ScriptEvents())
        texts.push_back(event.text);
    return texts;
}

void RecordScriptEvent(ManagedObjectHeader* self, const std::string& text)
{
    ScriptEvents().push_back({text, ScriptingObjectGetInstanceID(self)});
}

ManagedClassBuilder& AddLifecycleRecorders(ManagedClassBuilder& builder)
{
    return builder.Method(s_Awake)
        .Method(s_OnEnable)
        .Method(s_Start)
        .Method(s_FixedUpdate)
        .Method(s_Update)
        .Method(s_LateUpdate)
        .Method(s_OnDisable)
        .Method(s_OnDestroy);
}
