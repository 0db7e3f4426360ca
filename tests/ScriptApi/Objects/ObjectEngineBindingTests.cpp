// The classes as the native engine sees them: found by name in "VexelEngine.dll" for the common
// class table, laid out where the bridge reads the instance id and native pointer, and a wrapper
// made and bound by the engine that compares as alive and, once the native object is destroyed,
// as null.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "ScriptApi/Objects/HideFlags.h"
#include "ScriptApi/Objects/Resources.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"

namespace
{
    namespace VE = VexelEngine;

    TEST(ObjectEngineBinding, CommonClassTableFindsTheEngineClasses)
    {
        const CommonScriptingClasses& common = GetCommonScriptingClasses();
        EXPECT_EQ(common.object, &VE::Object_Class);
        EXPECT_EQ(common.scriptableObject, &VE::ScriptableObject_Class);
        EXPECT_EQ(common.vector3, &VE::Vector3_Class);
        EXPECT_EQ(common.quaternion, &VE::Quaternion_Class);
        EXPECT_EQ(ScriptingFindClass("VexelEngine.dll", "VexelEngine", "HideFlags"), &VE::HideFlags_Class);
        EXPECT_EQ(ScriptingFindClass("VexelEngine.dll", "VexelEngine", "Resources"), &VE::Resources_Class);
    }

    TEST(ObjectEngineBinding, ClassRecordsHaveTheLayoutsTheEngineReads)
    {
        EXPECT_EQ(VE::Object_Class.parent, &::Object_Class);
        EXPECT_EQ(VE::ScriptableObject_Class.parent, &VE::Object_Class);
        EXPECT_EQ(VE::Object_Class.instanceSize, 32u);
        EXPECT_EQ(VE::ScriptableObject_Class.instanceSize, 32u);
        const FieldRecord* id = FindField(&VE::Object_Class, "m_ObjectInstanceID");
        const FieldRecord* pointer = FindField(&VE::Object_Class, "m_NativeObjectPtr");
        ASSERT_NE(id, nullptr);
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(id->offset, offsetof(ScriptingObjectWrapper, instanceID));
        EXPECT_EQ(id->typeCode, kTypeI4);
        EXPECT_EQ(pointer->offset, offsetof(ScriptingObjectWrapper, cachedPtr));
        EXPECT_EQ(pointer->typeCode, kTypeI);

        EXPECT_TRUE(VE::HideFlags_Class.HasFlag(kClassEnum));
        EXPECT_EQ(VE::HideFlags_Class.underlyingClass, &Int32_Class);
        EXPECT_EQ(VE::HideFlags_Class.valueSize, 4u);

        // Value types: field offsets of the boxed form, single floats in order.
        struct Case
        {
            ManagedClassRecord* klass;
            const char* field;
            uint32_t offset;
        };
        const Case cases[] = {
            {&VE::Vector3_Class, "x", 16}, {&VE::Vector3_Class, "y", 20}, {&VE::Vector3_Class, "z", 24},
            {&VE::Quaternion_Class, "x", 16}, {&VE::Quaternion_Class, "y", 20}, {&VE::Quaternion_Class, "z", 24},
            {&VE::Quaternion_Class, "w", 28},
        };
        for (const Case& c : cases)
        {
            const FieldRecord* field = FindField(c.klass, c.field);
            ASSERT_NE(field, nullptr) << c.klass->name << "." << c.field;
            EXPECT_EQ(field->offset, c.offset) << c.klass->name << "." << c.field;
            EXPECT_EQ(field->typeCode, kTypeR4) << c.klass->name << "." << c.field;
        }
        EXPECT_TRUE(VE::Vector3_Class.IsValueType());
        EXPECT_EQ(VE::Vector3_Class.valueSize, 12u);
        EXPECT_EQ(ClassGetArrayElementSize(&VE::Vector3_Class), 12u);
        EXPECT_EQ(VE::Quaternion_Class.valueSize, 16u);
    }

    // The wrapper the engine makes for a game object through its class-id table.
    TEST(ObjectEngineBinding, EngineMadeWrapperIsAnEngineObjectThatDiesWithItsNativeObject)
    {
        ScriptingClassPtr mapped = GetScriptingManager().ClassIDToScriptingClass(GameObject::kClassID);
        ASSERT_NE(mapped, nullptr);
        EXPECT_TRUE(ClassIsSubclassOf(mapped, &VE::Object_Class));

        Object* native = Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kRegisterLocking);
        ASSERT_NE(native, nullptr);
        InstanceID nativeID = native->GetInstanceID();
        auto* wrapper = static_cast<VE::Object_Instance*>(GetManagedWrapper(native));
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->klass, mapped);
        EXPECT_EQ(VE::Object_GetInstanceID(wrapper, nullptr), nativeID);
        EXPECT_EQ(VE::Object_GetNativeObjectPtr(wrapper, nullptr), native);
        EXPECT_EQ(VE::Object_op_Implicit(nullptr, wrapper, nullptr), 1);
        EXPECT_EQ(VE::Object_op_Equality(nullptr, wrapper, nullptr, nullptr), 0);
        EXPECT_EQ(VE::Object_op_Equality(nullptr, wrapper, static_cast<VE::Object_Instance*>(GetManagedWrapper(native)), nullptr), 1);

        Object::DeleteObject(native);
        EXPECT_EQ(VE::Object_GetNativeObjectPtr(wrapper, nullptr), nullptr);
        EXPECT_EQ(VE::Object_op_Implicit(nullptr, wrapper, nullptr), 0);
        EXPECT_EQ(VE::Object_op_Equality(nullptr, wrapper, nullptr, nullptr), 1);
        EXPECT_EQ(VE::Object_op_Equality(nullptr, nullptr, wrapper, nullptr), 1);
        EXPECT_EQ(VirtualCall<ManagedBool>(kSlotEquals, wrapper, static_cast<ManagedObjectHeader*>(nullptr)), 1);
        // Destruction unbinds the reference: it reports instance id 0 (and hashes by it), and the
        // old id finds nothing.
        EXPECT_NE(nativeID, 0);
        EXPECT_EQ(wrapper->m_ObjectInstanceID, 0);
        EXPECT_EQ(VE::Object_GetInstanceID(wrapper, nullptr), 0);
        EXPECT_EQ(VirtualCall<int32_t>(kSlotGetHashCode, wrapper), 0);
        EXPECT_EQ(IDToPointer(nativeID), nullptr);
    }

    // A plain VexelEngine.Object bound through the engine's own binding path (GetManagedWrapper
    // binds what it creates the same way).
    TEST(ObjectEngineBinding, BaseClassWrapperBoundByTheEngineComparesAsTheEngineLeavesIt)
    {
        Object* native = Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kRegisterLocking);
        ASSERT_NE(native, nullptr);
        auto* wrapper = static_cast<VE::Object_Instance*>(NewManagedObject(&VE::Object_Class));
        EXPECT_EQ(VE::Object_op_Equality(nullptr, wrapper, nullptr, nullptr), 1);  // never bound yet
        ASSERT_EQ(BindManagedWrapper(wrapper, native), wrapper);
        EXPECT_EQ(VE::Object_GetInstanceID(wrapper, nullptr), native->GetInstanceID());
        EXPECT_EQ(VE::Object_op_Implicit(nullptr, wrapper, nullptr), 1);
        Object::DeleteObject(native);
        EXPECT_EQ(VE::Object_op_Implicit(nullptr, wrapper, nullptr), 0);
        EXPECT_EQ(VE::Object_op_Equality(nullptr, wrapper, nullptr, nullptr), 1);
        EXPECT_EQ(VE::Object_GetInstanceID(wrapper, nullptr), 0);
        EXPECT_EQ(VE::Object_GetNativeObjectPtr(wrapper, nullptr), nullptr);
    }
}
