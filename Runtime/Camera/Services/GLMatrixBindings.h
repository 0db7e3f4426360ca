// The engine side of the script calls VexelEngine.GL::PushMatrix and PopMatrix (rows of the
// internal-call list): the current device's world, view and projection matrices saved on and
// restored from the process's three matrix stacks. Nothing happens without a device.
#pragma once

namespace GLMatrixBindings
{
    void PushMatrix();
    void PopMatrix();
}
