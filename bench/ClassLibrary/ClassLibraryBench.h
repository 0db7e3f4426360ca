// What the class library's benchmarks share: their script image (the save-entry record of
// XmlSerializerBench.cpp) and the clock both sides of a row are timed with.
#pragma once
#include <chrono>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"

struct BenchSaveEntry : ManagedObjectHeader
{
    ManagedString* key;
    ManagedObjectHeader* value;
};

extern ManagedClassRecord BenchSaveEntry_Class;

ManagedImage* GetClassLibraryBenchImage();

typedef std::chrono::steady_clock BenchClock;

inline double SecondsSince(BenchClock::time_point start) { return std::chrono::duration<double>(BenchClock::now() - start).count(); }
