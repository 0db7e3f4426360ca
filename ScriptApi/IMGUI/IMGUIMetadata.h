// Metadata rows of the managed GUI classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
#pragma once

#define VEXEL_IMGUI_METADATA_LITERALS(X) \
    X(EventUnknownKeyName, "Unable to find key name that matches '{0}'") \
    X(EventKeyCharacterFormat, "Event:{0}   Character:{1}   Modifiers:{2}   KeyCode:{3}") \
    X(EventKeyFormat, "Event:{0}   Modifiers:{1}   KeyCode:{2}") \
    X(EventMouseFormat, "Event:{0}   Position:{1} Modifiers:{2}") \
    X(EventCommandFormat, "Event:{0}  \"{1}\"") \
    X(GUIUtilityOutsideOnGUI, "You can only call GUI functions from inside OnGUI.")
#define VEXEL_IMGUI_METADATA_CLASSES(X)
#define VEXEL_IMGUI_METADATA_METHODS(X)
#define VEXEL_IMGUI_METADATA_FIELDS(X)
#define VEXEL_IMGUI_METADATA_TYPES(X)
#define VEXEL_IMGUI_METADATA_USAGE_LISTS(X) \
    X(EventTexts, kSlot_EventUnknownKeyName, kSlot_EventKeyCharacterFormat, kSlot_EventKeyFormat, kSlot_EventMouseFormat, \
      kSlot_EventCommandFormat) \
    X(GUIUtilityTexts, kSlot_GUIUtilityOutsideOnGUI)
