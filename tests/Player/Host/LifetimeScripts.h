// The player host's scripts of the object-lifetime scenario (the "lifetime" data names them):
// "PlayerTests.AssetKeeper", which in Awake keeps the text asset "lifetime/keptbyfield" in a
// field and marks its game object to survive scene loads, and whose Start runs a coroutine that
// holds "lifetime/keptbycoroutine"; "PlayerTests.EarlyWaker" and "PlayerTests.LateWaker", which
// record their Awake; and "PlayerTests.LoadHooks", whose static methods record their calls.
// Every call is recorded with RecordScriptEvent as "<Class>.<Method>".
#pragma once
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

struct ManagedImage;

// Called from the host image's class definition.
void DefineLifetimeScripts(ManagedImage* image);

// Empties the asset keeper's field (its instance given).
void ClearAssetKeeperField(ScriptingObject keeper);
