// Metadata rows of the Physics classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
#pragma once

#define VEXEL_PHYSICS_METADATA_LITERALS(X) \
    X(CollisionMarshalMessage, "Cannot marshal field 'm_Rigidbody' of type 'Collision': Reference type field marshaling is not supported.") \
    X(Collision2DMarshalMessage, "Cannot marshal field 'm_Rigidbody' of type 'Collision2D': Reference type field marshaling is not supported.") \
    X(ControllerColliderHitMarshalMessage, \
      "Cannot marshal field 'm_Controller' of type 'ControllerColliderHit': Reference type field marshaling is not supported.")
#define VEXEL_PHYSICS_METADATA_CLASSES(X)
#define VEXEL_PHYSICS_METADATA_METHODS(X)
#define VEXEL_PHYSICS_METADATA_FIELDS(X)
#define VEXEL_PHYSICS_METADATA_TYPES(X)
// One list per compiled method that reads a slot.
#define VEXEL_PHYSICS_METADATA_USAGE_LISTS(X) \
    X(CollisionMarshal, kSlot_CollisionMarshalMessage) \
    X(Collision2DMarshal, kSlot_Collision2DMarshalMessage) \
    X(ControllerColliderHitMarshal, kSlot_ControllerColliderHitMarshalMessage)
