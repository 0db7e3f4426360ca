// The shell's device and application settings: the engine-facing device queries (declared with
// the shell interface: device facts, application identity, install mode and reachability) and the
// shell's own: feature registration, the generation and density tables behind the queries and the
// provisioning profile's reading. Values are computed on first request and kept for the process.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Platform/iOS/ShellInterface/ShellDeviceQueries.h"

// Both features false; called once by the process entry.
void ShellRegisterFeatures();

// The generation code and dots per inch for a hardware model string (the cached queries use these).
int DeviceGenerationFromModel(const char* model);
float ScreenDPIFromGeneration(int generation);

// The mode of a provisioning profile's text (0 when it holds no readable property list).
int InstallModeFromProvisioningText(const char* text, size_t length);

// Forgets every cached value (tests change the device profile between cases).
void ShellDeviceSettingsResetForTests();
