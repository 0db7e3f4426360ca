// Darwin's thread naming, pthread_setname_np(name), which names the calling thread. Linux's function
// of that name also takes the thread and at most 15 characters; this adapts it.
#pragma once

typedef int (*DarwinSetThreadNameFunction)(const char* name);

// Looks "pthread_setname_np" up by symbol name in the process's default namespace at
// run time; returns a function of Darwin's form, or null when the process has no such symbol.
DarwinSetThreadNameFunction DarwinLookUpThreadNameFunction();

// The longest name the platform keeps; longer names are cut.
enum { kDarwinThreadNameMaxLength = 15 };
