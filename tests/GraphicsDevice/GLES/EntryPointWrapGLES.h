// The wrapper over one entry point of the table that the counting and error-checking wrappers of
// tests and benchmarks share: the real function is kept, and Hook::Before (slot) and
// Hook::After (slot) run around each call.
#pragma once
#include <type_traits>
#include "Runtime/GraphicsDevice/GLES/EntryPointsGLES.h"

template<class Hook, int Slot, class F> struct EntryPointWrapGLES;
template<class Hook, int Slot, class R, class... A> struct EntryPointWrapGLES<Hook, Slot, R (GL_APIENTRYP)(A...)>
{
    static inline R (GL_APIENTRYP real)(A...) = nullptr;
    static R GL_APIENTRY Call(A... a)
    {
        Hook::Before(Slot);
        if constexpr (std::is_void_v<R>)
        {
            real(a...);
            Hook::After(Slot);
        }
        else
        {
            R result = real(a...);
            Hook::After(Slot);
            return result;
        }
    }
    // Leaves an entry the driver lacks null.
    static void Install(R (GL_APIENTRYP& entry)(A...))
    {
        real = entry;
        if (entry != nullptr)
            entry = &Call;
    }
};
