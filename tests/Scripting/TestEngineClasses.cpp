#include "tests/Scripting/TestEngineClasses.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

ManagedClassRecord EngineObject_Class;
ManagedClassRecord EngineComponent_Class;
ManagedClassRecord EngineTransform_Class;
ManagedClassRecord EngineGameObject_Class;
ManagedClassRecord EngineTextAsset_Class;
ManagedClassRecord EngineMonoBehaviour_Class;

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
