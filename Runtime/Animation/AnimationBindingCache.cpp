#include "Runtime/Animation/AnimationBindingCache.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Animation/GenericChannelNames.h"
#include "Runtime/Foundation/Hash/CRC32.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

namespace
{
    AnimationBindingCache* s_Cache = nullptr; // main thread only

    enum : uint32_t
    {
        // Meta flags of a type-tree node: an integer byte that stands for a bool; never animated.
        kMetaIntegerAsBool = 0x100,
        kMetaNotAnimatable = 0x800000,
        kScriptOffsetBit = 0x80000000u
    };
    constexpr int32_t kClassGameObject = 1;
    constexpr int32_t kClassAnimator = 95;
    constexpr int32_t kClassMonoBehaviour = 114;

    uint32_t Continue(uint32_t state, const char* text) { return CRC32Update(state, text, std::strlen(text)); }

    void Clear(BoundValue& out) { out = BoundValue(); }

    MonoScript* ScriptOf(const GenericBinding& binding) { return dynamic_pptr_cast<MonoScript>(IDToPointer(binding.script)); }

    // The first script component whose managed class is the script's or derives from it.
    MonoBehaviour* FindBehaviourOfScript(GameObject& gameObject, const MonoScript& script)
    {
        ScriptingClassPtr klass = script.GetScriptClass();
        if (klass == nullptr)
            return nullptr;
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (!IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), kClassMonoBehaviour))
                continue;
            MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(gameObject.GetComponentAtIndex(i));
            ScriptingClassPtr own = behaviour.GetScriptClass();
            if (own != nullptr && ScriptingClassIsSubclassOf(own, klass))
                return &behaviour;
        }
        return nullptr;
    }
}

uint32_t AnimationHash(const char* text) { return CRC32Finalize(Continue(CRC32Init(), text)); }

AnimationBindingCache::AnimationBindingCache() : m_ActiveHash(AnimationHash("m_IsActive"))
{
    m_Bindings.resize_initialized(kBindingTypeCount, nullptr, true);
    m_NativeTables.resize_initialized(kNativeTableCount, nullptr, true);
    kinetra::InitMuscleNameTable();
}

AnimationBindingCache::~AnimationBindingCache()
{
    ClearScriptFieldTables();
    for (BindableFieldTable* table : m_NativeTables)
        VEXEL_DELETE(table, kMemAnimation);
}

AnimationBindingCache* AnimationBindingCache::Get() { return s_Cache; }

void AnimationBindingCache::Create()
{
    if (s_Cache == nullptr)
        s_Cache = VEXEL_NEW(AnimationBindingCache, kMemAnimation);
}

void AnimationBindingCache::Destroy()
{
    VEXEL_DELETE(s_Cache, kMemAnimation);
    s_Cache = nullptr;
}

void AnimationBindingCache::Register(int32_t classID, int32_t bindingType, IAnimationBinding* binding)
{
    if (bindingType < 0 || bindingType >= kBindingTypeCount)
        return;
    m_RegisteredClasses.push_back({classID, bindingType});
    m_Bindings[size_t(bindingType)] = binding;
}

void AnimationBindingCache::ClearScriptFieldTables()
{
    for (BindableFieldTable* table : m_ScriptTables)
        VEXEL_DELETE(table, kMemAnimation);
    m_ScriptTables.clear();
}

const BindableFieldTable* AnimationBindingCache::FindNativeFieldTable(int32_t classID) const
{
    return classID >= 0 && classID < kNativeTableCount ? m_NativeTables[size_t(classID)] : nullptr;
}

GenericBinding AnimationBindingCache::GenerateBinding(const char* path, int32_t classID, InstanceID script, const char* attribute, bool isPPtrCurve) const
{
    GenericBinding binding;
    binding.path = AnimationHash(path);
    binding.attribute = AnimationHash(attribute);
    binding.classID = uint16_t(classID);
    binding.script = script;
    binding.isPPtrCurve = isPPtrCurve ? 1 : 0;
    binding.customType = 0;
    if (classID == kClassAnimator && !isPPtrCurve)
    {
        const int32_t channel = kinetra::FindMuscleIndex(binding.attribute);
        if (channel >= 0)
        {
            binding.attribute = uint32_t(channel);
            binding.customType = kAnimationBindingMuscle;
            return binding;
        }
    }
    const std::string text(attribute);
    for (const RegisteredClass& registered : m_RegisteredClasses)
    {
        IAnimationBinding* custom = m_Bindings[size_t(registered.bindingType)];
        if (custom == nullptr || !IsDerivedFromClassID(int(binding.classID), registered.classID))
            continue;
        if (custom->GenerateBinding(text, isPPtrCurve, binding))
        {
            binding.customType = uint8_t(registered.bindingType);
            break;
        }
    }
    return binding;
}

int32_t AnimationBindingCache::BindValue(const GenericBinding& binding, Transform& target, BoundValue& out)
{
    Clear(out);
    GameObject* gameObject = target.GetGameObjectPtr();
    if (gameObject == nullptr)
        return kAnimationValueNotBound;
    if (binding.customType != 0)
        return BindCustom(binding, *gameObject, out);
    switch (binding.classID)
    {
        case kClassMonoBehaviour:
            return BindScriptField(binding, *gameObject, out);
        case kClassAnimator:
            return kAnimationValueFloat;
        case kClassGameObject:
            if (binding.attribute != m_ActiveHash || binding.path == 0 || binding.isPPtrCurve)
                return kAnimationValueNotBound;
            out.kind = kBoundGameObjectActive;
            out.targetObject = gameObject;
            return kAnimationValueBool;
        default:
            return BindNativeField(binding, *gameObject, out);
    }
}

int32_t AnimationBindingCache::BindObjectReference(const GenericBinding& binding, Transform& target, BoundValue& out)
{
    Clear(out);
    GameObject* gameObject = target.GetGameObjectPtr();
    if (gameObject == nullptr)
        return kAnimationValueNotBound;
    if (binding.customType != 0)
        return BindCustom(binding, *gameObject, out);
    if (binding.classID == kClassMonoBehaviour)
        return BindScriptField(binding, *gameObject, out);
    return kAnimationValueNotBound;
}

int32_t AnimationBindingCache::BindCustom(const GenericBinding& binding, GameObject& gameObject, BoundValue& out)
{
    IAnimationBinding* custom = GetBinding(binding.customType);
    if (custom == nullptr)
        return kAnimationValueNotBound;
    Component* component = nullptr;
    if (binding.classID == kClassMonoBehaviour)
    {
        if (MonoScript* script = ScriptOf(binding))
            component = FindBehaviourOfScript(gameObject, *script);
    }
    else
        component = gameObject.FindComponentDerivedFrom(binding.classID);
    if (component == nullptr)
        return kAnimationValueNotBound;
    out.kind = binding.customType;
    out.customBinding = custom;
    out.targetObject = component;
    const int32_t type = custom->GetValueType(*component, binding, out);
    if (type == kAnimationValueNotBound)
        Clear(out);
    return type;
}

int32_t AnimationBindingCache::BindScriptField(const GenericBinding& binding, GameObject& gameObject, BoundValue& out)
{
    MonoScript* script = ScriptOf(binding);
    MonoBehaviour* behaviour = script != nullptr ? FindBehaviourOfScript(gameObject, *script) : nullptr;
    ScriptingObject instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    if (instance == nullptr)
        return kAnimationValueNotBound;
    ScriptingClassPtr klass = behaviour->GetScriptClass();
    BindableFieldTable* table = nullptr;
    for (BindableFieldTable* candidate : m_ScriptTables)
        if (candidate->scriptClass == klass)
            table = candidate;
    if (table == nullptr)
    {
        table = BuildFieldTable(kClassMonoBehaviour, instance, klass, *behaviour).release();
        m_ScriptTables.push_back(table);
    }
    return LookupField(*table, binding, *behaviour, reinterpret_cast<uint8_t*>(instance), out);
}

int32_t AnimationBindingCache::BindNativeField(const GenericBinding& binding, GameObject& gameObject, BoundValue& out)
{
    // A class id read from clip data may be any 16-bit number: only the system's ids have tables.
    if (binding.classID >= kNativeTableCount)
        return kAnimationValueNotBound;
    Component* component = gameObject.FindComponentDerivedFrom(binding.classID);
    if (component == nullptr)
        return kAnimationValueNotBound;
    BindableFieldTable*& table = m_NativeTables[binding.classID];
    if (table == nullptr)
        table = BuildFieldTable(binding.classID, nullptr, nullptr, *component).release();
    return LookupField(*table, binding, *component, reinterpret_cast<uint8_t*>(component), out);
}

int32_t AnimationBindingCache::LookupField(const BindableFieldTable& table, const GenericBinding& binding, Object& targetObject, uint8_t* base, BoundValue& out)
{
    Clear(out);
    const BindableField* begin = table.fields.begin();
    const BindableField* end = table.fields.end();
    const BindableField* found = std::lower_bound(begin, end, binding.attribute, [](const BindableField& field, uint32_t hash) { return field.attribute < hash; });
    if (found == end || found->attribute != binding.attribute)
        return kAnimationValueNotBound;
    int32_t type = kAnimationValueNotBound;
    if (binding.isPPtrCurve == 0)
    {
        if (found->kind == kBoundBool)
            type = kAnimationValueBool;
        else if (found->kind == kBoundFloat)
            type = kAnimationValueFloat;
    }
    else if (found->kind == kBoundObjectReference)
        type = found->classID;
    if (type == kAnimationValueNotBound)
        return kAnimationValueNotBound;
    out.target = uint64_t(uintptr_t(base + found->offset));
    out.kind = int32_t(found->kind);
    out.targetObject = &targetObject;
    return type;
}

uint32_t AnimationBindingCache::FieldKind(const TypeTreeIterator& node)
{
    const uint32_t flags = node.GetNode().m_MetaFlag;
    if (flags & kMetaNotAnimatable)
        return kBoundNone;
    const char* type = node.Type();
    if (std::strcmp(type, "float") == 0)
        return kBoundFloat;
    if (std::strcmp(type, "bool") == 0)
        return kBoundBool;
    if (std::strcmp(type, "UInt8") == 0 && (flags & kMetaIntegerAsBool))
        return kBoundBool;
    return kBoundNone;
}

void AnimationBindingCache::AddFields(const TypeTreeIterator& node, const uint32_t* parentState, ScriptingObject instance, ScriptingClassPtr scriptClass,
                                      BindableFieldTable& table)
{
    uint32_t state = parentState != nullptr ? Continue(Continue(*parentState, "."), node.Name()) : Continue(CRC32Init(), node.Name());
    const uint32_t offset = uint32_t(node.GetByteOffset());
    const bool known = node.GetByteOffset() != -1;
    const bool counts = known && (instance != nullptr ? (offset & kScriptOffsetBit) != 0 : (offset & kScriptOffsetBit) == 0);
    const uint32_t kind = FieldKind(node);
    if (kind != kBoundNone)
    {
        if (counts)
            table.fields.push_back({CRC32Finalize(state), offset & ~kScriptOffsetBit, kind, -1});
    }
    else if (instance != nullptr && parentState == nullptr)
    {
        // A top-level reference field of a script: its children are the reference's two numbers.
        const TypeTreeIterator first = node.Children();
        if (!first.IsNull() && first.Children().IsNull())
            if (ScriptingFieldPtr field = ScriptingClassGetFieldByName(scriptClass, node.Name()))
                if (ScriptingFieldGetTypeKind(field) == kTypeClass)
                {
                    const int classID = GetScriptingManager().ScriptingClassToClassID(ScriptingFieldGetTypeClass(field));
                    if (classID > 0 && classID != kClassMonoBehaviour)
                        table.fields.push_back({CRC32Finalize(state), ScriptingFieldGetOffset(field), kBoundObjectReference, classID});
                }
    }
    for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
        AddFields(child, &state, instance, scriptClass, table);
}

std::unique_ptr<BindableFieldTable> AnimationBindingCache::BuildFieldTable(int32_t classID, ScriptingObject instance, ScriptingClassPtr scriptClass, Object& component)
{
    TypeTree tree;
    {
        TypeTreeBuilder builder(tree, kNoTransferInstructionFlags);
        const ClassInfo* info = Object::FindClassInfo(component.GetClassIDVirtual());
        builder.SetObjectRange(&component, info != nullptr ? info->size : 0);
        if (instance != nullptr && scriptClass != nullptr)
            builder.SetScriptInstanceRange(instance, int32_t(scriptClass->instanceSize));
        TransferObject(component, builder);
    }
    std::unique_ptr<BindableFieldTable> table(VEXEL_NEW(BindableFieldTable, kMemAnimation));
    table->scriptClass = scriptClass;
    table->classID = classID;
    for (TypeTreeIterator field = tree.Root().Children(); !field.IsNull(); field = field.Next())
        AddFields(field, nullptr, instance, scriptClass, *table);
    std::sort(table->fields.begin(), table->fields.end(), [](const BindableField& a, const BindableField& b) { return a.attribute < b.attribute; });
    return table;
}

void NotifyAnimatedObject(Object& object) { object.AwakeAfterLoad(16); }

bool BoundValue::SetFloat(float value) const
{
    switch (kind)
    {
        case kBoundGameObjectActive:
            static_cast<GameObject*>(targetObject)->SetActive(std::fabs(value) > 0.001f);
            return false;
        case kBoundBool:
        {
            uint8_t& stored = *reinterpret_cast<uint8_t*>(uintptr_t(target));
            const uint8_t next = (value > 0.001f || value < -0.001f) ? 1 : 0;
            const bool changed = stored != next;
            stored = next;
            return changed;
        }
        case kBoundFloat:
        {
            float& stored = *reinterpret_cast<float*>(uintptr_t(target));
            const bool changed = !(stored == value);
            stored = value;
            return changed;
        }
        default:
            if (customBinding != nullptr)
                customBinding->SetFloatValue(*this, value);
            return false;
    }
}

float BoundValue::GetFloat() const
{
    switch (kind)
    {
        case kBoundFloat:
            return *reinterpret_cast<const float*>(uintptr_t(target));
        case kBoundBool:
            return *reinterpret_cast<const uint8_t*>(uintptr_t(target)) != 0 ? 1.0f : 0.0f;
        case kBoundGameObjectActive:
            return static_cast<GameObject*>(targetObject)->IsActive() ? 1.0f : 0.0f;
        default:
            return customBinding != nullptr ? customBinding->GetFloatValue(*this) : 0.0f;
    }
}

bool BoundValue::SetObjectReference(InstanceID value) const
{
    if (kind == kBoundObjectReference)
    {
        ScriptingObject& stored = *reinterpret_cast<ScriptingObject*>(uintptr_t(target));
        ScriptingObject next = value != 0 ? InstanceIDToManagedWrapper(value) : nullptr;
        const bool changed = stored != next;
        stored = next;
        return changed;
    }
    if (customBinding != nullptr)
        customBinding->SetPPtrValue(*this, value);
    return false;
}

InstanceID BoundValue::GetObjectReference() const
{
    if (kind == kBoundObjectReference)
        return ScriptingObjectGetInstanceID(*reinterpret_cast<const ScriptingObject*>(uintptr_t(target)));
    return customBinding != nullptr ? customBinding->GetPPtrValue(*this) : 0;
}
