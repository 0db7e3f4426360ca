// Composite formatting of a format string with an argument array ("{0}", "{1,-8}", "{2:x}",
// "{{" and "}}"), as System.String.Format does, and System.FormatException, which it raises.
// The class library has neither yet; the log handler needs both.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    // System.FormatException (derived from System.SystemException).
    extern ManagedClassRecord FormatException_Class;

    // Each item's argument is written through its ToString (null and a null text as nothing),
    // padded to the item's width (right-aligned, or left-aligned for a negative width). A format
    // after ':' is accepted and not applied: the class library has no formattable values yet.
    // Null format or arguments raise ArgumentNullException; a malformed item or an index beyond
    // the arguments raises FormatException.
    ManagedString* FormatComposite(ManagedString* format, ManagedArray* arguments);

    void DefineCompositeFormatClasses(ManagedImage* image);
}
