// "Driven.ServiceProbe" of the script assembly "DrivenScripts.dll", on the showcase's "Service
// Probe" (Tools/ContentBuilder/ShowcaseServicesContent.h): in Start it prints one line with the four
// VexelEngine.Connect.VexelAnalyticsSettings answers and the three
// VexelEngine.Analytics.VexelAnalyticsManager answers, as a script reads them. With a cloud events
// address it then runs the cloud services natively (until scripts have the cloud service): an
// event block saved, read back and posted on the cloud worker, and one file downloaded twice, its
// callback OnFileDownloaded(fileName, entityTag, modified, status) printing each outcome.
#pragma once

struct ManagedImage;

void DefineServiceProbeClass(ManagedImage* image);
