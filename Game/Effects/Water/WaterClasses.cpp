#include "Game/Effects/Water/WaterClasses.h"
#include "Game/Effects/Water/PlanarReflector.h"
#include "Game/Effects/Water/ReflectiveWater.h"
#include "Game/Effects/Water/WaterMaterialSetup.h"
#include "Game/Effects/Water/WaterSupport.h"
#include "Game/Effects/Water/WaterTileComponents.h"

// The setup comes before the classes whose fields and attributes name it.
void DefineWaterClasses(ManagedImage* image)
{
    DefineReflectiveWaterClasses(image);
    DefineWaterMaterialSetupClasses(image);
    DefinePlanarReflectorClass(image);
    DefineWaterTileComponentClasses(image);
    DefineWaterSupportClasses(image);
}

void ResetWaterStatics() { ReflectiveWaterStatics()->insideWater = 0; }
