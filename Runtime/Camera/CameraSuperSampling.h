// The cameras' part of a super-sampled screenshot: every on-screen camera's viewport is kept
// before the first sub-frame, each sub-frame shifts the projections by a sub-pixel step, and the
// viewports and implicit projections come back after the last one.
#pragma once
#include <cstdint>

void BeginCameraSuperSampling();
// Sub-frame (row, column) of a superSize x superSize capture.
void OffsetCamerasForSubFrame(int32_t row, int32_t column, int32_t superSize);
void EndCameraSuperSampling();
// The cameras of the display, rendered by the render manager.
void RenderDisplayCameras(int32_t displayIndex);
