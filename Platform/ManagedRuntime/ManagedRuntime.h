// The managed-code runtime: start-up with the metadata file, class and method lookup, object,
// array and string creation, type tests, exceptions, static constructors, invocation and threads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

struct ManagedImage
{
    const char* name;
    // Builds the image's class records; called once by the runtime start-up.
    void (*defineClasses)(ManagedImage* image);
    ManagedClassRecord* firstClass;
    ManagedImage* next;
};

// Images must be registered before ManagedRuntimeStart; the core library is always the first.
void RegisterManagedImage(ManagedImage* image);
// Starts the collector, attaches the calling thread (the main thread), defines every registered
// image's classes, loads the metadata file and starts the finalizer thread. False (with an
// error logged) when the metadata file is missing or malformed.
bool ManagedRuntimeStart(const char* metadataPath);
// Runs pending finalizers, stops the finalizer thread and detaches the main thread.
void ManagedRuntimeShutdown();
// Checks a metadata file without loading it: false (with an error logged) when it is malformed.
bool CheckMetadataFile(const char* path);
bool ManagedRuntimeIsRunning();

// Start-up configuration handed over before the start (RuntimeStartup.cpp): the command line the
// scripts see, the folders of the assemblies and of their configuration, and the name of the
// root domain. The texts are copied.
void ManagedRuntimeSetCommandLine(int argumentCount, const char* const* arguments);
void ManagedRuntimeSetDirectories(const char* assemblyDirectory, const char* configDirectory);
// Names the root domain, then ManagedRuntimeStart.
bool ManagedRuntimeStartDomain(const char* rootDomainName, const char* metadataPath);
int ManagedRuntimeGetArgumentCount();
const char* ManagedRuntimeGetArgument(int index); // null outside the command line
const char* ManagedRuntimeGetAssemblyDirectory();
const char* ManagedRuntimeGetConfigDirectory();
const char* ManagedRuntimeGetRootDomainName();
// Opens a script assembly of the root domain by file name (matched without regard to case);
// null when no registered image has that name. Every call counts as one open attempt.
ManagedImage* ManagedRuntimeOpenAssembly(const char* fileName);
int32_t ManagedRuntimeGetAssemblyOpenCount();

ManagedImage* GetCorlibImage();
ManagedImage* GetImageByName(const char* name);
ManagedClassRecord* ClassFromName(ManagedImage* image, const char* namespaze, const char* name);
// Looks in the core library first, then in every other image in registration order.
ManagedClassRecord* FindClass(const char* namespaze, const char* name);
// Search flags of FindMethod.
enum { kFindMethodInstanceOnly = 1, kFindMethodStaticOnly = 2, kFindMethodNoParameters = 4, kFindMethodThisClassOnly = 8 };
const MethodRecord* FindMethod(ManagedClassRecord* klass, const char* name, int32_t parameterCount, uint32_t searchFlags = 0);
const FieldRecord* FindField(ManagedClassRecord* klass, const char* name);
// The object's own implementation of a virtual or interface method (null when it has none).
const MethodRecord* GetVirtualMethod(ManagedObjectHeader* object, const MethodRecord* method);
bool ClassHasAttribute(ManagedClassRecord* klass, ManagedClassRecord* attributeClass);
bool FieldHasAttribute(const FieldRecord* field, ManagedClassRecord* attributeClass);
bool MethodHasAttribute(const MethodRecord* method, ManagedClassRecord* attributeClass);
// Reflection over custom-attribute data: new attribute objects, in declaration order, of every
// attribute of the owner whose class is the filter or derives from it (every attribute when the
// filter is null), each made by the constructor that takes its arguments and then given its named
// values. The array is an array of the filter class (object[] without a filter). With inherit a
// class's own attributes come first, then those of each base class. Raises MissingMethodException
// when the data names no constructor, field or property that takes it, and passes on what the
// constructor or a setter raises.
ManagedArray* GetClassCustomAttributes(ManagedClassRecord* klass, ManagedClassRecord* filter, bool inherit);
ManagedArray* GetFieldCustomAttributes(const FieldRecord* field, ManagedClassRecord* filter);
ManagedArray* GetMethodCustomAttributes(const MethodRecord* method, ManagedClassRecord* filter);
// Class, subclass or implemented interface.
bool ClassIsSubclassOf(ManagedClassRecord* klass, ManagedClassRecord* other);
// The element size of an array of the class: the value size for value types, 8 for references.
uint32_t ClassGetArrayElementSize(ManagedClassRecord* klass);
// A newly allocated full name ("System.Collections.Generic.List`1<System.String>"); the caller
// frees it with FreeNative.
char* ClassGetFullName(ManagedClassRecord* klass);
// The same name as text ("" for no class), for messages built in native code.
std::string ClassFullName(ManagedClassRecord* klass);

// The array class of an element class (made on first request).
ManagedClassRecord* ArrayClassOf(ManagedClassRecord* elementClass);
// The instance of a generic definition for the given type arguments (made on first request).
ManagedClassRecord* MakeGenericClass(ManagedClassRecord* definition, ManagedClassRecord* const* arguments, int32_t count);

// The operations compiled code calls.
[[noreturn]] void RaiseManagedException(ManagedException* exception);
[[noreturn]] void RaiseNullReference();
[[noreturn]] void RaiseIndexOutOfRange();
[[noreturn]] void RaiseArrayTypeMismatch();
[[noreturn]] void RaiseInvalidCast(ManagedClassRecord* source, ManagedClassRecord* target);
ManagedException* GetIndexOutOfRangeException(const char* message = nullptr);
ManagedException* GetArrayTypeMismatchException(const char* message = nullptr);
ManagedException* GetInvalidCastException(const char* message = nullptr);
ManagedException* GetMissingMethodException(const char* message = nullptr);
ManagedException* GetMarshalDirectiveException(const char* message = nullptr);
ManagedException* GetExecutionEngineException(const char* message = nullptr);
ManagedException* GetOverflowException(const char* message = nullptr);
ManagedException* GetNullReferenceException(const char* message = nullptr);
ManagedException* GetArgumentException(const char* message = nullptr);
ManagedException* GetArgumentNullException(const char* message = nullptr);
ManagedException* GetArgumentOutOfRangeException(const char* message = nullptr);
ManagedException* GetInvalidOperationException(const char* message = nullptr);
ManagedException* GetNotSupportedException(const char* message = nullptr);
ManagedException* GetKeyNotFoundException(const char* message = nullptr);
ManagedException* GetOutOfMemoryException(const char* message = nullptr);
ManagedException* GetTypeInitializationException(const char* message, ManagedException* inner);
// An exception of any class, made with its default constructor and then given the message.
ManagedException* CreateManagedException(ManagedClassRecord* exceptionClass, const char* message);

ManagedObjectHeader* NewManagedObject(ManagedClassRecord* klass);
ManagedArray* NewManagedArray(ManagedClassRecord* arrayClass, int32_t length);
ManagedObjectHeader* BoxValue(ManagedClassRecord* klass, const void* value);
inline void* UnboxValue(ManagedObjectHeader* object) { return reinterpret_cast<char*>(object) + ManagedBox::kValueOffset; }
ManagedObjectHeader* IsInstanceOfClass(ManagedObjectHeader* object, ManagedClassRecord* klass);
bool IsAssignableFrom(ManagedClassRecord* target, ManagedClassRecord* source);
// A newly allocated text, freed with FreeNative.
char* CastFailureMessage(ManagedClassRecord* source, ManagedClassRecord* target);
void EnsureClassLayout(ManagedClassRecord* klass);
void RunClassConstructor(ManagedClassRecord* klass);
void InitMethodMetadata(uint32_t usageList);
// The System.Type object of a class (typeof); the same object on every call.
ManagedObjectHeader* TypeFromHandle(ManagedClassRecord* klass);
ManagedClassRecord* ClassFromSystemType(ManagedObjectHeader* type);
void* GetMethodCode(const MethodRecord* method);
char* StringToUtf8(ManagedString* string);
ManagedString* StringFromUtf8(const char* text);
ManagedString* StringFromUtf8Length(const char* text, size_t byteCount);
ManagedString* StringFromUtf16(const ManagedChar* units, int32_t length);
// An uninitialised string of the given length (the zero terminator is set).
ManagedString* AllocateManagedString(int32_t length);
void FreeNative(void* pointer);
// String arrays crossing by value: a new native array of UTF-8 copies (StringToUtf8; a null
// element gives an empty text) with one more slot than the array's length, left null; null for a
// null array.
char** StringArrayToUtf8(ManagedArray* strings);
// A string[] of the native texts before the first null slot; null for a null array.
ManagedArray* StringArrayFromUtf8(char* const* texts);
// Frees the texts of a native array made by StringArrayToUtf8, then the array; null is ignored.
void FreeNativeStringArray(char** texts);
void MemoryBarrier();

// Invocation: a managed exception is returned through exception (cleared first), the result is
// then null. For a method of a value type the target is the address of the value.
ManagedObjectHeader* InvokeMethod(const MethodRecord* method, void* target, void** arguments, ManagedException** exception);
// How many calls InvokeMethod has made since the process started (any thread); lets callers
// show that a method was, or was not, called from native code.
uint64_t ManagedRuntimeGetInvocationCount();
// An exception that nothing caught (InvokeMethod without an exception out-parameter, the
// asynchronous-call thread, the finalizer thread) raises the current domain's UnhandledException
// event: UnhandledExceptionEventArgs(exception, IsTerminating false, since the process goes on).
// Each site logs instead when no handler is subscribed. Raising it directly: true when a handler
// was subscribed; an exception of a handler is logged and ends that raise.
bool RaiseUnhandledExceptionEvent(ManagedObjectHeader* exceptionObject);
// Runs the parameterless constructor (".ctor" without parameters) of the object's class.
void RunDefaultConstructor(ManagedObjectHeader* object, ManagedException** exception);

// Threads: every thread that touches managed objects is attached.
struct ManagedThread;
ManagedThread* ManagedThreadAttach();
void ManagedThreadDetach(ManagedThread* thread);
// The calling thread's runtime thread, or null when it is not attached.
ManagedThread* ManagedThreadCurrent();

// Monitors (the script lock statement and Monitor.Wait/Pulse).
void MonitorEnter(ManagedObjectHeader* object);
void MonitorExit(ManagedObjectHeader* object);
bool MonitorTryEnter(ManagedObjectHeader* object);
void MonitorWait(ManagedObjectHeader* object);
void MonitorPulse(ManagedObjectHeader* object);
void MonitorPulseAll(ManagedObjectHeader* object);

// Asynchronous delegate invocation: runs the delegate on a new attached thread.
struct ManagedAsyncResult;
ManagedObjectHeader* DelegateBeginInvoke(ManagedDelegate* d, void** arguments, ManagedDelegate* callback, ManagedObjectHeader* state);
ManagedObjectHeader* DelegateEndInvoke(ManagedObjectHeader* asyncResult, void** outArguments);

// Internal calls: registered by name (without the parameter list) before calls are made.
void AddInternalCall(const char* name, void* function);
void* ResolveInternalCall(const char* signature);
// The method record whose code starts at the address (null when none); used for stack traces.
const MethodRecord* MethodFromCode(void* code);
