// The texts of the kit's result codes: 96 entries, the ones the kit answers with their own text.
#include "Platform/AudioKit/AudioKitTypes.h"

namespace AudioKit
{
    const char* ResultString(int result)
    {
        if (result < 0 || result >= kResultCount)
            return "Unknown error.";
        switch (result)
        {
        case kOk: return "No errors.";
        case kErrChannelAlloc: return "No free voice: every real and virtual channel is in use.";
        case kErrFileBad: return "The file could not be read, or its data is damaged or cut short.";
        case kErrFileCouldNotSeek: return "The file does not allow seeking to that position.";
        case kErrFileEndOfData: return "The end of the file data was reached.";
        case kErrFileNotFound: return "The file was not found.";
        case kErrFormat: return "The file or its audio format is not supported.";
        case kErrInvalidHandle: return "The file handle is null or unknown.";
        case kErrInvalidParamValue: return "A parameter value is outside its range.";
        case kErrInvalidObject: return "The object is gone or was never created.";
        case kErrInvalidParam: return "A parameter is missing or does not fit the call.";
        case kErrMemory: return "The audio kit ran out of memory.";
        case kErrNotReady: return "The sound is not ready yet; try again later.";
        case kErrOutputInit: return "The output device could not be started.";
        case kErrPlugin: return "An effect's own callback failed.";
        default: return "The audio kit reported an internal error.";
        }
    }
}
