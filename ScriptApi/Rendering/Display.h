// VexelEngine.Display: the displays scripts see. The engine hands over the list of its displays as
// native pointers (RecreateDisplayList) and calls FireDisplaysUpdated once after a change, which
// invokes the onDisplaysUpdated subscribers. Before the first list the class initialiser provides
// one display without a native pointer, which is also the main one.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord Display_Class;
    extern ManagedClassRecord DisplaysUpdatedDelegate_Class;

    struct Display_Instance : ManagedObjectHeader
    {
        void* nativeDisplay;  // the engine's display; null for the class initialiser's display
    };
    static_assert(offsetof(Display_Instance, nativeDisplay) == 16);

    struct Display_Statics
    {
        ManagedArray* displays;               // Display[], the public static field scripts read
        Display_Instance* _mainDisplay;
        ManagedDelegate* onDisplaysUpdated;   // DisplaysUpdatedDelegate chain
    };

    void Display_ctor(Display_Instance* self, const MethodRecord* method);
    void Display_ctor_IntPtr(Display_Instance* self, void* nativeDisplay, const MethodRecord* method);
    // The statics after the class initialiser: what compiled code reads for Display.displays.
    Display_Statics* DisplayStatics();
    Display_Instance* Display_get_main(void*, const MethodRecord* method);
    void Display_add_onDisplaysUpdated(void*, ManagedDelegate* handler, const MethodRecord* method);
    void Display_remove_onDisplaysUpdated(void*, ManagedDelegate* handler, const MethodRecord* method);
    // Called by the engine: one new display per pointer, in order; the first becomes the main
    // display. A null or empty list keeps the displays as they are.
    void Display_RecreateDisplayList(void*, ManagedArray* nativeDisplays, const MethodRecord* method);
    // Called by the engine: invokes the subscribers, when there are any, in subscription order.
    void Display_FireDisplaysUpdated(void*, const MethodRecord* method);

    void DisplaysUpdatedDelegate_Invoke(ManagedDelegate* self, const MethodRecord* method);

    void DefineDisplayClasses(ManagedImage* image);
}
