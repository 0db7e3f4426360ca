// The two dispatch operations through which the graphics device reaches native plugins: device
// events (initialised, shutting down), which also fire the engine's device-event callbacks, and
// plugin render events chosen by scripts.
#pragma once
#include <cstdint>

// Event 0 records the renderer for plugins; then engine event callback array 41 fires with
// (event type, renderer), then every plugin's device-event entry point in registry order.
void NotifyGfxDeviceEvent(void* userArgument, int32_t renderer, int32_t eventType);
// Nothing before the graphics device exists; else every plugin's render-event entry point,
// each between the device's before- and after-plugin-render calls.
void IssuePluginRenderEvent(int32_t eventId);
