// Metadata rows of the Transforms classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
#pragma once

#define VEXEL_TRANSFORM_METADATA_LITERALS(X) \
    X(TransformRectTransformParentWarning, \
      "The parent of a RectTransform is being set through the parent property, which keeps its world position, rotation and scale; user-interface layouts usually expect their local values to stay.")
#define VEXEL_TRANSFORM_METADATA_CLASSES(X)
#define VEXEL_TRANSFORM_METADATA_METHODS(X)
#define VEXEL_TRANSFORM_METADATA_FIELDS(X)
#define VEXEL_TRANSFORM_METADATA_TYPES(X)
// One list per compiled method that reads a slot.
#define VEXEL_TRANSFORM_METADATA_USAGE_LISTS(X) \
    X(TransformSetParent, kSlot_TransformRectTransformParentWarning)
