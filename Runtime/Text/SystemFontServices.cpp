#include "Runtime/Text/SystemFontServices.h"

namespace
{
    SystemFontServices s_Services;  // set at start-up on the main thread
}

void SetSystemFontServices(const SystemFontServices& services) { s_Services = services; }
const SystemFontServices& GetSystemFontServices() { return s_Services; }
