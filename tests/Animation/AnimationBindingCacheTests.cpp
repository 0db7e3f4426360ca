// The curve binding cache: attribute texts to GenericBindings (muscle channels, the registered
// bindings in order), and GenericBindings against a hierarchy to BoundValues: the active flag, native
// float and bool fields by the type tree's offsets, a script's float and object-reference fields,
// custom bindings, class ids outside the system's, and the writes and reads through BoundValue.
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Renderers/RendererAnimationBinding.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "tests/Animation/AnimationTestSupport.h"

// A component with one field of each kind the cache knows, and some it must pass over.
class BindingProbe : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(BindingProbe, Component, false)
public:
    BindingProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Speed, "m_Speed");
        transfer.Transfer(m_On, "m_On");
        transfer.Transfer(m_Plain, "m_Plain");
        transfer.Transfer(m_Toggle, "m_Toggle", 0x100);
        transfer.Align();
        transfer.Transfer(m_Locked, "m_Locked", 0x800000);
        transfer.Transfer(m_Offset, "m_Offset");
        transfer.Transfer(m_Count, "m_Count");
    }

    float m_Speed = 1.0f;
    bool m_On = false;
    uint8_t m_Plain = 0;
    uint8_t m_Toggle = 0;
    float m_Locked = 0.0f;
    Vector3f m_Offset{0.0f, 0.0f, 0.0f};
    int32_t m_Count = 0;
};

namespace
{
    // Live allocations under the labels binding could use.
    int32_t LiveAllocations()
    {
        int32_t count = 0;
        for (MemoryLabel label : {kMemAnimation, kMemTypeTree, kMemTempAlloc, kMemDynamicArray, kMemString, kMemDefault})
            if (BaseAllocator* allocator = GetMemoryManager().GetAllocator(label))
                count += allocator->GetNumberOfAllocations();
        return count;
    }
}

class AnimationBindingCacheTest : public AnimationEventTest
{
protected:
    static void SetUpTestSuite()
    {
        static const bool registered = (RegisterClassWithTransfers<BindingProbe>(nullptr, nullptr, nullptr), true);
        (void)registered;
        AnimationEventTest::SetUpTestSuite();
    }

    void SetUp() override
    {
        m_Root = &NewGameObject("Root");
        m_Child = &NewGameObject("Child");
        m_Child->QueryComponent<Transform>()->SetParent(m_Root->QueryComponent<Transform>());
        m_Probe = static_cast<BindingProbe*>(Object::Produce(BindingProbe::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Child->AddComponentInternal(m_Probe);
        m_Cache.Register(kClassID_Renderer, kAnimationBindingRendererMaterial, &m_Slots);
        m_Cache.Register(kClassID_Renderer, kAnimationBindingRendererProperty, &m_Materials);
        m_Cache.Register(kClassID_MonoBehaviour, kAnimationBindingBehaviourEnabled, &m_Enabled);
    }

    void TearDown() override
    {
        for (InstanceID id : m_Scripts)
            Object::DeleteObject(IDToPointer(id));
        AnimationEventTest::TearDown();
    }

    // A script component of "Animated" on the child, with its script asset.
    MonoBehaviour& AddAnimated()
    {
        MonoScript* script = static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kRegisterLocking));
        script->Init(EngineString(), EngineString("Animated"), EngineString("AnimationTests"), EngineString("AnimationTests.dll"), false);
        script->Rebuild();
        m_Scripts.push_back(script->GetInstanceID());
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kRegisterLocking));
        behaviour->SetScript(PPtr<MonoScript>(script));
        m_Child->AddComponentInternal(behaviour);
        m_Script = script->GetInstanceID();
        return *behaviour;
    }

    Transform& Root() { return *m_Root->QueryComponent<Transform>(); }
    Transform& Child() { return *m_Child->QueryComponent<Transform>(); }

    AnimationBindingCache m_Cache;
    RendererAnimationBinding m_Slots;
    RendererMaterialAnimationBinding m_Materials;
    MonoBehaviourPropertyBinding m_Enabled;
    GameObject* m_Root = nullptr;
    GameObject* m_Child = nullptr;
    BindingProbe* m_Probe = nullptr;
    InstanceID m_Script = 0;
    std::vector<InstanceID> m_Scripts;
};

TEST_F(AnimationBindingCacheTest, BindingsResolveToTheirValuesOrFail)
{
    MonoBehaviour& animated = AddAnimated();
    AnimatedScript_Instance& fields = *reinterpret_cast<AnimatedScript_Instance*>(animated.GetInstance());
    struct Row
    {
        const char* what;
        const char* path;
        int32_t classID;
        bool script;
        const char* attribute;
        bool isPPtrCurve;
        bool onRoot;
        int32_t customType;
        int32_t valueType;
        int32_t kind;
        // The address the value was bound to, or null when none is expected.
        void* address;
    };
    const Row rows[] = {
        {"the active flag of the root does not bind", "", 1, false, "m_IsActive", false, true, 0, -1, 0, nullptr},
        {"the active flag of a child binds as bool", "Child", 1, false, "m_IsActive", false, false, 0, kAnimationValueBool, kBoundGameObjectActive, nullptr},
        {"another game-object attribute does not bind", "Child", 1, false, "m_Layer", false, false, 0, -1, 0, nullptr},
        {"a native float", "Child", BindingProbe::kClassID, false, "m_Speed", false, false, 0, kAnimationValueFloat, kBoundFloat, &m_Probe->m_Speed},
        {"a native bool", "Child", BindingProbe::kClassID, false, "m_On", false, false, 0, kAnimationValueBool, kBoundBool, &m_Probe->m_On},
        {"a UInt8 without the bool mark is not animatable", "Child", BindingProbe::kClassID, false, "m_Plain", false, false, 0, -1, 0, nullptr},
        {"a UInt8 with the bool mark binds as bool", "Child", BindingProbe::kClassID, false, "m_Toggle", false, false, 0, kAnimationValueBool, kBoundBool,
         &m_Probe->m_Toggle},
        {"a field marked not animatable", "Child", BindingProbe::kClassID, false, "m_Locked", false, false, 0, -1, 0, nullptr},
        {"a nested float by its dotted path", "Child", BindingProbe::kClassID, false, "m_Offset.y", false, false, 0, kAnimationValueFloat, kBoundFloat,
         &m_Probe->m_Offset.y},
        {"an int is not animatable", "Child", BindingProbe::kClassID, false, "m_Count", false, false, 0, -1, 0, nullptr},
        {"an object-reference curve on a native float", "Child", BindingProbe::kClassID, false, "m_Speed", true, false, 0, -1, 0, nullptr},
        {"a class the game object lacks", "Child", 108, false, "m_Intensity", false, false, 0, -1, 0, nullptr},
        {"a class id of 400 does not bind", "Child", 400, false, "m_Speed", false, false, 0, -1, 0, nullptr},
        {"a script float", "Child", 114, true, "speed", false, false, 0, kAnimationValueFloat, kBoundFloat, &fields.speed},
        {"a script bool", "Child", 114, true, "on", false, false, 0, kAnimationValueBool, kBoundBool, &fields.on},
        {"a float curve on a script's object-reference field fails", "Child", 114, true, "tint", false, false, 0, -1, 0, nullptr},
        {"an object-reference curve on it gives the field's class", "Child", 114, true, "tint", true, false, 0, 21, kBoundObjectReference, &fields.tint},
        {"a script component's enabled flag through its binding", "Child", 114, true, "m_Enabled", false, false, 24, kAnimationValueBool, 24, nullptr},
        {"a muscle channel of the animator gets custom type 8 and never binds", "Child", 95, false, "MotionT.x", false, false, 8, -1, 0, nullptr},
        {"another animator attribute binds nothing as a float", "Child", 95, false, "Speed", false, false, 0, kAnimationValueFloat, 0, nullptr},
        {"a float curve on a material slot is refused by the renderer's binding", "Child", 25, false, "m_Materials.Array.data[2]", false, false, 0, -1, 0,
         nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const GenericBinding binding = m_Cache.GenerateBinding(row.path, row.classID, row.script ? m_Script : 0, row.attribute, row.isPPtrCurve);
        EXPECT_EQ(binding.path, AnimationHash(row.path));
        EXPECT_EQ(binding.customType, row.customType);
        BoundValue bound;
        bound.kind = 99;
        Transform& target = row.onRoot ? Root() : Child();
        const int32_t type = row.isPPtrCurve ? m_Cache.BindObjectReference(binding, target, bound) : m_Cache.BindValue(binding, target, bound);
        EXPECT_EQ(type, row.valueType);
        EXPECT_EQ(bound.kind, row.kind);
        if (row.address != nullptr)
        {
            EXPECT_EQ(bound.target, uint64_t(uintptr_t(row.address)));
        }
        if (type == -1)
        {
            EXPECT_EQ(bound.targetObject, nullptr);
            EXPECT_EQ(bound.target, 0u);
        }
    }
    // The muscle channel's attribute became its index.
    EXPECT_EQ(m_Cache.GenerateBinding("", 95, 0, "MotionT.z", false).attribute, 2u);
    // A class id beyond the system's reads no table.
    EXPECT_EQ(m_Cache.FindNativeFieldTable(400), nullptr);
    EXPECT_NE(m_Cache.FindNativeFieldTable(BindingProbe::kClassID), nullptr);
    EXPECT_EQ(m_Cache.GetScriptFieldTableCount(), 1u);
    m_Cache.ClearScriptFieldTables();
    EXPECT_EQ(m_Cache.GetScriptFieldTableCount(), 0u);
}

TEST_F(AnimationBindingCacheTest, BoundValuesWriteAndReadTheirTargets)
{
    MonoBehaviour& animated = AddAnimated();
    AnimatedScript_Instance& fields = *reinterpret_cast<AnimatedScript_Instance*>(animated.GetInstance());
    auto bind = [&](int32_t classID, const char* attribute, bool isPPtr = false) {
        BoundValue bound;
        const GenericBinding binding = m_Cache.GenerateBinding("Child", classID, classID == 114 ? m_Script : 0, attribute, isPPtr);
        isPPtr ? m_Cache.BindObjectReference(binding, Child(), bound) : m_Cache.BindValue(binding, Child(), bound);
        return bound;
    };

    struct BoolWrite
    {
        float value;
        uint8_t stored;
        bool changed;
    };
    const BoundValue toggle = bind(BindingProbe::kClassID, "m_Toggle");
    const BoolWrite writes[] = {{0.0005f, 0, false}, {-0.002f, 1, true}, {1.0f, 1, false}, {0.001f, 0, true}, {-0.0005f, 0, false}};
    for (const BoolWrite& write : writes)
    {
        SCOPED_TRACE(write.value);
        EXPECT_EQ(toggle.SetFloat(write.value), write.changed);
        EXPECT_EQ(m_Probe->m_Toggle, write.stored);
        EXPECT_EQ(toggle.GetFloat(), float(write.stored));
    }

    const BoundValue speed = bind(BindingProbe::kClassID, "m_Speed");
    EXPECT_TRUE(speed.SetFloat(2.5f));
    EXPECT_FALSE(speed.SetFloat(2.5f));
    EXPECT_EQ(m_Probe->m_Speed, 2.5f);
    EXPECT_TRUE(speed.SetFloat(NAN));
    EXPECT_TRUE(speed.SetFloat(NAN));
    EXPECT_TRUE(speed.SetFloat(1.0f));
    EXPECT_EQ(speed.GetFloat(), 1.0f);

    const BoundValue scriptSpeed = bind(114, "speed");
    EXPECT_TRUE(scriptSpeed.SetFloat(0.75f));
    EXPECT_EQ(fields.speed, 0.75f);

    // The active flag: written as |value| > 0.001, read as the object's own flag, never "changed".
    const BoundValue active = bind(1, "m_IsActive");
    EXPECT_FALSE(active.SetFloat(0.0f));
    EXPECT_FALSE(m_Child->IsActive());
    EXPECT_EQ(active.GetFloat(), 0.0f);
    EXPECT_FALSE(active.SetFloat(-0.5f));
    EXPECT_TRUE(m_Child->IsActive());
    EXPECT_EQ(active.GetFloat(), 1.0f);

    // The script's enabled flag through its binding.
    const BoundValue enabled = bind(114, "m_Enabled");
    EXPECT_FALSE(enabled.SetFloat(0.0f));
    EXPECT_FALSE(animated.GetEnabled());
    EXPECT_EQ(enabled.GetFloat(), 0.0f);
    enabled.SetFloat(1.0f);
    EXPECT_TRUE(animated.GetEnabled());

    // A script's object reference takes the object's wrapper; 0 clears it.
    Object* material = Object::Produce(kClassID_Material, 0, kMemBaseObject, kRegisterLocking);
    const BoundValue tint = bind(114, "tint", true);
    EXPECT_TRUE(tint.SetObjectReference(material->GetInstanceID()));
    EXPECT_NE(fields.tint, nullptr);
    EXPECT_FALSE(tint.SetObjectReference(material->GetInstanceID()));
    EXPECT_EQ(tint.GetObjectReference(), material->GetInstanceID());
    EXPECT_TRUE(tint.SetObjectReference(0));
    EXPECT_EQ(fields.tint, nullptr);
    EXPECT_EQ(tint.GetObjectReference(), 0);
    Object::DeleteObject(material);

    // Not bound: writes go nowhere.
    const BoundValue none;
    EXPECT_FALSE(none.SetFloat(1.0f));
    EXPECT_EQ(none.GetFloat(), 0.0f);
}

TEST_F(AnimationBindingCacheTest, BindingWithWarmTablesAllocatesNothing)
{
    const GenericBinding binding = m_Cache.GenerateBinding("Child", BindingProbe::kClassID, 0, "m_Offset.z", false);
    BoundValue bound;
    ASSERT_EQ(m_Cache.BindValue(binding, Child(), bound), kAnimationValueFloat);
    const int32_t before = LiveAllocations();
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(m_Cache.BindValue(binding, Child(), bound), kAnimationValueFloat);
    EXPECT_EQ(LiveAllocations(), before);
    // A later registration of a type replaces its binding; types outside 0..25 are refused.
    MonoBehaviourPropertyBinding other;
    m_Cache.Register(kClassID_MonoBehaviour, kAnimationBindingBehaviourEnabled, &other);
    EXPECT_EQ(m_Cache.GetBinding(kAnimationBindingBehaviourEnabled), &other);
    const size_t registered = m_Cache.GetRegisteredClasses().size();
    m_Cache.Register(kClassID_MonoBehaviour, 26, &other);
    EXPECT_EQ(m_Cache.GetRegisteredClasses().size(), registered);
}

TEST_F(AnimationBindingCacheTest, TheModulePublishesItsInterfaceOverTheProcessCache)
{
    ASSERT_EQ(GetIAnimation(), nullptr);
    CreateAnimationInterface();
    IAnimation* animation = GetIAnimation();
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(AnimationBindingCache::Get(), nullptr);
    // Slot 1 reaches the cache; slots 0 and 2 offer no skeleton and no fence.
    animation->RegisterAnimationBinding(kClassID_MonoBehaviour, kAnimationBindingBehaviourEnabled, &m_Enabled);
    EXPECT_EQ(AnimationBindingCache::Get()->GetBinding(kAnimationBindingBehaviourEnabled), &m_Enabled);
    uint32_t hash = AnimationHash("Hips");
    uint16_t index = 7;
    EXPECT_FALSE(animation->GetSkeletonIndices(*m_Probe, &hash, 1, &index));
    EXPECT_EQ(animation->GetAnimatorJobSyncPoint(*m_Probe), nullptr);
    // A second start changes nothing.
    CreateAnimationInterface();
    EXPECT_EQ(GetIAnimation(), animation);
    DestroyAnimationInterface();
    EXPECT_EQ(GetIAnimation(), nullptr);
    EXPECT_EQ(AnimationBindingCache::Get(), nullptr);
}
