// Removal of a delegate chain from another (System.Delegate.Remove). The class library has only
// the combination yet; this moves there when it has the removal.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    // The source chain without the last occurrence of the value's chain (entries match by method
    // and target); the source itself when the value is null or not found, null when nothing is
    // left. Neither argument is changed.
    ManagedDelegate* RemoveDelegate(ManagedDelegate* source, ManagedDelegate* value);
}
