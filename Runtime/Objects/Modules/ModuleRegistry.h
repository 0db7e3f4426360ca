// The module registry: one process-wide pointer per module interface, null until the module's
// start callback publishes it. Main thread only.
#pragma once
#include "Runtime/Objects/Modules/ModuleInterfaces.h"

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* module);
IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* module);
IEnlighten* GetIEnlighten();
void SetIEnlighten(IEnlighten* module);
IIMGUI* GetIIMGUI();
void SetIIMGUI(IIMGUI* module);
IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* module);
IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* module);
ITextRendering* GetITextRendering();
void SetITextRendering(ITextRendering* module);
IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* module);
IAudio* GetIAudio();
void SetIAudio(IAudio* module);
IParticleSystem* GetIParticleSystem();
void SetIParticleSystem(IParticleSystem* module);

// Never published in this system: always null.
IPauseQuery* GetPauseQueryInterface();
ITerrain* GetTerrainInterface();
ICullingExtension* GetCullingExtensionInterface();
IPlayerLoopPreHook* GetPlayerLoopPreHook();
IVRDevice* GetVRDeviceInterface();

// The stereo device's slot. Nothing publishes into it; tests put a device there through
// ModuleRegistryTestAccess, a struct only they define.
class VRDeviceSlot
{
    friend IVRDevice* GetVRDeviceInterface();
    friend struct ModuleRegistryTestAccess;
    static IVRDevice* s_Device;
};
