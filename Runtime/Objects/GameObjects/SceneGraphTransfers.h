// Registers the per-class transfers of the scene graph classes (Component, GameObject, Transform,
// RectTransform) with the serialization backends' class table. Called by whoever brings up the
// serialization layer, after the classes themselves are registered.
#pragma once
#include "Runtime/Objects/GameObjects/GameObjectTransfer.h"
#include "Runtime/Objects/Transform/TransformTransfer.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"

inline void RegisterSceneGraphTransfers()
{
    RegisterObjectTransfersOf<Component>();
    RegisterObjectTransfersOf<GameObject>();
    RegisterObjectTransfersOf<Transform>();
    RegisterObjectTransfersOf<RectTransform>();
}
