// "Driven.ServiceProbe" of the script assembly "DrivenScripts.dll", on the showcase's "Service
// Probe" (Tools/ContentBuilder/ShowcaseServicesContent.h): in Start it prints one line with the four
// VexelEngine.Connect.VexelAnalyticsSettings answers and the three
// VexelEngine.Analytics.VexelAnalyticsManager answers, as a script reads them.
#pragma once

struct ManagedImage;

void DefineServiceProbeClass(ManagedImage* image);
