// System.Collections' non-generic collections: ArrayList, Stack, Queue and Hashtable with their enumerators and
// DictionaryEntry, and the interfaces ICollection, IList, IDictionary and IDictionaryEnumerator.
// ArrayList shares List`1's layout and Hashtable Dictionary`2's (GenericCollections.h), with
// object[] storage; a Hashtable enumerates its entries by slot: in insertion order until a removal
// frees a slot that a later entry takes. Compiled code and the engine's conversions call the
// functions below directly.
#pragma once
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"

extern ManagedClassRecord ICollection_Class;
extern ManagedClassRecord IDictionaryEnumerator_Class;
extern ManagedClassRecord DictionaryEntry_Class;
extern ManagedClassRecord ArrayListEnumerator_Class;
extern ManagedClassRecord HashtableEnumerator_Class;
extern ManagedClassRecord Stack_Class;
extern ManagedClassRecord Queue_Class;

// Interface method indices (each interface's methods in declaration order).
enum CollectionInterfaceMethods
{
    kCollectionGetCount = 0,
    kListGetItem = 0,
    kListSetItem,
    kListAdd,
    kListContains,
    kListClear,
    kListIndexOf,
    kListRemove,
    kListRemoveAt,
    kListMethodCount,
    kDictionaryGetItem = 0,
    kDictionarySetItem,
    kDictionaryAdd,
    kDictionaryContains,
    kDictionaryRemove,
    kDictionaryClear,
    kDictionaryGetEnumerator,
    kDictionaryMethodCount,
    kDictionaryEnumeratorGetKey = 0,
    kDictionaryEnumeratorGetValue,
    kDictionaryEnumeratorGetEntry
};

struct ManagedDictionaryEntry
{
    ManagedObjectHeader* _key;
    ManagedObjectHeader* _value;
};

// Both enumerators fail with InvalidOperationException once their collection changed.
struct ManagedArrayListEnumerator : ManagedObjectHeader
{
    ManagedList* _list;
    ManagedObjectHeader* _current;
    int32_t _index;  // -1 before the first MoveNext
    int32_t _version;
};

struct ManagedHashtableEnumerator : ManagedObjectHeader
{
    ManagedDictionary* _hashtable;
    ManagedObjectHeader* _currentKey;
    ManagedObjectHeader* _currentValue;
    int32_t _next;  // the next entry to look at
    int32_t _version;
    ManagedBool _positioned;
};

// ArrayList
void ArrayList_ctor(ManagedList* self, const MethodRecord* method);
// The index the item was stored at.
int32_t ArrayList_Add(ManagedList* self, ManagedObjectHeader* item, const MethodRecord* method);
// An index outside the list raises ArgumentOutOfRangeException.
ManagedObjectHeader* ArrayList_get_Item(ManagedList* self, int32_t index, const MethodRecord* method);
void ArrayList_set_Item(ManagedList* self, int32_t index, ManagedObjectHeader* item, const MethodRecord* method);
int32_t ArrayList_get_Count(ManagedList* self, const MethodRecord* method);
void ArrayList_Clear(ManagedList* self, const MethodRecord* method);
// Items compare with their Equals (null equals null).
ManagedBool ArrayList_Contains(ManagedList* self, ManagedObjectHeader* item, const MethodRecord* method);
int32_t ArrayList_IndexOf(ManagedList* self, ManagedObjectHeader* item, const MethodRecord* method);
void ArrayList_Remove(ManagedList* self, ManagedObjectHeader* item, const MethodRecord* method);
void ArrayList_RemoveAt(ManagedList* self, int32_t index, const MethodRecord* method);
ManagedObjectHeader* ArrayList_GetEnumerator(ManagedList* self, const MethodRecord* method);

// Stack, on ArrayList's storage with the top as the last item: Pop and Peek of an empty stack
// raise InvalidOperationException "Stack empty.".
void Stack_ctor(ManagedList* self, const MethodRecord* method);
void Stack_Push(ManagedList* self, ManagedObjectHeader* item, const MethodRecord* method);
ManagedObjectHeader* Stack_Pop(ManagedList* self, const MethodRecord* method);
ManagedObjectHeader* Stack_Peek(ManagedList* self, const MethodRecord* method);
int32_t Stack_get_Count(ManagedList* self, const MethodRecord* method);
void Stack_Clear(ManagedList* self, const MethodRecord* method);
ManagedBool Stack_Contains(ManagedList* self, ManagedObjectHeader* item, const MethodRecord* method);

// Queue: a ring over an object[] that doubles when full. Dequeue and Peek of an empty queue
// raise InvalidOperationException "Queue empty.".
struct ManagedQueue : ManagedObjectHeader
{
    ManagedArray* _array;  // object[]
    int32_t _head;         // the first item
    int32_t _tail;         // where the next item goes
    int32_t _size;
    int32_t _version;
};

void Queue_ctor(ManagedQueue* self, const MethodRecord* method);
void Queue_Enqueue(ManagedQueue* self, ManagedObjectHeader* item, const MethodRecord* method);
ManagedObjectHeader* Queue_Dequeue(ManagedQueue* self, const MethodRecord* method);
ManagedObjectHeader* Queue_Peek(ManagedQueue* self, const MethodRecord* method);
int32_t Queue_get_Count(ManagedQueue* self, const MethodRecord* method);
void Queue_Clear(ManagedQueue* self, const MethodRecord* method);
// Items compare with their Equals (null equals null).
ManagedBool Queue_Contains(ManagedQueue* self, ManagedObjectHeader* item, const MethodRecord* method);
// A new object[] of the items, the first first.
ManagedArray* Queue_ToArray(ManagedQueue* self, const MethodRecord* method);

// Hashtable: keys hash and compare through their GetHashCode and Equals; a null key raises
// ArgumentNullException, Add of a key already present ArgumentException.
void Hashtable_ctor(ManagedDictionary* self, const MethodRecord* method);
void Hashtable_Add(ManagedDictionary* self, ManagedObjectHeader* key, ManagedObjectHeader* value, const MethodRecord* method);
// Null for a key that is not there.
ManagedObjectHeader* Hashtable_get_Item(ManagedDictionary* self, ManagedObjectHeader* key, const MethodRecord* method);
void Hashtable_set_Item(ManagedDictionary* self, ManagedObjectHeader* key, ManagedObjectHeader* value, const MethodRecord* method);
int32_t Hashtable_get_Count(ManagedDictionary* self, const MethodRecord* method);
ManagedBool Hashtable_ContainsKey(ManagedDictionary* self, ManagedObjectHeader* key, const MethodRecord* method);
void Hashtable_Remove(ManagedDictionary* self, ManagedObjectHeader* key, const MethodRecord* method);
void Hashtable_Clear(ManagedDictionary* self, const MethodRecord* method);
// An IDictionaryEnumerator over the entries, by slot.
ManagedObjectHeader* Hashtable_GetEnumerator(ManagedDictionary* self, const MethodRecord* method);

// The enumerators' members, for callers that hold the concrete class.
ManagedBool ArrayListEnumerator_MoveNext(ManagedArrayListEnumerator* self, const MethodRecord* method);
ManagedObjectHeader* ArrayListEnumerator_get_Current(ManagedArrayListEnumerator* self, const MethodRecord* method);
ManagedBool HashtableEnumerator_MoveNext(ManagedHashtableEnumerator* self, const MethodRecord* method);
ManagedObjectHeader* HashtableEnumerator_get_Key(ManagedHashtableEnumerator* self, const MethodRecord* method);
ManagedObjectHeader* HashtableEnumerator_get_Value(ManagedHashtableEnumerator* self, const MethodRecord* method);
