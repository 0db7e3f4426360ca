#include "Runtime/GraphicsDevice/Threaded/ClientShaderServices.h"

namespace
{
// Installed once at start-up, before any device exists.
ClientShaderServices g_Services;
}

void SetClientShaderServices(const ClientShaderServices& services) { g_Services = services; }
const ClientShaderServices& GetClientShaderServices() { return g_Services; }
