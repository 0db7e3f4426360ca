// System.Type.InvokeMember for methods, which SetupCoroutine needs and the class library does not
// offer yet (move it there when it has reflection): finds a method by name among the instance
// and/or static methods of the type and its bases that fit the arguments, and invokes it.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    // System.Reflection.BindingFlags, the values this invocation reads.
    enum BindingFlags : int32_t
    {
        BindingFlags_Instance = 4,
        BindingFlags_Static = 8,
        BindingFlags_Public = 16,
        BindingFlags_NonPublic = 32,
        BindingFlags_InvokeMethod = 256
    };

    // Type.InvokeMember(name, flags, binder, target, args, modifiers, culture, namedParameters).
    // Only method invocation is supported: without BindingFlags_InvokeMethod, or with a binder,
    // modifiers, culture or named parameters, it raises NotSupportedException. A method fits when
    // it has as many parameters as there are arguments (none for a null array) and each argument
    // is null (for a reference-type parameter) or of an assignable class. No method of that name
    // and count: MissingMethodException "Method 'Type.name' not found."; some by name and count
    // but none fitting: ArgumentException "Object of type 'A' cannot be converted to type 'P'.";
    // an instance method with a null target: NullReferenceException; with a target of another
    // class: ArgumentException. An exception of the invoked method passes through unchanged.
    // Returns the method's result, boxed for a value type, null for a method without one.
    ManagedObjectHeader* Type_InvokeMember(ManagedObjectHeader* self, ManagedString* name, int32_t invokeAttr, ManagedObjectHeader* binder,
                                           ManagedObjectHeader* target, ManagedArray* args, ManagedArray* modifiers,
                                           ManagedObjectHeader* culture, ManagedArray* namedParameters, const MethodRecord* method);
}
