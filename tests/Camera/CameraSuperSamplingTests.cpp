// The cameras' part of a super-sampled screenshot: sub-pixel offsets per sub-frame, and the
// viewports and implicit projections restored afterwards.
#include "Runtime/Camera/CameraSuperSampling.h"
#include "tests/Camera/CameraTestSupport.h"

TEST_F(CameraTest, SubFramesOffsetTheProjectionsAndTheEndRestoresTheCameras)
{
    Camera& perspective = NewCamera("perspective");
    Camera& orthographic = NewCamera("orthographic", 1.0f);
    orthographic.SetOrthographic(true);
    const Matrix4x4f plainPerspective = perspective.GetProjectionMatrix();
    const Matrix4x4f plainOrthographic = orthographic.GetProjectionMatrix();

    BeginCameraSuperSampling();
    // Row 1, column 0 of 2 x 2 on the 1000 x 500 screen: dx = -0.5 / 500, dy = 0.
    OffsetCamerasForSubFrame(1, 0, 2);
    EXPECT_FLOAT_EQ(plainPerspective.Get(0, 2) - 0.001f, perspective.GetProjectionMatrix().Get(0, 2));
    EXPECT_FLOAT_EQ(plainPerspective.Get(1, 2), perspective.GetProjectionMatrix().Get(1, 2));
    EXPECT_FLOAT_EQ(plainOrthographic.Get(0, 3) + 0.001f, orthographic.GetProjectionMatrix().Get(0, 3));
    // Each sub-frame starts again from the implicit projection: offsets do not add up.
    OffsetCamerasForSubFrame(1, 0, 2);
    EXPECT_FLOAT_EQ(plainPerspective.Get(0, 2) - 0.001f, perspective.GetProjectionMatrix().Get(0, 2));
    OffsetCamerasForSubFrame(0, 1, 2);
    EXPECT_FLOAT_EQ(plainPerspective.Get(1, 2) - 0.002f, perspective.GetProjectionMatrix().Get(1, 2));

    // Something changes a viewport during the capture; the end puts it back.
    perspective.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 0.5f));
    EndCameraSuperSampling();
    EXPECT_EQ(Rectf(0.0f, 0.0f, 1.0f, 1.0f), perspective.GetNormalizedViewportRect());
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(plainPerspective[i], perspective.GetProjectionMatrix()[i]) << i;
        EXPECT_EQ(plainOrthographic[i], orthographic.GetProjectionMatrix()[i]) << i;
    }
}
