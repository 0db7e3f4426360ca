// Metadata rows of the Preferences classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
#pragma once

#define VEXEL_PREFERENCES_METADATA_LITERALS(X) \
    X(PlayerPrefsExceptionStoreRefused, "Could not store preference value")
#define VEXEL_PREFERENCES_METADATA_CLASSES(X)
#define VEXEL_PREFERENCES_METADATA_METHODS(X)
#define VEXEL_PREFERENCES_METADATA_FIELDS(X)
#define VEXEL_PREFERENCES_METADATA_TYPES(X)
#define VEXEL_PREFERENCES_METADATA_USAGE_LISTS(X) \
    X(PlayerPrefsRaiseRefused, kSlot_PlayerPrefsExceptionStoreRefused)
