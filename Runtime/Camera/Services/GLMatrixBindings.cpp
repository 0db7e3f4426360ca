#include "Runtime/Camera/Services/GLMatrixBindings.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/MatrixStack.h"

namespace GLMatrixBindings
{
    void PushMatrix()
    {
        if (GfxDevice* device = GetGfxDevice())
            GfxPushDeviceMatrices(*device);
    }

    void PopMatrix()
    {
        if (GfxDevice* device = GetGfxDevice())
            GfxPopDeviceMatrices(*device);
    }
}
