#include "Game/Effects/EffectClasses.h"
#include "Game/Effects/AmbientOcclusionEffects.h"
#include "Game/Effects/AntialiasingEffect.h"
#include "Game/Effects/BloomAndFlaresEffect.h"
#include "Game/Effects/BloomEffect.h"
#include "Game/Effects/BloomOptimizedEffect.h"
#include "Game/Effects/BlurEffects.h"
#include "Game/Effects/CameraEffectBase.h"
#include "Game/Effects/CameraMotionBlurEffect.h"
#include "Game/Effects/ColorCorrectionEffects.h"
#include "Game/Effects/ContrastEffects.h"
#include "Game/Effects/DepthOfFieldDeprecatedEffect.h"
#include "Game/Effects/DepthOfFieldScatterEffect.h"
#include "Game/Effects/EdgeEffects.h"
#include "Game/Effects/GlobalFogEffect.h"
#include "Game/Effects/NoiseEffects.h"
#include "Game/Effects/TiltShiftEffect.h"
#include "Game/Effects/TonemappingEffect.h"
#include "Game/Effects/VignetteAndChromaticAberrationEffect.h"
#include "Game/Effects/SunShaftsEffect.h"
#include "Game/Effects/EffectDrawHelper.h"
#include "Game/Effects/FullScreenMeshBuilders.h"
#include "Game/Effects/FisheyeEffect.h"
#include "Game/Effects/ImageEffectHelpers.h"
#include "Game/Effects/MotionBlurEffect.h"
#include "Game/Effects/OneBlitEffects.h"
#include "Game/Effects/SingleShaderEffectBase.h"

void DefineEffectClasses(ManagedImage* image)
{
    DefineCameraEffectBaseClass(image);
    DefineSingleShaderEffectBaseClass(image);
    DefineImageEffectHelpersClass(image);
    DefineEffectDrawHelperClass(image);
    DefineFullScreenMeshBuilderClasses(image);
    DefineOneBlitEffectClasses(image);
    DefineBloomOptimizedEffectClass(image);
    DefineBlurEffectClasses(image);
    DefineMotionBlurEffectClass(image);
    DefineAntialiasingEffectClass(image);
    DefineFisheyeEffectClass(image);
    DefineColorCorrectionEffectClasses(image);
    DefineContrastEffectClasses(image);
    DefineSunShaftsEffectClass(image);
    DefineGlobalFogEffectClass(image);
    DefineNoiseEffectClasses(image);
    DefineTiltShiftEffectClass(image);
    DefineVignetteAndChromaticAberrationEffectClass(image);
    DefineDepthOfFieldScatterEffectClass(image);
    DefineDepthOfFieldDeprecatedEffectClass(image);
    DefineAmbientOcclusionEffectClasses(image);
    DefineCameraMotionBlurEffectClass(image);
    DefineEdgeEffectClasses(image);
    DefineBloomEffectClass(image);
    DefineBloomAndFlaresEffectClass(image);
    DefineTonemappingEffectClass(image);
}

void ResetEffectStatics()
{
    for (MeshBuilder_Statics* statics : {QuadMeshBuilderStatics(), TriangleMeshBuilderStatics()})
        *statics = MeshBuilder_Statics{};
    BlurEffectStatics()->sharedMaterial = nullptr;
}
