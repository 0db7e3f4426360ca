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
