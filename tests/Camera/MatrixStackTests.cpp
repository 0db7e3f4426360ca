// The GL script calls' matrix stacks: saving and restoring the device's three matrices, and the
// bounds of a stack.
#include "Runtime/Camera/Services/GLMatrixBindings.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/GraphicsDevice/MatrixStack.h"
#include "tests/Camera/CameraTestSupport.h"

namespace
{
    Matrix4x4f Translation(float x)
    {
        Matrix4x4f m;
        m.SetTranslate(Vector3f(x, 0.0f, 0.0f));
        return m;
    }
}

TEST_F(CameraTest, MatrixStackPushPopAndItsBounds)
{
    MatrixStack stack;
    EXPECT_EQ(1.0f, stack.GetMatrix()[0]);
    EXPECT_EQ(0.0f, stack.GetMatrix()[12]);

    stack.Push(Translation(1.0f));
    stack.Push(Translation(2.0f));
    stack.Pop();
    EXPECT_EQ(2.0f, stack.GetMatrix()[12]);
    stack.Pop();
    EXPECT_EQ(1.0f, stack.GetMatrix()[12]);
    // One pop too many: the top is still the first pushed matrix.
    stack.Pop();
    EXPECT_EQ(1u, CountLogged("Matrix stack empty"));
    EXPECT_EQ(1.0f, stack.GetMatrix()[12]);
    EXPECT_EQ(1, stack.GetDepth());

    for (int i = 1; i <= 15; ++i)
        stack.Push(Translation(float(i)));
    EXPECT_EQ(16, stack.GetDepth());
    EXPECT_EQ(0u, CountLogged("Matrix stack full depth reached"));
    stack.Push(Translation(99.0f));
    EXPECT_EQ(1u, CountLogged("Matrix stack full depth reached"));
    EXPECT_EQ(16, stack.GetDepth());
    stack.Pop();
    EXPECT_EQ(15.0f, stack.GetMatrix()[12]);
}

TEST_F(CameraTest, GLPushAndPopRestoreTheDeviceMatrices)
{
    GfxDeviceNull device;
    SetGfxDevice(&device);
    device.SetWorldMatrix(Translation(1.0f));
    device.SetViewMatrix(Translation(2.0f));
    device.SetProjectionMatrix(Translation(3.0f));
    GLMatrixBindings::PushMatrix();
    device.SetWorldMatrix(Translation(10.0f));
    device.SetViewMatrix(Translation(20.0f));
    device.SetProjectionMatrix(Translation(30.0f));
    GLMatrixBindings::PopMatrix();
    EXPECT_EQ(1.0f, device.GetWorldMatrix()[12]);
    EXPECT_EQ(2.0f, device.GetViewMatrix()[12]);
    EXPECT_EQ(3.0f, device.GetProjectionMatrix()[12]);

    // A pop without its push still hands the tops over (and logs once per stack).
    device.SetWorldMatrix(Translation(10.0f));
    GLMatrixBindings::PopMatrix();
    EXPECT_EQ(3u, CountLogged("Matrix stack empty"));
    EXPECT_EQ(1.0f, device.GetWorldMatrix()[12]);
    SetGfxDevice(nullptr);
}
