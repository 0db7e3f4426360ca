// The runtime's own metadata-usage slots and usage lists: the class library's rows. Compiled
// code names slots and lists by the enums that MetadataUsage.h makes from them. They are the
// first rows of every program's metadata file; the compiled code above the runtime adds its rows
// after them (RegisterMetadataRows), and the build writes both into "global-metadata.dat".
#pragma once

// Literal(id, UTF-8 text)
#define VEXEL_METADATA_LITERALS(X) \
    X(NullReferenceMessage, "Object reference not set to an instance of an object.") \
    X(IndexOutOfRangeMessage, "Index was outside the bounds of the array.") \
    X(ArrayTypeMismatchMessage, "Attempted to access an element as a type incompatible with the array.") \
    X(InvalidCastMessage, "Specified cast is not valid.") \
    X(MissingMethodMessage, "Attempted to access a missing method.") \
    X(MarshalDirectiveMessage, "Marshaling directives are invalid.") \
    X(ExecutionEngineMessage, "Internal error in the runtime.") \
    X(OverflowMessage, "Arithmetic operation resulted in an overflow.") \
    X(TypeInitializationMessage, "An exception was thrown by the type initializer.") \
    X(ArgumentMessage, "Value does not fall within the expected range.") \
    X(ArgumentNullMessage, "Value cannot be null.") \
    X(ArgumentOutOfRangeMessage, "Specified argument was out of the range of valid values.") \
    X(InvalidOperationMessage, "Operation is not valid due to the current state of the object.") \
    X(NotSupportedMessage, "Specified method is not supported.") \
    X(KeyNotFoundMessage, "The given key was not present in the dictionary.") \
    X(SecurityMessage, "Security error.") \
    X(ExceptionMessage, "Exception of type 'System.Exception' was thrown.") \
    X(DuplicateKeyMessage, "An element with the same key already exists in the dictionary.") \
    X(EmptyString, "") \
    X(TrueString, "True") \
    X(FalseString, "False") \
    X(CollectionModifiedMessage, "Collection was modified; enumeration operation may not execute.") \
    X(SerializationMessage, "Serialization error.")

// Class(id, namespace, name)
#define VEXEL_METADATA_CLASSES(X) \
    X(StringClass, "System", "String") \
    X(ObjectArrayElementClass, "System", "Object")

// Method(id, namespace, class name, method name, parameter count)
#define VEXEL_METADATA_METHODS(X) \
    X(ObjectToString, "System", "Object", "ToString", 0)

// Field(id, namespace, class name, field name)
#define VEXEL_METADATA_FIELDS(X) \
    X(ListItems, "System.Collections.Generic", "List`1", "_items")

// Type(id, namespace, class name): filled with the System.Type object.
#define VEXEL_METADATA_TYPES(X) \
    X(StringType, "System", "String")

// UsageList(id, slots...): the slots one compiled method needs.
#define VEXEL_METADATA_USAGE_LISTS(X) \
    X(NullReferenceExceptionCtor, kSlot_NullReferenceMessage) \
    X(IndexOutOfRangeExceptionCtor, kSlot_IndexOutOfRangeMessage) \
    X(ArrayTypeMismatchExceptionCtor, kSlot_ArrayTypeMismatchMessage) \
    X(InvalidCastExceptionCtor, kSlot_InvalidCastMessage) \
    X(MissingMethodExceptionCtor, kSlot_MissingMethodMessage) \
    X(MarshalDirectiveExceptionCtor, kSlot_MarshalDirectiveMessage) \
    X(ExecutionEngineExceptionCtor, kSlot_ExecutionEngineMessage) \
    X(OverflowExceptionCtor, kSlot_OverflowMessage) \
    X(TypeInitializationExceptionCtor, kSlot_TypeInitializationMessage) \
    X(ArgumentExceptionCtor, kSlot_ArgumentMessage) \
    X(ArgumentNullExceptionCtor, kSlot_ArgumentNullMessage) \
    X(ArgumentOutOfRangeExceptionCtor, kSlot_ArgumentOutOfRangeMessage) \
    X(InvalidOperationExceptionCtor, kSlot_InvalidOperationMessage) \
    X(NotSupportedExceptionCtor, kSlot_NotSupportedMessage) \
    X(KeyNotFoundExceptionCtor, kSlot_KeyNotFoundMessage) \
    X(SecurityExceptionCtor, kSlot_SecurityMessage) \
    X(ExceptionCtor, kSlot_ExceptionMessage) \
    X(DictionaryAdd, kSlot_DuplicateKeyMessage) \
    X(StringEmpty, kSlot_EmptyString) \
    X(BooleanToString, kSlot_TrueString, kSlot_FalseString) \
    X(EnumeratorMoveNext, kSlot_CollectionModifiedMessage) \
    X(SerializationExceptionCtor, kSlot_SerializationMessage) \
    X(MetadataSelfTest, kSlot_StringClass, kSlot_ObjectArrayElementClass, kSlot_ObjectToString, kSlot_ListItems, kSlot_StringType, kSlot_EmptyString)
