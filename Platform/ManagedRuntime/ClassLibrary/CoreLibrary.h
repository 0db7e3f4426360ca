// The standard managed class library ("mscorlib"): class records and instance layouts of the
// classes compiled code and the runtime use directly.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

struct ManagedImage;

// System
extern ManagedClassRecord Object_Class;
extern ManagedClassRecord ValueType_Class;
extern ManagedClassRecord Enum_Class;
extern ManagedClassRecord Attribute_Class;
extern ManagedClassRecord Array_Class;
extern ManagedClassRecord String_Class;
extern ManagedClassRecord Type_Class;
extern ManagedClassRecord Delegate_Class;
extern ManagedClassRecord MulticastDelegate_Class;
extern ManagedClassRecord Nullable_Class;
extern ManagedClassRecord Void_Class;
extern ManagedClassRecord Boolean_Class;
extern ManagedClassRecord Char_Class;
extern ManagedClassRecord SByte_Class;
extern ManagedClassRecord Byte_Class;
extern ManagedClassRecord Int16_Class;
extern ManagedClassRecord UInt16_Class;
extern ManagedClassRecord Int32_Class;
extern ManagedClassRecord UInt32_Class;
extern ManagedClassRecord Int64_Class;
extern ManagedClassRecord UInt64_Class;
extern ManagedClassRecord Single_Class;
extern ManagedClassRecord Double_Class;
extern ManagedClassRecord IntPtr_Class;
extern ManagedClassRecord UIntPtr_Class;
extern ManagedClassRecord DateTime_Class;
extern ManagedClassRecord IDisposable_Class;
extern ManagedClassRecord AsyncCallback_Class;
extern ManagedClassRecord IAsyncResult_Class;
extern ManagedClassRecord AsyncResult_Class;
// System.Collections
extern ManagedClassRecord IEnumerator_Class;
extern ManagedClassRecord IEnumerable_Class;
extern ManagedClassRecord IList_Class;
extern ManagedClassRecord IDictionary_Class;
extern ManagedClassRecord ArrayList_Class;
extern ManagedClassRecord Hashtable_Class;
// System.Collections.Generic
extern ManagedClassRecord IEnumeratorOfT_Class;
extern ManagedClassRecord IEnumerableOfT_Class;
extern ManagedClassRecord List_Class;
extern ManagedClassRecord Dictionary_Class;
// System.Text
extern ManagedClassRecord StringBuilder_Class;
// Exceptions (System unless noted)
extern ManagedClassRecord Exception_Class;
extern ManagedClassRecord SystemException_Class;
extern ManagedClassRecord NullReferenceException_Class;
extern ManagedClassRecord IndexOutOfRangeException_Class;
extern ManagedClassRecord ArrayTypeMismatchException_Class;
extern ManagedClassRecord InvalidCastException_Class;
extern ManagedClassRecord MemberAccessException_Class;
extern ManagedClassRecord MissingMemberException_Class;
extern ManagedClassRecord MissingMethodException_Class;
extern ManagedClassRecord MarshalDirectiveException_Class;  // System.Runtime.InteropServices
extern ManagedClassRecord ExecutionEngineException_Class;
extern ManagedClassRecord ArithmeticException_Class;
extern ManagedClassRecord OverflowException_Class;
extern ManagedClassRecord TypeInitializationException_Class;
extern ManagedClassRecord ArgumentException_Class;
extern ManagedClassRecord ArgumentNullException_Class;
extern ManagedClassRecord ArgumentOutOfRangeException_Class;
extern ManagedClassRecord InvalidOperationException_Class;
extern ManagedClassRecord NotSupportedException_Class;
extern ManagedClassRecord KeyNotFoundException_Class;     // System.Collections.Generic
extern ManagedClassRecord SecurityException_Class;
extern ManagedClassRecord OutOfMemoryException_Class;        // System.Security

// Virtual slots beyond System.Object's.
enum CoreLibrarySlots
{
    // IDisposable, IEnumerator, IEnumerable and the generic enumerator interfaces: method indices.
    kDisposableDispose = 0,
    kEnumeratorMoveNext = 0,
    kEnumeratorGetCurrent = 1,
    kEnumeratorReset = 2,
    kEnumerableGetEnumerator = 0,
    // Exception: get_Message.
    kSlotExceptionGetMessage = 4,
    kExceptionVirtualSlotCount = 5
};

// System.Type (a runtime type): the class it stands for.
struct ManagedSystemType : ManagedObjectHeader
{
    ManagedClassRecord* typeHandle;
};

struct ManagedStringBuilder : ManagedObjectHeader
{
    ManagedArray* m_ChunkChars;  // char[]
    int32_t m_ChunkLength;
    int32_t m_MaxCapacity;
};

// System.Runtime.Remoting.Messaging.AsyncResult, as the asynchronous delegate calls use it.
struct ManagedAsyncResultObject : ManagedObjectHeader
{
    ManagedDelegate* asyncDelegate;
    ManagedObjectHeader* asyncState;
    ManagedDelegate* callback;
    ManagedObjectHeader* result;
    ManagedException* exception;
    ManagedArray* arguments;  // object[]: the argument pointers, as IntPtr values
    void* waitHandle;         // the runtime's completion record
    ManagedBool completed;
};

ManagedImage* GetCoreLibraryImage();

// The class of a primitive type code (kTypeBoolean to kTypeR8), kTypeString or kTypeObject; null
// for the codes that name their class elsewhere (classes, value types, arrays, generic instances).
ManagedClassRecord* ClassOfPrimitiveTypeCode(uint8_t typeCode);

// Exception constructors of the class library.
void Exception_ctor(ManagedException* self, const MethodRecord* method);
void Exception_ctor_String(ManagedException* self, ManagedString* message, const MethodRecord* method);
ManagedString* Exception_get_Message(ManagedException* self, const MethodRecord* method);
// The default constructor of one of the exception classes above (sets its default message).
void RunExceptionDefaultConstructor(ManagedException* exception);
