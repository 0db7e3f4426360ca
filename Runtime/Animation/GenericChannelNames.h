// The names of the runtime's 155 generic channels, in the order of a muscle clip's index array, and
// the lookup from a name's id (its CRC-32) to its channel. Clip curves name humanoid channels by
// text; the index array is indexed by channel.
#pragma once
#include <cstdint>

namespace kinetra
{
// Builds both tables once; later calls do nothing. Thread-safe.
void InitMuscleNameTable();
// The name of a channel below kMuscleChannelCount (ClipMuscleConstant.h), else null.
const char* GetMuscleChannelName(int32_t channel);
// The channel whose name has this CRC-32, or -1.
int32_t FindMuscleIndex(uint32_t id);
}
