// The internal calls of the object model's script classes whose engine side exists:
// VexelEngine.Object (names, hide flags, text, existence), Component, GameObject (transform, layer,
// activation, tags) and Behaviour; and the tag lookup those share.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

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
}

namespace ComponentScriptBindings
{
    VexelEngine::Component_Instance* get_transform(VexelEngine::Component_Instance* self);
    VexelEngine::GameObject_Instance* get_gameObject(VexelEngine::Component_Instance* self);
    ManagedBool CompareTag(VexelEngine::Component_Instance* self, ManagedString* tag);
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
}

namespace BehaviourScriptBindings
{
    ManagedBool get_enabled(VexelEngine::Behaviour_Instance* self);
    void set_enabled(VexelEngine::Behaviour_Instance* self, ManagedBool value);
}
