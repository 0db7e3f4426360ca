// "Driven.MotionBoxMover" (on the moving box of the "effects-motion" data): each frame it sets its
// transform's position to EffectsMotionScene::MovingBoxAt of Time.frameCount, so a test computes
// where the box has been. It logs nothing.
#pragma once

struct ManagedImage;

// Defines "Driven.MotionBoxMover" in the driven assembly.
void DefineMotionBoxMoverClass(ManagedImage* image);
