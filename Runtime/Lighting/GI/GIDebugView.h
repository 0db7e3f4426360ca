// The GI debug view: one global object that draws the realtime-GI texture of a chosen renderer's
// system over the game view after each camera while the world plays, optionally stepping through
// every renderer of the scene mapping at an interval. The drawing ops (a GI texture in a corner
// with its frame and the renderer's lightmap wireframe, a renderer's bounds) find their shaders
// by name and draw nothing while one is missing. Main thread only.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class Renderer;
class Texture;
class Texture2D;

class GIDebugView
{
public:
    struct Entry
    {
        InstanceID renderer = 0;
        Hash128 system;
    };

    static bool Exists();
    static GIDebugView& Get();
    // Start-up and shutdown (the player runs both).
    static void Create();
    static void Destroy();

    // One entry per renderer of the active scene mapping, in order.
    static void BuildCycleList(dynamic_array<Entry>& out);
    // Moves the selection n entries through the cycle list (wrapping); nothing without entries.
    void Step(int32_t n);
    // After a camera has rendered: refresh the texture, draw the bounds and the texture.
    void DrawAfterCamera();
    // The texture held (null: none), and its deletion.
    Texture2D* GetTexture() const;
    void ReleaseTexture();

    InstanceID m_Renderer = 0;
    int32_t m_TextureType = 3;
    Hash128 m_SystemGuid;
    Hash128 m_TextureHash;
    InstanceID m_Texture = 0;  // the debug fetch's copy of the system's texture, owned
    int32_t m_FilterMode = 0;
    bool m_Cycle = false;
    bool m_Pause = false;
    int32_t m_Index = 0;
    float m_CycleInterval = 2.0f;
    double m_NextStepTime = 0.0;
    int32_t m_DrawCount = 0;  // overlays drawn (tests)
};

// The debug drawing ops. Both need their shaders ("Hidden/GIDebug/TextureUV", "Unlit/Color",
// "Hidden/GIDebug/UV1sAsPositions"), made into materials on first use.
bool DrawGIDebugTexture(Texture* texture, int32_t lightmapIndex, Renderer* renderer, int32_t type, float scale);
void DrawGIDebugBounds(const AABB& bounds);
