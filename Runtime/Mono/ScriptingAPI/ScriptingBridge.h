// The one layer through which engine code reaches the managed runtime: thin Scripting* functions
// over the runtime's operations, the fixed wrapper layout, raising exceptions toward scripts, and
// managed stack traces for log messages and exceptions.
#pragma once
#include <cstdint>
#include <string>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class Object;
class UTF16String;

typedef ManagedClassRecord* ScriptingClassPtr;
typedef const MethodRecord* ScriptingMethodPtr;
typedef const FieldRecord* ScriptingFieldPtr;
typedef ManagedImage* ScriptingImagePtr;
typedef ManagedObjectHeader* ScriptingObject;
typedef ManagedString* ScriptingStringPtr;
typedef ManagedArray* ScriptingArrayPtr;
typedef ManagedException* ScriptingExceptionPtr;
typedef ManagedThread* ScriptingThreadPtr;
// The runtime has one domain; the handle only names it.
typedef void* ScriptingDomainPtr;

// Every engine wrapper (VexelEngine.Object and its subclasses) starts with this layout.
struct ScriptingObjectWrapper : ManagedObjectHeader
{
    int32_t instanceID;
    int32_t padding;
    Object* cachedPtr;
};
static_assert(offsetof(ScriptingObjectWrapper, instanceID) == 16);
static_assert(offsetof(ScriptingObjectWrapper, cachedPtr) == 24);

// Wrappers whose first field is a native record (Coroutine, AsyncOperation, WWW).
struct ScriptingNativeRecordWrapper : ManagedObjectHeader
{
    void* nativeRecord;
};
static_assert(offsetof(ScriptingNativeRecordWrapper, nativeRecord) == 16);

// Transfer flag: the wrapper is wanted on the loading thread.
enum { kScriptingTransferOnLoadingThread = 0x800000 };

// Objects
ScriptingObject ScriptingObjectNew(ScriptingClassPtr klass);
ScriptingObject ScriptingObjectNewForClassID(int classID);
void ScriptingObjectRunDefaultConstructor(ScriptingObject object, ScriptingExceptionPtr* exception);
void ScriptingObjectInit(ScriptingObject object);
void ScriptingRunConstructorAndLog(ScriptingObject object);
inline ScriptingClassPtr ScriptingObjectGetClass(ScriptingObject object) { return object->klass; }
inline ScriptingMethodPtr ScriptingObjectGetVirtualMethod(ScriptingMethodPtr method, ScriptingObject object) { return GetVirtualMethod(object, method); }
inline ScriptingObject ScriptingBox(ScriptingClassPtr klass, const void* value) { return BoxValue(klass, value); }
inline void* ScriptingUnbox(ScriptingObject object) { return UnboxValue(object); }
inline InstanceID ScriptingObjectGetInstanceID(ScriptingObject wrapper)
{
    return wrapper != nullptr ? static_cast<ScriptingObjectWrapper*>(wrapper)->instanceID : 0;
}
inline void ScriptingObjectSetInstanceID(ScriptingObject wrapper, InstanceID id) { static_cast<ScriptingObjectWrapper*>(wrapper)->instanceID = id; }
inline Object* ScriptingObjectGetCachedPtr(ScriptingObject wrapper)
{
    return wrapper != nullptr ? static_cast<ScriptingObjectWrapper*>(wrapper)->cachedPtr : nullptr;
}
inline void ScriptingObjectSetCachedPtr(ScriptingObject wrapper, Object* object) { static_cast<ScriptingObjectWrapper*>(wrapper)->cachedPtr = object; }
inline ScriptingObject ScriptingNullObject() { return nullptr; }
ScriptingObject ScriptingWrapperForInstanceID(InstanceID id, int transferFlags);

// Classes
// The class in the named assembly (the core library or a loaded one, its file name matched without
// regard to case); when that has none, the core library's, then the first loaded assembly's in load order.
ScriptingClassPtr ScriptingFindClass(const char* assemblyName, const char* namespaze, const char* name);
inline ScriptingClassPtr ScriptingClassFromName(ScriptingImagePtr image, const char* namespaze, const char* name) { return ClassFromName(image, namespaze, name); }
inline ScriptingImagePtr ScriptingGetCorlib() { return GetCorlibImage(); }
inline ScriptingImagePtr ScriptingClassGetImage(ScriptingClassPtr klass) { return klass->image; }
inline const char* ScriptingClassGetName(ScriptingClassPtr klass) { return klass->name; }
inline const char* ScriptingClassGetNamespace(ScriptingClassPtr klass) { return klass->namespaze; }
const char* ScriptingClassGetAssemblyName(ScriptingClassPtr klass);
inline ScriptingClassPtr ScriptingClassGetParent(ScriptingClassPtr klass) { return klass->parent; }
inline bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr other) { return ClassIsSubclassOf(klass, other); }
bool ScriptingClassHasParent(ScriptingClassPtr klass, ScriptingClassPtr other);
inline bool ScriptingClassIsValueType(ScriptingClassPtr klass) { return klass->IsValueType(); }
inline bool ScriptingClassIsEnum(ScriptingClassPtr klass) { return klass->HasFlag(kClassEnum); }
inline bool ScriptingClassIsAbstract(ScriptingClassPtr klass) { return (klass->typeAttributes & kTypeAttrAbstract) != 0; }
inline bool ScriptingClassIsInterfaceOrGenericParameter(ScriptingClassPtr klass) { return klass->HasFlag(kClassInterface | kClassGenericParameter); }
inline bool ScriptingClassIsGenericDefinition(ScriptingClassPtr klass) { return klass->HasFlag(kClassGenericDefinition); }
inline bool ScriptingClassIsGenericInstance(ScriptingClassPtr klass) { return klass->HasFlag(kClassGenericInstance); }
inline uint32_t ScriptingClassGetFlags(ScriptingClassPtr klass) { return klass->typeAttributes; }
inline uint32_t ScriptingClassGetInstanceSize(ScriptingClassPtr klass) { EnsureClassLayout(klass); return klass->instanceSize; }
inline uint32_t ScriptingClassGetElementSize(ScriptingClassPtr arrayClass) { return arrayClass->elementSize; }
inline uint32_t ScriptingClassGetArrayElementSize(ScriptingClassPtr klass) { return ClassGetArrayElementSize(klass); }
inline ScriptingObject ScriptingClassGetSystemType(ScriptingClassPtr klass) { return klass != nullptr ? TypeFromHandle(klass) : nullptr; }
inline ScriptingClassPtr ScriptingSystemTypeToClass(ScriptingObject type) { return type != nullptr ? ClassFromSystemType(type) : nullptr; }
inline ScriptingClassPtr ScriptingArrayClassOf(ScriptingClassPtr elementClass) { return ArrayClassOf(elementClass); }
inline bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attribute) { return ClassHasAttribute(klass, attribute); }
inline ScriptingFieldPtr ScriptingClassGetFieldByName(ScriptingClassPtr klass, const char* name) { return FindField(klass, name); }
// Search flags: 1 instance only, 2 static only, 4 no parameters only, 8 this class only.
ScriptingMethodPtr ScriptingClassFindMethod(ScriptingClassPtr klass, const char* name, int32_t parameterCount, uint32_t searchFlags);
inline ScriptingMethodPtr ScriptingClassGetMethod(ScriptingClassPtr klass, const char* name, int32_t parameterCount = -1)
{
    return ScriptingClassFindMethod(klass, name, parameterCount, 0);
}
bool ScriptingClassIsGenericList(ScriptingClassPtr klass);
ScriptingFieldPtr ScriptingGenericListItemsField(ScriptingClassPtr klass);

// Methods and fields
inline const char* ScriptingMethodGetName(ScriptingMethodPtr method) { return method->name; }
inline int32_t ScriptingMethodGetParamCount(ScriptingMethodPtr method) { return method->parameterCount; }
inline ScriptingClassPtr ScriptingMethodGetParamClass(ScriptingMethodPtr method, int32_t index) { return method->parameterClasses != nullptr ? method->parameterClasses[index] : nullptr; }
inline ScriptingClassPtr ScriptingMethodGetReturnClass(ScriptingMethodPtr method) { return method->returnClass; }
inline ScriptingClassPtr ScriptingMethodGetClass(ScriptingMethodPtr method) { return method->declaringClass; }
inline bool ScriptingMethodIsInstance(ScriptingMethodPtr method) { return !method->IsStatic(); }
inline bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attribute) { return MethodHasAttribute(method, attribute); }
inline const char* ScriptingFieldGetName(ScriptingFieldPtr field) { return field->name; }
inline int32_t ScriptingFieldGetTypeKind(ScriptingFieldPtr field) { return field->typeCode; }
inline ScriptingClassPtr ScriptingFieldGetTypeClass(ScriptingFieldPtr field) { return field->fieldClass; }
inline ScriptingClassPtr ScriptingFieldGetParent(ScriptingFieldPtr field) { return field->declaringClass; }
inline uint32_t ScriptingFieldGetOffset(ScriptingFieldPtr field) { return field->offset; }
inline uint32_t ScriptingFieldGetFlags(ScriptingFieldPtr field) { return field->attributes; }
inline bool ScriptingFieldIsPublic(uint32_t fieldAttributes) { return (fieldAttributes & 0xF) == kFieldAttrPublic; }
inline bool ScriptingFieldHasAttribute(ScriptingFieldPtr field, ScriptingClassPtr attribute) { return FieldHasAttribute(field, attribute); }

// Strings and arrays
inline ScriptingStringPtr ScriptingStringNew(const char* text) { return StringFromUtf8(text); }
inline ScriptingStringPtr ScriptingStringNewLength(const char* text, size_t byteCount) { return StringFromUtf8Length(text, byteCount); }
EngineString ScriptingStringToUtf8(ScriptingStringPtr string);
inline bool ScriptingStringRefIsNull(ScriptingStringPtr string) { return string == nullptr; }
// The UTF-16 string borrows a non-empty managed string's characters (an owned old buffer is freed);
// a null or empty one leaves it empty. The managed string must stay referenced while it is used.
void ScriptingStringToUTF16(ScriptingStringPtr string, UTF16String& out);
inline EngineString ScriptingStringRefToUtf8(ScriptingStringPtr string) { return ScriptingStringToUtf8(string); }
inline void ScriptingStringRefSet(ScriptingStringPtr* slot, ScriptingStringPtr string) { *slot = string; }
// The runtime derives the element size from the class; the given size is only the caller's.
inline ScriptingArrayPtr ScriptingArrayNew(ScriptingClassPtr elementClass, uint32_t elementSize, int32_t length)
{
    (void)elementSize;
    return NewManagedArray(ArrayClassOf(elementClass), length);
}
inline int32_t GetScriptingArrayLength(ScriptingArrayPtr array) { return array != nullptr ? array->GetLength() : 0; }
inline uint32_t ScriptingArrayLengthUnsigned(ScriptingArrayPtr array) { return static_cast<uint32_t>(array->length); }
inline void* ScriptingArrayElementPtr(ScriptingArrayPtr array, int32_t index, uint32_t elementSize)
{
    return static_cast<char*>(array->Elements()) + static_cast<size_t>(index) * elementSize;
}
inline ScriptingObject* ScriptingArrayElementRef(ScriptingArrayPtr array, int32_t index) { return &array->At<ScriptingObject>(static_cast<uint32_t>(index)); }
inline void ScriptingArraySetRef(ScriptingArrayPtr array, int32_t index, ScriptingObject value) { array->At<ScriptingObject>(static_cast<uint32_t>(index)) = value; }
inline ScriptingObject ScriptingArrayGetRef(ScriptingArrayPtr array, int32_t index) { return array->At<ScriptingObject>(static_cast<uint32_t>(index)); }

// Collector handles, domain and threads
uint32_t ScriptingGCHandleNew(ScriptingObject object);
void ScriptingGCHandleFree(uint32_t handle);
ScriptingObject ScriptingGCHandleGetTarget(uint32_t handle);
ScriptingDomainPtr ScriptingGetDomain();
inline ScriptingThreadPtr ScriptingThreadIsAttached() { return ManagedThreadCurrent(); }
ScriptingThreadPtr ScriptingThreadAttach(ScriptingDomainPtr domain);
inline void ScriptingThreadDetach(ScriptingThreadPtr thread) { ManagedThreadDetach(thread); }
void ScriptingCollectGarbage();

// Invocation: with convert the arguments are boxed objects that are unboxed for value parameters.
ScriptingObject ScriptingInvokeMethod(ScriptingMethodPtr method, void* target, void** arguments, int32_t argumentCount,
                                      ScriptingExceptionPtr* exception, bool convert);
inline ScriptingObject ScriptingInvokeMethodDirect(ScriptingMethodPtr method, void* target, void** arguments, ScriptingExceptionPtr* exception)
{
    return InvokeMethod(method, target, arguments, exception);
}

// Raising exceptions toward scripts: none returns.
[[noreturn]] void ScriptingRaiseManagedException(const char* namespaze, const char* name, const char* format, ...) __attribute__((format(printf, 3, 4)));
[[noreturn]] void ScriptingRaiseNullReferenceException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void ScriptingRaiseNullExceptionForObject();
[[noreturn]] void ScriptingRaiseOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void ScriptingRaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void ScriptingRaiseInvalidOperationException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void ScriptingRaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void ScriptingRaiseEngineException(const char* format, ...) __attribute__((format(printf, 1, 2)));
template<class T>
inline T* ScriptingCheckNotNull(T* pointer)
{
    if (pointer == nullptr)
        ScriptingRaiseNullReferenceException("(null)");
    return pointer;
}

// Exception message buffer: longer messages are cut to one byte less.
enum { kScriptingExceptionMessageBufferSize = 5120 };

// Stack traces
int ExtractStackTraceForLog(std::string& message, std::string& listenerStackTrace, std::string& consoleStackTrace,
                            int32_t errorNumber, std::string& file, int32_t* line, int32_t mode, int32_t instanceID);
struct ScriptingExceptionInfo
{
    EngineString message;
    EngineString strippedStackTrace;
    EngineString stackTrace;
    int32_t errorNumber = 0;
    EngineString file;
    int32_t line = 0;
};
ScriptingExceptionInfo ExtractExceptionInfo(ScriptingExceptionPtr exception);
// Leaves the output unchanged when the managed post-processor is missing or throws.
void PostprocessStackTrace(const char* stackTrace, EngineString& output);
EngineString FormatUnsupportedEnumMessage(ScriptingFieldPtr field);

// Adds (or replaces) one entry of the internal-call table, with its C++ function type.
template<class Fn>
inline void ScriptingAddInternalCall(const char* name, Fn function)
{
    RegisterInternalCall(name, function);
}

// The script assemblies searched after the core library by ScriptingFindClass, in load order
// (empty entries are skipped). Written at start-up on the main thread.
void ScriptingSetAssemblyImages(ScriptingImagePtr const* images, int32_t count);
int32_t ScriptingGetAssemblyImageCount();
ScriptingImagePtr ScriptingGetAssemblyImage(int32_t index);
