// VexelEngine.Resources: so far only the typed conversion of engine-object arrays that the generic
// find members use; the loading members come with the resources API.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord Resources_Class;

    // CastObjectArray<T>(VexelEngine.Object[]): null for null, else a new T[] of the same length
    // with every element cast to T (null stays null; InvalidCastException at the first element
    // that is not a T). T comes from the record's generic context (EngineTypeArgument).
    ManagedArray* Resources_CastObjectArray_Generic(void* receiver, ManagedArray* objects, const MethodRecord* method);
}
