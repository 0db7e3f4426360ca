// System.Exception and the standard exceptions the runtime and the class library raise. Each
// default constructor takes its message from the metadata file.
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"
#include <sys/stat.h>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

ManagedClassRecord Exception_Class;
ManagedClassRecord SystemException_Class;
ManagedClassRecord NullReferenceException_Class;
ManagedClassRecord IndexOutOfRangeException_Class;
ManagedClassRecord ArrayTypeMismatchException_Class;
ManagedClassRecord InvalidCastException_Class;
ManagedClassRecord MemberAccessException_Class;
ManagedClassRecord MissingMemberException_Class;
ManagedClassRecord MissingMethodException_Class;
ManagedClassRecord MarshalDirectiveException_Class;
ManagedClassRecord ExecutionEngineException_Class;
ManagedClassRecord ArithmeticException_Class;
ManagedClassRecord OverflowException_Class;
ManagedClassRecord TypeInitializationException_Class;
ManagedClassRecord ArgumentException_Class;
ManagedClassRecord ArgumentNullException_Class;
ManagedClassRecord ArgumentOutOfRangeException_Class;
ManagedClassRecord InvalidOperationException_Class;
ManagedClassRecord NotSupportedException_Class;
ManagedClassRecord KeyNotFoundException_Class;
ManagedClassRecord SecurityException_Class;
ManagedClassRecord OutOfMemoryException_Class;
ManagedClassRecord FormatException_Class;
ManagedClassRecord SerializationException_Class;
ManagedClassRecord IOException_Class;
ManagedClassRecord FileNotFoundException_Class;
ManagedClassRecord DirectoryNotFoundException_Class;
ManagedClassRecord UnauthorizedAccessException_Class;
ManagedClassRecord ObjectDisposedException_Class;

namespace
{
    struct ExceptionDefinition
    {
        ManagedClassRecord* klass;
        const char* namespaze;
        const char* name;
        ManagedClassRecord* parent;
        MetadataUsageList usage;
        MetadataSlot message;
    };

    const ExceptionDefinition kExceptions[] = {
        {&Exception_Class, "System", "Exception", &Object_Class, kUsage_ExceptionCtor, kSlot_ExceptionMessage},
        {&SystemException_Class, "System", "SystemException", &Exception_Class, kUsage_ExceptionCtor, kSlot_ExceptionMessage},
        {&NullReferenceException_Class, "System", "NullReferenceException", &SystemException_Class, kUsage_NullReferenceExceptionCtor, kSlot_NullReferenceMessage},
        {&IndexOutOfRangeException_Class, "System", "IndexOutOfRangeException", &SystemException_Class, kUsage_IndexOutOfRangeExceptionCtor, kSlot_IndexOutOfRangeMessage},
        {&ArrayTypeMismatchException_Class, "System", "ArrayTypeMismatchException", &SystemException_Class, kUsage_ArrayTypeMismatchExceptionCtor, kSlot_ArrayTypeMismatchMessage},
        {&InvalidCastException_Class, "System", "InvalidCastException", &SystemException_Class, kUsage_InvalidCastExceptionCtor, kSlot_InvalidCastMessage},
        {&MemberAccessException_Class, "System", "MemberAccessException", &SystemException_Class, kUsage_MissingMethodExceptionCtor, kSlot_MissingMethodMessage},
        {&MissingMemberException_Class, "System", "MissingMemberException", &MemberAccessException_Class, kUsage_MissingMethodExceptionCtor, kSlot_MissingMethodMessage},
        {&MissingMethodException_Class, "System", "MissingMethodException", &MissingMemberException_Class, kUsage_MissingMethodExceptionCtor, kSlot_MissingMethodMessage},
        {&MarshalDirectiveException_Class, "System.Runtime.InteropServices", "MarshalDirectiveException", &SystemException_Class, kUsage_MarshalDirectiveExceptionCtor, kSlot_MarshalDirectiveMessage},
        {&ExecutionEngineException_Class, "System", "ExecutionEngineException", &SystemException_Class, kUsage_ExecutionEngineExceptionCtor, kSlot_ExecutionEngineMessage},
        {&ArithmeticException_Class, "System", "ArithmeticException", &SystemException_Class, kUsage_OverflowExceptionCtor, kSlot_OverflowMessage},
        {&OverflowException_Class, "System", "OverflowException", &ArithmeticException_Class, kUsage_OverflowExceptionCtor, kSlot_OverflowMessage},
        {&TypeInitializationException_Class, "System", "TypeInitializationException", &SystemException_Class, kUsage_TypeInitializationExceptionCtor, kSlot_TypeInitializationMessage},
        {&ArgumentException_Class, "System", "ArgumentException", &SystemException_Class, kUsage_ArgumentExceptionCtor, kSlot_ArgumentMessage},
        {&ArgumentNullException_Class, "System", "ArgumentNullException", &ArgumentException_Class, kUsage_ArgumentNullExceptionCtor, kSlot_ArgumentNullMessage},
        {&ArgumentOutOfRangeException_Class, "System", "ArgumentOutOfRangeException", &ArgumentException_Class, kUsage_ArgumentOutOfRangeExceptionCtor, kSlot_ArgumentOutOfRangeMessage},
        {&InvalidOperationException_Class, "System", "InvalidOperationException", &SystemException_Class, kUsage_InvalidOperationExceptionCtor, kSlot_InvalidOperationMessage},
        {&NotSupportedException_Class, "System", "NotSupportedException", &SystemException_Class, kUsage_NotSupportedExceptionCtor, kSlot_NotSupportedMessage},
        {&KeyNotFoundException_Class, "System.Collections.Generic", "KeyNotFoundException", &SystemException_Class, kUsage_KeyNotFoundExceptionCtor, kSlot_KeyNotFoundMessage},
        {&SecurityException_Class, "System.Security", "SecurityException", &SystemException_Class, kUsage_SecurityExceptionCtor, kSlot_SecurityMessage},
        {&OutOfMemoryException_Class, "System", "OutOfMemoryException", &SystemException_Class, kUsage_ExceptionCtor, kSlot_ExceptionMessage},
        {&SerializationException_Class, "System.Runtime.Serialization", "SerializationException", &SystemException_Class,
         kUsage_SerializationExceptionCtor, kSlot_SerializationMessage},
    };
    constexpr int kExceptionCount = sizeof(kExceptions) / sizeof(kExceptions[0]);

    std::atomic<uint8_t> s_MetadataFlags[kExceptionCount];

    template<int I>
    void DefaultConstructor(ManagedException* self, const MethodRecord*)
    {
        MethodMetadataGuard(s_MetadataFlags[I], kExceptions[I].usage);
        self->message = MetadataSlotValue<ManagedString>(kExceptions[I].message);
        self->hResult = static_cast<int32_t>(0x80131500u);
    }

    template<int... I>
    constexpr auto MakeConstructors(std::integer_sequence<int, I...>)
    {
        return std::array<void (*)(ManagedException*, const MethodRecord*), sizeof...(I)>{&DefaultConstructor<I>...};
    }
    const auto kConstructors = MakeConstructors(std::make_integer_sequence<int, kExceptionCount>());

    MethodRecord s_Constructors[kExceptionCount];

    void ExceptionCtorString(ManagedException* self, ManagedString* message, const MethodRecord* method)
    {
        Exception_ctor_String(self, message, method);
    }

    ManagedString* ExceptionGetInnerException(ManagedException* self, const MethodRecord*)
    {
        return reinterpret_cast<ManagedString*>(self->innerException);
    }

    ManagedString* ExceptionToString(ManagedException* self, const MethodRecord*)
    {
        char* name = ClassGetFullName(self->klass);
        char* message = StringToUtf8(self->message);
        std::string text = name;
        if (message != nullptr && message[0] != '\0')
        {
            text += ": ";
            text += message;
        }
        FreeNative(message);
        FreeNative(name);
        return StringFromUtf8(text.c_str());
    }

    MethodRecord s_CtorString = MakeMethod<&ExceptionCtorString>(".ctor");
    MethodRecord s_CtorStringInner = MakeMethod<&Exception_ctor_String_Exception>(".ctor");
    MethodRecord s_GetMessage = MakeMethod<&Exception_get_Message>("get_Message");
    MethodRecord s_GetInnerException = MakeMethod<&ExceptionGetInnerException>("get_InnerException");
    MethodRecord s_ToString = MakeMethod<&ExceptionToString>("ToString");
    MethodRecord s_FormatExceptionCtor = MakeMethod<&FormatException_ctor>(".ctor");
    MethodRecord s_FormatExceptionCtorString = MakeMethod<&FormatException_ctor_String>(".ctor");

    constexpr int32_t kFormatExceptionResult = static_cast<int32_t>(0x80131537u);
}

void FormatException_ctor(ManagedException* self, const MethodRecord* method)
{
    FormatException_ctor_String(self, StringFromUtf8("Invalid format."), method);
}

void FormatException_ctor_String(ManagedException* self, ManagedString* message, const MethodRecord* method)
{
    NullCheck(self);
    Exception_ctor_String(self, message, method);
    self->hResult = kFormatExceptionResult;
}

void RaiseFormatException(const char* message)
{
    ManagedException* exception = reinterpret_cast<ManagedException*>(NewManagedObject(&FormatException_Class));
    FormatException_ctor_String(exception, StringFromUtf8(message), nullptr);
    RaiseManagedException(exception);
}

void RaiseWithMessage(ManagedClassRecord* exceptionClass, ManagedString* message)
{
    ManagedException* exception = CreateManagedException(exceptionClass, nullptr);
    exception->message = message;
    RaiseManagedException(exception);
}

void RaiseFileSystemError(int error, const char* path)
{
    std::string text;
    ManagedClassRecord* klass = &IOException_Class;
    const std::string quoted = std::string("\"") + path + "\"";
    if (error == ENOENT || error == ENOTDIR)
    {
        // Whether the file or a folder on its way is missing: the folder it would be in.
        std::string folder = path;
        const size_t slash = folder.find_last_of('/');
        folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
        struct stat status;
        const bool folderThere = stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        klass = folderThere && error == ENOENT ? &FileNotFoundException_Class : &DirectoryNotFoundException_Class;
        text = folderThere && error == ENOENT ? "Could not find file " + quoted + "." : "Could not find a part of the path " + quoted + ".";
    }
    else if (error == EACCES || error == EPERM || error == EROFS)
    {
        klass = &UnauthorizedAccessException_Class;
        text = "Access to the path " + quoted + " is denied.";
    }
    else
        text = std::string(std::strerror(error)) + ": " + quoted;
    RaiseManagedExceptionMessage(klass, text.c_str());
}

void RaiseObjectDisposed(const char* objectName)
{
    RaiseManagedExceptionMessage(&ObjectDisposedException_Class,
                                 (std::string("Cannot access a disposed object.\nObject name: '") + objectName + "'.").c_str());
}

void Exception_ctor(ManagedException* self, const MethodRecord* method)
{
    kConstructors[0](self, method);
}

void Exception_ctor_String(ManagedException* self, ManagedString* message, const MethodRecord*)
{
    self->message = message;
}

ManagedString* Exception_get_Message(ManagedException* self, const MethodRecord*)
{
    return self->message;
}

void RunExceptionDefaultConstructor(ManagedException* exception)
{
    for (ManagedClassRecord* klass = exception->klass; klass != nullptr; klass = klass->parent)
        for (int i = 0; i < kExceptionCount; ++i)
            if (kExceptions[i].klass == klass)
            {
                kConstructors[i](exception, &s_Constructors[i]);
                return;
            }
}

void DefineExceptionClasses(ManagedImage* image)
{
    for (int i = 0; i < kExceptionCount; ++i)
    {
        const ExceptionDefinition& d = kExceptions[i];
        MethodRecord& ctor = s_Constructors[i];
        ctor = MethodRecord{};
        ctor.code = reinterpret_cast<void*>(kConstructors[i]);
        ctor.name = ".ctor";
        ctor.invoker = [](const MethodRecord* method, void* target, void**) -> ManagedObjectHeader* {
            reinterpret_cast<void (*)(ManagedException*, const MethodRecord*)>(method->code)(static_cast<ManagedException*>(target), method);
            return nullptr;
        };
        ManagedClassBuilder builder(image, *d.klass, d.namespaze, d.name, d.parent, sizeof(ManagedException));
        builder.TypeAttributes(kTypeAttrSerializable).Method(ctor);
        if (i == 0)
            builder.Field("_message", offsetof(ManagedException, message), kTypeString, &String_Class, kFieldAttrPrivate)
                .Field("_innerException", offsetof(ManagedException, innerException), kTypeClass, &Exception_Class, kFieldAttrPrivate)
                .Field("trace_ips", offsetof(ManagedException, trace), kTypeSzArray, nullptr, kFieldAttrPrivate)
                .Field("_stackTraceString", offsetof(ManagedException, stackTraceText), kTypeString, &String_Class, kFieldAttrPrivate)
                .Field("_HResult", offsetof(ManagedException, hResult), kTypeI4, &Int32_Class, kFieldAttrPrivate)
                .Method(s_CtorString)
                .Method(s_CtorStringInner)
                .Virtual(kSlotToString, s_ToString)
                .Virtual(kSlotExceptionGetMessage, s_GetMessage)
                .Method(s_GetInnerException);
    }
    // Their default messages are their bases'; the class library raises them with its own.
    const struct
    {
        ManagedClassRecord* klass;
        const char* namespaze;
        const char* name;
        ManagedClassRecord* parent;
    } kMessageExceptions[] = {
        {&IOException_Class, "System.IO", "IOException", &SystemException_Class},
        {&FileNotFoundException_Class, "System.IO", "FileNotFoundException", &IOException_Class},
        {&DirectoryNotFoundException_Class, "System.IO", "DirectoryNotFoundException", &IOException_Class},
        {&UnauthorizedAccessException_Class, "System", "UnauthorizedAccessException", &SystemException_Class},
        {&ObjectDisposedException_Class, "System", "ObjectDisposedException", &InvalidOperationException_Class},
    };
    for (const auto& d : kMessageExceptions)
        ManagedClassBuilder(image, *d.klass, d.namespaze, d.name, d.parent, sizeof(ManagedException)).TypeAttributes(kTypeAttrSerializable);
    ManagedClassBuilder(image, FormatException_Class, "System", "FormatException", &SystemException_Class, sizeof(ManagedException))
        .TypeAttributes(kTypeAttrSerializable)
        .Method(s_FormatExceptionCtor)
        .Method(s_FormatExceptionCtorString);
}
