// AnimationBindingCache: turns a curve's path and attribute texts into a GenericBinding, and binds
// a GenericBinding against the transform found for its path into a BoundValue that can be written
// every frame: a float or bool field of a native component or of a script's managed object, a game
// object's active flag, a script's object-reference field, or a property one of the registered
// IAnimationBindings handles. One per process, made and freed by the animation module.
#pragma once
#include <cstdint>
#include <memory>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/Modules/AnimationBinding.h"

class GameObject;
class Object;
class Transform;
class TypeTreeIterator;

// Kinds of a BoundValue.
enum BoundValueKind : int32_t
{
    kBoundNone = 0,
    kBoundFloat = 5,
    kBoundBool = 6,
    kBoundGameObjectActive = 7,
    kBoundObjectReference = 9
};

// The custom type of an animator muscle channel: no binding is registered for it.
constexpr uint8_t kAnimationBindingMuscle = 8;

// One bindable field: its attribute hash, byte offset into the native object or the managed
// instance, kind (5, 6 or 9) and, for kind 9, the referenced class id (else -1).
struct BindableField
{
    uint32_t attribute = 0;
    uint32_t offset = 0;
    uint32_t kind = 0;
    int32_t classID = -1;
};

// The bindable fields of one native class or script class, sorted by attribute hash.
struct BindableFieldTable
{
    ScriptingClassPtr scriptClass = nullptr;
    int32_t classID = 0;
    dynamic_array<BindableField> fields{kMemAnimation};
};

// The CRC-32 of a text, as every path and attribute hash is.
uint32_t AnimationHash(const char* text);

class AnimationBindingCache
{
public:
    // Every class id of the system is below this; native tables are indexed by it.
    enum { kNativeTableCount = 327, kBindingTypeCount = 26 };
    struct RegisteredClass
    {
        int32_t classID;
        int32_t bindingType;
    };

    AnimationBindingCache();
    ~AnimationBindingCache();
    AnimationBindingCache(const AnimationBindingCache&) = delete;
    AnimationBindingCache& operator=(const AnimationBindingCache&) = delete;

    // The process's cache, null outside the animation module's life.
    static AnimationBindingCache* Get();
    static void Create();
    static void Destroy();

    // Curves of classes derived from classID try the binding; a later registration of the same
    // type replaces the binding. Types outside 0..25 are refused.
    void Register(int32_t classID, int32_t bindingType, IAnimationBinding* binding);
    GenericBinding GenerateBinding(const char* path, int32_t classID, InstanceID script, const char* attribute, bool isPPtrCurve) const;
    // The value type bound (100001, 100002) or -1 with a cleared value.
    int32_t BindValue(const GenericBinding& binding, Transform& target, BoundValue& out);
    // The referenced class id of an object-reference curve, or -1 with a cleared value.
    int32_t BindObjectReference(const GenericBinding& binding, Transform& target, BoundValue& out);

    // Script classes are gone (the domain reloads): their tables are freed.
    void ClearScriptFieldTables();

    const dynamic_array<RegisteredClass>& GetRegisteredClasses() const { return m_RegisteredClasses; }
    IAnimationBinding* GetBinding(int32_t type) const { return type >= 0 && type < kBindingTypeCount ? m_Bindings[size_t(type)] : nullptr; }
    // The native table of a class once built, else null.
    const BindableFieldTable* FindNativeFieldTable(int32_t classID) const;
    size_t GetScriptFieldTableCount() const { return m_ScriptTables.size(); }

    // The kind of a type-tree node as a bindable field: 5 float, 6 bool (a UInt8 only when marked
    // as a boolean), 0 not bindable.
    static uint32_t FieldKind(const TypeTreeIterator& node);
    static int32_t LookupField(const BindableFieldTable& table, const GenericBinding& binding, Object& targetObject, uint8_t* base, BoundValue& out);

private:
    int32_t BindCustom(const GenericBinding& binding, GameObject& gameObject, BoundValue& out);
    int32_t BindScriptField(const GenericBinding& binding, GameObject& gameObject, BoundValue& out);
    int32_t BindNativeField(const GenericBinding& binding, GameObject& gameObject, BoundValue& out);
    // The table of the component's class (a script object's when instance is set).
    std::unique_ptr<BindableFieldTable> BuildFieldTable(int32_t classID, ScriptingObject instance, ScriptingClassPtr scriptClass, Object& component);
    void AddFields(const TypeTreeIterator& node, const uint32_t* parentState, ScriptingObject instance, ScriptingClassPtr scriptClass, BindableFieldTable& table);

    dynamic_array<RegisteredClass> m_RegisteredClasses{kMemDynamicArray};
    dynamic_array<IAnimationBinding*> m_Bindings{kMemAnimation};
    dynamic_array<BindableFieldTable*> m_NativeTables{kMemAnimation};
    dynamic_array<BindableFieldTable*> m_ScriptTables{kMemAnimation};
    uint32_t m_ActiveHash;
};

// Tells an object that animation wrote its fields directly (its after-load operation, mode 16).
void NotifyAnimatedObject(Object& object);
