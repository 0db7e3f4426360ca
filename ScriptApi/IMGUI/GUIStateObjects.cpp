#include "ScriptApi/IMGUI/GUIStateObjects.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"

namespace VexelEngine
{
    ManagedClassRecord GUIStateObjects_Class;

    namespace
    {
        ManagedDictionary* StateCache()
        {
            StaticConstructorGuard(&GUIStateObjects_Class);
            return reinterpret_cast<ManagedDictionary*>(static_cast<GUIStateObjects_Statics*>(GUIStateObjects_Class.staticFields)->stateCache);
        }

        void GUIStateObjects_cctor(void*, const MethodRecord*)
        {
            ManagedClassRecord* const arguments[] = {&::Int32_Class, &::Object_Class};
            static_cast<GUIStateObjects_Statics*>(GUIStateObjects_Class.staticFields)->stateCache =
                NewManagedObject(MakeGenericClass(&::Dictionary_Class, arguments, 2));
        }
    }

    ManagedObjectHeader* GUIStateObjects_GetStateObject(void*, ManagedObjectHeader* type, int32_t controlID, const MethodRecord*)
    {
        if (type == nullptr)
            RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: type"));
        ManagedClassRecord* klass = ClassFromSystemType(type);
        ManagedDictionary* cache = StateCache();
        ManagedObjectHeader* cached = nullptr;
        if (Dictionary_TryGetValue<int32_t, ManagedObjectHeader*>(cache, controlID, &cached) != 0 && cached != nullptr && cached->klass == klass)
            return cached;
        ManagedObjectHeader* created = CreateInstanceOfClass(klass);
        Dictionary_set_Item<int32_t, ManagedObjectHeader*>(cache, controlID, created);
        return created;
    }

    namespace
    {
        ManagedClassRecord* const s_Parameters[] = {&::Type_Class, &::Int32_Class};
        MethodRecord s_GetStateObject =
            WithParameterClasses(MakeMethod<&GUIStateObjects_GetStateObject>("GetStateObject", kMethodStatic, &::Object_Class), s_Parameters);
        MethodRecord s_Cctor = MakeMethod<&GUIStateObjects_cctor>(".cctor", kMethodStatic);
    }

    void DefineGUIStateObjectsClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, GUIStateObjects_Class, "VexelEngine", "GUIStateObjects", &::Object_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .StaticField("stateCache", offsetof(GUIStateObjects_Statics, stateCache), kTypeClass, &::Object_Class, kFieldAttrPrivate)
            .StaticSize(sizeof(GUIStateObjects_Statics))
            .StaticConstructor(s_Cctor)
            .Method(s_GetStateObject);
    }
}
