#include "Platform/ManagedRuntime/ClassLibrary/Collections.h"
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord ICollection_Class;
ManagedClassRecord IDictionaryEnumerator_Class;
ManagedClassRecord DictionaryEntry_Class;
ManagedClassRecord ArrayListEnumerator_Class;
ManagedClassRecord Stack_Class;
ManagedClassRecord Queue_Class;
ManagedClassRecord HashtableEnumerator_Class;

namespace
{
    typedef ManagedObjectHeader* Ref;

    const char kCollectionModified[] = "Collection was modified; enumeration operation may not execute.";
    const char kEnumerationNotPositioned[] = "Enumeration has either not started or has already finished.";

    bool ItemsEqual(Ref a, Ref b)
    {
        if (a == nullptr || b == nullptr)
            return a == b;
        return DictionaryKeysEqual<Ref>(a, b);
    }

    void CheckVersion(int32_t expected, int32_t actual)
    {
        if (expected != actual)
            RaiseManagedException(GetInvalidOperationException(kCollectionModified));
    }

    // ---- DictionaryEntry ----
    Ref DictionaryEntry_get_Key(ManagedDictionaryEntry* self, const MethodRecord*) { return self->_key; }
    Ref DictionaryEntry_get_Value(ManagedDictionaryEntry* self, const MethodRecord*) { return self->_value; }

    // ---- ArrayList's enumerator ----
    void ArrayListEnumerator_Reset(ManagedArrayListEnumerator* self, const MethodRecord*)
    {
        NullCheck(self);
        CheckVersion(self->_version, self->_list->_version);
        self->_index = -1;
        self->_current = nullptr;
    }

    // ---- Hashtable's enumerator ----
    void RequirePositioned(ManagedHashtableEnumerator* self)
    {
        if (self->_positioned == 0)
            RaiseManagedException(GetInvalidOperationException(kEnumerationNotPositioned));
    }

    ManagedDictionaryEntry HashtableEnumerator_get_Entry(ManagedHashtableEnumerator* self, const MethodRecord*)
    {
        NullCheck(self);
        RequirePositioned(self);
        return ManagedDictionaryEntry{self->_currentKey, self->_currentValue};
    }

    Ref HashtableEnumerator_get_Current(ManagedHashtableEnumerator* self, const MethodRecord* method)
    {
        ManagedDictionaryEntry entry = HashtableEnumerator_get_Entry(self, method);
        return BoxValue(&DictionaryEntry_Class, &entry);
    }

    void HashtableEnumerator_Reset(ManagedHashtableEnumerator* self, const MethodRecord*)
    {
        NullCheck(self);
        CheckVersion(self->_version, self->_hashtable->_version);
        self->_next = 0;
        self->_positioned = 0;
        self->_currentKey = self->_currentValue = nullptr;
    }

    ManagedBool Hashtable_Contains(ManagedDictionary* self, Ref key, const MethodRecord* method) { return Hashtable_ContainsKey(self, key, method); }

    // ---- Method records; interface methods are abstract, the classes fill their slots ----
    constexpr uint32_t kAbstract = kMethodVirtual | kMethodAbstract;
    MethodRecord s_ICollectionGetCount = MakeMethodWithoutCode("get_Count", kAbstract, 0);
    MethodRecord s_IListMethods[kListMethodCount] = {
        MakeMethodWithoutCode("get_Item", kAbstract, 1), MakeMethodWithoutCode("set_Item", kAbstract, 2),
        MakeMethodWithoutCode("Add", kAbstract, 1),      MakeMethodWithoutCode("Contains", kAbstract, 1),
        MakeMethodWithoutCode("Clear", kAbstract, 0),    MakeMethodWithoutCode("IndexOf", kAbstract, 1),
        MakeMethodWithoutCode("Remove", kAbstract, 1),   MakeMethodWithoutCode("RemoveAt", kAbstract, 1),
    };
    MethodRecord s_IDictionaryMethods[kDictionaryMethodCount] = {
        MakeMethodWithoutCode("get_Item", kAbstract, 1), MakeMethodWithoutCode("set_Item", kAbstract, 2),
        MakeMethodWithoutCode("Add", kAbstract, 2),      MakeMethodWithoutCode("Contains", kAbstract, 1),
        MakeMethodWithoutCode("Remove", kAbstract, 1),   MakeMethodWithoutCode("Clear", kAbstract, 0),
        MakeMethodWithoutCode("GetEnumerator", kAbstract, 0),
    };
    MethodRecord s_IDictionaryEnumeratorMethods[] = {
        MakeMethodWithoutCode("get_Key", kAbstract, 0),
        MakeMethodWithoutCode("get_Value", kAbstract, 0),
        MakeMethodWithoutCode("get_Entry", kAbstract, 0),
    };

    MethodRecord s_EntryGetKey = MakeMethod<&DictionaryEntry_get_Key>("get_Key");
    MethodRecord s_EntryGetValue = MakeMethod<&DictionaryEntry_get_Value>("get_Value");

    constexpr uint32_t kVirtual = kMethodVirtual;
    MethodRecord s_ListCtor = MakeMethod<&ArrayList_ctor>(".ctor");
    MethodRecord s_ListGetEnumerator = MakeMethod<&ArrayList_GetEnumerator>("GetEnumerator", kVirtual);
    MethodRecord s_ListGetCount = MakeMethod<&ArrayList_get_Count>("get_Count", kVirtual, &Int32_Class);
    MethodRecord s_ListGetItem = MakeMethod<&ArrayList_get_Item>("get_Item", kVirtual);
    MethodRecord s_ListSetItem = MakeMethod<&ArrayList_set_Item>("set_Item", kVirtual);
    MethodRecord s_ListAdd = MakeMethod<&ArrayList_Add>("Add", kVirtual, &Int32_Class);
    MethodRecord s_ListContains = MakeMethod<&ArrayList_Contains>("Contains", kVirtual, &Boolean_Class);
    MethodRecord s_ListClear = MakeMethod<&ArrayList_Clear>("Clear", kVirtual);
    MethodRecord s_ListIndexOf = MakeMethod<&ArrayList_IndexOf>("IndexOf", kVirtual, &Int32_Class);
    MethodRecord s_ListRemove = MakeMethod<&ArrayList_Remove>("Remove", kVirtual);
    MethodRecord s_ListRemoveAt = MakeMethod<&ArrayList_RemoveAt>("RemoveAt", kVirtual);

    MethodRecord s_StackCtor = MakeMethod<&Stack_ctor>(".ctor");
    MethodRecord s_StackPush = MakeMethod<&Stack_Push>("Push", kVirtual);
    MethodRecord s_StackPop = MakeMethod<&Stack_Pop>("Pop", kVirtual, &Object_Class);
    MethodRecord s_StackPeek = MakeMethod<&Stack_Peek>("Peek", kVirtual, &Object_Class);
    MethodRecord s_StackGetCount = MakeMethod<&Stack_get_Count>("get_Count", kVirtual, &Int32_Class);
    MethodRecord s_StackClear = MakeMethod<&Stack_Clear>("Clear", kVirtual);
    MethodRecord s_StackContains = MakeMethod<&Stack_Contains>("Contains", kVirtual, &Boolean_Class);

    MethodRecord s_QueueCtor = MakeMethod<&Queue_ctor>(".ctor");
    MethodRecord s_QueueEnqueue = MakeMethod<&Queue_Enqueue>("Enqueue", kVirtual);
    MethodRecord s_QueueDequeue = MakeMethod<&Queue_Dequeue>("Dequeue", kVirtual, &Object_Class);
    MethodRecord s_QueuePeek = MakeMethod<&Queue_Peek>("Peek", kVirtual, &Object_Class);
    MethodRecord s_QueueGetCount = MakeMethod<&Queue_get_Count>("get_Count", kVirtual, &Int32_Class);
    MethodRecord s_QueueClear = MakeMethod<&Queue_Clear>("Clear", kVirtual);
    MethodRecord s_QueueContains = MakeMethod<&Queue_Contains>("Contains", kVirtual, &Boolean_Class);
    MethodRecord s_QueueToArray = MakeMethod<&Queue_ToArray>("ToArray", kVirtual);

    MethodRecord s_ListEnumMoveNext = MakeMethod<&ArrayListEnumerator_MoveNext>("MoveNext", kVirtual, &Boolean_Class);
    MethodRecord s_ListEnumGetCurrent = MakeMethod<&ArrayListEnumerator_get_Current>("get_Current", kVirtual);
    MethodRecord s_ListEnumReset = MakeMethod<&ArrayListEnumerator_Reset>("Reset", kVirtual);

    MethodRecord s_TableCtor = MakeMethod<&Hashtable_ctor>(".ctor");
    // IEnumerable's slot takes the explicit implementation; IDictionary's the public method.
    MethodRecord s_TableEnumerableGetEnumerator =
        MakeMethod<&Hashtable_GetEnumerator>("System.Collections.IEnumerable.GetEnumerator", kVirtual);
    MethodRecord s_TableGetCount = MakeMethod<&Hashtable_get_Count>("get_Count", kVirtual, &Int32_Class);
    MethodRecord s_TableGetItem = MakeMethod<&Hashtable_get_Item>("get_Item", kVirtual);
    MethodRecord s_TableSetItem = MakeMethod<&Hashtable_set_Item>("set_Item", kVirtual);
    MethodRecord s_TableAdd = MakeMethod<&Hashtable_Add>("Add", kVirtual);
    MethodRecord s_TableContains = MakeMethod<&Hashtable_Contains>("Contains", kVirtual, &Boolean_Class);
    MethodRecord s_TableRemove = MakeMethod<&Hashtable_Remove>("Remove", kVirtual);
    MethodRecord s_TableClear = MakeMethod<&Hashtable_Clear>("Clear", kVirtual);
    MethodRecord s_TableGetEnumerator = MakeMethod<&Hashtable_GetEnumerator>("GetEnumerator", kVirtual);
    MethodRecord s_TableContainsKey = MakeMethod<&Hashtable_ContainsKey>("ContainsKey", 0, &Boolean_Class);

    MethodRecord s_TableEnumMoveNext = MakeMethod<&HashtableEnumerator_MoveNext>("MoveNext", kVirtual, &Boolean_Class);
    MethodRecord s_TableEnumGetCurrent = MakeMethod<&HashtableEnumerator_get_Current>("get_Current", kVirtual);
    MethodRecord s_TableEnumReset = MakeMethod<&HashtableEnumerator_Reset>("Reset", kVirtual);
    MethodRecord s_TableEnumGetKey = MakeMethod<&HashtableEnumerator_get_Key>("get_Key", kVirtual);
    MethodRecord s_TableEnumGetValue = MakeMethod<&HashtableEnumerator_get_Value>("get_Value", kVirtual);
    MethodRecord s_TableEnumGetEntry = MakeMethod<&HashtableEnumerator_get_Entry>("get_Entry", kVirtual, &DictionaryEntry_Class);

    // Virtual-table layout after System.Object's slots: IEnumerable, ICollection, then IList or
    // IDictionary; the enumerators: IEnumerator, then IDictionaryEnumerator.
    constexpr int32_t kEnumerableSlot = kObjectVirtualSlotCount;
    constexpr int32_t kCollectionSlot = kEnumerableSlot + 1;
    constexpr int32_t kListSlot = kCollectionSlot + 1;
    constexpr int32_t kDictionarySlot = kCollectionSlot + 1;
    constexpr int32_t kEnumeratorSlot = kObjectVirtualSlotCount;
    constexpr int32_t kDictionaryEnumeratorSlot = kEnumeratorSlot + 3;
}

// ---- Stack: the top is the last item ----
void Stack_ctor(ManagedList*, const MethodRecord*) {}
void Stack_Push(ManagedList* self, ManagedObjectHeader* item, const MethodRecord*) { List_Add<Ref>(self, item); }

ManagedObjectHeader* Stack_Peek(ManagedList* self, const MethodRecord*)
{
    if (List_get_Count(self) == 0)
        RaiseManagedException(GetInvalidOperationException("Stack empty."));
    return List_get_Item<Ref>(self, self->_size - 1);
}

ManagedObjectHeader* Stack_Pop(ManagedList* self, const MethodRecord* method)
{
    ManagedObjectHeader* top = Stack_Peek(self, method);
    List_RemoveAt<Ref>(self, self->_size - 1);
    return top;
}

int32_t Stack_get_Count(ManagedList* self, const MethodRecord*) { return List_get_Count(self); }
void Stack_Clear(ManagedList* self, const MethodRecord*) { List_Clear<Ref>(self); }
ManagedBool Stack_Contains(ManagedList* self, ManagedObjectHeader* item, const MethodRecord* method) { return ArrayList_Contains(self, item, method); }

// ---- Queue ----
void Queue_ctor(ManagedQueue*, const MethodRecord*) {}

void Queue_Enqueue(ManagedQueue* self, ManagedObjectHeader* item, const MethodRecord*)
{
    NullCheck(self);
    const int32_t capacity = self->_array != nullptr ? self->_array->GetLength() : 0;
    if (self->_size == capacity)
    {
        // Grown in order: the first item moves to slot 0.
        ManagedArray* grown = NewManagedArray(ArrayClassOf(&Object_Class), capacity == 0 ? 4 : capacity * 2);
        for (int32_t i = 0; i < self->_size; ++i)
            grown->At<Ref>(uint32_t(i)) = self->_array->At<Ref>(uint32_t((self->_head + i) % capacity));
        self->_array = grown;
        self->_head = 0;
        self->_tail = self->_size;
    }
    self->_array->At<Ref>(uint32_t(self->_tail)) = item;
    self->_tail = (self->_tail + 1) % self->_array->GetLength();
    ++self->_size;
    ++self->_version;
}

ManagedObjectHeader* Queue_Peek(ManagedQueue* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->_size == 0)
        RaiseManagedException(GetInvalidOperationException("Queue empty."));
    return self->_array->At<Ref>(uint32_t(self->_head));
}

ManagedObjectHeader* Queue_Dequeue(ManagedQueue* self, const MethodRecord* method)
{
    ManagedObjectHeader* first = Queue_Peek(self, method);
    // The slot lets go of the item, so that the collector may take it.
    self->_array->At<Ref>(uint32_t(self->_head)) = nullptr;
    self->_head = (self->_head + 1) % self->_array->GetLength();
    --self->_size;
    ++self->_version;
    return first;
}

int32_t Queue_get_Count(ManagedQueue* self, const MethodRecord*)
{
    NullCheck(self);
    return self->_size;
}

void Queue_Clear(ManagedQueue* self, const MethodRecord*)
{
    NullCheck(self);
    self->_array = nullptr;
    self->_head = self->_tail = self->_size = 0;
    ++self->_version;
}

ManagedBool Queue_Contains(ManagedQueue* self, ManagedObjectHeader* item, const MethodRecord*)
{
    NullCheck(self);
    for (int32_t i = 0; i < self->_size; ++i)
        if (ItemsEqual(self->_array->At<Ref>(uint32_t((self->_head + i) % self->_array->GetLength())), item))
            return 1;
    return 0;
}

ManagedArray* Queue_ToArray(ManagedQueue* self, const MethodRecord*)
{
    NullCheck(self);
    ManagedArray* items = NewManagedArray(ArrayClassOf(&Object_Class), self->_size);
    for (int32_t i = 0; i < self->_size; ++i)
        items->At<Ref>(uint32_t(i)) = self->_array->At<Ref>(uint32_t((self->_head + i) % self->_array->GetLength()));
    return items;
}

// ---- ArrayList ----
void ArrayList_ctor(ManagedList*, const MethodRecord*) {}

int32_t ArrayList_Add(ManagedList* self, ManagedObjectHeader* item, const MethodRecord*)
{
    List_Add<Ref>(self, item);
    return self->_size - 1;
}

ManagedObjectHeader* ArrayList_get_Item(ManagedList* self, int32_t index, const MethodRecord*) { return List_get_Item<Ref>(self, index); }
void ArrayList_set_Item(ManagedList* self, int32_t index, ManagedObjectHeader* item, const MethodRecord*) { List_set_Item<Ref>(self, index, item); }
int32_t ArrayList_get_Count(ManagedList* self, const MethodRecord*) { return List_get_Count(self); }
void ArrayList_Clear(ManagedList* self, const MethodRecord*) { List_Clear<Ref>(self); }

int32_t ArrayList_IndexOf(ManagedList* self, ManagedObjectHeader* item, const MethodRecord*)
{
    NullCheck(self);
    for (int32_t i = 0; i < self->_size; ++i)
        if (ItemsEqual(self->_items->At<Ref>(i), item))
            return i;
    return -1;
}

ManagedBool ArrayList_Contains(ManagedList* self, ManagedObjectHeader* item, const MethodRecord* method)
{
    return ArrayList_IndexOf(self, item, method) >= 0 ? 1 : 0;
}

void ArrayList_Remove(ManagedList* self, ManagedObjectHeader* item, const MethodRecord* method)
{
    const int32_t index = ArrayList_IndexOf(self, item, method);
    if (index >= 0)
        List_RemoveAt<Ref>(self, index);
}

void ArrayList_RemoveAt(ManagedList* self, int32_t index, const MethodRecord*) { List_RemoveAt<Ref>(self, index); }

ManagedObjectHeader* ArrayList_GetEnumerator(ManagedList* self, const MethodRecord*)
{
    NullCheck(self);
    auto* enumerator = static_cast<ManagedArrayListEnumerator*>(NewManagedObject(&ArrayListEnumerator_Class));
    enumerator->_list = self;
    enumerator->_index = -1;
    enumerator->_version = self->_version;
    return enumerator;
}

ManagedBool ArrayListEnumerator_MoveNext(ManagedArrayListEnumerator* self, const MethodRecord*)
{
    NullCheck(self);
    ManagedList* list = self->_list;
    CheckVersion(self->_version, list->_version);
    if (self->_index + 1 < list->_size)
    {
        self->_current = list->_items->At<Ref>(++self->_index);
        return 1;
    }
    self->_index = list->_size;
    self->_current = nullptr;
    return 0;
}

ManagedObjectHeader* ArrayListEnumerator_get_Current(ManagedArrayListEnumerator* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->_index < 0 || self->_index >= self->_list->_size)
        RaiseManagedException(GetInvalidOperationException(kEnumerationNotPositioned));
    return self->_current;
}

// ---- Hashtable ----
void Hashtable_ctor(ManagedDictionary*, const MethodRecord*) {}

void Hashtable_Add(ManagedDictionary* self, ManagedObjectHeader* key, ManagedObjectHeader* value, const MethodRecord*)
{
    Dictionary_Add<Ref, Ref>(self, key, value);
}

ManagedObjectHeader* Hashtable_get_Item(ManagedDictionary* self, ManagedObjectHeader* key, const MethodRecord*)
{
    NullCheck(self);
    const int32_t found = Dictionary_FindEntry<Ref>(self, key);
    return found >= 0 ? self->_values->At<Ref>(found) : nullptr;
}

void Hashtable_set_Item(ManagedDictionary* self, ManagedObjectHeader* key, ManagedObjectHeader* value, const MethodRecord*)
{
    Dictionary_set_Item<Ref, Ref>(self, key, value);
}

int32_t Hashtable_get_Count(ManagedDictionary* self, const MethodRecord*) { return Dictionary_get_Count(self); }
ManagedBool Hashtable_ContainsKey(ManagedDictionary* self, ManagedObjectHeader* key, const MethodRecord*) { return Dictionary_ContainsKey<Ref>(self, key); }
void Hashtable_Remove(ManagedDictionary* self, ManagedObjectHeader* key, const MethodRecord*) { Dictionary_Remove<Ref, Ref>(self, key); }

void Hashtable_Clear(ManagedDictionary* self, const MethodRecord*)
{
    NullCheck(self);
    self->_buckets = self->_hashes = self->_next = self->_keys = self->_values = nullptr;
    self->_count = self->_freeList = self->_freeCount = 0;
    ++self->_version;
}

ManagedObjectHeader* Hashtable_GetEnumerator(ManagedDictionary* self, const MethodRecord*)
{
    NullCheck(self);
    auto* enumerator = static_cast<ManagedHashtableEnumerator*>(NewManagedObject(&HashtableEnumerator_Class));
    enumerator->_hashtable = self;
    enumerator->_version = self->_version;
    return enumerator;
}

ManagedBool HashtableEnumerator_MoveNext(ManagedHashtableEnumerator* self, const MethodRecord*)
{
    NullCheck(self);
    ManagedDictionary* table = self->_hashtable;
    CheckVersion(self->_version, table->_version);
    // Entries are visited by index: insertion order, a removed entry's hole skipped.
    while (self->_next < table->_count)
    {
        const int32_t entry = self->_next++;
        if (table->_hashes->At<int32_t>(entry) < 0)
            continue;
        self->_currentKey = table->_keys->At<Ref>(entry);
        self->_currentValue = table->_values->At<Ref>(entry);
        self->_positioned = 1;
        return 1;
    }
    self->_positioned = 0;
    self->_currentKey = self->_currentValue = nullptr;
    return 0;
}

ManagedObjectHeader* HashtableEnumerator_get_Key(ManagedHashtableEnumerator* self, const MethodRecord*)
{
    NullCheck(self);
    RequirePositioned(self);
    return self->_currentKey;
}

ManagedObjectHeader* HashtableEnumerator_get_Value(ManagedHashtableEnumerator* self, const MethodRecord*)
{
    NullCheck(self);
    RequirePositioned(self);
    return self->_currentValue;
}

void DefineNonGenericCollectionClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, ICollection_Class, "System.Collections", "ICollection", nullptr, 0)
        .Interface()
        .Method(s_ICollectionGetCount)
        .Implements(&IEnumerable_Class, 0);
    {
        ManagedClassBuilder list(image, IList_Class, "System.Collections", "IList", nullptr, 0);
        list.Interface();
        for (MethodRecord& method : s_IListMethods)
            list.Method(method);
        list.Implements(&ICollection_Class, 0).Implements(&IEnumerable_Class, 0);
    }
    {
        ManagedClassBuilder dictionary(image, IDictionary_Class, "System.Collections", "IDictionary", nullptr, 0);
        dictionary.Interface();
        for (MethodRecord& method : s_IDictionaryMethods)
            dictionary.Method(method);
        dictionary.Implements(&ICollection_Class, 0).Implements(&IEnumerable_Class, 0);
    }
    {
        ManagedClassBuilder enumerator(image, IDictionaryEnumerator_Class, "System.Collections", "IDictionaryEnumerator", nullptr, 0);
        enumerator.Interface();
        for (MethodRecord& method : s_IDictionaryEnumeratorMethods)
            enumerator.Method(method);
        enumerator.Implements(&IEnumerator_Class, 0);
    }

    ManagedClassBuilder(image, DictionaryEntry_Class, "System.Collections", "DictionaryEntry", &ValueType_Class, 0)
        .ValueType(sizeof(ManagedDictionaryEntry), alignof(ManagedDictionaryEntry))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("_key", uint32_t(ManagedBox::kValueOffset + offsetof(ManagedDictionaryEntry, _key)), kTypeObject, &Object_Class, kFieldAttrPrivate)
        .Field("_value", uint32_t(ManagedBox::kValueOffset + offsetof(ManagedDictionaryEntry, _value)), kTypeObject, &Object_Class, kFieldAttrPrivate)
        .Method(s_EntryGetKey)
        .Method(s_EntryGetValue);

    // List`1's field order, so that the list bodies find the items at kListItemsField.
    ManagedClassBuilder(image, ArrayList_Class, "System.Collections", "ArrayList", &Object_Class, sizeof(ManagedList))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("_defaultCapacity", 0, kTypeI4, &Int32_Class, kFieldAttrPrivate | kFieldAttrStatic | kFieldAttrLiteral)
        .Field("_items", offsetof(ManagedList, _items), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Field("_size", offsetof(ManagedList, _size), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_version", offsetof(ManagedList, _version), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_syncRoot", offsetof(ManagedList, _syncRoot), kTypeObject, &Object_Class, kFieldAttrPrivate | kFieldAttrNotSerialized)
        .Method(s_ListCtor)
        .Virtual(kEnumerableSlot, s_ListGetEnumerator)
        .Virtual(kCollectionSlot, s_ListGetCount)
        .Virtual(kListSlot + kListGetItem, s_ListGetItem)
        .Virtual(kListSlot + kListSetItem, s_ListSetItem)
        .Virtual(kListSlot + kListAdd, s_ListAdd)
        .Virtual(kListSlot + kListContains, s_ListContains)
        .Virtual(kListSlot + kListClear, s_ListClear)
        .Virtual(kListSlot + kListIndexOf, s_ListIndexOf)
        .Virtual(kListSlot + kListRemove, s_ListRemove)
        .Virtual(kListSlot + kListRemoveAt, s_ListRemoveAt)
        .Implements(&IEnumerable_Class, kEnumerableSlot)
        .Implements(&ICollection_Class, kCollectionSlot)
        .Implements(&IList_Class, kListSlot);
    // ArrayList's storage and field order: the list bodies serve it too.
    ManagedClassBuilder(image, Stack_Class, "System.Collections", "Stack", &Object_Class, sizeof(ManagedList))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("_defaultCapacity", 0, kTypeI4, &Int32_Class, kFieldAttrPrivate | kFieldAttrStatic | kFieldAttrLiteral)
        .Field("_array", offsetof(ManagedList, _items), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Field("_size", offsetof(ManagedList, _size), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_version", offsetof(ManagedList, _version), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_syncRoot", offsetof(ManagedList, _syncRoot), kTypeObject, &Object_Class, kFieldAttrPrivate | kFieldAttrNotSerialized)
        .Method(s_StackCtor)
        .Method(s_StackPush)
        .Method(s_StackPop)
        .Method(s_StackPeek)
        .Method(s_StackGetCount)
        .Method(s_StackClear)
        .Method(s_StackContains);
    ManagedClassBuilder(image, Queue_Class, "System.Collections", "Queue", &Object_Class, sizeof(ManagedQueue))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("_array", offsetof(ManagedQueue, _array), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Field("_head", offsetof(ManagedQueue, _head), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_tail", offsetof(ManagedQueue, _tail), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_size", offsetof(ManagedQueue, _size), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_version", offsetof(ManagedQueue, _version), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Method(s_QueueCtor)
        .Method(s_QueueEnqueue)
        .Method(s_QueueDequeue)
        .Method(s_QueuePeek)
        .Method(s_QueueGetCount)
        .Method(s_QueueClear)
        .Method(s_QueueContains)
        .Method(s_QueueToArray);
    ManagedClassBuilder(image, ArrayListEnumerator_Class, "System.Collections", "ArrayList/ArrayListEnumeratorSimple", &Object_Class,
                        sizeof(ManagedArrayListEnumerator))
        .Sealed()
        .Field("_list", offsetof(ManagedArrayListEnumerator, _list), kTypeClass, &ArrayList_Class, kFieldAttrPrivate)
        .Field("_current", offsetof(ManagedArrayListEnumerator, _current), kTypeObject, &Object_Class, kFieldAttrPrivate)
        .Field("_index", offsetof(ManagedArrayListEnumerator, _index), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_version", offsetof(ManagedArrayListEnumerator, _version), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Virtual(kEnumeratorSlot + int32_t(kEnumeratorMoveNext), s_ListEnumMoveNext)
        .Virtual(kEnumeratorSlot + int32_t(kEnumeratorGetCurrent), s_ListEnumGetCurrent)
        .Virtual(kEnumeratorSlot + int32_t(kEnumeratorReset), s_ListEnumReset)
        .Implements(&IEnumerator_Class, kEnumeratorSlot);

    // Dictionary`2's field order, so that the dictionary bodies find keys and values.
    ManagedClassBuilder(image, Hashtable_Class, "System.Collections", "Hashtable", &Object_Class, sizeof(ManagedDictionary))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("_buckets", offsetof(ManagedDictionary, _buckets), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Field("_hashes", offsetof(ManagedDictionary, _hashes), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Field("_next", offsetof(ManagedDictionary, _next), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Field("_keys", offsetof(ManagedDictionary, _keys), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Field("_values", offsetof(ManagedDictionary, _values), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Field("_count", offsetof(ManagedDictionary, _count), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_freeList", offsetof(ManagedDictionary, _freeList), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_freeCount", offsetof(ManagedDictionary, _freeCount), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_version", offsetof(ManagedDictionary, _version), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_comparer", offsetof(ManagedDictionary, _comparer), kTypeObject, &Object_Class, kFieldAttrPrivate)
        .Method(s_TableCtor)
        .Method(s_TableContainsKey)
        .Virtual(kEnumerableSlot, s_TableEnumerableGetEnumerator)
        .Virtual(kCollectionSlot, s_TableGetCount)
        .Virtual(kDictionarySlot + kDictionaryGetItem, s_TableGetItem)
        .Virtual(kDictionarySlot + kDictionarySetItem, s_TableSetItem)
        .Virtual(kDictionarySlot + kDictionaryAdd, s_TableAdd)
        .Virtual(kDictionarySlot + kDictionaryContains, s_TableContains)
        .Virtual(kDictionarySlot + kDictionaryRemove, s_TableRemove)
        .Virtual(kDictionarySlot + kDictionaryClear, s_TableClear)
        .Virtual(kDictionarySlot + kDictionaryGetEnumerator, s_TableGetEnumerator)
        .Implements(&IEnumerable_Class, kEnumerableSlot)
        .Implements(&ICollection_Class, kCollectionSlot)
        .Implements(&IDictionary_Class, kDictionarySlot);
    ManagedClassBuilder(image, HashtableEnumerator_Class, "System.Collections", "Hashtable/HashtableEnumerator", &Object_Class,
                        sizeof(ManagedHashtableEnumerator))
        .Sealed()
        .Field("_hashtable", offsetof(ManagedHashtableEnumerator, _hashtable), kTypeClass, &Hashtable_Class, kFieldAttrPrivate)
        .Field("_currentKey", offsetof(ManagedHashtableEnumerator, _currentKey), kTypeObject, &Object_Class, kFieldAttrPrivate)
        .Field("_currentValue", offsetof(ManagedHashtableEnumerator, _currentValue), kTypeObject, &Object_Class, kFieldAttrPrivate)
        .Field("_next", offsetof(ManagedHashtableEnumerator, _next), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_version", offsetof(ManagedHashtableEnumerator, _version), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_positioned", offsetof(ManagedHashtableEnumerator, _positioned), kTypeBoolean, &Boolean_Class, kFieldAttrPrivate)
        .Virtual(kEnumeratorSlot + int32_t(kEnumeratorMoveNext), s_TableEnumMoveNext)
        .Virtual(kEnumeratorSlot + int32_t(kEnumeratorGetCurrent), s_TableEnumGetCurrent)
        .Virtual(kEnumeratorSlot + int32_t(kEnumeratorReset), s_TableEnumReset)
        .Virtual(kDictionaryEnumeratorSlot + kDictionaryEnumeratorGetKey, s_TableEnumGetKey)
        .Virtual(kDictionaryEnumeratorSlot + kDictionaryEnumeratorGetValue, s_TableEnumGetValue)
        .Virtual(kDictionaryEnumeratorSlot + kDictionaryEnumeratorGetEntry, s_TableEnumGetEntry)
        .Implements(&IEnumerator_Class, kEnumeratorSlot)
        .Implements(&IDictionaryEnumerator_Class, kDictionaryEnumeratorSlot);
}
