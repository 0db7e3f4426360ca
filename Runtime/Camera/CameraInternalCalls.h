// The camera library's rows of the internal-call list (its binding block in InternalCallList.h):
// the CullingGroup, QualitySettings and GL matrix calls. The player registers them at start-up,
// before any managed code runs.
#pragma once

void RegisterCameraInternalCalls();
