#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord List_Class;
ManagedClassRecord Dictionary_Class;

namespace
{
    typedef ManagedObjectHeader* Ref;

    void List_ctor(ManagedList*, const MethodRecord*) {}
    void Dictionary_ctor(ManagedDictionary*, const MethodRecord*) {}
    // Dictionary(IEqualityComparer<TKey>): the class library's comparers are StringComparers.
    void Dictionary_ctor_Comparer(ManagedDictionary* self, ManagedObjectHeader* comparer, const MethodRecord*)
    {
        NullCheck(self);
        self->_comparer = comparer;
    }
    int32_t ListCount(ManagedList* self, const MethodRecord* method) { return List_get_Count(self, method); }
    int32_t DictionaryCount(ManagedDictionary* self, const MethodRecord* method) { return Dictionary_get_Count(self, method); }

    MethodRecord s_ListCtor = MakeMethod<&List_ctor>(".ctor");
    MethodRecord s_ListAdd = MakeMethod<&List_Add<Ref>>("Add");
    MethodRecord s_ListGetItem = MakeMethod<&List_get_Item<Ref>>("get_Item");
    MethodRecord s_ListSetItem = MakeMethod<&List_set_Item<Ref>>("set_Item");
    MethodRecord s_ListRemoveAt = MakeMethod<&List_RemoveAt<Ref>>("RemoveAt");
    MethodRecord s_ListClear = MakeMethod<&List_Clear<Ref>>("Clear");
    MethodRecord s_ListGetCount = MakeMethod<&ListCount>("get_Count", 0, &Int32_Class);

    MethodRecord s_DictCtor = MakeMethod<&Dictionary_ctor>(".ctor");
    MethodRecord s_DictCtorComparer = MakeMethod<&Dictionary_ctor_Comparer>(".ctor");
    MethodRecord s_DictAdd = MakeMethod<&Dictionary_Add<Ref, Ref>>("Add");
    MethodRecord s_DictSetItem = MakeMethod<&Dictionary_set_Item<Ref, Ref>>("set_Item");
    MethodRecord s_DictGetItem = MakeMethod<&Dictionary_get_Item<Ref, Ref>>("get_Item");
    MethodRecord s_DictTryGetValue = MakeMethod<&Dictionary_TryGetValue<Ref, Ref>>("TryGetValue", 0, &Boolean_Class);
    MethodRecord s_DictContainsKey = MakeMethod<&Dictionary_ContainsKey<Ref>>("ContainsKey", 0, &Boolean_Class);
    MethodRecord s_DictRemove = MakeMethod<&Dictionary_Remove<Ref, Ref>>("Remove", 0, &Boolean_Class);
    MethodRecord s_DictGetCount = MakeMethod<&DictionaryCount>("get_Count", 0, &Int32_Class);
}

void DefineCollectionClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, List_Class, "System.Collections.Generic", "List`1", &Object_Class, sizeof(ManagedList))
        .TypeAttributes(kTypeAttrSerializable)
        .GenericDefinition(1)
        .Field("_defaultCapacity", 0, kTypeI4, &Int32_Class, kFieldAttrPrivate | kFieldAttrStatic | kFieldAttrLiteral)
        .GenericField("_items", offsetof(ManagedList, _items), 0, true)
        .Field("_size", offsetof(ManagedList, _size), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_version", offsetof(ManagedList, _version), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_syncRoot", offsetof(ManagedList, _syncRoot), kTypeObject, &Object_Class, kFieldAttrPrivate | kFieldAttrNotSerialized)
        .Method(s_ListCtor)
        .Method(s_ListAdd)
        .Method(s_ListGetItem)
        .Method(s_ListSetItem)
        .Method(s_ListRemoveAt)
        .Method(s_ListClear)
        .Method(s_ListGetCount);
    ManagedClassBuilder(image, Dictionary_Class, "System.Collections.Generic", "Dictionary`2", &Object_Class, sizeof(ManagedDictionary))
        .TypeAttributes(kTypeAttrSerializable)
        .GenericDefinition(2)
        .Field("_buckets", offsetof(ManagedDictionary, _buckets), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Field("_hashes", offsetof(ManagedDictionary, _hashes), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Field("_next", offsetof(ManagedDictionary, _next), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .GenericField("_keys", offsetof(ManagedDictionary, _keys), 0, true)
        .GenericField("_values", offsetof(ManagedDictionary, _values), 1, true)
        .Field("_count", offsetof(ManagedDictionary, _count), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_freeList", offsetof(ManagedDictionary, _freeList), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_freeCount", offsetof(ManagedDictionary, _freeCount), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_version", offsetof(ManagedDictionary, _version), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_comparer", offsetof(ManagedDictionary, _comparer), kTypeObject, &Object_Class, kFieldAttrPrivate)
        .Method(s_DictCtor)
        .Method(s_DictCtorComparer)
        .Method(s_DictAdd)
        .Method(s_DictSetItem)
        .Method(s_DictGetItem)
        .Method(s_DictTryGetValue)
        .Method(s_DictContainsKey)
        .Method(s_DictRemove)
        .Method(s_DictGetCount);
}
