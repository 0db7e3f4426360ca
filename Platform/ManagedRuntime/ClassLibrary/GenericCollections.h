// System.Collections.Generic.List`1 and Dictionary`2. One body serves every reference-type
// argument (T = ManagedObjectHeader*); value-type instances use the same templates with their
// value type. Array classes come from the instance's own field records (its generic context); the
// non-generic ArrayList and Hashtable share these layouts and bodies with object[] storage.
#pragma once
#include <cstring>
#include "Runtime/Foundation/Logging/Assert.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringComparer.h"
#include "Platform/ManagedRuntime/CompiledCode.h"

// The item array is the second declared field (the first is the constant _defaultCapacity),
// the count follows it.
struct ManagedList : ManagedObjectHeader
{
    ManagedArray* _items;
    int32_t _size;
    int32_t _version;
    ManagedObjectHeader* _syncRoot;
};

struct ManagedDictionary : ManagedObjectHeader
{
    ManagedArray* _buckets;   // int[]: 1-based entry index, 0 empty
    ManagedArray* _hashes;    // int[]
    ManagedArray* _next;      // int[]: 1-based, 0 end
    ManagedArray* _keys;      // TKey[]
    ManagedArray* _values;    // TValue[]
    int32_t _count;
    int32_t _freeList;
    int32_t _freeCount;
    int32_t _version;
    ManagedObjectHeader* _comparer;  // a StringComparer for string keys, or null: the keys' own Equals and GetHashCode
};

enum { kListItemsField = 1, kDictionaryKeysField = 3, kDictionaryValuesField = 4 };

// The array class of a storage field: the field class of the collection class that declares it
// (the instance's own, or the nearest base for a class derived from a collection, which declares
// no fields of its own), or object[] for the non-generic collections, whose fields are declared
// before array classes can be made.
inline ManagedClassRecord* CollectionStorageClass(ManagedObjectHeader* self, int32_t field)
{
    ManagedClassRecord* klass = self->klass;
    while (klass != nullptr && !(field < klass->fieldCount && klass->fields[field].typeCode == kTypeSzArray))
        klass = klass->parent;
    VEXEL_ASSERT(klass != nullptr);
    ManagedClassRecord* arrayClass = klass != nullptr ? klass->fields[field].fieldClass : nullptr;
    return arrayClass != nullptr ? arrayClass : ArrayClassOf(&Object_Class);
}

template<class T>
void List_Grow(ManagedList* self, int32_t minimum)
{
    int32_t capacity = self->_items != nullptr ? self->_items->GetLength() : 0;
    int64_t grown = capacity == 0 ? 4 : int64_t(capacity) * 2;
    if (grown < minimum)
        grown = minimum;
    if (grown > 0x7FEFFFFF)
        grown = 0x7FEFFFFF;
    ManagedArray* items = NewManagedArray(CollectionStorageClass(self, kListItemsField), static_cast<int32_t>(grown));
    if (self->_size > 0)
        std::memcpy(items->Elements(), self->_items->Elements(), sizeof(T) * self->_size);
    self->_items = items;
}

template<class T>
void List_Add(ManagedList* self, T item, const MethodRecord* = nullptr)
{
    NullCheck(self);
    if (self->_items == nullptr || self->_size == self->_items->GetLength())
        List_Grow<T>(self, self->_size + 1);
    self->_items->At<T>(self->_size++) = item;
    ++self->_version;
}

template<class T>
T List_get_Item(ManagedList* self, int32_t index, const MethodRecord* = nullptr)
{
    NullCheck(self);
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(self->_size))
        RaiseManagedException(GetArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the size of the collection."));
    return self->_items->At<T>(index);
}

template<class T>
void List_set_Item(ManagedList* self, int32_t index, T item, const MethodRecord* = nullptr)
{
    NullCheck(self);
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(self->_size))
        RaiseManagedException(GetArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the size of the collection."));
    self->_items->At<T>(index) = item;
    ++self->_version;
}

template<class T>
void List_RemoveAt(ManagedList* self, int32_t index, const MethodRecord* = nullptr)
{
    NullCheck(self);
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(self->_size))
        RaiseManagedException(GetArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the size of the collection."));
    T* data = self->_items->Data<T>();
    std::memmove(data + index, data + index + 1, sizeof(T) * (self->_size - index - 1));
    --self->_size;
    std::memset(static_cast<void*>(data + self->_size), 0, sizeof(T));
    ++self->_version;
}

template<class T>
void List_Clear(ManagedList* self, const MethodRecord* = nullptr)
{
    NullCheck(self);
    if (self->_size > 0)
        std::memset(self->_items->Elements(), 0, sizeof(T) * self->_size);
    self->_size = 0;
    ++self->_version;
}

inline int32_t List_get_Count(ManagedList* self, const MethodRecord* = nullptr)
{
    NullCheck(self);
    return self->_size;
}

// Keys: references hash and compare through their virtual GetHashCode and Equals, or through the
// dictionary's comparer when it has one; values by bytes.
template<class K>
inline int32_t DictionaryHash(const ManagedDictionary* self, const K& key)
{
    if constexpr (std::is_pointer_v<K>)
    {
        if (key == nullptr)
            RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: key"));
        if (self->_comparer != nullptr)
            return VirtualCall<int32_t, ManagedObjectHeader*>(kSlotComparerGetHashCode, self->_comparer, key) & 0x7FFFFFFF;
        return VirtualCall<int32_t>(kSlotGetHashCode, key) & 0x7FFFFFFF;
    }
    else
    {
        uint32_t hash = 2166136261u;
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&key);
        for (size_t i = 0; i < sizeof(K); ++i)
            hash = (hash ^ bytes[i]) * 16777619u;
        return static_cast<int32_t>(hash & 0x7FFFFFFF);
    }
}

template<class K>
inline bool DictionaryKeysEqual(const K& a, const K& b)
{
    if constexpr (std::is_pointer_v<K>)
        return a == b || VirtualCall<ManagedBool, ManagedObjectHeader*>(kSlotEquals, a, b) != 0;
    else
        return std::memcmp(&a, &b, sizeof(K)) == 0;
}

template<class K>
inline bool DictionaryKeysEqual(const ManagedDictionary* self, const K& a, const K& b)
{
    if constexpr (std::is_pointer_v<K>)
    {
        if (self->_comparer != nullptr)
            return VirtualCall<ManagedBool, ManagedObjectHeader*, ManagedObjectHeader*>(kSlotComparerEquals, self->_comparer, a, b) != 0;
        return DictionaryKeysEqual(a, b);
    }
    else
        return std::memcmp(&a, &b, sizeof(K)) == 0;
}

template<class K>
int32_t Dictionary_FindEntry(ManagedDictionary* self, const K& key)
{
    int32_t hash = DictionaryHash(self, key);
    if (self->_buckets == nullptr)
        return -1;
    int32_t bucket = hash % self->_buckets->GetLength();
    for (int32_t i = self->_buckets->At<int32_t>(bucket) - 1; i >= 0; i = self->_next->At<int32_t>(i) - 1)
        if (self->_hashes->At<int32_t>(i) == hash && DictionaryKeysEqual(self, self->_keys->At<K>(i), key))
            return i;
    return -1;
}

template<class K, class V>
void Dictionary_Resize(ManagedDictionary* self, int32_t capacity)
{
    ManagedClassRecord* intArray = ArrayClassOf(&Int32_Class);
    ManagedArray* buckets = NewManagedArray(intArray, capacity);
    ManagedArray* hashes = NewManagedArray(intArray, capacity);
    ManagedArray* next = NewManagedArray(intArray, capacity);
    ManagedArray* keys = NewManagedArray(CollectionStorageClass(self, kDictionaryKeysField), capacity);
    ManagedArray* values = NewManagedArray(CollectionStorageClass(self, kDictionaryValuesField), capacity);
    int32_t used = self->_count;
    if (used > 0)
    {
        std::memcpy(hashes->Elements(), self->_hashes->Elements(), sizeof(int32_t) * used);
        std::memcpy(keys->Elements(), self->_keys->Elements(), sizeof(K) * used);
        std::memcpy(values->Elements(), self->_values->Elements(), sizeof(V) * used);
    }
    for (int32_t i = 0; i < used; ++i)
    {
        if (hashes->At<int32_t>(i) < 0)
            continue;
        int32_t bucket = hashes->At<int32_t>(i) % capacity;
        next->At<int32_t>(i) = buckets->At<int32_t>(bucket);
        buckets->At<int32_t>(bucket) = i + 1;
    }
    if (used > 0)
        for (int32_t i = 0; i < used; ++i)
            if (hashes->At<int32_t>(i) < 0)
                next->At<int32_t>(i) = self->_next->At<int32_t>(i);
    self->_buckets = buckets;
    self->_hashes = hashes;
    self->_next = next;
    self->_keys = keys;
    self->_values = values;
}

// add: true raises ArgumentException for a key already present; false replaces the value.
template<class K, class V>
void Dictionary_Insert(ManagedDictionary* self, K key, V value, bool add)
{
    NullCheck(self);
    int32_t found = Dictionary_FindEntry(self, key);
    if (found >= 0)
    {
        if (add)
            RaiseManagedException(GetArgumentException("An element with the same key already exists in the dictionary."));
        self->_values->At<V>(found) = value;
        ++self->_version;
        return;
    }
    int32_t hash = DictionaryHash(self, key);
    int32_t index;
    if (self->_freeCount > 0)
    {
        index = self->_freeList - 1;
        self->_freeList = self->_next->At<int32_t>(index);
        --self->_freeCount;
    }
    else
    {
        if (self->_buckets == nullptr || self->_count == self->_buckets->GetLength())
            Dictionary_Resize<K, V>(self, self->_buckets == nullptr ? 3 : self->_buckets->GetLength() * 2 + 1);
        index = self->_count++;
    }
    int32_t bucket = hash % self->_buckets->GetLength();
    self->_hashes->At<int32_t>(index) = hash;
    self->_next->At<int32_t>(index) = self->_buckets->At<int32_t>(bucket);
    self->_keys->At<K>(index) = key;
    self->_values->At<V>(index) = value;
    self->_buckets->At<int32_t>(bucket) = index + 1;
    ++self->_version;
}

template<class K, class V>
void Dictionary_Add(ManagedDictionary* self, K key, V value, const MethodRecord* = nullptr)
{
    Dictionary_Insert<K, V>(self, key, value, true);
}

template<class K, class V>
void Dictionary_set_Item(ManagedDictionary* self, K key, V value, const MethodRecord* = nullptr)
{
    Dictionary_Insert<K, V>(self, key, value, false);
}

template<class K, class V>
ManagedBool Dictionary_TryGetValue(ManagedDictionary* self, K key, V* value, const MethodRecord* = nullptr)
{
    NullCheck(self);
    int32_t found = Dictionary_FindEntry(self, key);
    if (found < 0)
    {
        std::memset(static_cast<void*>(value), 0, sizeof(V));
        return 0;
    }
    *value = self->_values->At<V>(found);
    return 1;
}

template<class K, class V>
V Dictionary_get_Item(ManagedDictionary* self, K key, const MethodRecord* = nullptr)
{
    NullCheck(self);
    int32_t found = Dictionary_FindEntry(self, key);
    if (found < 0)
        RaiseManagedException(GetKeyNotFoundException());
    return self->_values->At<V>(found);
}

template<class K>
ManagedBool Dictionary_ContainsKey(ManagedDictionary* self, K key, const MethodRecord* = nullptr)
{
    NullCheck(self);
    return Dictionary_FindEntry(self, key) >= 0 ? 1 : 0;
}

template<class K, class V>
ManagedBool Dictionary_Remove(ManagedDictionary* self, K key, const MethodRecord* = nullptr)
{
    NullCheck(self);
    int32_t found = Dictionary_FindEntry(self, key);
    if (found < 0)
        return 0;
    int32_t hash = self->_hashes->At<int32_t>(found);
    int32_t bucket = hash % self->_buckets->GetLength();
    int32_t* link = &self->_buckets->At<int32_t>(bucket);
    while (*link - 1 != found)
        link = &self->_next->At<int32_t>(*link - 1);
    *link = self->_next->At<int32_t>(found);
    self->_hashes->At<int32_t>(found) = -1;
    std::memset(static_cast<void*>(&self->_keys->At<K>(found)), 0, sizeof(K));
    std::memset(static_cast<void*>(&self->_values->At<V>(found)), 0, sizeof(V));
    self->_next->At<int32_t>(found) = self->_freeList;
    self->_freeList = found + 1;
    ++self->_freeCount;
    ++self->_version;
    return 1;
}

inline int32_t Dictionary_get_Count(ManagedDictionary* self, const MethodRecord* = nullptr)
{
    NullCheck(self);
    return self->_count - self->_freeCount;
}

// Dictionary`2's enumerator (a value type, as foreach uses it): entries in slot order, removed
// slots skipped. MoveNext raises InvalidOperationException once the dictionary changed.
struct ManagedDictionaryEnumerator
{
    ManagedDictionary* dictionary;
    int32_t version;
    int32_t index;
};

inline ManagedDictionaryEnumerator Dictionary_GetEnumerator(ManagedDictionary* self, const MethodRecord* = nullptr)
{
    NullCheck(self);
    return ManagedDictionaryEnumerator{self, self->_version, 0};
}

template<class K, class V>
bool DictionaryEnumerator_MoveNext(ManagedDictionaryEnumerator& enumerator, K* key, V* value)
{
    ManagedDictionary* self = enumerator.dictionary;
    if (enumerator.version != self->_version)
        RaiseManagedException(GetInvalidOperationException("Collection was modified; enumeration operation may not execute."));
    while (enumerator.index < self->_count)
    {
        const int32_t slot = enumerator.index++;
        if (self->_hashes->At<int32_t>(slot) < 0)
            continue;
        *key = self->_keys->At<K>(slot);
        *value = self->_values->At<V>(slot);
        return true;
    }
    return false;
}
