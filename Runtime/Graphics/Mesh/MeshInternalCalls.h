// The mesh library's rows of the internal-call list (its binding block in InternalCallList.h).
// The player registers them at start-up, before any managed code runs.
#pragma once

void RegisterMeshInternalCalls();
