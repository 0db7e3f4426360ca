#include "Game/World/PiecePool.h"
#include "Platform/ManagedRuntime/ClassLibrary/Collections.h"

ManagedClassRecord PiecePool_Class;

PiecePool_Instance* NewPiecePool(int32_t capacity)
{
    auto* pool = static_cast<PiecePool_Instance*>(NewManagedObject(&PiecePool_Class));
    pool->items = static_cast<ManagedList*>(NewManagedObject(&Stack_Class));
    if (capacity > 0)
        List_Grow<ManagedObjectHeader*>(pool->items, capacity);
    return pool;
}

void DefinePiecePoolClass(ManagedImage* image)
{
    using T = PiecePool_Instance;
    ManagedClassBuilder(image, PiecePool_Class, "", "PiecePool", &::Object_Class, sizeof(T))
        .Field("items", offsetof(T, items), kTypeClass, &Stack_Class);
}
