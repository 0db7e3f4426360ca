// The kit's script assembly "WidgetKit.dll", which vexel-player links beside "VexelEngine.dll":
// registered with the managed runtime before it starts. Its classes may derive from the engine's.
#pragma once

struct ManagedImage;

constexpr const char* kWidgetKitAssembly = "WidgetKit.dll";

ManagedImage* GetWidgetKitImage();
