// Metadata rows of the Objects classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
#pragma once

#define VEXEL_OBJECT_METADATA_LITERALS(X) \
    X(ObjectInstantiateNullMessage, "The Object you want to instantiate is null.") \
    X(ObjectTypeArgumentMessage, "A generic engine method was called without an engine object class as its type argument.")
#define VEXEL_OBJECT_METADATA_CLASSES(X)
#define VEXEL_OBJECT_METADATA_METHODS(X)
#define VEXEL_OBJECT_METADATA_FIELDS(X)
#define VEXEL_OBJECT_METADATA_TYPES(X)
// One list per compiled method that reads a slot.
#define VEXEL_OBJECT_METADATA_USAGE_LISTS(X) \
    X(ObjectInstantiate, kSlot_ObjectInstantiateNullMessage) \
    X(ObjectInstantiatePositionRotation, kSlot_ObjectInstantiateNullMessage) \
    X(ObjectInstantiateGeneric, kSlot_ObjectInstantiateNullMessage) \
    X(ObjectEngineTypeArgument, kSlot_ObjectTypeArgumentMessage)
