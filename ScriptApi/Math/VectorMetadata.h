// Metadata rows of the vector, scalar and colour classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
#pragma once

// Vector4ToStringFormat is also the format of VexelEngine.Quaternion's ToString.
#define VEXEL_VECTOR_METADATA_LITERALS(X) \
    X(Vector2ToStringFormat, "({0:F1}, {1:F1})") \
    X(Vector3ToStringFormat, "({0:F1}, {1:F1}, {2:F1})") \
    X(Vector4ToStringFormat, "({0:F1}, {1:F1}, {2:F1}, {3:F1})") \
    X(Vector3IndexMessage, "Invalid Vector3 index!") \
    X(Vector4IndexMessage, "Invalid Vector4 index!") \
    X(ColorToStringFormat, "RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})") \
    X(Color32ToStringFormat, "RGBA({0}, {1}, {2}, {3})")

#define VEXEL_VECTOR_METADATA_CLASSES(X)
#define VEXEL_VECTOR_METADATA_METHODS(X)
#define VEXEL_VECTOR_METADATA_FIELDS(X)
#define VEXEL_VECTOR_METADATA_TYPES(X)

#define VEXEL_VECTOR_METADATA_USAGE_LISTS(X) \
    X(Vector2ToString, kSlot_Vector2ToStringFormat) \
    X(Vector3ToString, kSlot_Vector3ToStringFormat) \
    X(Vector3SetItem, kSlot_Vector3IndexMessage) \
    X(Vector4ToString, kSlot_Vector4ToStringFormat) \
    X(Vector4GetItem, kSlot_Vector4IndexMessage) \
    X(ColorToString, kSlot_ColorToStringFormat) \
    X(Color32ToString, kSlot_Color32ToStringFormat)
