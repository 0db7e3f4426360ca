// The texts the input binder stores: the seventeen player-preference keys and the two boolean
// texts the writer and the reader share.
#pragma once
#include <string>
#include <utility>
#include <vector>

constexpr const char* kInputStoreFlagKey = "InputAllowDuplicates";
constexpr const char* kInputStoreCountKey = "InputBindingCount";
constexpr const char* kInputStoreDefinitionsKey = "InputDefinitions";
constexpr const char* kInputStoreNamesKey = "InputLiveNames";
constexpr const char* kInputStorePrimariesKey = "InputLivePrimaries";
constexpr const char* kInputStoreSecondariesKey = "InputLiveSecondaries";
constexpr const char* kInputStorePrimaryAnalogKey = "InputLivePrimaryAnalog";
constexpr const char* kInputStoreSecondaryAnalogKey = "InputLiveSecondaryAnalog";
constexpr const char* kInputStoreSpareKey1 = "InputLiveSpareA";
constexpr const char* kInputStoreSpareKey2 = "InputLiveSpareB";
constexpr const char* kInputStoreAxesKey = "InputAxes";
constexpr const char* kInputStoreSensitivityKey = "InputAxisSensitivity";
constexpr const char* kInputStoreGravityKey = "InputAxisGravity";
constexpr const char* kInputStoreDeadZoneKey = "InputAxisDeadZone";
constexpr const char* kInputStoreInversionKey = "InputAxisInversion";
constexpr const char* kInputStoreSignsKey = "InputCalibrationSigns";
constexpr const char* kInputStoreSnapshotKey = "InputCalibrationSnapshot";
constexpr const char* kInputStoreKeys[17] = {
    kInputStoreFlagKey, kInputStoreCountKey, kInputStoreDefinitionsKey, kInputStoreNamesKey, kInputStorePrimariesKey,
    kInputStoreSecondariesKey, kInputStorePrimaryAnalogKey, kInputStoreSecondaryAnalogKey, kInputStoreSpareKey1, kInputStoreSpareKey2,
    kInputStoreAxesKey, kInputStoreSensitivityKey, kInputStoreGravityKey, kInputStoreDeadZoneKey, kInputStoreInversionKey,
    kInputStoreSignsKey, kInputStoreSnapshotKey};

constexpr const char* kInputStoreTrueText = "on";
constexpr const char* kInputStoreFalseText = "off";

// The entries of a calibration snapshot text ("<name>*<value>#" each); false with the fault when a
// piece has no asterisk or a value that does not read.
bool ReadInputCalibrationText(const std::string& text, std::vector<std::pair<std::string, float>>& entries, std::string& fault);
