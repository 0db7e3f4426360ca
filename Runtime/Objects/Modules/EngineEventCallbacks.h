// The fixed arrays of engine event callbacks: the engine fires each at a defined point and optional
// modules subscribe, so that core code never names a module. At most 64 callbacks per array.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Callbacks/CallbackArray.h"

class Object;
class Camera;
class RuntimeScene;
struct CullingData;
struct RenderNodeData;
class AwakeFromLoadQueue;
typedef int32_t LoadSceneMode;

struct EngineEventCallbacks
{
    enum { kArrayCount = 42 };

    CallbackArray<> didLoadScene;                                                    // 0
    CallbackArray<> unusedEvent1;                                                    // 1: registered, never fired
    CallbackArray<int32_t> beforeSceneUnload;                                        // 2: the scene's handle
    CallbackArray<> afterPreviousSceneDestroyed;                                     // 3
    CallbackArray<> loadingThreadTurn;                                               // 4
    CallbackArray<int32_t, AwakeFromLoadQueue*, LoadSceneMode> beforeLoadedObjectsAwake; // 5
    CallbackArray<int32_t, AwakeFromLoadQueue*, LoadSceneMode> afterLoadedObjectsAwake;  // 6
    CallbackArray<> unloadUnusedAssets;                                              // 7
    CallbackArray<> sceneLoadCompleted;                                              // 8
    CallbackArray<> unused9;                                                         // 9
    CallbackArray<> initializedEngineNoGraphics;                                     // 10
    CallbackArray<> beforeGfxDeviceCreation;                                         // 11
    CallbackArray<> initializedEngineGraphics;                                       // 12
    CallbackArray<> startCleanupAllObjects;                                          // 13
    CallbackArray<> beforeDeleteNonManagerObjects;                                   // 14
    CallbackArray<> unused15;                                                        // 15
    CallbackArray<> unused16;                                                        // 16
    CallbackArray<> unused17;                                                        // 17
    CallbackArray<> unused18;                                                        // 18
    CallbackArray<bool> audioConfigurationChanged;                                   // 19
    CallbackArray<bool> playerPauseChanged;                                          // 20: true for state 2
    CallbackArray<> beforePlayerCleanup;                                             // 21
    CallbackArray<> unused22;                                                        // 22
    CallbackArray<> unused23;                                                        // 23
    CallbackArray<> unusedEvent24;                                                   // 24: registered, never fired
    CallbackArray<Camera*, void*> cameraRender;                                      // 25
    CallbackArray<Camera*> cameraStandaloneRender;                                   // 26
    CallbackArray<CullingData*> cullingAndShadowSetup;                               // 27
    CallbackArray<RenderNodeData*, int32_t, Camera*> rendererTypeDraw[11];           // 28-38: 28 + renderer type
    // 39: log messages. Logging sits below the object model, so its listeners are the array that
    // GetLogMessageCallbacks() returns; this slot only keeps the numbering and stays empty.
    CallbackArray<> logMessageSlot;                                                  // 39
    CallbackArray<RuntimeScene*, RuntimeScene*> activeSceneChanged;                  // 40
    CallbackArray<int32_t, int32_t> gfxDeviceEvent;                                  // 41
};

EngineEventCallbacks& GetEngineEventCallbacks();
