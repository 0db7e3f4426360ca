// Metadata rows of the script event classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
#pragma once

#define VEXEL_EVENTS_METADATA_LITERALS(X) \
    X(ScriptEventToStringSeparator, " ") \
    X(ScriptEventVersionMarker, ", Version=") \
    X(ScriptEventCultureMarker, ", Culture=") \
    X(ScriptEventPublicKeyTokenMarker, ", PublicKeyToken=")
#define VEXEL_EVENTS_METADATA_CLASSES(X)
#define VEXEL_EVENTS_METADATA_METHODS(X)
#define VEXEL_EVENTS_METADATA_FIELDS(X)
#define VEXEL_EVENTS_METADATA_TYPES(X)
#define VEXEL_EVENTS_METADATA_USAGE_LISTS(X) \
    X(ScriptEventBaseToString, kSlot_ScriptEventToStringSeparator) \
    X(ScriptEventTidyAssemblyTypeName, kSlot_ScriptEventVersionMarker, kSlot_ScriptEventCultureMarker, kSlot_ScriptEventPublicKeyTokenMarker)
