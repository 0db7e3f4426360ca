// Metadata rows of the quaternion, matrix and geometry classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
#pragma once

#define VEXEL_GEOMETRY_METADATA_LITERALS(X)
#define VEXEL_GEOMETRY_METADATA_CLASSES(X)
#define VEXEL_GEOMETRY_METADATA_METHODS(X)
#define VEXEL_GEOMETRY_METADATA_FIELDS(X)
#define VEXEL_GEOMETRY_METADATA_TYPES(X)
#define VEXEL_GEOMETRY_METADATA_USAGE_LISTS(X)
