// Exceptions of the class library beyond CoreLibrary.h's: System.FormatException, which
// composite formatting and number formats raise, and raising any exception class with a
// managed message ("throw new X(message)").
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

// System.Runtime.Serialization.SerializationException (derived from System.SystemException), which
// SerializationInfo raises.
extern ManagedClassRecord SerializationException_Class;

// System.FormatException (derived from System.SystemException; result code 0x80131537).
extern ManagedClassRecord FormatException_Class;

void FormatException_ctor(ManagedException* self, const MethodRecord* method);
void FormatException_ctor_String(ManagedException* self, ManagedString* message, const MethodRecord* method);
[[noreturn]] void RaiseFormatException(const char* message);

// Creates an exception of the class with its default constructor, gives it the message and raises it.
[[noreturn]] void RaiseWithMessage(ManagedClassRecord* exceptionClass, ManagedString* message);

// System.IO.IOException (from SystemException) with FileNotFoundException and
// DirectoryNotFoundException (from IOException), System.UnauthorizedAccessException (from
// SystemException) and System.ObjectDisposedException (from InvalidOperationException).
extern ManagedClassRecord IOException_Class;
extern ManagedClassRecord FileNotFoundException_Class;
extern ManagedClassRecord DirectoryNotFoundException_Class;
extern ManagedClassRecord UnauthorizedAccessException_Class;
extern ManagedClassRecord ObjectDisposedException_Class;

// The exception of a failed file-system call on the path, by its errno: ENOENT on the file itself
// FileNotFoundException "Could not find file \"<path>\".", ENOENT or ENOTDIR on a folder of it
// DirectoryNotFoundException "Could not find a part of the path \"<path>\".", EACCES and EPERM
// UnauthorizedAccessException "Access to the path \"<path>\" is denied.", others IOException with
// the system's text and the path.
[[noreturn]] void RaiseFileSystemError(int error, const char* path);
[[noreturn]] void RaiseObjectDisposed(const char* objectName);
