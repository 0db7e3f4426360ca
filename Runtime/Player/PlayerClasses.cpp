#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/BaseClasses/ClassRegistration.h"
#include "Runtime/Objects/DelayedCall/DelayedCallManager.h"
#include "Runtime/Objects/GameObjects/SceneGraphTransfers.h"
#include "Runtime/Objects/Input/InputManagerTransfers.h"
#include "Runtime/Objects/Lifetime/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Objects/Managers/BuildSettingsTransfers.h"
#include "Runtime/Objects/Managers/PlayerSettingsTransfer.h"
#include "Runtime/Objects/Managers/ResourceManagerTransfer.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"

namespace
{
    bool s_Registered = false; // main thread only
}

void RegisterPlayerClasses()
{
    if (s_Registered)
        return;
    s_Registered = true;

    // Classes registered through callbacks: the object model's list, the camera settings and the
    // script component.
    RegisterAllClasses();
    RegisterGraphicsSettingsClass();
    RegisterQualitySettingsClass();
    RegisterMonoBehaviourClasses();
    Object::InitializeAllClasses();

    // Classes whose registration functions register directly (each rebuilds the class tables).
    RegisterPreloadDataClass();
    RegisterMonoScriptClasses();
    RegisterMonoManagerClass();

    // Transfers of the object model's classes; no other place registers them for the player.
    RegisterSceneGraphTransfers();
    RegisterInputManagerTransfers();
    RegisterBuildSettingsTransfers();
    RegisterPlayerSettingsTransfers();
    RegisterResourceManagerTransfers();
    RegisterObjectTransfersOf<TagManager>();
    RegisterObjectTransfersOf<TimeManager>();
    RegisterObjectTransfersOf<DelayedCallManager>();
    RegisterObjectTransfersOf<RuntimeInitializeOnLoadManager>();
}
