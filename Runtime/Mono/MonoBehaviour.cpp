#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Mono/ScriptComponents.h"
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptSerialization/TransferScriptInstance.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Runtime/Objects/DelayedCall/DelayedCallManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectTransfer.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Lifetime/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/ObjectLifetime/CloneObject.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/Transfer/FieldRenames.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"

namespace
{
    enum
    {
        kAwakeModeDidLoadAnimation = 16,
        kAwakeModeCreatedFromCode = 4,
        // Fixed step, frame and start-up passes.
        kDelayedStartMode = 7
    };
    const float kDelayedStartDelay = -10.0f;
    ScriptRenderHooks g_RenderHooks;

    // The instance is kept on the caller's stack across a call, so a script that destroys its own
    // behaviour is seen as no longer live without touching the freed behaviour.
    bool StillLive(ScriptingObject instance, const MonoBehaviour* behaviour)
    {
        return instance != nullptr && ScriptingObjectGetCachedPtr(instance) == behaviour;
    }

    bool IsScriptableObjectType(int type)
    {
        return type == kScriptTypeScriptableObjectDerived || type == kScriptTypeEditorScriptableObjectDerived;
    }

    void DelayedStartCall(Object* object, void*)
    {
        if (MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(object))
            behaviour->EnsureStarted();
    }

    // Message-interest bits and the engine messages behind each.
    struct InterestBit
    {
        uint32_t bit;
        const char* names[3];
    };
    const InterestBit kInterestBits[] = {
        {1, {"OnCollisionStay", nullptr, nullptr}},
        {2, {"OnCollisionEnter", "OnCollisionExit", nullptr}},
        {16, {"OnWillRenderObject", nullptr, nullptr}},
        {64, {"OnAnimatorMove", nullptr, nullptr}},
        {128, {"OnAnimatorIK", nullptr, nullptr}},
        {256, {"OnCollisionEnter2D", "OnCollisionExit2D", "OnCollisionStay2D"}},
        {512, {"OnTriggerStay", nullptr, nullptr}},
    };

    MonoScript* FindScriptWithoutLoading(InstanceID id)
    {
        if (id == 0)
            return nullptr;
        Object* object = FindObjectIncludingThreadLoaded(id, 1);
        if (object == nullptr)
            if (PersistentManager* manager = GetPersistentManager())
                object = manager->FindInThreadedTable(id, false);
        return dynamic_pptr_cast<MonoScript>(object);
    }

    // The loaded scripts in instance-id order, standing in for the script manager's set of scripts.
    MonoScript* FindLoadedScriptByClass(ScriptingClassPtr klass)
    {
        dynamic_array<InstanceID> ids(kMemTempAlloc);
        Object::FindAllDerivedObjectIDs(MonoScript::kClassID, ids, true);
        MonoScriptSet scripts;
        scripts.insert(ids.begin(), ids.end());
        return FindMonoScriptByClass(scripts, klass);
    }

    void HandleMessage(Component* receiver, int messageID, MessageData& data)
    {
        static_cast<MonoBehaviour*>(receiver)->HandleEngineMessage(messageID, data);
    }

    bool CanHandleMessage(Component* receiver, int messageID, MessageData&)
    {
        return static_cast<MonoBehaviour*>(receiver)->CanHandleEngineMessage(messageID);
    }

    // Hooks of the persistent manager: the script reference and the instance before any field is read.
    void AssignScriptHook(Object* behaviour, InstanceID scriptID)
    {
        if (MonoBehaviour* script = dynamic_pptr_cast<MonoBehaviour>(behaviour))
            script->AssignScriptWhileProducing(scriptID);
    }

    void CreateScriptInstanceHook(Object* behaviour, Object* scriptObject)
    {
        MonoBehaviour* script = dynamic_pptr_cast<MonoBehaviour>(behaviour);
        if (script == nullptr)
            return;
        MonoScript* monoScript = dynamic_pptr_cast<MonoScript>(scriptObject);
        script->CreateScriptInstance(monoScript != nullptr ? monoScript->GetScriptClass() : nullptr, nullptr, monoScript);
    }

    int ExecutionOrderHook(Object& behaviour)
    {
        MonoBehaviour* script = dynamic_pptr_cast<MonoBehaviour>(&behaviour);
        MonoScript* monoScript = script != nullptr ? FindScriptWithoutLoading(script->GetScriptReference().GetInstanceID()) : nullptr;
        return monoScript != nullptr ? monoScript->GetExecutionOrder() : 0;
    }

    bool IsDestructionUnderWayHook(Object& behaviour)
    {
        MonoBehaviour* script = dynamic_pptr_cast<MonoBehaviour>(&behaviour);
        return script != nullptr && script->IsDestroying();
    }

    const char* ScriptClassNameHook(Object& behaviour)
    {
        MonoBehaviour* script = dynamic_pptr_cast<MonoBehaviour>(&behaviour);
        if (script == nullptr)
            return "";
        if (MonoScript* monoScript = script->GetScript())
            return monoScript->GetScriptClassName();
        ScriptingClassPtr klass = script->GetScriptClass();
        return klass != nullptr ? ScriptingClassGetName(klass) : "";
    }

    std::string ScriptFullClassNameHook(Object& behaviour)
    {
        MonoBehaviour* script = dynamic_pptr_cast<MonoBehaviour>(&behaviour);
        MonoScript* monoScript = script != nullptr ? script->GetScript() : nullptr;
        return monoScript != nullptr ? std::string(monoScript->GetFullClassName().c_str()) : std::string();
    }

    // The class whose fields the behaviour's read will transfer: its instance's, made before.
    const void* ScriptObjectClassHook(Object& behaviour)
    {
        MonoBehaviour* script = dynamic_pptr_cast<MonoBehaviour>(&behaviour);
        return script != nullptr && script->GetInstance() != nullptr ? script->GetScriptClass() : nullptr;
    }

    bool CloneScriptHook(Object& clone, Object& source)
    {
        MonoBehaviour* copy = dynamic_pptr_cast<MonoBehaviour>(&clone);
        MonoBehaviour* original = dynamic_pptr_cast<MonoBehaviour>(&source);
        if (copy == nullptr || original == nullptr)
            return false;
        const bool hadInstance = copy->GetInstance() != nullptr;
        copy->CopyScriptFrom(*original);
        return !hadInstance && copy->GetInstance() != nullptr;
    }

    bool HaveSameScriptHook(Object& a, Object& b)
    {
        MonoBehaviour* first = dynamic_pptr_cast<MonoBehaviour>(&a);
        MonoBehaviour* second = dynamic_pptr_cast<MonoBehaviour>(&b);
        return first != nullptr && second != nullptr && first->GetScriptClass() == second->GetScriptClass();
    }
}

MonoBehaviour::MonoBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    m_Coroutines.previous = &m_Coroutines;
    m_Coroutines.next = &m_Coroutines;
    m_FixedUpdateNode.owner = this;
    m_LateUpdateNode.owner = this;
    m_GUINode.owner = this;
    m_RenderObjectNode.owner = this;
}

MonoBehaviour::~MonoBehaviour()
{
    m_GUINode.Unlink();
    m_RenderObjectNode.Unlink();
    VEXEL_DELETE(m_ObjectGUIState, kMemBaseObject);
    m_Coroutines.previous = &m_Coroutines;
    m_Coroutines.next = &m_Coroutines;
    m_FixedUpdateNode.Unlink();
    m_LateUpdateNode.Unlink();
}

void MonoBehaviour::InitializeClass()
{
    RegisterAllMessagesHandler(kClassID, &HandleMessage, &CanHandleMessage);
    RegisterFieldRename("GUISkin", "customStyles", "m_CustomStyles");
    RegisterFieldRename("MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
    RegisterMonoBehaviourAnimationBinding();
}

void MonoBehaviour::CleanupClass() { CleanupMonoBehaviourAnimationBinding(); }

void MonoBehaviour::ReleaseScriptCache()
{
    m_Methods = nullptr;
    if (m_ScriptCache != nullptr)
    {
        MonoScriptCache* cache = m_ScriptCache;
        m_ScriptCache = nullptr;
        cache->Release();
    }
}

void MonoBehaviour::CleanupBeforeDelete()
{
    RemoveFromManagerLists();
    // The camera must not call a freed behaviour's OnRenderImage.
    LeaveCameraImageEffects();
    // Records that outlive their owner would later unlink themselves through this freed list
    // head: every record is detached now (their scheduled steps are skipped and released by the
    // delayed-call manager once this id is gone).
    while (m_Coroutines.next != &m_Coroutines)
        Coroutine::Stop(m_Coroutines.next->owner);
    // The audio filter of this script reads it on the mixer thread: it goes first.
    if (IAudio* audio = GetIAudio())
        audio->DestroyAudioCustomFilter(*this);
    ReleaseScriptCache();
    Super::CleanupBeforeDelete();
}

MonoScript* MonoBehaviour::GetScript() const
{
    return FindScriptWithoutLoading(m_Script.GetInstanceID());
}

bool MonoBehaviour::IsTemplate() const
{
    return m_ScriptCache != nullptr && m_ScriptCache->isStateMachineBehaviour && !m_ScriptCache->sharedBetweenAnimators && IsPersistent();
}

bool MonoBehaviour::IsLive() const
{
    return !IsTemplate() && StillLive(GetInstance(), this);
}

bool MonoBehaviour::IsActiveInHierarchy() const
{
    return m_GameObject != nullptr && m_GameObject->IsActiveInHierarchy();
}

ScriptingMethodPtr MonoBehaviour::GetMethod(int slot) const
{
    if (m_Methods == nullptr || m_ScriptCache == nullptr || slot < 0 || size_t(slot) >= m_ScriptCache->methods.size())
        return nullptr;
    return m_Methods[slot];
}

const char* MonoBehaviour::GetName() const
{
    return m_GameObject != nullptr ? m_GameObject->GetName() : m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (m_GameObject != nullptr)
        m_GameObject->SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

void MonoBehaviour::Reset()
{
    Super::Reset();
    if (GetInstance() != nullptr && !IsWorldPlaying)
        CallMethodIfExists("Reset");
}

EngineString MonoBehaviour::GetScriptClassName() const
{
    if (MonoScript* script = GetScript())
        return EngineString(script->GetScriptClassName());
    if (ScriptingClassPtr klass = GetScriptClass())
        return EngineString(ScriptingClassGetName(klass));
    return EngineString();
}

EngineString MonoBehaviour::GetScriptFullName() const
{
    if (MonoScript* script = GetScript())
        return script->GetFullClassName();
    if (ScriptingClassPtr klass = GetScriptClass())
    {
        const char* ns = ScriptingClassGetNamespace(klass);
        if (ns == nullptr || ns[0] == 0)
            return EngineString(ScriptingClassGetName(klass));
        return EngineString(ns) + "." + ScriptingClassGetName(klass);
    }
    return EngineString();
}

ScriptingMethodPtr MonoBehaviour::FindMethod(const char* name) const
{
    if (GetInstance() == nullptr || name == nullptr)
        return nullptr;
    return FindMethodWithOptions(GetScriptClass(), name, kFindMethodInstanceOnly);
}

ObjectGUIState& MonoBehaviour::GetObjectGUIState()
{
    if (m_ObjectGUIState == nullptr)
        m_ObjectGUIState = VEXEL_NEW(ObjectGUIState, kMemBaseObject);
    return *m_ObjectGUIState;
}

bool MonoBehaviour::DoGUI(int layoutType, int skinMode, int displayIndex)
{
    IIMGUI* gui = GetIIMGUI();
    ScriptingMethodPtr method = GetMethod(kOnGUI);
    if (gui == nullptr || method == nullptr || !IsLive())
        return false;
    EnsureStarted();
    if (!IsLive())
        return false;
    return gui->CallOnGUI(displayIndex, GetObjectGUIState(), layoutType, skinMode, method, 0, GetInstanceID());
}

// Binding a script

void MonoBehaviour::SetScript(const PPtr<MonoScript>& script, ScriptingObject reuse)
{
    if (script == m_Script)
    {
        CheckMissingScript();
        return;
    }
    m_Script = script;
    MonoScript* monoScript = dynamic_pptr_cast<MonoScript>(FindOrLoadObject(script.GetInstanceID()));
    RebuildScriptInstance(monoScript != nullptr ? monoScript->GetScriptClass() : nullptr, reuse);
}

void MonoBehaviour::SetScriptWhileReading(InstanceID scriptID)
{
    // Readers may run on the loading thread inside a read: the script is looked up, never loaded.
    if (scriptID == m_Script.GetInstanceID())
    {
        CheckMissingScript();
        return;
    }
    m_Script.SetInstanceID(scriptID);
    MonoScript* monoScript = FindScriptWithoutLoading(scriptID);
    RebuildScriptInstance(monoScript != nullptr ? monoScript->GetScriptClass() : nullptr, nullptr);
}

void MonoBehaviour::SetScriptClass(ScriptingClassPtr klass, ScriptingObject reuse)
{
    if (klass == nullptr)
    {
        CheckMissingScript();
        return;
    }
    if (MonoScript* script = FindLoadedScriptByClass(klass))
    {
        if (script->GetScriptClass() == nullptr)
            ErrorString(FormatString("Instance of %s couldn't be created. All script needs to successfully compile first!", ScriptingClassGetName(klass)).c_str());
        else if (!IsValidScriptType(script->GetScriptType()))
            ErrorString(FormatString("Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.", ScriptingClassGetName(klass)).c_str());
        else
        {
            SetScript(PPtr<MonoScript>(script), reuse);
            return;
        }
    }
    RebuildScriptInstance(klass, reuse);
}

void MonoBehaviour::RebuildScriptInstance(ScriptingClassPtr klass, ScriptingObject reuse)
{
    const bool added = IsAddedToManager();
    if (added)
        RemoveFromManager();
    MonoScript* script = GetScript();
    CreateScriptInstance(script != nullptr ? script->GetScriptClass() : klass, reuse, script);
    if (added && IDToPointer(GetInstanceID()) == this)
        AddToManager();
}

void MonoBehaviour::CreateScriptInstance(ScriptingClassPtr klass, ScriptingObject reuse, MonoScript* script)
{
    if (GetCachedScriptingObject() != nullptr)
    {
        ObjectMapAutoLock lock;
        SetCachedScriptingObject(nullptr);
    }
    ReleaseScriptCache();

    if (script != nullptr)
        m_ScriptCache = AcquireMonoScriptCache(script->GetScriptClass(), script->IsEditorScript(), this);
    else
        m_ScriptCache = AcquireMonoScriptCache(klass, false, this);
    if (m_ScriptCache == nullptr)
        return;

    const int type = m_ScriptCache->scriptType;
    if (!IsValidScriptType(type))
    {
        if (IsWorldPlaying)
            WarningStringObject(FormatScriptTypeError(type, GetScriptFullName().c_str()).c_str(), GetInstanceID());
        return;
    }
    m_Methods = m_ScriptCache->methods.data();

    if (reuse != nullptr)
    {
        BindManagedWrapper(reuse, this);
        return;
    }
    ScriptingObject instance = ScriptingObjectNew(m_ScriptCache->klass);
    if (instance == nullptr)
    {
        if (IsWorldPlaying)
            WarningStringObject(FormatString("The script behaviour '%s' could not be instantiated!", GetScriptFullName().c_str()).c_str(), GetInstanceID());
        return;
    }
    BindManagedWrapper(instance, this);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectRunDefaultConstructor(instance, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, ScriptingObjectGetInstanceID(instance), nullptr);
}

void MonoBehaviour::CheckMissingScript()
{
    if ((m_ScriptCache == nullptr || m_ScriptCache->klass == nullptr) && IsWorldPlaying)
    {
        const char* name = m_GameObject != nullptr && m_GameObject->GetName()[0] != 0 ? m_GameObject->GetName() : "<null>";
        WarningStringObject(FormatString("The referenced script on this Behaviour (Game Object '%s') is missing!", name).c_str(), GetInstanceID());
    }
}

void MonoBehaviour::CopyScriptFrom(MonoBehaviour& source)
{
    if (MonoScript* script = dynamic_pptr_cast<MonoScript>(FindOrLoadObject(source.m_Script.GetInstanceID())))
        SetScript(PPtr<MonoScript>(script));
    else
        SetScriptClass(source.GetScriptClass());
}

void MonoBehaviour::FinishCreation(bool wake)
{
    SetDefaultValues();
    Reset();
    if (wake)
        AwakeAfterLoad(kAwakeModeCreatedFromCode);
}

// Calling script methods

bool MonoBehaviour::CallMethod(ScriptingMethodPtr method)
{
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = GetInstance();
    invocation.objectInstanceIDContextForException = GetInstanceID();
    invocation.logException = true;
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    return exception == nullptr;
}

bool MonoBehaviour::CallMethodIfExists(const char* name)
{
    if (GetInstance() == nullptr || name == nullptr)
        return false;
    ScriptingMethodPtr method = FindMethodWithOptions(GetScriptClass(), name, kFindMethodNoParameters);
    if (method == nullptr)
        return false;
    CallMethod(method);
    return true;
}

void MonoBehaviour::CallAwake()
{
    m_DidAwake = true;
    ScriptingMethodPtr awake = GetMethod(kAwake);
    if (awake == nullptr)
        return;
    ScriptingObject instance = GetInstance();
    if (!CallMethod(awake) && StillLive(instance, this))
        SetEnabled(false);
}

void MonoBehaviour::EnsureStarted()
{
    if (m_DidStart)
        return;
    m_DidStart = true;
    ScriptingObject instance = GetInstance();
    if (ScriptingMethodPtr main = GetMethod(kMain))
    {
        CallMethodHandleCoroutine(main, nullptr);
        if (!StillLive(instance, this))
            return;
    }
    if (ScriptingMethodPtr start = GetMethod(kStart))
        CallMethodHandleCoroutine(start, nullptr);
}

void MonoBehaviour::CallUpdateMethod(int slot)
{
    if (IsTemplate() || GetInstance() == nullptr)
        return;
    ScriptingObject instance = GetInstance();
    EnsureStarted();
    if (!StillLive(instance, this))
        return;
    ScriptingMethodPtr method = GetMethod(slot);
    if (method != nullptr && IsActiveInHierarchy())
        CallMethod(method);
}

void MonoBehaviour::CallOnRenderObject()
{
    ScriptingObject instance = GetInstance();
    if (instance == nullptr)
        return;
    EnsureStarted();
    if (!StillLive(instance, this))
        return;
    if (ScriptingMethodPtr method = GetMethod(kOnRenderObject))
        if (IsActiveInHierarchy())
            CallMethod(method);
}

void MonoBehaviour::CallOnRenderImage(Object* source, Object* destination)
{
    ScriptingObject instance = GetInstance();
    if (IsTemplate() || instance == nullptr)
        return;
    EnsureStarted();
    if (!StillLive(instance, this))
        return;
    ScriptingMethodPtr method = GetMethod(kOnRenderImage);
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = GetInstanceID();
    invocation.logException = true;
    invocation.Arguments().AddObject(source != nullptr ? GetManagedWrapper(source) : nullptr);
    invocation.Arguments().AddObject(destination != nullptr ? GetManagedWrapper(destination) : nullptr);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

bool MonoBehaviour::WillUnloadScriptableObject()
{
    ScriptingObject instance = GetInstance();
    if (GetScript() == nullptr || instance == nullptr)
        return true;
    const bool stateMachine = m_ScriptCache->isStateMachineBehaviour && (m_ScriptCache->sharedBetweenAnimators || !IsPersistent());
    if (IsScriptableObjectType(GetScriptType()) || stateMachine)
    {
        if (ScriptingMethodPtr disable = GetMethod(kOnDisable))
            CallMethod(disable);
        if (StillLive(instance, this))
            if (ScriptingMethodPtr disableInternal = GetMethod(kOnDisableInternal))
                CallMethod(disableInternal);
    }
    return StillLive(instance, this);
}

// Lifecycle

void MonoBehaviour::AwakeAfterLoad(int mode)
{
    if (m_GameObject != nullptr)
        m_GameObject->UpdateSupportedMessages();
    ScriptingObject instance = GetInstance();
    if (instance == nullptr)
    {
        Super::AwakeAfterLoad(mode);
        return;
    }
    const bool isTemplate = IsTemplate();
    const bool active = IsActiveInHierarchy();
    if ((mode & kAwakeModeDidLoadAnimation) && !isTemplate && active)
        if (ScriptingMethodPtr method = GetMethod(kOnDidApplyAnimationProperties))
        {
            CallMethod(method);
            if (!StillLive(instance, this))
                return;
        }
    if (!isTemplate && GetEnabled() && active)
    {
        Super::AwakeAfterLoad(mode);
        return;
    }

    bool wake = false;
    bool withEnable = false;
    if (!isTemplate && !m_DidAwake && active)
        wake = true;
    else if (m_ScriptCache != nullptr && !m_DidAwake &&
             (IsScriptableObjectType(m_ScriptCache->scriptType) ||
              (m_ScriptCache->isStateMachineBehaviour && (m_ScriptCache->sharedBetweenAnimators || !IsPersistent()))))
        wake = withEnable = true;
    if (wake)
    {
        CallAwake();
        if (!StillLive(instance, this))
            return;
        if (withEnable)
            if (ScriptingMethodPtr enable = GetMethod(kOnEnable))
            {
                CallMethod(enable);
                if (!StillLive(instance, this))
                    return;
            }
    }
    Super::AwakeAfterLoad(mode);
}

void MonoBehaviour::AddToManagerLists()
{
    MonoScript* script = GetScript();
    const int order = script != nullptr ? script->GetExecutionOrder() : 0;
    if (GetMethod(kUpdate) != nullptr)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (GetMethod(kFixedUpdate) != nullptr)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (GetMethod(kLateUpdate) != nullptr)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    // A script that reads audio lets its filter effect through while enabled.
    if (GetMethod(kOnAudioFilterRead) != nullptr)
        if (IAudio* audio = GetIAudio())
            audio->SetDSPBypass(audio->GetFilterDSP(*this), false);
    if (GetMethod(kOnRenderObject) != nullptr && g_RenderHooks.addRenderObject != nullptr)
        g_RenderHooks.addRenderObject(m_RenderObjectNode);
    if (GetMethod(kOnGUI) != nullptr)
    {
        if (IIMGUI* gui = GetIIMGUI())
        {
            m_GUIDisplayMask = gui->GetGUITargetDisplayMask(GetScriptClass());
            gui->AddGUIBehaviour(m_GUINode);
        }
        else
            ConsolePrintf("OnGUI function detected on MonoBehaviour, but not called, because IMGUI module is stripped.\n");
    }
}

void MonoBehaviour::RemoveFromManagerLists()
{
    m_UpdateNode.Unlink();
    m_FixedUpdateNode.Unlink();
    m_LateUpdateNode.Unlink();
    m_GUINode.Unlink();
    m_RenderObjectNode.Unlink();
    if (IAudio* audio = GetIAudio())
        if (void* dsp = audio->GetDSPOfFilter(*this))
            audio->SetDSPBypass(dsp, true);
}

void MonoBehaviour::AddToManager()
{
    ScriptingObject instance = GetInstance();
    if (IsTemplate() || instance == nullptr)
        return;
    if (GetMethod(kStart) != nullptr || GetMethod(kMain) != nullptr)
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->CallDelayed(&DelayedStartCall, GetInstanceID(), nullptr, nullptr, kDelayedStartMode, kDelayedStartDelay);
    AddToManagerLists();
    if (!m_DidAwake)
    {
        CallAwake();
        if (!StillLive(instance, this) || !GetEnabled())
            return;
    }
    if (ScriptingMethodPtr enable = GetMethod(kOnEnable))
        if (IsActiveInHierarchy())
        {
            CallMethod(enable);
            if (!StillLive(instance, this) || !GetEnabled())
                return;
        }
    // A camera's script with OnRenderImage is one of its image effects while enabled.
    if (ScriptingMethodPtr renderImage = GetMethod(kOnRenderImage))
        if (Component* camera = m_GameObject != nullptr ? m_GameObject->FindComponentByClassID(kClassID_Camera) : nullptr)
            if (g_RenderHooks.addImageEffect != nullptr)
            {
                const CommonScriptingClasses& classes = GetCommonScriptingClasses();
                g_RenderHooks.addImageEffect(*camera, *this, ScriptingMethodHasAttribute(renderImage, classes.imageEffectTransformsToLDR),
                                             ScriptingMethodHasAttribute(renderImage, classes.imageEffectOpaque));
            }
}

void MonoBehaviour::LeaveCameraImageEffects()
{
    if (GetInstance() == nullptr || GetMethod(kOnRenderImage) == nullptr || g_RenderHooks.removeImageEffect == nullptr)
        return;
    if (Component* camera = m_GameObject != nullptr ? m_GameObject->FindComponentByClassID(kClassID_Camera) : nullptr)
        g_RenderHooks.removeImageEffect(*camera, *this);
}

void MonoBehaviour::RemoveFromManager()
{
    RemoveFromManagerLists();
    LeaveCameraImageEffects();
    ScriptingObject instance = GetInstance();
    if (IsTemplate() || instance == nullptr)
        return;
    if (m_DidAwake)
    {
        if (ScriptingMethodPtr disable = GetMethod(kOnDisable))
            CallMethod(disable);
        if (StillLive(instance, this))
            if (ScriptingMethodPtr disableInternal = GetMethod(kOnDisableInternal))
                CallMethod(disableInternal);
    }
    if (!StillLive(instance, this))
        return;
    if (GetMethod(kStart) != nullptr || GetMethod(kMain) != nullptr)
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->CancelCallDelayed(GetInstanceID(), &DelayedStartCall, nullptr, nullptr);
}

void MonoBehaviour::Deactivate(int mode)
{
    StopAllCoroutines();
    Super::Deactivate(mode);
}

void MonoBehaviour::WillDestroyComponent()
{
    if (m_IsDestroying)
    {
        ErrorString("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour");
        return;
    }
    m_IsDestroying = true;
    ScriptingObject instance = GetInstance();
    if (instance == nullptr || !m_DidAwake)
        return;
    if (IsScriptableObjectType(GetScriptType()))
    {
        if (ScriptingMethodPtr disable = GetMethod(kOnDisable))
            CallMethod(disable);
        if (StillLive(instance, this))
            if (ScriptingMethodPtr disableInternal = GetMethod(kOnDisableInternal))
                CallMethod(disableInternal);
    }
    if (StillLive(instance, this))
        if (ScriptingMethodPtr destroy = GetMethod(kOnDestroy))
            CallMethod(destroy);
}

uint32_t MonoBehaviour::GetSupportedMessages()
{
    if (GetInstance() == nullptr)
        return 0;
    uint32_t mask = 0;
    for (const InterestBit& entry : kInterestBits)
        for (const char* name : entry.names)
        {
            if (name == nullptr)
                continue;
            const int id = FindMessageID(name);
            if (id >= 0 && GetMethod(kFirstEngineMessageSlot + id) != nullptr)
                mask |= entry.bit;
        }
    return mask;
}

void RegisterMonoBehaviourClasses()
{
    RegisterClassWithTransfers<MonoBehaviour>(&MonoBehaviour::InitializeClass, nullptr, &MonoBehaviour::CleanupClass);
    InstallMonoBehaviourHooks();
}

void SetScriptRenderHooks(const ScriptRenderHooks& hooks) { g_RenderHooks = hooks; }

void InstallMonoBehaviourHooks()
{
    RegisterScriptFieldTransfers();
    // Adding script components: their checks, required types and scripts.
    InstallScriptComponentHooks();

    PersistentScriptHooks hooks;
    hooks.assignScript = &AssignScriptHook;
    hooks.createScriptInstance = &CreateScriptInstanceHook;
    PersistentManager::SetScriptHooks(hooks);
    AwakeAfterLoadQueue::SetScriptExecutionOrderFunction(&ExecutionOrderHook);
    ScriptLifetimeHooks lifetime;
    lifetime.isDestructionUnderWay = &IsDestructionUnderWayHook;
    lifetime.getScriptClassName = &ScriptClassNameHook;
    lifetime.haveSameScript = &HaveSameScriptHook;
    SetScriptLifetimeHooks(lifetime);
    SetScriptBehaviourClassNameFunction(&ScriptFullClassNameHook);
    SetScriptObjectClassFunction(&ScriptObjectClassHook);
    SetCloneScriptFunction(&CloneScriptHook);
}
