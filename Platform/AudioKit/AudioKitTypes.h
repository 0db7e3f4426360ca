// Plain values of the audio kit: result codes, open modes, units, callbacks and the records that
// callers fill (create-info, DSP descriptions, reverb properties).
#pragma once
#include <cstdint>

namespace AudioKit
{
    class System;
    class Sound;
    class Channel;
    class ChannelGroup;
    class DSP;
    class DSPConnection;
    class Reverb3D;

    // Result codes. Callers act on these numbers, so they never change.
    enum Result : int
    {
        kOk = 0,
        kErrChannelAlloc = 10,       // no free channel, real or virtual
        kErrFileBad = 19,            // a file could not be read, or its bytes are damaged or cut short
        kErrFileCouldNotSeek = 20,
        kErrFileEndOfData = 22,      // a read reached the end of the data
        kErrFileNotFound = 23,
        kErrFormat = 25,             // unsupported file or audio format
        kErrInvalidHandle = 33,      // a file handle is null or unknown
        kErrInvalidObject = 36,      // a kit object that is gone or was never created
        kErrInvalidParam = 37,
        kErrInvalidParamValue = 35,  // a parameter outside its range
        kErrMemory = 43,
        kErrNotReady = 54,           // the sound is still opening; try again later
        kErrOutputInit = 60,         // the output device could not be started
        kErrPlugin = 80,             // an effect's own callback failed
        kResultCount = 96
    };

    // The text of a result code; "Unknown error." outside the table.
    const char* ResultString(int result);

    typedef uint32_t Mode;
    enum ModeBits : uint32_t
    {
        kModeLoopOff = 0x1,
        kModeLoopNormal = 0x2,
        kMode3D = 0x10,
        kModeHardware = 0x20,      // played as software: this kit has no hardware voices
        kModeSoftware = 0x40,
        kModeCreateStream = 0x80,
        kModeCreateSample = 0x100,
        kModeCreateCompressedSample = 0x200,
        kModeOpenUser = 0x400,
        kModeOpenRaw = 0x1000,
        kModeAccurateTime = 0x4000,
        kModeMpegSearch = 0x8000,
        kModeNonBlocking = 0x10000,
        kModeIgnoreTags = 0x2000000
    };

    enum TimeUnit : uint32_t
    {
        kTimeUnitMS = 1,
        kTimeUnitPCM = 2,       // frames
        kTimeUnitPCMBytes = 4,  // frames x channels x 2 (PCM16 terms)
        kTimeUnitRawBytes = 8   // bytes of the stored data
    };

    // Sound types as callers name them; only the bank, WAVE, Ogg Vorbis, user and raw are read.
    enum SoundType : int
    {
        kSoundTypeUnknown = 0,
        kSoundTypeBank = 8,
        kSoundTypeIT = 10,
        kSoundTypeMOD = 12,
        kSoundTypeMPEG = 13,
        kSoundTypeOggVorbis = 14,
        kSoundTypeRaw = 16,
        kSoundTypeS3M = 17,
        kSoundTypeUser = 19,
        kSoundTypeWAV = 20,
        kSoundTypeXM = 21
    };

    enum SoundFormat : int
    {
        kSoundFormatNone = 0,
        kSoundFormatPCM8 = 1,
        kSoundFormatPCM16 = 2,
        kSoundFormatPCM24 = 3,
        kSoundFormatPCM32 = 4,
        kSoundFormatPCMFloat = 5,
        kSoundFormatVorbis = 6  // compressed data kept as Ogg Vorbis
    };

    enum OpenState : int
    {
        kOpenStateReady = 0,
        kOpenStateLoading = 1,
        kOpenStateError = 2
    };

    enum SpeakerMode : int
    {
        kSpeakerModeRaw = 0,
        kSpeakerModeMono = 1,
        kSpeakerModeStereo = 2,
        kSpeakerModeQuad = 3,
        kSpeakerModeSurround = 4,
        kSpeakerMode5Point1 = 5,
        kSpeakerMode7Point1 = 6,
        kSpeakerModeMatrixStereo = 7  // surround folded into two channels
    };
    // Output channels of a speaker mode (2 outside the known modes).
    int SpeakerModeChannels(int speakerMode);

    enum OutputType : int
    {
        kOutputRealtime = 0,  // a paced mixer thread; the player's output
        kOutputNoSound = 1,   // the same pacing, the mix is discarded
        kOutputCapture = 2    // no thread: CaptureOutput::Render mixes on the caller's thread
    };

    enum DelayType : int
    {
        kDelayTypeEndMS = 0,
        kDelayTypeDSPClockStart = 1,
        kDelayTypeDSPClockEnd = 2,
        kDelayTypeDSPClockPause = 3,
        kDelayTypeCount = 4
    };

    enum ChannelCallbackType : int
    {
        kChannelCallbackEnd = 0,          // the voice ended (stopped, finished or its sound released)
        kChannelCallbackVirtualVoice = 1  // the voice went virtual or became real again
    };

    enum SystemCallbackType : int
    {
        kSystemCallbackDeviceListChanged = 0
    };

    enum Resampler : int
    {
        kResamplerLinear = 1
    };

    struct Vector
    {
        float x, y, z;
    };

    struct Guid
    {
        uint8_t bytes[16];
    };

    // Per-channel send to the 3D reverb; room is the second 32-bit field, in hundredths of a
    // decibel (-10000 silent).
    struct ReverbChannelProperties
    {
        int32_t direct;
        int32_t room;
        uint32_t flags;
        int32_t instance;
    };

    struct ReverbProperties
    {
        int32_t environment;
        float environmentSize;
        float diffusion;
        int32_t room;
        int32_t roomHF;
        float decayTime;
        int32_t reflections;
        int32_t reverb;
        float density;
        uint32_t flags;
    };

    typedef Result (*ChannelCallback)(Channel* channel, ChannelCallbackType type, void* data1, void* data2);
    typedef Result (*SystemCallback)(System* system, SystemCallbackType type, void* data1, void* data2);
    typedef float (*RolloffCallback)(Channel* channel, float distance);

    // File callbacks: every file the kit opens by name goes through them when installed.
    typedef Result (*FileOpenCallback)(const char* name, uint32_t* fileSize, void** handle, void* userData);
    typedef Result (*FileCloseCallback)(void* handle, void* userData);
    typedef Result (*FileReadCallback)(void* handle, void* buffer, uint32_t size, uint32_t* bytesRead, void* userData);
    typedef Result (*FileSeekCallback)(void* handle, uint32_t position, void* userData);

    // Memory callbacks; type is a mix of MemoryType bits.
    enum MemoryType : uint32_t
    {
        kMemoryNormal = 0,
        kMemoryStreamFile = 1,
        kMemoryStreamDecode = 2,
        kMemorySample = 4,
        kMemoryDSPBuffer = 8
    };
    typedef void* (*MemoryAllocCallback)(uint32_t size, uint32_t type, const char* source);
    typedef void* (*MemoryReallocCallback)(void* pointer, uint32_t size, uint32_t type, const char* source);
    typedef void (*MemoryFreeCallback)(void* pointer, uint32_t type, const char* source);

    // Sounds of user data (open user) and raw data read samples through these.
    typedef Result (*SoundPCMReadCallback)(Sound* sound, void* data, uint32_t dataLength);
    typedef Result (*SoundPCMSetPositionCallback)(Sound* sound, int subSound, uint32_t position, TimeUnit unit);

    struct CreateSoundExInfo
    {
        int32_t size;                  // sizeof(CreateSoundExInfo), or 0 for none of the fields
        uint32_t length;               // bytes of the file to use from fileOffset (0: to its end); user sounds: bytes of PCM
        uint32_t fileOffset;
        int32_t numChannels;           // user and raw sounds
        int32_t defaultFrequency;      // user and raw sounds
        SoundFormat format;            // user and raw sounds
        uint32_t decodeBufferSize;     // frames decoded at a time by streams and user sounds (0: the kit's)
        int32_t initialSubSound;
        SoundType suggestedSoundType;  // a mismatch answers kErrFormat
        SoundPCMReadCallback pcmReadCallback;
        SoundPCMSetPositionCallback pcmSetPositionCallback;
        FileOpenCallback userOpen;     // per-sound file callbacks, in place of the system's
        FileCloseCallback userClose;
        FileReadCallback userRead;
        FileSeekCallback userSeek;
        void* fileUserData;
        void* userData;                // the sound's user data once created
    };

    // Built-in effects of createDSPByType.
    enum DSPType : int
    {
        kDSPTypeGain = 1  // one parameter, "Gain": the output is the input times it (0 to 10, default 1)
    };

    // A DSP unit's processing. Buffers are interleaved float32; the output starts silent.
    struct DSPState
    {
        DSP* instance;
        void* pluginData;  // the description's userData, or what setUserData stored
    };
    typedef Result (*DSPCreateCallback)(DSPState* state);
    typedef Result (*DSPReleaseCallback)(DSPState* state);
    typedef Result (*DSPResetCallback)(DSPState* state);
    typedef Result (*DSPReadCallback)(DSPState* state, float* inBuffer, float* outBuffer, uint32_t length, int inChannels, int outChannels);
    typedef Result (*DSPSetPositionCallback)(DSPState* state, uint32_t position);
    typedef Result (*DSPSetParamCallback)(DSPState* state, int index, float value);
    typedef Result (*DSPGetParamCallback)(DSPState* state, int index, float* value, char* valueText);

    struct DSPParameterDesc
    {
        float min;
        float max;
        float defaultValue;
        char name[16];
        char label[16];
        const char* description;
    };

    struct DSPDescription
    {
        char name[32];
        uint32_t version;
        int channels;  // 0: any
        DSPCreateCallback create;
        DSPReleaseCallback release;
        DSPResetCallback reset;
        DSPReadCallback read;
        DSPSetPositionCallback setPosition;
        int numParameters;
        DSPParameterDesc* parameterDescs;
        DSPSetParamCallback setParameter;
        DSPGetParamCallback getParameter;
        void* userData;
    };

    // Driver capability bits reported by getDriverCaps.
    enum DriverCaps : uint32_t
    {
        kCapsOutputMultichannel = 0x1
    };
}
