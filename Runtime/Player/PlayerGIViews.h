// The realtime-GI pieces that need the camera layer: the environment capture's sky drawing and
// the GI debug view, drawn after each camera. Installed at start-up with realtime GI and removed
// before it goes.
#pragma once

void InstallRealtimeGIViews();
void RemoveRealtimeGIViews();
