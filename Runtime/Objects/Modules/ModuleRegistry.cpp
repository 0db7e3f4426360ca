#include "Runtime/Objects/Modules/ModuleRegistry.h"

namespace
{
    IAnimationStateNetworkProvider* s_IAnimationStateNetworkProvider = nullptr;
    IAnimation* s_IAnimation = nullptr;
    IEnlighten* s_IEnlighten = nullptr;
    IIMGUI* s_IIMGUI = nullptr;
    IPhysics2D* s_IPhysics2D = nullptr;
    IPhysics* s_IPhysics = nullptr;
    ITextRendering* s_ITextRendering = nullptr;
    IRaycast* s_IRaycast = nullptr;
    IAudio* s_IAudio = nullptr;
    IParticleSystem* s_IParticleSystem = nullptr;
}

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider() { return s_IAnimationStateNetworkProvider; }
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* module) { s_IAnimationStateNetworkProvider = module; }
IAnimation* GetIAnimation() { return s_IAnimation; }
void SetIAnimation(IAnimation* module) { s_IAnimation = module; }
IEnlighten* GetIEnlighten() { return s_IEnlighten; }
void SetIEnlighten(IEnlighten* module) { s_IEnlighten = module; }
IIMGUI* GetIIMGUI() { return s_IIMGUI; }
void SetIIMGUI(IIMGUI* module) { s_IIMGUI = module; }
IPhysics2D* GetIPhysics2D() { return s_IPhysics2D; }
void SetIPhysics2D(IPhysics2D* module) { s_IPhysics2D = module; }
IPhysics* GetIPhysics() { return s_IPhysics; }
void SetIPhysics(IPhysics* module) { s_IPhysics = module; }
ITextRendering* GetITextRendering() { return s_ITextRendering; }
void SetITextRendering(ITextRendering* module) { s_ITextRendering = module; }
IRaycast* GetIRaycast() { return s_IRaycast; }
void SetIRaycast(IRaycast* module) { s_IRaycast = module; }
IAudio* GetIAudio() { return s_IAudio; }
void SetIAudio(IAudio* module) { s_IAudio = module; }
IParticleSystem* GetIParticleSystem() { return s_IParticleSystem; }
void SetIParticleSystem(IParticleSystem* module) { s_IParticleSystem = module; }

IPauseQuery* GetPauseQueryInterface() { return nullptr; }
ITerrain* GetTerrainInterface() { return nullptr; }
ICullingExtension* GetCullingExtensionInterface() { return nullptr; }
IPlayerLoopPreHook* GetPlayerLoopPreHook() { return nullptr; }
IVRDevice* VRDeviceSlot::s_Device = nullptr;
IVRDevice* GetVRDeviceInterface() { return VRDeviceSlot::s_Device; }
