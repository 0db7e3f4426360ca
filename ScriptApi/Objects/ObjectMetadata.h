// Metadata rows of the Objects classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
#pragma once

#define VEXEL_OBJECT_METADATA_LITERALS(X)
#define VEXEL_OBJECT_METADATA_CLASSES(X)
#define VEXEL_OBJECT_METADATA_METHODS(X)
#define VEXEL_OBJECT_METADATA_FIELDS(X)
#define VEXEL_OBJECT_METADATA_TYPES(X)
#define VEXEL_OBJECT_METADATA_USAGE_LISTS(X)
