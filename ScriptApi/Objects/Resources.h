// VexelEngine.Resources: loading from the resource folders, finding every loaded object of a type,
// unloading unused assets, and the typed conversion of engine-object arrays that the generic find
// members use.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Objects/Object.h"

namespace VexelEngine
{
    struct AsyncOperation_Instance;

    extern ManagedClassRecord Resources_Class;

    // Internal calls (static): the first object at the path whose class is the type or derives
    // from it (for a game object, its component of the type), or null; every loaded object of the
    // type, assets and hidden objects included (VexelEngine.Object[]); the unload's operation.

    // Load(path, type): "VexelEngine.Resources::Load(System.String,System.Type)".
    Object_Instance* Resources_Load(void* receiver, ManagedString* path, ManagedObjectHeader* systemTypeInstance, const MethodRecord* method);
    // Load(path): with the type object of VexelEngine.Object.
    Object_Instance* Resources_Load_Path(void* receiver, ManagedString* path, const MethodRecord* method);
    // Load<T>(path): with the type object of T, cast to T (InvalidCastException for another
    // class; null stays null). T comes from the record's generic context (EngineTypeArgument).
    Object_Instance* Resources_Load_Generic(void* receiver, ManagedString* path, const MethodRecord* method);
    ManagedArray* Resources_FindObjectsOfTypeAll(void* receiver, ManagedObjectHeader* type, const MethodRecord* method);
    AsyncOperation_Instance* Resources_UnloadUnusedAssets(void* receiver, const MethodRecord* method);
    // SourceFileOf(asset): the full path of the data file the asset was read from; empty for an
    // object made in memory; NullReferenceException for null.
    ManagedString* Resources_SourceFileOf(void* receiver, Object_Instance* asset, const MethodRecord* method);

    // CastObjectArray<T>(VexelEngine.Object[]): null for null, else a new T[] of the same length
    // with every element cast to T (null stays null; InvalidCastException at the first element
    // that is not a T). T comes from the record's generic context (EngineTypeArgument).
    ManagedArray* Resources_CastObjectArray_Generic(void* receiver, ManagedArray* objects, const MethodRecord* method);
}
