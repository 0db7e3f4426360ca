#include "ScriptApi/Rendering/Display.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"

namespace VexelEngine
{
    ManagedClassRecord Display_Class;
    ManagedClassRecord DisplaysUpdatedDelegate_Class;

    namespace
    {
        Display_Statics* Statics() { return static_cast<Display_Statics*>(Display_Class.staticFields); }

        Display_Instance* NewDisplay(void* nativeDisplay)
        {
            auto* display = static_cast<Display_Instance*>(NewManagedObject(&Display_Class));
            Display_ctor_IntPtr(display, nativeDisplay, nullptr);
            return display;
        }

        void Display_cctor(void*, const MethodRecord*)
        {
            ManagedArray* displays = NewManagedArray(ArrayClassOf(&Display_Class), 1);
            auto* display = static_cast<Display_Instance*>(NewManagedObject(&Display_Class));
            Display_ctor(display, nullptr);
            ArrayStoreReference(displays, 0, display);
            Statics()->displays = displays;
            Statics()->_mainDisplay = display;
            Statics()->onDisplaysUpdated = nullptr;
        }

        ManagedDelegate* AsDisplaysUpdated(ManagedDelegate* chain) { return CastClass<ManagedDelegate>(chain, &DisplaysUpdatedDelegate_Class); }

        ManagedObjectHeader* DisplaysUpdatedDelegate_BeginInvoke(ManagedDelegate* self, ManagedDelegate* callback, ManagedObjectHeader* state,
                                                                 const MethodRecord*)
        {
            return DelegateBeginInvoke(self, nullptr, callback, state);
        }

        void DisplaysUpdatedDelegate_EndInvoke(ManagedDelegate*, ManagedObjectHeader* result, const MethodRecord*) { DelegateEndInvoke(result, nullptr); }

        ManagedClassRecord* const s_IntPtrParameter[] = {&IntPtr_Class};

        MethodRecord s_Cctor = MakeMethod<&Display_cctor>(".cctor", kMethodStatic);
        MethodRecord s_Ctor = MakeMethod<&Display_ctor>(".ctor");
        MethodRecord s_CtorIntPtr = WithParameterClasses(MakeMethod<&Display_ctor_IntPtr>(".ctor"), s_IntPtrParameter);
        MethodRecord s_GetMain = MakeMethod<&Display_get_main>("get_main", kMethodStatic);
        MethodRecord s_AddUpdated = MakeMethod<&Display_add_onDisplaysUpdated>("add_onDisplaysUpdated", kMethodStatic);
        MethodRecord s_RemoveUpdated = MakeMethod<&Display_remove_onDisplaysUpdated>("remove_onDisplaysUpdated", kMethodStatic);
        MethodRecord s_Recreate = MakeMethod<&Display_RecreateDisplayList>("RecreateDisplayList", kMethodStatic);
        MethodRecord s_Fire = MakeMethod<&Display_FireDisplaysUpdated>("FireDisplaysUpdated", kMethodStatic);
        MethodRecord s_UpdatedInvoke = MakeMethod<&DisplaysUpdatedDelegate_Invoke>("Invoke", kMethodVirtual);
        MethodRecord s_UpdatedBeginInvoke = MakeMethod<&DisplaysUpdatedDelegate_BeginInvoke>("BeginInvoke", kMethodVirtual);
        MethodRecord s_UpdatedEndInvoke = MakeMethod<&DisplaysUpdatedDelegate_EndInvoke>("EndInvoke", kMethodVirtual);
    }

    void Display_ctor(Display_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->nativeDisplay = nullptr;
    }

    void Display_ctor_IntPtr(Display_Instance* self, void* nativeDisplay, const MethodRecord*)
    {
        NullCheck(self);
        self->nativeDisplay = nativeDisplay;
    }

    Display_Statics* DisplayStatics()
    {
        StaticConstructorGuard(&Display_Class);
        return Statics();
    }

    Display_Instance* Display_get_main(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&Display_Class);
        return Statics()->_mainDisplay;
    }

    void Display_add_onDisplaysUpdated(void*, ManagedDelegate* handler, const MethodRecord*)
    {
        StaticConstructorGuard(&Display_Class);
        Statics()->onDisplaysUpdated = AsDisplaysUpdated(DelegateCombine(Statics()->onDisplaysUpdated, handler));
    }

    void Display_remove_onDisplaysUpdated(void*, ManagedDelegate* handler, const MethodRecord*)
    {
        StaticConstructorGuard(&Display_Class);
        Statics()->onDisplaysUpdated = AsDisplaysUpdated(DelegateRemove(Statics()->onDisplaysUpdated, handler));
    }

    void Display_RecreateDisplayList(void*, ManagedArray* nativeDisplays, const MethodRecord*)
    {
        StaticConstructorGuard(&Display_Class);
        // The engine always lists the main display; anything less leaves the list alone rather
        // than leave scripts without a main display.
        if (nativeDisplays == nullptr || nativeDisplays->GetLength() == 0)
            return;
        const int32_t count = nativeDisplays->GetLength();
        ManagedArray* displays = NewManagedArray(ArrayClassOf(&Display_Class), count);
        for (int32_t i = 0; i < count; ++i)
            ArrayStoreReference(displays, i, NewDisplay(ArrayElement<void*>(nativeDisplays, i)));
        Statics()->displays = displays;
        Statics()->_mainDisplay = ArrayElement<Display_Instance*>(displays, 0);
    }

    void Display_FireDisplaysUpdated(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&Display_Class);
        if (ManagedDelegate* handlers = Statics()->onDisplaysUpdated)
            DisplaysUpdatedDelegate_Invoke(handlers, nullptr);
    }

    void DisplaysUpdatedDelegate_Invoke(ManagedDelegate* self, const MethodRecord*) { InvokeDelegate<void>(self); }

    void DefineDisplayClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, DisplaysUpdatedDelegate_Class, "VexelEngine", "Display/DisplaysUpdatedDelegate", &::MulticastDelegate_Class,
                            sizeof(ManagedDelegate))
            .Delegate()
            .Sealed()
            .Method(s_UpdatedInvoke)
            .Method(s_UpdatedBeginInvoke)
            .Method(s_UpdatedEndInvoke);
        ManagedClassBuilder(image, Display_Class, "VexelEngine", "Display", &::Object_Class, sizeof(Display_Instance))
            .Sealed()
            .Field("nativeDisplay", offsetof(Display_Instance, nativeDisplay), kTypeI, &::IntPtr_Class, kFieldAttrPrivate)
            .StaticField("displays", offsetof(Display_Statics, displays), kTypeSzArray, nullptr)
            .StaticField("_mainDisplay", offsetof(Display_Statics, _mainDisplay), kTypeClass, &Display_Class, kFieldAttrPrivate)
            .StaticField("onDisplaysUpdated", offsetof(Display_Statics, onDisplaysUpdated), kTypeClass, &DisplaysUpdatedDelegate_Class,
                         kFieldAttrPrivate)
            .StaticSize(sizeof(Display_Statics))
            .StaticConstructor(s_Cctor)
            .Method(s_Ctor)
            .Method(s_CtorIntPtr)
            .Method(s_GetMain)
            .Method(s_AddUpdated)
            .Method(s_RemoveUpdated)
            .Method(s_Recreate)
            .Method(s_Fire);
    }
}
