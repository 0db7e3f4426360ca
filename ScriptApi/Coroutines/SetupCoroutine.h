// VexelEngine.SetupCoroutine: the two static methods through which the engine steps a coroutine's
// enumerator and calls a script method by name with an argument it could not pass itself.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord SetupCoroutine_Class;

    // InvokeMoveNext(IEnumerator enumerator, IntPtr returnValueAddress): calls the enumerator's
    // MoveNext and stores 1 or 0 in the byte at the address. A zero address raises
    // ArgumentException (message and parameter name), a null enumerator NullReferenceException.
    // The engine passes the address itself as the argument, so the parameter arrives as a pointer.
    void SetupCoroutine_InvokeMoveNext(void* receiver, ManagedObjectHeader* enumerator, void* returnValueAddress, const MethodRecord* method);
    // InvokeMember(object behaviour, string name, object variable): the named instance method of the
    // object's runtime type (public or not) through Type.InvokeMember, with the argument as its
    // only argument when it is not null and with no arguments otherwise; returns its result.
    ManagedObjectHeader* SetupCoroutine_InvokeMember(void* receiver, ManagedObjectHeader* behaviour, ManagedString* name,
                                                     ManagedObjectHeader* variable, const MethodRecord* method);
}
