#include "Game/Effects/EffectClasses.h"
#include "Game/Effects/CameraEffectBase.h"
#include "Game/Effects/EffectDrawHelper.h"
#include "Game/Effects/FullScreenMeshBuilders.h"
#include "Game/Effects/ImageEffectHelpers.h"
#include "Game/Effects/SingleShaderEffectBase.h"

void DefineEffectClasses(ManagedImage* image)
{
    DefineCameraEffectBaseClass(image);
    DefineSingleShaderEffectBaseClass(image);
    DefineImageEffectHelpersClass(image);
    DefineEffectDrawHelperClass(image);
    DefineFullScreenMeshBuilderClasses(image);
}

void ResetEffectStatics()
{
    for (MeshBuilder_Statics* statics : {QuadMeshBuilderStatics(), TriangleMeshBuilderStatics()})
        *statics = MeshBuilder_Statics{};
}
