// The native plugins' C entry points, registered by name for script code (the shell's process
// entry does it before the application starts).
#pragma once

void RegisterNativePluginEntryPoints();
