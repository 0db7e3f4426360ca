// Metadata rows of the Logging classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
#pragma once

#define VEXEL_LOGGING_METADATA_LITERALS(X) \
    X(LoggerNullMessage, "Null") \
    X(LoggerLogFormat, "{0}") \
    X(StackTraceUtilityNamespaceSeparator, ".") \
    X(StackTraceUtilityMemberSeparator, ":") \
    X(StackTraceUtilityParameterSeparator, ", ") \
    X(StackTraceUtilityParametersOpen, "(") \
    X(StackTraceUtilityParametersClose, ")") \
    X(StackTraceUtilityLocationOpen, " (at ") \
    X(StackTraceUtilityLineEnd, "\n") \
    X(StackTraceUtilityExcludedNamespace, "VexelEngine") \
    X(StackTraceUtilityExcludedDebug, "Debug") \
    X(StackTraceUtilityExcludedLogger, "Logger") \
    X(StackTraceUtilityExcludedDebugLogHandler, "DebugLogHandler") \
    X(StackTraceUtilityExcludedAssertNamespace, "VexelEngine.Assertions") \
    X(StackTraceUtilityExcludedAssert, "Assert") \
    X(StackTraceUtilitySystemPrefix0, "System.") \
    X(StackTraceUtilitySystemPrefix1, "Mono.") \
    X(StackTraceUtilitySystemPrefix2, "Microsoft.") \
    X(StackTraceUtilitySystemPrefix3, "Kavrel.") \
    X(StackTraceUtilitySystemPrefix4, "VexelEngine.") \
    X(StackTraceUtilitySystemPrefix5, "mscorlib") \
    X(StackTraceUtilitySkipPrefix, "(wrapper") \
    X(StackTraceUtilityStopPrefix, "VexelEngine.SetupCoroutine") \
    X(StackTraceUtilityLocationMarker, " (at ") \
    X(StackTraceUtilityMarker0, "StackTraceUtility:ExtractStackTrace") \
    X(StackTraceUtilityMarker1, "StackTraceUtility:ExtractStringFromExceptionInternal") \
    X(StackTraceUtilityMarker2, "DebugLogHandler:Internal_Log") \
    X(StackTraceUtilityBracketOpen, "[") \
    X(StackTraceUtilityBracketClose, "]") \
    X(StackTraceUtilityLeadingWord, "at ") \
    X(StackTraceUtilityAddressMarker, "[0x") \
    X(StackTraceUtilityMissingFile, "<filename unknown>") \
    X(StackTraceUtilityLocation, "  in ") \
    X(StackTraceUtilityNullException, "ExtractStringFromExceptionInternal called with null exception") \
    X(StackTraceUtilityNotException, "ExtractStringFromExceptionInternal called with an object which is not an exception") \
    X(StackTraceUtilityMessageSeparator, ": ") \
    X(StackTraceUtilityRethrow, "Rethrow as ") \
    X(VexelExceptionDefaultMessage, "A Vexel engine exception was thrown.")

#define VEXEL_LOGGING_METADATA_CLASSES(X)
#define VEXEL_LOGGING_METADATA_METHODS(X)
#define VEXEL_LOGGING_METADATA_FIELDS(X)
#define VEXEL_LOGGING_METADATA_TYPES(X)

#define VEXEL_LOGGING_METADATA_USAGE_LISTS(X) \
    X(LoggerGetMessageText, kSlot_LoggerNullMessage) \
    X(LoggerLog, kSlot_LoggerLogFormat) \
    X(StackTraceUtilityFormatStackTrace, kSlot_StackTraceUtilityNamespaceSeparator, kSlot_StackTraceUtilityMemberSeparator, \
      kSlot_StackTraceUtilityParameterSeparator, kSlot_StackTraceUtilityParametersOpen, kSlot_StackTraceUtilityParametersClose, \
      kSlot_StackTraceUtilityLocationOpen, kSlot_StackTraceUtilityLineEnd, kSlot_StackTraceUtilityExcludedNamespace, \
      kSlot_StackTraceUtilityExcludedDebug, kSlot_StackTraceUtilityExcludedLogger, kSlot_StackTraceUtilityExcludedDebugLogHandler, \
      kSlot_StackTraceUtilityExcludedAssertNamespace, kSlot_StackTraceUtilityExcludedAssert) \
    X(StackTraceUtilityIsSystemFrameText, kSlot_StackTraceUtilitySystemPrefix0, kSlot_StackTraceUtilitySystemPrefix1, \
      kSlot_StackTraceUtilitySystemPrefix2, kSlot_StackTraceUtilitySystemPrefix3, kSlot_StackTraceUtilitySystemPrefix4, \
      kSlot_StackTraceUtilitySystemPrefix5) \
    X(StackTraceUtilityPostprocessStacktrace, kSlot_EmptyString, kSlot_StackTraceUtilitySkipPrefix, kSlot_StackTraceUtilityStopPrefix, \
      kSlot_StackTraceUtilityLocationMarker, kSlot_StackTraceUtilityMarker0, kSlot_StackTraceUtilityMarker1, \
      kSlot_StackTraceUtilityMarker2, kSlot_StackTraceUtilityBracketOpen, kSlot_StackTraceUtilityBracketClose, \
      kSlot_StackTraceUtilityLeadingWord, kSlot_StackTraceUtilityAddressMarker, kSlot_StackTraceUtilityMissingFile, \
      kSlot_StackTraceUtilityLocation, kSlot_StackTraceUtilityLocationOpen, kSlot_StackTraceUtilityParametersClose, \
      kSlot_StackTraceUtilityLineEnd) \
    X(StackTraceUtilityExtractStringFromException, kSlot_EmptyString, kSlot_StackTraceUtilityNullException, \
      kSlot_StackTraceUtilityNotException, kSlot_StackTraceUtilityMessageSeparator, kSlot_StackTraceUtilityRethrow, \
      kSlot_StackTraceUtilityLineEnd) \
    X(StackTraceUtilityCctor, kSlot_EmptyString) \
    X(VexelExceptionCtor, kSlot_VexelExceptionDefaultMessage)
