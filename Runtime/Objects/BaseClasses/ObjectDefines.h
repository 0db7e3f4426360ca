// Basic vocabulary of the object model: instance ids, creation modes, and the macro that gives an
// engine class its fixed class id (from the class table), base, name, factory and registration function.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Memory/MemoryLabels.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"

typedef int32_t InstanceID;
typedef uintptr_t ScriptingGCHandle;
typedef void* ScriptingObjectPtr;

enum ObjectCreationMode : int32_t
{
    // Register the new object in the instance-id map, taking the object-map lock.
    kRegisterLocking = 0,
    // Do not register: the caller registers the object later (the loading thread).
    kNoRegistration = 1,
    // Register without taking the lock: the caller holds it.
    kRegisterLockHeld = 2
};

class Object;
typedef Object* (*ObjectFactory)(MemoryLabel label, ObjectCreationMode mode);

// The listed row of a class agrees with its declaration. A test fixture that borrows an engine
// class's id under a name of its own has no row of that name and is not checked here.
constexpr bool ClassDeclarationAgreesWithTable(int classID, const char* name, int baseClassID, bool isAbstract)
{
    const int index = FindClassTableIndex(classID);
    if (index < 0)
        return true;
    const ClassTableEntry& entry = kClassTable[index];
    for (int i = 0;; ++i)
    {
        if (entry.name[i] != name[i])
            return true;
        if (name[i] == '\0')
            break;
    }
    return entry.baseClassID == baseClassID && entry.isAbstract == isAbstract;
}

// Inside a class derived from Object: `VEXEL_DECLARE_OBJECT_CLASS(TagManager, GlobalGameManager, false)`.
// The class id is the constant `kClassID_<ClassName>`: the row of ClassIDs.h for engine classes, the
// test lists for test classes. The class provides a constructor (MemoryLabel, ObjectCreationMode).
// Abstract classes get a factory that returns null.
#define VEXEL_DECLARE_OBJECT_CLASS(ClassName, BaseName, IsAbstractValue)                             \
public:                                                                                             \
    typedef BaseName Super;                                                                         \
    enum { kClassID = kClassID_##ClassName };                                                       \
    static_assert(ClassDeclarationAgreesWithTable(kClassID_##ClassName, #ClassName, BaseName::kClassID, IsAbstractValue), \
                  #ClassName " is declared with the base and abstract flag of its class-table row"); \
    static constexpr bool kIsAbstract = IsAbstractValue;                                            \
    static const char* GetClassStringStatic() { return #ClassName; }                                \
    int GetClassIDVirtual() const override { return kClassID; }                                     \
    static Object* Factory(MemoryLabel label, ObjectCreationMode mode)                              \
    {                                                                                               \
        return ::ProduceObjectOfClass<ClassName, kIsAbstract>(label, mode);                         \
    }                                                                                               \
    static void RegisterClass()                                                                     \
    {                                                                                               \
        if (Object::FindClassInfo(BaseName::kClassID) == nullptr)                                   \
            BaseName::RegisterClass();                                                              \
        Object::RegisterClass(kClassID, BaseName::kClassID, #ClassName, int(sizeof(ClassName)),     \
                              &ClassName::Factory, kIsAbstract);                                    \
    }                                                                                               \
private:
