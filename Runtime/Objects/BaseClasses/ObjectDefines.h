// Basic vocabulary of the object model: instance ids, creation modes, and the macro that gives an
// engine class its fixed class id, base, name, factory and registration function.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Memory/MemoryLabels.h"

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

// Inside a class derived from Object: `VEXEL_DECLARE_OBJECT_CLASS(TagManager, GlobalGameManager, 78, false)`.
// The class provides a constructor (MemoryLabel, ObjectCreationMode). Abstract classes get a factory
// that returns null.
#define VEXEL_DECLARE_OBJECT_CLASS(ClassName, BaseName, ClassIDValue, IsAbstractValue)              \
public:                                                                                             \
    typedef BaseName Super;                                                                         \
    enum { kClassID = ClassIDValue };                                                               \
    static constexpr bool kIsAbstract = IsAbstractValue;                                            \
    static const char* GetClassStringStatic() { return #ClassName; }                                \
    int GetClassIDVirtual() const override { return ClassIDValue; }                                 \
    static Object* Factory(MemoryLabel label, ObjectCreationMode mode)                              \
    {                                                                                               \
        return ::ProduceObjectOfClass<ClassName, IsAbstractValue>(label, mode);                     \
    }                                                                                               \
    static void RegisterClass()                                                                     \
    {                                                                                               \
        if (Object::FindClassInfo(BaseName::kClassID) == nullptr)                                   \
            BaseName::RegisterClass();                                                              \
        Object::RegisterClass(ClassIDValue, BaseName::kClassID, #ClassName, int(sizeof(ClassName)), \
                              &ClassName::Factory, IsAbstractValue);                                \
    }                                                                                               \
private:
