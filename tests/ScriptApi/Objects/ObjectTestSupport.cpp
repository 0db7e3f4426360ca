#include "tests/ScriptApi/Objects/ObjectTestSupport.h"
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "tests/ScriptApi/ScriptApiTestEnvironment.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace ObjectTests
{
    ManagedClassRecord TestAsset_Class;
    ManagedClassRecord OtherAsset_Class;
    ManagedClassRecord TestScriptable_Class;

    namespace
    {
        void DefineTestClasses(ManagedImage* image)
        {
            ManagedClassBuilder(image, TestAsset_Class, "ObjectsTests", "TestAsset", &VexelEngine::Object_Class, sizeof(VexelEngine::Object_Instance));
            ManagedClassBuilder(image, OtherAsset_Class, "ObjectsTests", "OtherAsset", &VexelEngine::Object_Class, sizeof(VexelEngine::Object_Instance));
            ManagedClassBuilder(image, TestScriptable_Class, "ObjectsTests", "TestScriptable", &VexelEngine::ScriptableObject_Class,
                                sizeof(VexelEngine::ScriptableObject_Instance));
        }

        ManagedImage s_Image = {"ObjectsTests.dll", &DefineTestClasses, nullptr, nullptr};
        const bool s_Added = AddScriptApiTestImage(&s_Image);

        EngineCalls s_Calls;

        // Fixtures live in the C++ heap, which the collector does not scan: every object they
        // hold is also kept here, in static storage, until long after its test has finished.
        ManagedObjectHeader* s_Kept[512];
        size_t s_NextKept = 0;

        void Record(const char* name, ManagedObjectHeader* object)
        {
            s_Calls.last = name;
            s_Calls.object = object;
            ++s_Calls.count;
        }

        // The engine raises for a null receiver or a dead engine object.
        void RequireAlive(ManagedObjectHeader* object)
        {
            if (object == nullptr || static_cast<VexelEngine::Object_Instance*>(object)->m_NativeObjectPtr == nullptr)
                RaiseNullReference();
        }

        ManagedObjectHeader* CloneSingle(ManagedObjectHeader* data)
        {
            Record("Internal_CloneSingle", data);
            RequireAlive(data);
            return s_Calls.cloneResult;
        }
        ManagedObjectHeader* InstantiateSingle(ManagedObjectHeader* data, VexelEngine::Vector3* pos, VexelEngine::Quaternion* rot)
        {
            Record("INTERNAL_CALL_Internal_InstantiateSingle", data);
            RequireAlive(data);
            s_Calls.position = *pos;
            s_Calls.rotation = *rot;
            return s_Calls.cloneResult;
        }
        void Destroy(ManagedObjectHeader* obj, float t) { Record("Destroy", obj); s_Calls.delay = t; }
        void DestroyObject(ManagedObjectHeader* obj, float t) { Record("DestroyObject", obj); s_Calls.delay = t; }
        void DestroyImmediate(ManagedObjectHeader* obj, ManagedBool allow) { Record("DestroyImmediate", obj); s_Calls.flag = allow; }
        void DontDestroyOnLoad(ManagedObjectHeader* obj) { Record("DontDestroyOnLoad", obj); }
        ManagedArray* FindObjectsOfType(ManagedObjectHeader* type) { Record("FindObjectsOfType", nullptr); s_Calls.type = type; return s_Calls.findResult; }
        ManagedArray* FindSceneObjectsOfType(ManagedObjectHeader* type) { Record("FindSceneObjectsOfType", nullptr); s_Calls.type = type; return s_Calls.findResult; }
        ManagedArray* FindObjectsOfTypeIncludingAssets(ManagedObjectHeader* type)
        {
            Record("FindObjectsOfTypeIncludingAssets", nullptr);
            s_Calls.type = type;
            return s_Calls.findResult;
        }
        ManagedString* GetName(ManagedObjectHeader* self) { Record("get_name", self); RequireAlive(self); return StringFromUtf8("stored name"); }
        void SetName(ManagedObjectHeader* self, ManagedString* value) { Record("set_name", self); RequireAlive(self); s_Calls.text = Utf8(value); }
        int32_t GetHideFlags(ManagedObjectHeader* self) { Record("get_hideFlags", self); RequireAlive(self); return s_Calls.hideFlags; }
        void SetHideFlags(ManagedObjectHeader* self, int32_t value) { Record("set_hideFlags", self); RequireAlive(self); s_Calls.hideFlags = value; }
        ManagedString* ToString(ManagedObjectHeader* self) { Record("ToString", self); RequireAlive(self); return StringFromUtf8("engine text"); }

        // Binds the instance the way the engine does: id and native pointer.
        void CreateScriptableObject(ManagedObjectHeader* self)
        {
            Record("Internal_CreateScriptableObject", self);
            auto* object = static_cast<VexelEngine::Object_Instance*>(self);
            object->m_ObjectInstanceID = 4242;
            object->m_NativeObjectPtr = &s_Calls;
        }
        ManagedObjectHeader* CreateInstance(ManagedString* className) { Record("CreateInstance", nullptr); s_Calls.text = Utf8(className); return s_Calls.createResult; }
        ManagedObjectHeader* CreateInstanceFromType(ManagedObjectHeader* type) { Record("CreateInstanceFromType", nullptr); s_Calls.type = type; return s_Calls.createResult; }

        void RegisterDoubles()
        {
            using namespace VexelEngine;
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Object_Internal_CloneSingle>(&CloneSingle);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Object_INTERNAL_CALL_Internal_InstantiateSingle>(&InstantiateSingle);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Object_Destroy>(&Destroy);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Object_DestroyObject>(&DestroyObject);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Object_DestroyImmediate>(&DestroyImmediate);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Object_DontDestroyOnLoad>(&DontDestroyOnLoad);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Object_FindObjectsOfType>(&FindObjectsOfType);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Object_FindSceneObjectsOfType>(&FindSceneObjectsOfType);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Object_FindObjectsOfTypeIncludingAssets>(&FindObjectsOfTypeIncludingAssets);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Object_get_name>(&GetName);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Object_set_name>(&SetName);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Object_get_hideFlags>(&GetHideFlags);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Object_set_hideFlags>(&SetHideFlags);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Object_ToString>(&ToString);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::ScriptableObject_Internal_CreateScriptableObject>(&CreateScriptableObject);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::ScriptableObject_CreateInstance>(&CreateInstance);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::ScriptableObject_CreateInstanceFromType>(&CreateInstanceFromType);
        }
    }

    VexelEngine::Object_Instance* NewEngineObject(ManagedClassRecord* klass, int32_t instanceID, bool hasNativeObject)
    {
        auto* object = static_cast<VexelEngine::Object_Instance*>(NewManagedObject(klass));
        object->m_ObjectInstanceID = instanceID;
        // Any non-zero address stands for the native object; nothing reads through it here.
        object->m_NativeObjectPtr = hasNativeObject ? reinterpret_cast<void*>(0x1000 + instanceID) : nullptr;
        s_Kept[s_NextKept++ % (sizeof(s_Kept) / sizeof(s_Kept[0]))] = object;
        return object;
    }

    std::string ClassName(ManagedObjectHeader* object)
    {
        if (object == nullptr)
            return "<null>";
        return std::string(object->klass->namespaze) + "." + object->klass->name;
    }

    EngineCalls& Calls() { return s_Calls; }

    void ResetEngineDoubles()
    {
        static const bool s_Registered = (RegisterDoubles(), true);
        (void)s_Registered;
        s_Calls = EngineCalls();
    }

    const MethodRecord* FindGenericDefinition(ManagedClassRecord* klass, const char* name)
    {
        for (int32_t i = 0; i < klass->methodCount; ++i)
            if ((klass->methods[i]->flags & kMethodGenericDefinition) != 0 && std::strcmp(klass->methods[i]->name, name) == 0)
                return klass->methods[i];
        return nullptr;
    }

    GenericInstance::GenericInstance(const MethodRecord* definition, ManagedClassRecord* argument)
        : context{argument}, record(definition != nullptr ? *definition : MethodRecord{})
    {
        record.flags &= ~kMethodGenericDefinition;
        record.genericContext = context;
    }
}
