// Metadata rows of the quaternion, matrix, geometry and animation classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
#pragma once

#define VEXEL_GEOMETRY_METADATA_LITERALS(X) \
    X(QuaternionIndexMessage, "Invalid Quaternion index!") \
    X(Matrix4x4IndexMessage, "Invalid matrix index!") \
    X(Matrix4x4ToStringFormat, "{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n") \
    X(RectToStringFormat, "(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})") \
    X(BoundsToStringFormat, "Center: {0}, Extents: {1}") \
    X(RayToStringFormat, "Origin: {0}, Dir: {1}") \
    X(RaycastHitMarshalMessage, "Cannot marshal field 'm_Collider' of type 'RaycastHit': Reference type field marshaling is not supported.") \
    X(RectOffsetToStringFormat, "RectOffset (left {0}, right {1}, top {2}, bottom {3})") \
    X(RectOffsetMarshalMessage, "Cannot marshal field 'm_SourceStyle' of type 'RectOffset': Reference type field marshaling is not supported.") \
    X(AnimationEventMarshalMessage, \
      "Cannot marshal field 'm_ObjectReferenceParameter' of type 'AnimationEvent': Reference type field marshaling is not supported.") \
    X(AnimationEventNoStateMessage, "AnimationEvent.animationState is set only for events a legacy Animation fires; this event has no state.") \
    X(AnimationEventNoStateInfoMessage, "AnimationEvent.animatorStateInfo is set only for events an Animator fires; this event has none.") \
    X(AnimationEventNoClipInfoMessage, "AnimationEvent.animatorClipInfo is set only for events an Animator fires; this event has none.")
#define VEXEL_GEOMETRY_METADATA_CLASSES(X)
#define VEXEL_GEOMETRY_METADATA_METHODS(X)
#define VEXEL_GEOMETRY_METADATA_FIELDS(X)
#define VEXEL_GEOMETRY_METADATA_TYPES(X)
// One list per compiled method that reads a slot.
#define VEXEL_GEOMETRY_METADATA_USAGE_LISTS(X) \
    X(QuaternionGetItem, kSlot_QuaternionIndexMessage) \
    X(QuaternionSetItem, kSlot_QuaternionIndexMessage) \
    X(QuaternionToString, kSlot_Vector4ToStringFormat) \
    X(Matrix4x4GetItem, kSlot_Matrix4x4IndexMessage) \
    X(Matrix4x4SetItem, kSlot_Matrix4x4IndexMessage) \
    X(Matrix4x4SetRow, kSlot_Matrix4x4IndexMessage) \
    X(Matrix4x4ToString, kSlot_Matrix4x4ToStringFormat) \
    X(RectToString, kSlot_RectToStringFormat) \
    X(BoundsToString, kSlot_BoundsToStringFormat) \
    X(RayToString, kSlot_RayToStringFormat) \
    X(RaycastHitMarshal, kSlot_RaycastHitMarshalMessage) \
    X(RectOffsetToString, kSlot_RectOffsetToStringFormat) \
    X(RectOffsetMarshal, kSlot_RectOffsetMarshalMessage) \
    X(AnimationEventCtor, kSlot_EmptyString) \
    X(AnimationEventMarshal, kSlot_AnimationEventMarshalMessage) \
    X(AnimationEventAnimationState, kSlot_AnimationEventNoStateMessage) \
    X(AnimationEventAnimatorStateInfo, kSlot_AnimationEventNoStateInfoMessage) \
    X(AnimationEventAnimatorClipInfo, kSlot_AnimationEventNoClipInfoMessage)
