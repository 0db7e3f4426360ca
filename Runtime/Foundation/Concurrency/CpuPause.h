// CpuPause: the processor's spin-wait hint, called between attempts of spinning loops.
#pragma once

inline void CpuPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    __asm__ __volatile__("yield");
#endif
}
