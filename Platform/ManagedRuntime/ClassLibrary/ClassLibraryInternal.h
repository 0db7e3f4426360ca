// Definition entry points of the core library's source files, and their shared helpers.
#pragma once
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"

struct ManagedImage;
void DefineCoreClasses(ManagedImage* image);
void DefineExceptionClasses(ManagedImage* image);
void DefineStringClasses(ManagedImage* image);
void DefineCollectionClasses(ManagedImage* image);
void DefineNonGenericCollectionClasses(ManagedImage* image);
void DefineStringComparerClasses(ManagedImage* image);
void DefineTextEncodingClasses(ManagedImage* image);
void DefineStreamClasses(ManagedImage* image);

template<auto Function>
struct UnboxingEntry;

template<class R, class T, class... A, R (*Function)(T*, A...)>
struct UnboxingEntry<Function>
{
    static R Call(ManagedObjectHeader* box, A... arguments) { return Function(static_cast<T*>(UnboxValue(box)), arguments...); }
};

// A value type's ToString for its virtual slot: the table holds the unboxing entry; reflective
// invocation, which passes the address of the value, calls the method itself.
template<auto Function>
MethodRecord MakeValueToString()
{
    MethodRecord record = MakeMethod<Function>("ToString", 0, &String_Class);
    record.code = reinterpret_cast<void*>(&UnboxingEntry<Function>::Call);
    return record;
}
