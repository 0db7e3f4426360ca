// Metadata rows of the Input classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
#pragma once

#define VEXEL_INPUT_METADATA_LITERALS(X) \
    X(TouchScreenKeyboardUInt32Overflow, "Value was either too large or too small for a UInt32.")
#define VEXEL_INPUT_METADATA_CLASSES(X)
#define VEXEL_INPUT_METADATA_METHODS(X)
#define VEXEL_INPUT_METADATA_FIELDS(X)
#define VEXEL_INPUT_METADATA_TYPES(X)
#define VEXEL_INPUT_METADATA_USAGE_LISTS(X) \
    X(TouchScreenKeyboardToUInt32, kSlot_TouchScreenKeyboardUInt32Overflow)
