#include "Game/World/WorldRecordClasses.h"
#include "Game/Core/ColorOverride.h"
#include "Game/Core/GoalTrigger.h"
#include "Game/Core/PatternGrid.h"
#include "Game/Core/SpawnedObject.h"
#include "Game/Core/StepMover.h"
#include "Game/Core/WorldTextLabel.h"
#include "Game/World/AmbientBehaviour.h"
#include "Game/World/BytesToColor32.h"
#include "Game/World/ChanceWorldObject.h"
#include "Game/World/PrebuiltWorld.h"
#include "Game/World/SideRayScanner.h"
#include "Game/World/Steps/StepRegistry.h"
#include "Game/World/Steps/StepRunner.h"
#include "Game/World/Steps/RandomStepEvent.h"
#include "Game/World/Steps/StepEditorPanel.h"
#include "Game/World/Steps/StepRecords.h"
#include "Game/World/Steps/StepTypes.h"
#include "Game/World/WorldDocument.h"
#include "Game/World/WorldFiles.h"

void DefineWorldRecordClasses(ManagedImage* image)
{
    DefineVector3DataClass(image);
    DefineColorDataClass(image);
    DefineAssetLinkClass(image);
    DefineColorPairEntryClass(image);
    DefineCraftSettingsClass(image);
    DefinePatternCellClass(image);
    DefinePatternDataClass(image);
    DefinePatternSetClass(image);
    DefineColorOverrideClass(image);
    DefineStepConditionClasses(image);
    DefineStepConditionSetClasses(image);
    DefineStepTargetClasses(image);
    DefineStepClass(image);
    DefineStepEventClass(image);
    DefineRandomStepEventClass(image);
    DefineStepRecordClasses(image);
    DefineStepTypesClass(image);
    DefineStepEditorPanelClass(image);
    DefineChildPlacementClass(image);
    DefineWorldObjectDefClass(image);
    DefineWorldDataClass(image);
    DefineWorldDocumentClass(image);
    DefineWorldFilesClass(image);
    DefineSpawnedObjectClass(image);
    DefineGoalTriggerClass(image);
    DefineWorldTextLabelClasses(image);
    DefineStepMoverClasses(image);
    DefineBytesToColor32Class(image);
    DefineChanceWorldObjectClass(image);
    DefineAmbientBehaviourClass(image);
    DefinePrebuiltWorldClass(image);
    DefineSideRayScannerClass(image);
    DefinePatternGridClass(image);
    DefineStepRegistryClasses(image);
    DefineStepRunnerClass(image);
}
