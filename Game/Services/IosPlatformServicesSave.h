// The fixed texts of the save file and its cloud copy (IosPlatformServicesSave.cpp): the cloud
// document's name, the suffix of a save set aside, the texts the
// routines hand to their failure callbacks and the message box of the resume sync.
#pragma once
#include <cstdint>

constexpr const char* kIosCloudDocumentName = "vexel_progress.xml";
// An unreadable save is renamed to its name followed by this (and ".2", ".3", ... when earlier
// ones are kept), so the next start reads defaults and the bad bytes stay for a look.
constexpr const char* kIosBadSaveSuffix = ".bad";
constexpr const char* kIosCloudErrorSeparator = " Error ";

constexpr const char* kIosSaveNotInitialisedText = "The platform services are not initialised.";
constexpr const char* kIosCloudUnavailableText = "iCloud is not available.";
constexpr const char* kIosCloudNoDocumentText = "There is no iCloud copy yet.";
constexpr const char* kIosCloudReadFailedText = "The iCloud copy could not be read.";
constexpr const char* kIosCloudUnreadableText = "The iCloud copy is not a save.";
constexpr const char* kIosCloudWriteFailedText = "The iCloud copy could not be written.";
constexpr const char* kIosSaveValuesMissingText = "The save lacks its progress values.";

constexpr const char* kIosSaveUnreadableMessage = "IosPlatformServices: the save file cannot be read; the defaults are used and it is kept as ";
constexpr const char* kIosSaveWriteFailedMessage = "IosPlatformServices: the save was not written: ";
constexpr const char* kIosCloudAdoptMessage = "IosPlatformServices: the iCloud copy is ahead; adopting the merged save.";
constexpr const char* kIosCloudCreateMessage = "IosPlatformServices: no iCloud copy yet; creating it from this device's save.";
constexpr const char* kIosCloudLoadFailedMessage = "IosPlatformServices: the iCloud copy was not loaded: ";
// A cloud copy that is no save is kept aside under "<document>.bad-<hash of its bytes>" and
// replaced by the next good save.
constexpr const char* kIosCloudAsideInfix = ".bad-";
constexpr const char* kIosCloudHealMessage = "IosPlatformServices: the iCloud copy is no save; replacing it with this device's save and keeping it as ";

constexpr int32_t kIosResumeSyncBoxKind = 5;
constexpr const char* kIosResumeSyncTitle = "iCloud";
constexpr const char* kIosResumeSyncText = "Bringing your progress up to date.";
