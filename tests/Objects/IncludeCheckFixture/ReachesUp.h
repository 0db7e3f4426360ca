// Fixture of the object layer's include check: a header that reaches up into serialization. Never
// compiled.
#pragma once
// #include "Runtime/Serialization/Transfer/StreamedDataWriter.h" is only a comment and passes.
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
