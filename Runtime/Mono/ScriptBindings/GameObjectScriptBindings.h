// The internal calls of the object model's script classes whose engine side exists:
// VexelEngine.Object (names, hide flags, text, existence), Component, GameObject (transform, layer,
// activation, tags) and Behaviour; and the tag lookup those share.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

// The tag id of a managed tag name: a null name raises NullReferenceException "Tag: tag name is
// null.", an undefined one the engine exception "Tag: <name> is not defined.".
int ScriptingStringToTag(ManagedString* name);

namespace ObjectScriptBindings
{
    ManagedString* get_name(ManagedObjectHeader* self);
    // Null sets "".
    void set_name(ManagedObjectHeader* self, ManagedString* value);
    int32_t get_hideFlags(ManagedObjectHeader* self);
    void set_hideFlags(ManagedObjectHeader* self, int32_t value);
    // "null" for a null or destroyed object, else "<name> (<type>)" with a script component's
    // script class as its type.
    ManagedString* ToString(ManagedObjectHeader* self);
    // 0 is no object; otherwise in memory or loadable from its file.
    ManagedBool DoesObjectWithInstanceIDExist(int32_t instanceID);
    // Destroy and DestroyObject name the object by the wrapper's instance id (0 for null), so a
    // wrapper whose native object is gone still names it.
    void Destroy(ManagedObjectHeader* obj, float t);
    void DestroyObject(ManagedObjectHeader* obj, float t);
    void DestroyImmediate(ManagedObjectHeader* obj, ManagedBool allowDestroyingAssets);
    void DontDestroyOnLoad(ManagedObjectHeader* target);
    ManagedObjectHeader* Internal_CloneSingle(ManagedObjectHeader* data);
    ManagedObjectHeader* INTERNAL_CALL_Internal_InstantiateSingle(ManagedObjectHeader* data, VexelEngine::Vector3* pos, VexelEngine::Quaternion* rot);
}

// Outside edit mode: resolves the id, disables the behaviours at once for a delay of 0 or less (a
// behaviour itself, or those of a game object and of its direct children) and queues the
// destruction after the delay.
void DestroyObjectFromScripting(InstanceID instanceID, float delay);

namespace ComponentScriptBindings
{
    VexelEngine::Component_Instance* get_transform(VexelEngine::Component_Instance* self);
    VexelEngine::GameObject_Instance* get_gameObject(VexelEngine::Component_Instance* self);
    ManagedBool CompareTag(VexelEngine::Component_Instance* self, ManagedString* tag);
    VexelEngine::Component_Instance* GetComponent(VexelEngine::Component_Instance* self, ManagedString* type);
    // Writes the found component (or null) into the word before resultSlotEnd.
    VexelEngine::Component_Instance* GetComponentFastPath(VexelEngine::Component_Instance* self, ManagedObjectHeader* type, void* resultSlotEnd);
    void GetComponentsForListInternal(VexelEngine::Component_Instance* self, ManagedObjectHeader* searchType, ManagedObjectHeader* resultList);
    void SendMessageUpwards(VexelEngine::Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, VexelEngine::SendMessageOptions options);
    void SendMessage(VexelEngine::Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, VexelEngine::SendMessageOptions options);
    void BroadcastMessage(VexelEngine::Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* parameter,
                          VexelEngine::SendMessageOptions options);
}

namespace GameObjectScriptBindings
{
    using VexelEngine::GameObject_Instance;

    VexelEngine::Component_Instance* get_transform(GameObject_Instance* self);
    int32_t get_layer(GameObject_Instance* self);
    void set_layer(GameObject_Instance* self, int32_t value);
    void SetActive(GameObject_Instance* self, ManagedBool value);
    ManagedBool get_activeSelf(GameObject_Instance* self);
    ManagedBool get_activeInHierarchy(GameObject_Instance* self);
    ManagedString* get_tag(GameObject_Instance* self);
    void set_tag(GameObject_Instance* self, ManagedString* value);
    ManagedBool CompareTag(GameObject_Instance* self, ManagedString* tag);
    GameObject_Instance* FindGameObjectWithTag(ManagedString* tag);
    // The game object with a Transform, named the name or "New Game Object", bound to mono.
    void Internal_CreateGameObject(GameObject_Instance* mono, ManagedString* name);
    VexelEngine::Component_Instance* Internal_AddComponentWithType(GameObject_Instance* self, ManagedObjectHeader* componentType);
    VexelEngine::Component_Instance* GetComponent(GameObject_Instance* self, ManagedObjectHeader* type);
    VexelEngine::Component_Instance* GetComponentByName(GameObject_Instance* self, ManagedString* type);
    VexelEngine::Component_Instance* GetComponentFastPath(GameObject_Instance* self, ManagedObjectHeader* type, void* resultSlotEnd);
    VexelEngine::Component_Instance* GetComponentInChildren(GameObject_Instance* self, ManagedObjectHeader* type, ManagedBool includeInactive);
    VexelEngine::Component_Instance* GetComponentInParent(GameObject_Instance* self, ManagedObjectHeader* type);
    ManagedArray* GetComponentsInternal(GameObject_Instance* self, ManagedObjectHeader* type, ManagedBool useSearchTypeAsArrayReturnType,
                                        ManagedBool recursive, ManagedBool includeInactive, ManagedBool reverse, ManagedObjectHeader* resultList);
    // A path among the root transforms; a leading "/" allows roots only.
    GameObject_Instance* Find(ManagedString* name);
    void SendMessage(GameObject_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, VexelEngine::SendMessageOptions options);
    void BroadcastMessage(GameObject_Instance* self, ManagedString* methodName, ManagedObjectHeader* parameter, VexelEngine::SendMessageOptions options);
}

namespace BehaviourScriptBindings
{
    ManagedBool get_enabled(VexelEngine::Behaviour_Instance* self);
    void set_enabled(VexelEngine::Behaviour_Instance* self, ManagedBool value);
}

namespace LayerMaskScriptBindings
{
    // -1 for a name no layer has (null is the empty name).
    int32_t NameToLayer(ManagedString* layerName);
}
