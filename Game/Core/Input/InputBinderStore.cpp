// The binder's stored texts: seventeen player-preference keys and seven export texts, written at
// once by the operations that change them, and the load at start (from the preferences, or from
// the export texts after an import). A load reads every stored text before it changes anything:
// one that does not read (too few groups or entries, a number that does not parse, a count above
// the table's 99 or a binding index outside it) logs one error and leaves the bindings on the
// code's definitions, so buttons keep answering; the stored keys stay as they were until the next
// write.
#include <functional>
#include <stdexcept>
#include <vector>
#include "Game/Core/Input/InputBinder.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"
#include "Game/Core/Input/InputBinderStore.h"
#include "ScriptApi/Preferences/PlayerPrefs.h"

using namespace VexelEngine;

namespace
{
    const char* const kListEnd = "*";
    const char* const kGroupSeparator = "#";
    const char* const kPartSeparator = "\xC2\xBF";    // U+00BF
    const char* const kExportSeparator = "\xC3\xA6";  // U+00E6

    // A stored text that does not read; caught by the load that reads it.
    struct StoreFault : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    InputBinder_Statics* Statics()
    {
        StaticConstructorGuard(&InputBinder_Class);
        return InputBinderStatics();
    }

    std::vector<std::string> Split(const std::string& text, const std::string& separator)
    {
        std::vector<std::string> pieces;
        size_t start = 0;
        for (;;)
        {
            const size_t at = text.find(separator, start);
            if (at == std::string::npos)
            {
                pieces.push_back(text.substr(start));
                return pieces;
            }
            pieces.push_back(text.substr(start, at - start));
            start = at + separator.size();
        }
    }

    // A list's entries: the pieces before the last one.
    std::vector<std::string> ListEntries(const std::string& text)
    {
        std::vector<std::string> pieces = Split(text, kListEnd);
        pieces.pop_back();
        return pieces;
    }

    std::string Join(const std::vector<std::string>& parts, const char* separator)
    {
        std::string text;
        for (size_t i = 0; i < parts.size(); ++i)
            text += (i == 0 ? "" : separator) + parts[i];
        return text;
    }

    int32_t ParseInt(const std::string& text, const char* what)
    {
        int32_t value = 0;
        if (Int32_TryParse(nullptr, Game::Text(text), &value, nullptr) == 0)
            throw StoreFault(std::string(what) + " '" + text + "' is no number");
        return value;
    }

    float ParseFloat(const std::string& text, const char* what)
    {
        float value = 0.0f;
        if (Single_TryParse(nullptr, Game::Text(text), &value, nullptr) == 0)
            throw StoreFault(std::string(what) + " '" + text + "' is no number");
        return value;
    }

    std::string FloatText(float value) { return Game::Utf8(Single_ToString(&value, nullptr)); }
    std::string BoolText(bool value) { return value ? kInputStoreTrueText : kInputStoreFalseText; }

    std::vector<std::string> Groups(const std::string& text, size_t needed, const char* what)
    {
        std::vector<std::string> groups = Split(text, kGroupSeparator);
        if (groups.size() < needed)
            throw StoreFault(std::string(what) + " has " + std::to_string(groups.size()) + " groups of " + std::to_string(needed));
        return groups;
    }

    void NeedEntries(const std::vector<std::string>& list, size_t needed, const char* what)
    {
        if (list.size() < needed)
            throw StoreFault(std::string(what) + " has " + std::to_string(list.size()) + " entries of " + std::to_string(needed));
    }

    int32_t CheckCount(int32_t count, const char* what)
    {
        if (count < 0 || count > kInputBinderCapacity)
            throw StoreFault(std::string(what) + " " + std::to_string(count) + " is outside 0.." + std::to_string(kInputBinderCapacity));
        return count;
    }

    // Everything a load writes, read and checked first.
    struct StoredInput
    {
        bool hasFlag = false, flag = false;
        int32_t count = 0;
        std::vector<std::string> definitions[5];
        bool hasLive = false;
        std::vector<std::string> live[5];
        bool hasAxes = false;
        int32_t axisCount = 0;
        std::vector<std::string> axisNames;
        std::vector<int32_t> negatives, positives;
        bool hasInversion = false;
        std::vector<bool> inversion;
        bool hasSettings[3] = {false, false, false};
        std::vector<float> settings[3];
        bool hasSigns = false;
        std::vector<int32_t> signs;
        bool hasSnapshot = false;
        std::vector<std::pair<std::string, float>> snapshot;
    };

    void ReadDefinitions(StoredInput& stored, const std::string& text)
    {
        const std::vector<std::string> groups = Groups(text, 5, "the definitions");
        for (int32_t g = 0; g < 5; ++g)
            stored.definitions[g] = ListEntries(groups[size_t(g)]);
        CheckCount(int32_t(stored.definitions[0].size()), "the number of definitions");
        for (int32_t g = 1; g < 5; ++g)
            NeedEntries(stored.definitions[g], stored.definitions[0].size(), "a definitions group");
    }

    void ReadLive(StoredInput& stored, const std::string* lists)
    {
        stored.hasLive = true;
        for (int32_t g = 0; g < 5; ++g)
            stored.live[g] = ListEntries(lists[g]);
        for (int32_t g = 1; g < 5; ++g)
            NeedEntries(stored.live[g], stored.live[0].size(), "a live bindings list");
    }

    void ReadAxes(StoredInput& stored, const std::string& text)
    {
        const std::vector<std::string> groups = Groups(text, 4, "the axes");
        stored.hasAxes = true;
        stored.axisCount = CheckCount(ParseInt(groups[3], "the axis count"), "the axis count");
        stored.axisNames = ListEntries(groups[0]);
        const std::vector<std::string> negatives = ListEntries(groups[1]), positives = ListEntries(groups[2]);
        for (const std::vector<std::string>* list : std::initializer_list<const std::vector<std::string>*>{&stored.axisNames, &negatives, &positives})
            NeedEntries(*list, size_t(stored.axisCount), "an axes list");
        const int32_t bindings = std::max<int32_t>(stored.count, int32_t(stored.definitions[0].size()));
        for (int32_t m = 0; m < stored.axisCount; ++m)
        {
            const int32_t negative = ParseInt(negatives[size_t(m)], "a negative binding index");
            const int32_t positive = ParseInt(positives[size_t(m)], "a positive binding index");
            if (negative < 0 || negative >= bindings || positive < -1 || positive >= bindings)
                throw StoreFault("axis " + std::to_string(m) + " names a binding outside the table");
            stored.negatives.push_back(negative);
            stored.positives.push_back(positive);
        }
    }

    void ReadInversion(StoredInput& stored, const std::string& text)
    {
        stored.hasInversion = true;
        for (const std::string& entry : ListEntries(text))
            stored.inversion.push_back(entry == kInputStoreTrueText);
    }

    void ReadSetting(StoredInput& stored, int32_t which, const std::string& text)
    {
        stored.hasSettings[which] = true;
        for (const std::string& entry : ListEntries(text))
            stored.settings[which].push_back(ParseFloat(entry, "an axis setting"));
    }

    void ReadSigns(StoredInput& stored, const std::string& text)
    {
        stored.hasSigns = true;
        for (const std::string& entry : ListEntries(text))
            stored.signs.push_back(ParseInt(entry, "a calibration sign"));
    }

    void ReadSnapshot(StoredInput& stored, const std::string& text)
    {
        stored.hasSnapshot = true;
        std::string fault;
        if (!ReadInputCalibrationText(text, stored.snapshot, fault))
            throw StoreFault(fault);
    }

    ManagedString* TextAt(const std::vector<std::string>& list, size_t index) { return Game::Text(list[index]); }

    void CopyLiveEntry(InputBinding_Instance* binding, const StoredInput& stored, size_t m)
    {
        binding->name = TextAt(stored.live[0], m);
        binding->nameHash = InputBinderNameHash(binding->name);
        binding->primaryKey = InputBinder_KeyCodeFromName(nullptr, TextAt(stored.live[1], m), nullptr);
        binding->secondaryKey = InputBinder_KeyCodeFromName(nullptr, TextAt(stored.live[2], m), nullptr);
        InputBinderSetAnalog(binding, 1, TextAt(stored.live[3], m));
        InputBinderSetAnalog(binding, 2, TextAt(stored.live[4], m));
    }

    void ApplySetting(int32_t axisIndex, int32_t which, float value)
    {
        InputAxisSlot_Instance* axis = InputBinderAxis(axisIndex);
        for (int32_t index : {axis->negative, axis->positive})
        {
            if (index < 0 || index >= kInputBinderCapacity)
                continue;
            InputBinding_Instance* binding = InputBinderBinding(index);
            (which == 0 ? binding->sensitivity : which == 1 ? binding->gravity : binding->deadZone) = value;
        }
    }

    void Apply(const StoredInput& stored)
    {
        InputBinder_Statics* statics = Statics();
        if (stored.hasFlag)
            InputBinder_SetFlag(nullptr, stored.flag ? 1 : 0, nullptr);
        statics->lastBinding = stored.count - 1;
        for (size_t k = 0; k < stored.definitions[0].size(); ++k)
            InputBinder_DefineButtonAt(nullptr, int32_t(k), TextAt(stored.definitions[0], k), TextAt(stored.definitions[1], k),
                                       TextAt(stored.definitions[2], k), TextAt(stored.definitions[3], k), TextAt(stored.definitions[4], k),
                                       nullptr);
        if (stored.hasLive)
        {
            // First the entries that sit at their binding's index, then by name wherever they sit.
            for (size_t j = 0; j < stored.live[0].size() && int32_t(j) <= statics->lastBinding && int32_t(j) < kInputBinderCapacity; ++j)
                if (StringEqualsUtf8(InputBinderBinding(int32_t(j))->definitionName, stored.live[0][j].c_str()))
                    CopyLiveEntry(InputBinderBinding(int32_t(j)), stored, j);
            for (int32_t l = 0; l <= statics->lastBinding && l < kInputBinderCapacity; ++l)
                for (size_t m = 0; m < stored.live[0].size(); ++m)
                    if (StringEqualsUtf8(InputBinderBinding(l)->definitionName, stored.live[0][m].c_str()))
                        CopyLiveEntry(InputBinderBinding(l), stored, m);
        }
        if (stored.hasAxes)
            for (int32_t m = 0; m < stored.axisCount; ++m)
                InputBinder_DefineAxisAt(nullptr, m, TextAt(stored.axisNames, size_t(m)), stored.negatives[size_t(m)],
                                         stored.positives[size_t(m)], nullptr);
        if (stored.hasInversion)
            for (size_t m = 0; m < stored.inversion.size() && m < size_t(kInputBinderCapacity); ++m)
                InputBinderAxis(int32_t(m))->inverted = stored.inversion[m] ? 1 : 0;
        for (int32_t which = 0; which < 3; ++which)
            if (stored.hasSettings[which])
                for (size_t c = 0; c < stored.settings[which].size() && int32_t(c) <= statics->lastAxis; ++c)
                    ApplySetting(int32_t(c), which, stored.settings[which][c]);
        // The axes were stored before their settings were written back: store them again, so the
        // stored and exported settings are the ones in use (a later start reads them).
        if (stored.hasAxes || stored.hasSettings[0] || stored.hasSettings[1] || stored.hasSettings[2])
            InputBinder_SaveAxes(nullptr, nullptr);
        if (stored.hasSigns)
            for (size_t m = 0; m < stored.signs.size() && m < size_t(kInputBinderCalibrationCount); ++m)
                ArrayElement<int32_t>(statics->calibrationSigns, int32_t(m)) = stored.signs[m];
        if (stored.hasSnapshot)
        {
            statics->calibrationSnapshot = static_cast<ManagedDictionary*>(CreateInstanceOfClass(statics->calibrationSnapshot->klass));
            for (const auto& entry : stored.snapshot)
                Dictionary_set_Item<ManagedString*, float>(statics->calibrationSnapshot, Game::Text(entry.first), entry.second);
        }
        statics->loaded = 1;
    }

    // Every binding on the code's definitions, nothing stored; the load has finished.
    void ApplyDefinitions()
    {
        InputBinder_Statics* statics = Statics();
        for (int32_t i = 0; i <= statics->lastBinding && i < kInputBinderCapacity; ++i)
        {
            InputBinding_Instance* binding = InputBinderBinding(i);
            InputBinder_ApplyBinding(nullptr, i, binding->definitionName, binding->defaultPrimary, binding->defaultSecondary, nullptr);
        }
        statics->loaded = 1;
    }

    // A load that failed. At start the bindings fall back on the code's definitions; a failed
    // import leaves the bindings in use as they are.
    void FallBack(const std::string& source, const std::string& fault)
    {
        Game::LogError("InputBinder: the stored bindings (" + source + ") do not read: " + fault + "; the defined bindings stay in use.");
        if (Statics()->loaded == 0)
            ApplyDefinitions();
    }

    ManagedString* Key(const char* key) { return Game::Text(key); }
    bool HasKey(const char* key) { return PlayerPrefs_HasKey(nullptr, Key(key), nullptr) != 0; }
    std::string GetString(const char* key) { return Game::Utf8(PlayerPrefs_GetString(nullptr, Key(key), Game::Text(""), nullptr)); }
    void SetString(const char* key, const std::string& value) { PlayerPrefs_SetString(nullptr, Key(key), Game::Text(value), nullptr); }

    std::string ExportText(int32_t index) { return Game::Utf8(ArrayElement<ManagedString*>(Statics()->exportTexts, index)); }
    void SetExportText(int32_t index, const std::string& text) { ArrayStoreReference(Statics()->exportTexts, index, Game::Text(text)); }

    std::string ListOf(int32_t last, const std::function<std::string(int32_t)>& entry)
    {
        std::string text;
        for (int32_t i = 0; i <= last && i < kInputBinderCapacity; ++i)
            text += entry(i) + kListEnd;
        return text;
    }

    std::string SettingList(float InputBinding_Instance::*field)
    {
        return ListOf(Statics()->lastAxis, [&](int32_t k) { return FloatText(InputBinderBinding(InputBinderAxis(k)->negative)->*field); });
    }
}

bool ReadInputCalibrationText(const std::string& text, std::vector<std::pair<std::string, float>>& entries, std::string& fault)
{
    entries.clear();
    std::vector<std::string> pieces = Split(text, kGroupSeparator);
    pieces.pop_back();
    try
    {
        for (const std::string& piece : pieces)
        {
            const size_t star = piece.find(kListEnd);
            if (star == std::string::npos)
                throw StoreFault("the calibration entry '" + piece + "' has no value");
            const std::vector<std::string> parts = Split(piece, kListEnd);
            entries.emplace_back(parts[0], ParseFloat(parts[1], "a calibration value"));
        }
    }
    catch (const StoreFault& error)
    {
        fault = error.what();
        return false;
    }
    return true;
}

void InputBinder_SaveDefinitions(void*, const MethodRecord*)
{
    InputBinder_Statics* statics = Statics();
    std::vector<std::string> groups;
    for (ManagedString* InputBinding_Instance::*field : {&InputBinding_Instance::definitionName, &InputBinding_Instance::defaultPrimary,
                                                         &InputBinding_Instance::defaultSecondary, &InputBinding_Instance::altPrimary,
                                                         &InputBinding_Instance::altSecondary})
        groups.push_back(ListOf(statics->lastBinding, [&](int32_t i) { return Game::Utf8(InputBinderBinding(i)->*field); }));
    const std::string definitions = Join(groups, kGroupSeparator);
    PlayerPrefs_SetInt(nullptr, Key(kInputStoreCountKey), statics->lastBinding + 1, nullptr);
    SetString(kInputStoreDefinitionsKey, definitions);
    SetExportText(3, std::to_string(statics->lastBinding + 1) + kPartSeparator + definitions);
}

void InputBinder_SaveBindings(void*, const MethodRecord*)
{
    InputBinder_Statics* statics = Statics();
    auto keyName = [](int32_t code) { return Game::Utf8(InputBinder_KeyName(nullptr, code, nullptr)); };
    const std::vector<std::string> lists = {
        ListOf(statics->lastBinding, [&](int32_t i) { return Game::Utf8(InputBinderBinding(i)->name); }),
        ListOf(statics->lastBinding, [&](int32_t i) { return keyName(InputBinderBinding(i)->primaryKey); }),
        ListOf(statics->lastBinding, [&](int32_t i) { return keyName(InputBinderBinding(i)->secondaryKey); }),
        ListOf(statics->lastBinding, [&](int32_t i) { return Game::Utf8(InputBinderBinding(i)->primaryAnalog); }),
        ListOf(statics->lastBinding, [&](int32_t i) { return Game::Utf8(InputBinderBinding(i)->secondaryAnalog); }),
        std::string(),
        std::string(),
    };
    const char* keys[7] = {kInputStoreNamesKey, kInputStorePrimariesKey, kInputStoreSecondariesKey, kInputStorePrimaryAnalogKey,
                           kInputStoreSecondaryAnalogKey, kInputStoreSpareKey1, kInputStoreSpareKey2};
    for (size_t i = 0; i < 7; ++i)
        SetString(keys[i], lists[i]);
    SetExportText(4, Join(lists, kPartSeparator));
}

void InputBinder_SaveAxes(void*, const MethodRecord*)
{
    InputBinder_Statics* statics = Statics();
    const int32_t last = statics->lastAxis;
    const std::string axes = ListOf(last, [](int32_t k) { return Game::Utf8(InputBinderAxis(k)->name); }) + kGroupSeparator +
                             ListOf(last, [](int32_t k) { return std::to_string(InputBinderAxis(k)->negative); }) + kGroupSeparator +
                             ListOf(last, [](int32_t k) { return std::to_string(InputBinderAxis(k)->positive); }) + kGroupSeparator +
                             std::to_string(last + 1);
    const std::string sensitivity = SettingList(&InputBinding_Instance::sensitivity);
    const std::string gravity = SettingList(&InputBinding_Instance::gravity);
    const std::string deadZone = SettingList(&InputBinding_Instance::deadZone);
    SetString(kInputStoreAxesKey, axes);
    SetString(kInputStoreSensitivityKey, sensitivity);
    SetString(kInputStoreGravityKey, gravity);
    SetString(kInputStoreDeadZoneKey, deadZone);
    SetExportText(1, Join({axes, sensitivity, gravity, deadZone}, kPartSeparator));
}

void InputBinder_SaveInversion(void*, const MethodRecord*)
{
    const std::string inversion = ListOf(Statics()->lastAxis, [](int32_t k) { return BoolText(InputBinderAxis(k)->inverted != 0); });
    SetString(kInputStoreInversionKey, inversion);
    SetExportText(2, inversion);
}

void InputBinder_SetFlag(void*, ManagedBool value, const MethodRecord*)
{
    Statics()->allowDuplicates = value != 0 ? 1 : 0;
    SetString(kInputStoreFlagKey, BoolText(value != 0));
    SetExportText(0, BoolText(value != 0));
}

void InputBinder_LoadFromPreferences(void*, const MethodRecord*)
{
    // Nothing stored: the code's definitions as they are.
    if (!HasKey(kInputStoreCountKey))
    {
        ApplyDefinitions();
        return;
    }
    StoredInput stored;
    try
    {
        if (HasKey(kInputStoreFlagKey))
        {
            stored.hasFlag = true;
            stored.flag = GetString(kInputStoreFlagKey) == kInputStoreTrueText;
        }
        stored.count = CheckCount(PlayerPrefs_GetInt(nullptr, Key(kInputStoreCountKey), 0, nullptr), "the binding count");
        ReadDefinitions(stored, GetString(kInputStoreDefinitionsKey));
        if (HasKey(kInputStorePrimariesKey))
        {
            const std::string lists[5] = {GetString(kInputStoreNamesKey), GetString(kInputStorePrimariesKey), GetString(kInputStoreSecondariesKey),
                                          GetString(kInputStorePrimaryAnalogKey), GetString(kInputStoreSecondaryAnalogKey)};
            ReadLive(stored, lists);
        }
        if (HasKey(kInputStoreAxesKey))
            ReadAxes(stored, GetString(kInputStoreAxesKey));
        if (HasKey(kInputStoreInversionKey))
            ReadInversion(stored, GetString(kInputStoreInversionKey));
        const char* settingKeys[3] = {kInputStoreSensitivityKey, kInputStoreGravityKey, kInputStoreDeadZoneKey};
        for (int32_t which = 0; which < 3; ++which)
            if (HasKey(settingKeys[which]))
                ReadSetting(stored, which, GetString(settingKeys[which]));
        if (HasKey(kInputStoreSignsKey))
            ReadSigns(stored, GetString(kInputStoreSignsKey));
        if (HasKey(kInputStoreSnapshotKey))
            ReadSnapshot(stored, GetString(kInputStoreSnapshotKey));
    }
    catch (const StoreFault& fault)
    {
        FallBack("player preferences", fault.what());
        return;
    }
    Apply(stored);
}

void InputBinder_LoadFromExportTexts(void*, const MethodRecord*)
{
    InputBinder_Statics* statics = Statics();
    StoredInput stored;
    try
    {
        const std::vector<std::string> axes = Split(ExportText(1), kPartSeparator);
        const std::vector<std::string> definitions = Split(ExportText(3), kPartSeparator);
        const std::vector<std::string> live = Split(ExportText(4), kPartSeparator);
        stored.hasFlag = true;
        stored.flag = ExportText(0) == kInputStoreTrueText;
        if (definitions.size() < 2)
            throw StoreFault("the definitions export text has no definitions");
        stored.count = CheckCount(ParseInt(definitions[0], "the binding count"), "the binding count");
        ReadDefinitions(stored, definitions[1]);
        if (!live[0].empty())
        {
            if (live.size() < 5)
                throw StoreFault("the live export text has " + std::to_string(live.size()) + " parts of 5");
            ReadLive(stored, live.data());
        }
        if (!axes[0].empty())
        {
            ReadAxes(stored, axes[0]);
            if (stored.axisCount > 0 && !ExportText(2).empty())
            {
                ReadInversion(stored, ExportText(2));
                if (stored.inversion.size() > size_t(stored.axisCount))
                    stored.inversion.resize(size_t(stored.axisCount));
            }
            if (stored.axisCount == 0)
                stored.hasAxes = false;
        }
        for (int32_t which = 0; which < 3; ++which)
            if (axes.size() > size_t(which + 1) && !axes[size_t(which + 1)].empty())
                ReadSetting(stored, which, axes[size_t(which + 1)]);
        if (!ExportText(5).empty())
            ReadSigns(stored, ExportText(5));
        if (!ExportText(6).empty())
            ReadSnapshot(stored, ExportText(6));
    }
    catch (const StoreFault& fault)
    {
        FallBack("export texts", fault.what());
        return;
    }
    statics->imported = 1;
    Apply(stored);
}

ManagedString* InputBinder_ExportAll(void*, const MethodRecord*)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < kInputBinderExportTextCount; ++i)
        texts.push_back(ExportText(i));
    return Game::Text(Join(texts, kExportSeparator));
}

void InputBinder_ImportAll(void*, ManagedString* text, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    const std::vector<std::string> parts = Split(Game::Utf8(text), kExportSeparator);
    for (size_t i = 0; i < parts.size() && i < size_t(kInputBinderExportTextCount); ++i)
        SetExportText(int32_t(i), parts[i]);
    if (parts.size() < size_t(kInputBinderExportTextCount))
    {
        Game::LogError("InputBinder: the imported text has " + std::to_string(parts.size()) + " parts of " +
                       std::to_string(kInputBinderExportTextCount) + "; nothing is loaded.");
        return;
    }
    InputBinder_LoadFromExportTexts(nullptr, nullptr);
}

void InputBinder_ResetToDefaults(void*, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    InputBinder_Statics* statics = Statics();
    for (int32_t i = 0; i <= statics->lastBinding; ++i)
    {
        InputBinding_Instance* binding = InputBinderBinding(i);
        InputBinder_ApplyBinding(nullptr, i, binding->definitionName, binding->defaultPrimary, binding->defaultSecondary, nullptr);
    }
    for (int32_t k = 0; k <= statics->lastAxis; ++k)
        InputBinderAxis(k)->inverted = 0;
    InputBinder_DeleteStoredBindings(nullptr, nullptr);
    InputBinder_SaveDefinitions(nullptr, nullptr);
    InputBinder_SaveBindings(nullptr, nullptr);
    InputBinder_SaveInversion(nullptr, nullptr);
}

void InputBinder_DeleteStoredBindings(void*, const MethodRecord*)
{
    InputBinder_EnsureInstance(nullptr, nullptr);
    Game::LogWarning("InputBinder: the stored bindings were deleted.");
    for (const char* key : {kInputStoreInversionKey, kInputStoreAxesKey, kInputStoreSensitivityKey, kInputStoreGravityKey,
                            kInputStoreDeadZoneKey, kInputStoreCountKey, kInputStoreDefinitionsKey, kInputStoreNamesKey,
                            kInputStorePrimariesKey, kInputStoreSecondariesKey, kInputStorePrimaryAnalogKey,
                            kInputStoreSecondaryAnalogKey, kInputStoreFlagKey, kInputStoreSignsKey, kInputStoreSnapshotKey,
                            kInputStoreSpareKey1, kInputStoreSpareKey2})
        PlayerPrefs_DeleteKey(nullptr, Key(key), nullptr);
}
