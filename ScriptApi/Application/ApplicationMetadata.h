// Metadata rows of the Application classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
#pragma once

#define VEXEL_APPLICATION_METADATA_LITERALS(X) \
    X(ApplicationArgumentSeparator, ",") \
    X(ApplicationNullLiteral, "null") \
    X(ApplicationBackslash, "\\") \
    X(ApplicationEscapedBackslash, "\\\\") \
    X(ApplicationQuote, "\"") \
    X(ApplicationEscapedQuote, "\\\"") \
    X(ApplicationNewLine, "\n") \
    X(ApplicationEscapedNewLine, "\\n") \
    X(ApplicationCarriageReturn, "\r") \
    X(ApplicationEscapedCarriageReturn, "\\r") \
    X(ApplicationRemoved0, "\xE2\x80\xA8") \
    X(ApplicationRemoved1, "\xE2\x80\xA9") \
    X(ApplicationRemoved2, "\f") \
    X(ApplicationQuotedQuote, "\"\\\"\"") \
    X(ApplicationListOpen, "new Array(") \
    X(ApplicationListClose, ")") \
    X(ResolutionFormat, "{0} x {1} @ {2}Hz") \
    X(UnhandledExceptionHandlerTitle, "Unhandled Exception: ") \
    X(UnhandledExceptionHandlerInnerTitle, "Inner Exception: ")

#define VEXEL_APPLICATION_METADATA_CLASSES(X)
#define VEXEL_APPLICATION_METADATA_METHODS(X)
#define VEXEL_APPLICATION_METADATA_FIELDS(X)
#define VEXEL_APPLICATION_METADATA_TYPES(X)

#define VEXEL_APPLICATION_METADATA_USAGE_LISTS(X) \
    X(ApplicationFormatExternalArgument, kSlot_ApplicationNullLiteral, kSlot_ApplicationBackslash, kSlot_ApplicationEscapedBackslash, \
      kSlot_ApplicationQuote, kSlot_ApplicationEscapedQuote, kSlot_ApplicationNewLine, kSlot_ApplicationEscapedNewLine, \
      kSlot_ApplicationCarriageReturn, kSlot_ApplicationEscapedCarriageReturn, kSlot_ApplicationRemoved0, kSlot_ApplicationRemoved1, \
      kSlot_ApplicationRemoved2, kSlot_EmptyString, kSlot_ApplicationQuotedQuote, kSlot_ApplicationListOpen, \
      kSlot_ApplicationListClose, kSlot_ApplicationArgumentSeparator) \
    X(ApplicationBuildExternalInvocation, kSlot_ApplicationArgumentSeparator) \
    X(ResolutionToString, kSlot_ResolutionFormat) \
    X(UnhandledExceptionHandlerHandle, kSlot_UnhandledExceptionHandlerTitle) \
    X(UnhandledExceptionHandlerPrint, kSlot_UnhandledExceptionHandlerInnerTitle)
