// MonoBehaviour: the native half of a script component (or, without game object, of a
// ScriptableObject). It binds a script to its shared script cache, owns the managed instance, and
// turns the component lifecycle into calls of the script's message methods; it also runs the
// behaviour's coroutines.
#pragma once
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/Modules/ObjectGUIState.h"

// Transfers the serialized fields of a script instance with backend T. Script field
// serialization installs one function per backend; until then only the native fields transfer.
template<class TransferFunction>
struct ScriptInstanceTransfer
{
    typedef void (*Function)(TransferFunction& transfer, ScriptingObject instance, ScriptingClassPtr klass, const MonoScriptCache* cache);
    static inline Function function = nullptr;
};

class MonoBehaviour : public Behaviour
{
    VEXEL_DECLARE_OBJECT_CLASS(MonoBehaviour, Behaviour, false)
public:
    // Slots of the script message table that the lifecycle uses.
    enum
    {
        kUpdate = 0,
        kLateUpdate = 1,
        kFixedUpdate = 2,
        kAwake = 3,
        kOnRenderObject = 6,
        kOnEnable = 7,
        kOnDisable = 8,
        kOnDisableInternal = 9,
        kStart = 10,
        kMain = 11,
        kOnRenderImage = 12,
        kOnGUI = 14,
        kOnDestroy = 18,
        kOnAudioFilterRead = 19,
        kOnDidApplyAnimationProperties = 20,
        kFirstEngineMessageSlot = 28
    };

    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode);
    ~MonoBehaviour() override;

    static void InitializeClass();
    static void CleanupClass();

    // Object, Component and Behaviour operations.
    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    void Reset() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool IsScriptBehaviour() const override { return true; }
    uint32_t GetSupportedMessages() override;
    void WillDestroyComponent() override;
    void Deactivate(int mode) override;
    void Update() override { CallUpdateMethod(kUpdate); }
    void FixedUpdate() override { CallUpdateMethod(kFixedUpdate); }
    void LateUpdate() override { CallUpdateMethod(kLateUpdate); }
    void AddToManager() override;
    void RemoveFromManager() override;

    // Binding a script.
    void SetScript(const PPtr<MonoScript>& script, ScriptingObject reuse = nullptr);
    void SetScriptClass(ScriptingClassPtr klass, ScriptingObject reuse = nullptr);
    void RebuildScriptInstance(ScriptingClassPtr klass, ScriptingObject reuse);
    void CreateScriptInstance(ScriptingClassPtr klass, ScriptingObject reuse, MonoScript* script);
    void CheckMissingScript();
    void CopyScriptFrom(MonoBehaviour& source);
    void FinishCreation(bool wake);

    // Queries.
    const PPtr<MonoScript>& GetScriptReference() const { return m_Script; }
    // Set by the persistent manager while it produces the behaviour, before anything is read.
    void AssignScriptWhileProducing(InstanceID scriptID) { m_Script.SetInstanceID(scriptID); }
    MonoScript* GetScript() const;
    ScriptingObject GetInstance() const { return static_cast<ScriptingObject>(GetCachedScriptingObject()); }
    const MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    ScriptingClassPtr GetScriptClass() const { return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr; }
    int GetScriptType() const { return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized; }
    EngineString GetScriptClassName() const;
    EngineString GetScriptFullName() const;
    ScriptingMethodPtr FindMethod(const char* name) const;
    // The cached message method of a slot, or null.
    ScriptingMethodPtr GetMethod(int slot) const;
    bool DidAwake() const { return m_DidAwake; }
    bool DidStart() const { return m_DidStart; }
    bool IsDestroying() const { return m_IsDestroying; }
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }
    // The control ids of the behaviour's OnGUI, made on first use.
    ObjectGUIState& GetObjectGUIState();
    // Bit n set: the behaviour's OnGUI draws on display n.
    int32_t GetGUIDisplayMask() const { return m_GUIDisplayMask; }
    // One OnGUI call through the GUI module; true when it used the event.
    bool DoGUI(int layoutType, int skinMode, int displayIndex);
    // A template state-machine behaviour receives no calls; the animator works on copies.
    bool IsTemplate() const;
    // Not a template, with an instance whose wrapper still points here.
    bool IsLive() const;

    // Calling script methods.
    bool CallMethod(ScriptingMethodPtr method);
    bool CallMethodIfExists(const char* name);
    void CallUpdateMethod(int slot);
    void CallAwake();
    // Start (and Main) once, before the first update, GUI or render call.
    void EnsureStarted();
    // The render manager's call after each camera's scene: OnRenderObject while the game object is
    // active in the hierarchy.
    void CallOnRenderObject();
    // The camera's image effect: OnRenderImage with the script objects of the two render textures
    // (null for the screen).
    void CallOnRenderImage(Object* source, Object* destination);
    bool WillUnloadScriptableObject();

    // Coroutines and calls by name.
    Coroutine* CallMethodHandleCoroutine(ScriptingMethodPtr method, ScriptingObject argument);
    ScriptingObject CallMethodWithArgument(ScriptingMethodPtr method, ScriptingObject argument, ScriptingExceptionPtr* exception);
    Coroutine* StartCoroutineFromEnumerator(ScriptingMethodPtr method, ScriptingObject returned);
    Coroutine* CreateCoroutine(ScriptingObject enumerator, ScriptingMethodPtr startMethod);
    Coroutine* StartCoroutineByName(const char* name, ScriptingObject argument);
    ScriptingObject StartCoroutineManaged(const char* name, ScriptingObject argument);
    ScriptingObject StartCoroutineFromEnumeratorManaged(ScriptingObject enumerator);
    void StopCoroutine(Coroutine* coroutine);
    void StopCoroutineByEnumerator(ScriptingObject enumerator);
    void StopCoroutineByName(const char* name);
    void StopAllCoroutines();
    size_t GetCoroutineCount() const;
    // The running coroutines, oldest first (the head node owns no record).
    const ListNode<Coroutine>& GetCoroutineList() const { return m_Coroutines; }
    // Engine messages reaching script methods.
    bool CanHandleEngineMessage(int messageIndex) const;
    void HandleEngineMessage(int messageIndex, MessageData& data);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    friend struct Coroutine;
    void ReleaseScriptCache();
    void AddToManagerLists();
    void RemoveFromManagerLists();
    void LeaveCameraImageEffects();
    void SetScriptWhileReading(InstanceID scriptID);
    bool IsActiveInHierarchy() const;
    ScriptingObject ConvertArgument(ScriptingMethodPtr method, ScriptingObject argument, bool& passed) const;

    PPtr<MonoScript> m_Script;
    EngineString m_Name;
    MonoScriptCache* m_ScriptCache = nullptr;
    const ScriptingMethodPtr* m_Methods = nullptr;
    ListNode<Coroutine> m_Coroutines;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    // The node of the GUI manager's list while the behaviour is active and has OnGUI.
    ListNode<MonoBehaviour> m_GUINode;
    // The node of the render manager's OnRenderObject list while active with OnRenderObject.
    BehaviourListNode m_RenderObjectNode;
    ObjectGUIState* m_ObjectGUIState = nullptr;
    int32_t m_GUIDisplayMask = 1;
    bool m_DidAwake = false;
    bool m_DidStart = false;
    bool m_UseGUILayout = true;
    bool m_IsDestroying = false;
};

template<class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Read into a copy: binding compares the stored reference with the current one.
    PPtr<MonoScript> script = m_Script;
    transfer.Transfer(script, "m_Script");
    transfer.Transfer(m_Name, "m_Name", kTransferMetaHidden);
    transfer.Align();
    if constexpr (TransferFunction::IsReading() || TransferFunction::IsRemapPPtrTransfer())
        SetScriptWhileReading(script.GetInstanceID());
    if (ScriptingObject instance = GetInstance())
        if (typename ScriptInstanceTransfer<TransferFunction>::Function function = ScriptInstanceTransfer<TransferFunction>::function)
            function(transfer, instance, GetScriptClass(), m_ScriptCache);
}

// The render loop, above the scripting layer, lends script behaviours its list of OnRenderObject
// receivers and its cameras' image effects; the render loops' library installs these at start-up.
// Unset entries leave the behaviour out of that part of the render.
struct ScriptRenderHooks
{
    // Links the node at the front of the render manager's OnRenderObject list.
    void (*addRenderObject)(BehaviourListNode& node) = nullptr;
    // Joins or leaves the camera's image effects with the behaviour's OnRenderImage.
    void (*addImageEffect)(Component& camera, MonoBehaviour& behaviour, bool transformsToLDR, bool opaque) = nullptr;
    void (*removeImageEffect)(Component& camera, MonoBehaviour& behaviour) = nullptr;
};
void SetScriptRenderHooks(const ScriptRenderHooks& hooks);

// Registers MonoBehaviour (class callbacks, transfers) and installs its hooks, for environments
// without the player, whose class list registers the class itself. Called before
// Object::InitializeAllClasses.
void RegisterMonoBehaviourClasses();
// The script field transfers, the persistent manager's script hooks and the lifetime hooks.
void InstallMonoBehaviourHooks();
