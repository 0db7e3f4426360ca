// Start and stop of the managed-code runtime for the player.
#pragma once

// The root domain every script runs in.
extern const char* const kScriptingRootDomainName;

// Registers every internal call, hands the command line and the two folders to the runtime and
// starts it with the root domain; the metadata file is "Metadata/global-metadata.dat" below the
// managed-code folder. False (with the runtime's error logged) when the runtime could not start.
bool InitializeScriptingRuntime(const char* managedFolder, const char* configFolder, int argumentCount, const char* const* arguments);
// Removes the log pre-hook and shuts the runtime down.
void CleanupScriptingRuntime();
