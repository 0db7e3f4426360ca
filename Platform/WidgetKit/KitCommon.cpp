#include "Platform/WidgetKit/KitCommon.h"
#include <array>
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"

namespace WidgetKit
{
    ManagedClassRecord* ListClassOf(ManagedClassRecord* elementClass)
    {
        return MakeGenericClass(&List_Class, std::array<ManagedClassRecord*, 1>{elementClass}.data(), 1);
    }

    ManagedList* NewList(ManagedClassRecord* elementClass) { return static_cast<ManagedList*>(CreateInstanceOfClass(ListClassOf(elementClass))); }

    void RegistryAdd(ManagedList*& registry, ManagedObjectHeader* object)
    {
        if (object == nullptr)
            return;
        if (registry == nullptr)
            registry = NewList(&::Object_Class);
        for (int32_t i = 0, count = List_get_Count(registry); i < count; ++i)
            if (List_get_Item<ManagedObjectHeader*>(registry, i) == object)
                return;
        List_Add<ManagedObjectHeader*>(registry, object);
    }

    void RegistryPrune(ManagedList* registry)
    {
        if (registry == nullptr)
            return;
        for (int32_t i = List_get_Count(registry) - 1; i >= 0; --i)
            if (!Alive(static_cast<VexelEngine::Object_Instance*>(List_get_Item<ManagedObjectHeader*>(registry, i))))
                List_RemoveAt<ManagedObjectHeader*>(registry, i);
    }
}
