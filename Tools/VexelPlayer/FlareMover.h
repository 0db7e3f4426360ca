// "Driven.FlareMover" (on the directional light's game object of the "lit" data): each frame it
// sets its transform's position to LitScene::FlareSourceAt of Time.frameCount, so the lens flare
// on that object stands in the open sky and then behind the near cube on frames a test computes
// from the scene's description. It logs nothing.
#pragma once

struct ManagedImage;

// Defines "Driven.FlareMover" in the driven assembly.
void DefineFlareMoverClass(ManagedImage* image);
