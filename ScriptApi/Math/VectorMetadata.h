// Metadata rows of the vector, scalar and colour classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
#pragma once

#define VEXEL_VECTOR_METADATA_LITERALS(X)
#define VEXEL_VECTOR_METADATA_CLASSES(X)
#define VEXEL_VECTOR_METADATA_METHODS(X)
#define VEXEL_VECTOR_METADATA_FIELDS(X)
#define VEXEL_VECTOR_METADATA_TYPES(X)
#define VEXEL_VECTOR_METADATA_USAGE_LISTS(X)
