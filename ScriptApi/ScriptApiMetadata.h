// The metadata rows of the engine's script assembly, gathered from its class groups. Each group
// keeps its own rows in <Group>Metadata.h, in the shapes of MetadataTable.h:
//     literals Literal(id, UTF-8 text), classes Class(id, namespace, name),
//     methods Method(id, namespace, class, method, parameter count),
//     fields Field(id, namespace, class, field), types Type(id, namespace, class),
//     usage lists UsageList(id, slots...).
// Ids are global: prefix them with the class they serve (DebugLogFormat, ObjectCloneMessage).
#pragma once
#include "ScriptApi/GameObjects/GameObjectMetadata.h"
#include "ScriptApi/Logging/LoggingMetadata.h"
#include "ScriptApi/Objects/ObjectMetadata.h"

#define VEXEL_SCRIPTAPI_METADATA_LITERALS(X) \
    VEXEL_LOGGING_METADATA_LITERALS(X) VEXEL_OBJECT_METADATA_LITERALS(X) VEXEL_GAMEOBJECT_METADATA_LITERALS(X)
#define VEXEL_SCRIPTAPI_METADATA_CLASSES(X) \
    VEXEL_LOGGING_METADATA_CLASSES(X) VEXEL_OBJECT_METADATA_CLASSES(X) VEXEL_GAMEOBJECT_METADATA_CLASSES(X)
#define VEXEL_SCRIPTAPI_METADATA_METHODS(X) \
    VEXEL_LOGGING_METADATA_METHODS(X) VEXEL_OBJECT_METADATA_METHODS(X) VEXEL_GAMEOBJECT_METADATA_METHODS(X)
#define VEXEL_SCRIPTAPI_METADATA_FIELDS(X) \
    VEXEL_LOGGING_METADATA_FIELDS(X) VEXEL_OBJECT_METADATA_FIELDS(X) VEXEL_GAMEOBJECT_METADATA_FIELDS(X)
#define VEXEL_SCRIPTAPI_METADATA_TYPES(X) \
    VEXEL_LOGGING_METADATA_TYPES(X) VEXEL_OBJECT_METADATA_TYPES(X) VEXEL_GAMEOBJECT_METADATA_TYPES(X)
#define VEXEL_SCRIPTAPI_METADATA_USAGE_LISTS(X) \
    VEXEL_LOGGING_METADATA_USAGE_LISTS(X) VEXEL_OBJECT_METADATA_USAGE_LISTS(X) VEXEL_GAMEOBJECT_METADATA_USAGE_LISTS(X)
