#include "Game/World/WorldControllerPools.h"
#include "Platform/ManagedRuntime/ClassLibrary/Collections.h"

ManagedClassRecord PiecePool_Class;

namespace
{
    ManagedClassRecord* const s_Piece[] = {&SpawnedObject_Class};
    MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&PiecePool_Push>("Push"), s_Piece),
        MakeMethod<&PiecePool_Pop>("Pop", 0, &SpawnedObject_Class),
        MakeMethod<&PiecePool_Peek>("Peek", 0, &SpawnedObject_Class),
        MakeMethod<&PiecePool_get_Count>("get_Count", 0, &::Int32_Class),
        WithParameterClasses(MakeMethod<&PiecePool_Contains>("Contains", 0, &::Boolean_Class), s_Piece),
    };
}

PiecePool_Instance* NewPiecePool(int32_t capacity)
{
    auto* pool = static_cast<PiecePool_Instance*>(NewManagedObject(&PiecePool_Class));
    pool->items = static_cast<ManagedList*>(NewManagedObject(&Stack_Class));
    if (capacity > 0)
        List_Grow<ManagedObjectHeader*>(pool->items, capacity);
    return pool;
}

void PiecePool_Push(PiecePool_Instance* self, SpawnedObject_Instance* piece, const MethodRecord*)
{
    NullCheck(self);
    Stack_Push(self->items, piece, nullptr);
}

SpawnedObject_Instance* PiecePool_Pop(PiecePool_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return Stack_get_Count(self->items, nullptr) > 0 ? static_cast<SpawnedObject_Instance*>(Stack_Pop(self->items, nullptr)) : nullptr;
}

SpawnedObject_Instance* PiecePool_Peek(PiecePool_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return Stack_get_Count(self->items, nullptr) > 0 ? static_cast<SpawnedObject_Instance*>(Stack_Peek(self->items, nullptr)) : nullptr;
}

int32_t PiecePool_get_Count(PiecePool_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return Stack_get_Count(self->items, nullptr);
}

ManagedBool PiecePool_Contains(PiecePool_Instance* self, SpawnedObject_Instance* piece, const MethodRecord*)
{
    NullCheck(self);
    return Stack_Contains(self->items, piece, nullptr);
}

void DefinePiecePoolClass(ManagedImage* image)
{
    using T = PiecePool_Instance;
    ManagedClassBuilder builder(image, PiecePool_Class, "", "PiecePool", &::Object_Class, sizeof(T));
    builder.Field("items", offsetof(T, items), kTypeClass, &Stack_Class);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
