// Metadata rows of the Web classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
#pragma once

#define VEXEL_WEB_METADATA_LITERALS(X) \
    X(WWWTextNotDone, "WWW is not ready downloading yet") \
    X(WWWHeadersNotDone, "WWW is not finished downloading yet") \
    X(WWWHeaderTextNull, "Response header text must not be null.") \
    X(WWWStatusLinePrefix, "HTTP/") \
    X(WWWStatusKey, "STATUS") \
    X(WWWContentTypeKey, "CONTENT-TYPE") \
    X(WWWCharsetParameter, "charset") \
    X(WWWEquals, "=") \
    X(WWWSemicolon, ";") \
    X(WWWHeaderSeparator, ": ") \
    X(WWWTrimQuotes, "'\"") \
    X(WWWUnknownCharsetPrefix, "Unsupported encoding: '") \
    X(WWWUnknownCharsetSuffix, "', falling back to UTF-8") \
    X(WWWFormTextTypePrefix, "text/plain; charset=\"") \
    X(WWWFormQuote, "\"") \
    X(WWWFormContentTypeHeader, "Content-Type") \
    X(WWWFormMultipartTypePrefix, "multipart/form-data; boundary=\"") \
    X(WWWFormUrlEncodedType, "application/x-www-form-urlencoded") \
    X(WWWFormAmpersand, "&") \
    X(WWWFormLineEnd, "\r\n") \
    X(WWWFormDashes, "--") \
    X(WWWFormPartTypePrefix, "Content-Type: ") \
    X(WWWFormDispositionPrefix, "Content-disposition: form-data; name=\"") \
    X(WWWFormFileNamePrefix, "; filename=\"") \
    X(WWWFormWordOpener, "=?") \
    X(WWWFormWordMiddle, "?Q?") \
    X(WWWFormWordCloser, "?=") \
    X(WWWEscapingUpperDigits, "0123456789ABCDEF") \
    X(WWWEscapingLowerDigits, "0123456789abcdef") \
    X(WWWEscapingUrlForbidden, "!\"#$%&'()*+,/:;<=>?@[\\]^`{|}~") \
    X(WWWEscapingQForbidden, "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~")
#define VEXEL_WEB_METADATA_CLASSES(X)
#define VEXEL_WEB_METADATA_METHODS(X)
#define VEXEL_WEB_METADATA_FIELDS(X)
#define VEXEL_WEB_METADATA_TYPES(X)
#define VEXEL_WEB_METADATA_USAGE_LISTS(X) \
    X(WWWResponse, kSlot_WWWTextNotDone, kSlot_WWWHeadersNotDone, kSlot_WWWHeaderTextNull, kSlot_WWWStatusLinePrefix, kSlot_WWWStatusKey, \
      kSlot_WWWContentTypeKey, kSlot_WWWCharsetParameter, kSlot_WWWEquals, kSlot_WWWSemicolon, kSlot_WWWHeaderSeparator, kSlot_WWWTrimQuotes, \
      kSlot_WWWUnknownCharsetPrefix, kSlot_WWWUnknownCharsetSuffix) \
    X(WWWFormTexts, kSlot_WWWFormTextTypePrefix, kSlot_WWWFormQuote, kSlot_WWWFormContentTypeHeader, kSlot_WWWFormMultipartTypePrefix, \
      kSlot_WWWFormUrlEncodedType, kSlot_WWWFormAmpersand, kSlot_WWWEquals, kSlot_WWWFormLineEnd, kSlot_WWWFormDashes, \
      kSlot_WWWFormPartTypePrefix, kSlot_WWWFormDispositionPrefix, kSlot_WWWFormFileNamePrefix, kSlot_WWWFormWordOpener, \
      kSlot_WWWFormWordMiddle, kSlot_WWWFormWordCloser) \
    X(WWWEscapingTables, kSlot_WWWEscapingUpperDigits, kSlot_WWWEscapingLowerDigits, kSlot_WWWEscapingUrlForbidden, kSlot_WWWEscapingQForbidden)
