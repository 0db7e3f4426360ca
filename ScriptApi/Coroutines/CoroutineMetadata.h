// Metadata rows of the Coroutines classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
#pragma once

#define VEXEL_COROUTINE_METADATA_LITERALS(X) \
    X(SetupCoroutineResultAddressMessage, "The address of the MoveNext result must not be zero.") \
    X(SetupCoroutineResultAddressParameter, "returnValueAddress") \
    X(SetupCoroutineParameterNameLine, "\nParameter name: ") \
    X(ResourceRequestMarshalMessage, "Cannot marshal field 'm_Type' of type 'ResourceRequest': Reference type field marshaling is not supported.")
#define VEXEL_COROUTINE_METADATA_CLASSES(X)
#define VEXEL_COROUTINE_METADATA_METHODS(X)
#define VEXEL_COROUTINE_METADATA_FIELDS(X)
#define VEXEL_COROUTINE_METADATA_TYPES(X)
// One list per compiled method that reads a slot.
#define VEXEL_COROUTINE_METADATA_USAGE_LISTS(X) \
    X(SetupCoroutineInvokeMoveNext, kSlot_SetupCoroutineResultAddressMessage, kSlot_SetupCoroutineResultAddressParameter, \
      kSlot_SetupCoroutineParameterNameLine) \
    X(ResourceRequestMarshal, kSlot_ResourceRequestMarshalMessage)
