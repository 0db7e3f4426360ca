#include "Runtime/Animation/LegacyCurveBinding.h"
#include <cstdlib>
#include <cstring>
#include <map>
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

namespace
{
    constexpr int32_t kClassGameObject = 1;
    constexpr int32_t kClassTransform = 4;
    constexpr int32_t kClassMaterial = 21;
    constexpr int32_t kClassRenderer = 25;
    constexpr int32_t kClassLight = 108;
    constexpr int32_t kClassMonoBehaviour = 114;
    constexpr int32_t kClassSkinnedMeshRenderer = 137;
    constexpr uint32_t kMetaIntegerAsBool = 0x100;
    constexpr uint32_t kScriptOffsetBit = 0x80000000u;

    uint32_t ElfHash(const char* text)
    {
        uint32_t h = 0;
        for (const char* c = text; *c != 0; ++c)
        {
            h = (h << 4) + uint32_t(int32_t(static_cast<signed char>(*c)));
            const uint32_t g = h & 0xF0000000u;
            h = (h ^ (g >> 24)) & 0x0FFFFFFFu;
        }
        return h;
    }

    bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

    // The descendant at a path of names below root ("" is root). Only names: a clip cannot reach
    // outside the component's hierarchy by "..", a leading "/" or an empty name.
    Transform* FindDescendant(Transform& root, const char* path)
    {
        Transform* at = &root;
        const char* name = path;
        while (at != nullptr && *name != 0)
        {
            const char* end = std::strchr(name, '/');
            const size_t length = end != nullptr ? size_t(end - name) : std::strlen(name);
            Transform* next = nullptr;
            if (length != 0)
                for (size_t i = 0; i < at->GetChildrenCount() && next == nullptr; ++i)
                {
                    const char* childName = at->GetChild(i).GetName();
                    if (std::strlen(childName) == length && std::memcmp(childName, name, length) == 0)
                        next = &at->GetChild(i);
                }
            at = next;
            name = end != nullptr ? end + 1 : name + length;
        }
        return at;
    }

    MonoBehaviour* FindScriptComponent(GameObject& gameObject, const Object* script)
    {
        if (script == nullptr)
            return nullptr;
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
            if (IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), kClassMonoBehaviour))
            {
                MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(gameObject.GetComponentAtIndex(i));
                if (behaviour.GetScript() == script)
                    return &behaviour;
            }
        return nullptr;
    }

    // The node at a "."-separated property path below the tree's root, or a null iterator.
    TypeTreeIterator FindField(const TypeTree& tree, const char* attribute)
    {
        TypeTreeIterator at = tree.Root();
        const char* name = attribute;
        while (!at.IsNull() && *name != 0)
        {
            const char* end = std::strchr(name, '.');
            const size_t length = end != nullptr ? size_t(end - name) : std::strlen(name);
            TypeTreeIterator found;
            for (TypeTreeIterator child = at.Children(); !child.IsNull(); child = child.Next())
                if (std::strlen(child.Name()) == length && std::memcmp(child.Name(), name, length) == 0)
                {
                    found = child;
                    break;
                }
            at = found;
            name = end != nullptr ? end + 1 : name + length;
        }
        return at;
    }

    void GenerateTree(Object& object, TypeTree& tree)
    {
        TypeTreeBuilder builder(tree, kNoTransferInstructionFlags);
        const ClassInfo* info = Object::FindClassInfo(object.GetClassIDVirtual());
        builder.SetObjectRange(&object, info != nullptr ? info->size : 0);
        if (MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(&object))
            if (ScriptingObject instance = behaviour->GetInstance())
                if (ScriptingClassPtr klass = behaviour->GetScriptClass())
                    builder.SetScriptInstanceRange(instance, int32_t(klass->instanceSize));
        TransferObject(object, builder);
    }
}

class TypeTreeCache
{
public:
    TypeTreeCache() = default;
    TypeTreeCache(const TypeTreeCache&) = delete;
    TypeTreeCache& operator=(const TypeTreeCache&) = delete;
    ~TypeTreeCache()
    {
        for (auto& entry : m_Trees)
            VEXEL_DELETE(entry.second, kMemAnimation);
    }

    // The class's tree, generated from this object the first time.
    const TypeTree& Get(Object& object)
    {
        TypeTree*& tree = m_Trees[object.GetClassIDVirtual()];
        if (tree == nullptr)
        {
            tree = VEXEL_NEW(TypeTree, kMemAnimation);
            GenerateTree(object, *tree);
        }
        return *tree;
    }

private:
    std::map<int, TypeTree*> m_Trees;
};

namespace
{
    TypeTreeCache* s_TypeTreeCache = nullptr; // main thread only
}

TypeTreeCache* GetTypeTreeCache() { return s_TypeTreeCache; }
void CreateTypeTreeCache()
{
    if (s_TypeTreeCache == nullptr)
        s_TypeTreeCache = VEXEL_NEW(TypeTreeCache, kMemAnimation);
}
void DestroyTypeTreeCache()
{
    VEXEL_DELETE(s_TypeTreeCache, kMemAnimation);
    s_TypeTreeCache = nullptr;
}

bool CurveID::operator==(const CurveID& other) const
{
    return hash == other.hash && classID == other.classID && script == other.script && std::strcmp(path, other.path) == 0 &&
           std::strcmp(attribute, other.attribute) == 0;
}

void HashCurveID(CurveID& id)
{
    const uint32_t hash = ElfHash(id.path) ^ 4u ^ ElfHash(id.attribute);
    id.hash = hash < 2 ? 2 : hash;
}

CurveIDLookup::CurveIDLookup() : m_IDs(kMemAnimation), m_Slots(kMemAnimation)
{
    m_IDs.reserve(kInitialCapacity);
    m_Slots.resize_initialized(kInitialCapacity * 2, -1, true);
}

int32_t CurveIDLookup::Find(const CurveID& id) const
{
    const size_t mask = m_Slots.size() - 1;
    for (size_t slot = id.hash & mask;; slot = (slot + 1) & mask)
    {
        const int32_t index = m_Slots[slot];
        if (index < 0)
            return -1;
        if (m_IDs[size_t(index)] == id)
            return index;
    }
}

int32_t CurveIDLookup::Insert(const CurveID& id)
{
    const int32_t found = Find(id);
    if (found >= 0)
        return found;
    if ((m_IDs.size() + 1) * 2 > m_Slots.size())
        Grow();
    const int32_t index = int32_t(m_IDs.size());
    m_IDs.push_back(id);
    const size_t mask = m_Slots.size() - 1;
    size_t slot = id.hash & mask;
    while (m_Slots[slot] >= 0)
        slot = (slot + 1) & mask;
    m_Slots[slot] = index;
    return index;
}

void CurveIDLookup::Grow()
{
    m_Slots.resize_initialized(m_Slots.size() * 2, -1, true);
    for (int32_t& slot : m_Slots)
        slot = -1;
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = 0; i < m_IDs.size(); ++i)
    {
        size_t slot = m_IDs[i].hash & mask;
        while (m_Slots[slot] >= 0)
            slot = (slot + 1) & mask;
        m_Slots[slot] = int32_t(i);
    }
}

namespace
{
    template<class Record>
    CurveID TransformCurveID(Record& record, const char* attribute)
    {
        CurveID id;
        id.path = record.path.c_str();
        id.classID = kClassTransform;
        id.attribute = attribute;
        if (record.hash == 0)
        {
            HashCurveID(id);
            record.hash = id.hash;
        }
        id.hash = record.hash;
        return id;
    }

    CurveID FloatCurveID(FloatCurve& record)
    {
        CurveID id;
        id.path = record.path.c_str();
        id.classID = record.classID;
        id.attribute = record.attribute.c_str();
        id.script = record.script.GetInstanceID() != 0 ? PPtr<MonoScript>(record.script.GetInstanceID()).Get() : nullptr;
        if (record.hash == 0)
        {
            HashCurveID(id);
            record.hash = id.hash;
        }
        id.hash = record.hash;
        return id;
    }
}

void CollectCurveIDs(CurveIDLookup& lookup, AnimationClip& clip)
{
    AnimationClipStoredFields& stored = clip.GetStored();
    for (QuaternionCurve& curve : stored.m_RotationCurves)
        lookup.Insert(TransformCurveID(curve, "m_LocalRotation"));
    for (Vector3Curve& curve : stored.m_EulerCurves)
        lookup.Insert(TransformCurveID(curve, "m_LocalEuler"));
    for (Vector3Curve& curve : stored.m_PositionCurves)
        lookup.Insert(TransformCurveID(curve, "m_LocalPosition"));
    for (Vector3Curve& curve : stored.m_ScaleCurves)
        lookup.Insert(TransformCurveID(curve, "m_LocalScale"));
    for (FloatCurve& curve : stored.m_FloatCurves)
        lookup.Insert(FloatCurveID(curve));
}

bool ParseMaterialAttribute(const char* attribute, int32_t& outMaterialIndex, int32_t& outKindWord)
{
    int32_t index = 0;
    const char* property = attribute;
    if (attribute[0] == '[')
    {
        char* end = nullptr;
        const long value = std::strtol(attribute + 1, &end, 10);
        const char* dot = std::strchr(attribute, '.');
        if (dot == nullptr || value < 0 || value > 0xFFFF)
            return false;
        index = int32_t(value);
        property = dot + 1;
    }
    const char* dot = std::strchr(property, '.');
    int32_t kind = kBindMaterialFloat, component = 0;
    std::string name = property;
    if (dot != nullptr)
    {
        name.assign(property, size_t(dot - property));
        const char selector = dot[1];
        const char last = attribute[std::strlen(attribute) - 1];
        kind = kBindMaterialColor;
        switch (selector)
        {
            case 'x': component = 0; break;
            case 'r':
                if (dot[2] != 0)
                    return false;
                component = 0;
                break;
            case 'y': case 'g': component = 1; break;
            case 'z': case 'b': component = 2; break;
            case 'w': case 'a': component = 3; break;
            case 'o': kind = kBindMaterialScaleOffset, component = last == 'x' ? 2 : 3; break;
            case 's': kind = kBindMaterialScaleOffset, component = last == 'x' ? 0 : 1; break;
            default: return false;
        }
    }
    const int32_t id = PropertyNameToID(name.c_str());
    outMaterialIndex = index;
    outKindWord = kind | ((id & 0xFFFFFF) << 4) | (component << 28);
    return true;
}

bool BindCurve(int32_t classID, Object& target, const char* attribute, uintptr_t& outTarget, int32_t& inOutKindWord)
{
    if ((inOutKindWord & 0xF) == kBindGeneric)
        return true;
    int32_t kind = kBindUnbound;
    if (classID == kClassGameObject && std::strcmp(attribute, "m_IsActive") == 0)
    {
        outTarget = 0;
        inOutKindWord = kBindGameObjectActive;
        return true;
    }
    if (classID == kClassTransform)
    {
        if (std::strcmp(attribute, "m_LocalPosition") == 0)
            kind = kBindPosition;
        else if (std::strcmp(attribute, "m_LocalScale") == 0)
            kind = kBindScale;
        else if (std::strcmp(attribute, "m_LocalRotation") == 0)
            kind = kBindRotation;
        else if (std::strcmp(attribute, "m_LocalEuler") == 0)
            kind = kBindEuler;
        outTarget = 0;
        inOutKindWord = kind;
        return kind != kBindUnbound;
    }
    if (classID == kClassMaterial)
    {
        int32_t index = 0;
        if (!ParseMaterialAttribute(attribute, index, inOutKindWord))
            return false;
        outTarget = uintptr_t(index);
        return true;
    }
    if (classID == kClassSkinnedMeshRenderer && StartsWith(attribute, "blendShape."))
        if (SkinnedMeshRenderer* renderer = dynamic_pptr_cast<SkinnedMeshRenderer>(&target))
            if (Mesh* mesh = renderer->GetMesh())
            {
                const int32_t channel = mesh->GetBlendShapeData().FindChannelByName(attribute + std::strlen("blendShape."));
                if (channel >= 0)
                {
                    outTarget = 0;
                    inOutKindWord = kBindBlendShape | (channel << 4);
                    return true;
                }
            }

    // A plain field by its property path in the class's type tree (a script's own for class 114).
    TypeTree scriptTree;
    const TypeTree* tree = nullptr;
    if (classID == kClassMonoBehaviour)
    {
        GenerateTree(target, scriptTree);
        tree = &scriptTree;
    }
    else if (TypeTreeCache* cache = GetTypeTreeCache())
        tree = &cache->Get(target);
    if (tree == nullptr)
        return false;
    const TypeTreeIterator field = FindField(*tree, attribute);
    if (field.IsNull() || field.GetByteOffset() == -1)
        return false;
    const char* type = field.Type();
    if (std::strcmp(type, "float") == 0)
        kind = kBindFloat;
    else if (std::strcmp(type, "bool") == 0 || (std::strcmp(type, "UInt8") == 0 && (field.GetNode().m_MetaFlag & kMetaIntegerAsBool) != 0))
        kind = kBindBool;
    else if (std::strcmp(type, "PPtr<Material>") == 0)
        kind = kBindMaterialReference;
    else if (std::strcmp(type, "PPtr<Sprite>") == 0)
        kind = kBindSpriteReference;
    if (kind == kBindUnbound)
        return false;
    const uint32_t offset = uint32_t(field.GetByteOffset());
    uint8_t* base = reinterpret_cast<uint8_t*>(&target);
    if ((offset & kScriptOffsetBit) != 0)
    {
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(&target);
        ScriptingObject instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        if (instance == nullptr)
            return false;
        base = reinterpret_cast<uint8_t*>(instance);
    }
    outTarget = uintptr_t(base + (offset & ~kScriptOffsetBit));
    inOutKindWord = kind;
    return true;
}

bool BindGenericCurve(AnimationBindingCache* cache, const CurveID& id, Transform& target, Object*& outTarget, int32_t& outKind, BoundValue& outValue)
{
    if (cache == nullptr)
        return false;
    const InstanceID script = id.script != nullptr ? id.script->GetInstanceID() : 0;
    const GenericBinding binding = cache->GenerateBinding(id.path, id.classID, script, id.attribute, false);
    if (cache->BindValue(binding, target, outValue) == kAnimationValueNotBound)
        return false;
    outKind = kBindGeneric;
    outTarget = outValue.targetObject;
    return true;
}

void BindCurves(AnimationBindingCache* cache, const CurveIDLookup& lookup, Transform& root, dynamic_array<BoundCurve>& boundCurves,
                dynamic_array<Transform*>& animatedTransforms, int32_t& changeMask)
{
    boundCurves.resize_initialized(lookup.size(), BoundCurve(), true);
    animatedTransforms.clear();
    changeMask = 0;
    // The transforms animated, marked by their place in the walk below.
    dynamic_array<Transform*> marked(kMemTempAlloc);
    for (size_t i = 0; i < lookup.size(); ++i)
    {
        const CurveID& id = lookup[i];
        BoundCurve& bound = boundCurves[i];
        bound = BoundCurve();
        Transform* transform = FindDescendant(root, id.path);
        if (transform == nullptr)
            continue;
        GameObject* gameObject = transform->GetGameObjectPtr();
        Object* target = nullptr;
        uintptr_t address = 0;
        int32_t kindWord = 0;
        BoundValue value;
        if (id.classID == kClassLight)
        {
            if (!BindGenericCurve(cache, id, *transform, target, kindWord, value))
                continue;
        }
        else if (gameObject == nullptr)
            continue;
        else if (id.classID == kClassGameObject)
            target = gameObject;
        else if (id.classID == kClassTransform)
            target = transform;
        else if (id.classID == kClassMaterial)
            target = gameObject->FindComponentDerivedFrom(kClassRenderer);
        else if (id.classID == kClassMonoBehaviour)
            target = FindScriptComponent(*gameObject, id.script);
        else
            target = gameObject->FindComponentDerivedFrom(id.classID);
        if (target == nullptr || !BindCurve(id.classID, *target, id.attribute, address, kindWord))
        {
            // A property no field holds may be one of the registered bindings' (a renderer's
            // "material." values, a script's "m_Enabled"): bound through the binding cache then.
            target = nullptr;
            kindWord = 0;
            if (id.classID == kClassTransform || id.classID == kClassGameObject ||
                !BindGenericCurve(cache, id, *transform, target, kindWord, value) || target == nullptr)
                continue;
        }
        if (id.classID == kClassTransform)
        {
            marked.push_back(transform);
            if (StartsWith(id.attribute, "m_LocalRotation") || StartsWith(id.attribute, "m_LocalEuler"))
                changeMask |= 2;
            else if (StartsWith(id.attribute, "m_LocalPosition"))
                changeMask |= 1;
            else if (StartsWith(id.attribute, "m_LocalScale"))
                changeMask |= 8;
        }
        bound.targetInstanceID = target->GetInstanceID();
        bound.target = address;
        bound.kindWord = kindWord;
        bound.targetObject = target;
        bound.boundValue = value;
    }
    // Depth first from the root: an animated transform is listed and its subtree left, since its
    // own notification reaches its children.
    dynamic_array<Transform*> stack(kMemTempAlloc);
    stack.push_back(&root);
    while (!stack.empty())
    {
        Transform* at = stack.back();
        stack.pop_back();
        bool isMarked = false;
        for (Transform* m : marked)
            isMarked = isMarked || m == at;
        if (isMarked)
        {
            animatedTransforms.push_back(at);
            continue;
        }
        for (size_t c = at->GetChildrenCount(); c-- > 0;)
            stack.push_back(&at->GetChild(c));
    }
}

void AssignStateCurve(const CurveIDLookup& lookup, const CurveID& id, const void* curve, const dynamic_array<BoundCurve>& boundCurves,
                      AnimationState& state)
{
    const int32_t index = lookup.Find(id);
    if (index < 0 || state.GetCurves() == nullptr)
        return;
    const BoundCurve& bound = boundCurves[size_t(index)];
    const int32_t kind = bound.Kind();
    if (kind >= kBindPosition && kind <= kBindEuler)
    {
        const Transform* transform = static_cast<const Transform*>(bound.targetObject);
        if (transform == nullptr || !state.IncludesTransform(*transform))
            return;
    }
    state.GetCurves()[index] = curve;
}

void Animation::RebuildBindings()
{
    CurveIDLookup lookup;
    Transform* root = GetGameObjectPtr() != nullptr ? GetGameObject().QueryComponent<Transform>() : nullptr;
    if (root != nullptr)
    {
        for (AnimationState* state : m_States)
            if (AnimationClip* clip = state->GetClip())
                CollectCurveIDs(lookup, *clip);
        BindCurves(AnimationBindingCache::Get(), lookup, *root, m_BoundCurves, m_AnimatedTransforms, m_TransformChangeMask);
        for (AnimationState* state : m_States)
        {
            state->ReleaseCurves();
            state->AllocateCurves(lookup.size());
        }
        for (AnimationState* state : m_States)
        {
            AnimationClip* clip = state->GetClip();
            if (clip == nullptr)
                continue;
            AnimationClipStoredFields& stored = clip->GetStored();
            for (QuaternionCurve& curve : stored.m_RotationCurves)
                if (curve.curve.GetKeyCount() > 0)
                    AssignStateCurve(lookup, TransformCurveID(curve, "m_LocalRotation"), &curve.curve, m_BoundCurves, *state);
            for (Vector3Curve& curve : stored.m_EulerCurves)
                if (curve.curve.GetKeyCount() > 0)
                    AssignStateCurve(lookup, TransformCurveID(curve, "m_LocalEuler"), &curve.curve, m_BoundCurves, *state);
            for (Vector3Curve& curve : stored.m_PositionCurves)
                if (curve.curve.GetKeyCount() > 0)
                    AssignStateCurve(lookup, TransformCurveID(curve, "m_LocalPosition"), &curve.curve, m_BoundCurves, *state);
            for (Vector3Curve& curve : stored.m_ScaleCurves)
                if (curve.curve.GetKeyCount() > 0)
                    AssignStateCurve(lookup, TransformCurveID(curve, "m_LocalScale"), &curve.curve, m_BoundCurves, *state);
            for (FloatCurve& curve : stored.m_FloatCurves)
                if (curve.curve.GetKeyCount() > 0)
                    AssignStateCurve(lookup, FloatCurveID(curve), &curve.curve, m_BoundCurves, *state);
        }
    }
    else
        m_BoundCurves.clear();
    m_ActiveStateCount = 0;
    m_Flags &= ~uint32_t(kRebindNeeded);
}

void Animation::ValidateBoundCurves()
{
    for (const BoundCurve& bound : m_BoundCurves)
    {
        Object* found = bound.targetInstanceID != 0 ? IDToPointer(bound.targetInstanceID) : nullptr;
        if (found != bound.targetObject)
        {
            ClearBoundCurves();
            return;
        }
    }
}

void Animation::ClearBoundCurves()
{
    if (m_BoundCurves.empty())
        return;
    dynamic_array<BoundCurve>(kMemAnimation).swap(m_BoundCurves);
    m_Flags |= kRebindNeeded;
}
