// SubstanceInput: one named value of a procedural material's graph (numbers, vectors of two to four
// numbers, an enumeration or an image), with its clamp range, change flags and the package UIDs of
// the outputs it alters, in its serialized form.
#pragma once
#include <cstdint>
#include <set>
#include <vector>
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class Texture2D;

enum SubstanceInputFlags : uint32_t
{
    kSubstanceInputNoHint = 0x1,
    kSubstanceInputChanged = 0x2,
    kSubstanceInputHintPending = 0x4,
    kSubstanceInputDirty = 0x8,
    kSubstanceInputClamp = 0x10,
};

// The kinds of `type` this system tells apart.
enum : int32_t { kSubstanceInputTypeEnum = 7, kSubstanceInputTypeImage = 8 };
// The internal type of an image input.
enum : int32_t { kSubstanceInternalImage = 5 };

struct SubstanceValue
{
    float scalar[4] = {0, 0, 0, 0};
    PPtr<Texture2D> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar[0], "scalar[0]");
        transfer.Transfer(scalar[1], "scalar[1]");
        transfer.Transfer(scalar[2], "scalar[2]");
        transfer.Transfer(scalar[3], "scalar[3]");
        transfer.Transfer(texture, "texture");
    }
};

struct SubstanceEnumItem
{
    int32_t value = 0;
    EngineString text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(text, "text");
    }
};

struct SubstanceInput
{
    EngineString name;
    EngineString label;
    EngineString group;
    EngineString visibleIf;
    int32_t type = 1;
    SubstanceValue value;
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    uint32_t linkedIdentifier = 0;  // not stored: the identifier after linking
    std::vector<EngineString> componentLabels;
    float minimum = -3.4028235e38f;
    float maximum = 3.4028235e38f;
    float step = 0.0f;
    std::vector<SubstanceEnumItem> enumValues;
    uint32_t flags = kSubstanceInputDirty;
    std::set<uint32_t> alteredTexturesUID;

    static const char* GetTypeString() { return "SubstanceInput"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Components of an internal type: 1 to 4 for the float and integer kinds, 0 for images and the
// unsupported kinds.
int32_t GetSubstanceInputComponentCount(int32_t internalType);
// Internal types 4, 8, 9 and 10.
bool IsSubstanceIntegerInput(int32_t internalType);

template<class TransferFunction>
void SubstanceInput::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(value.texture, "texture");
        return;
    }
    transfer.Transfer(name, "name");
    transfer.Transfer(label, "label");
    transfer.Transfer(group, "group");
    transfer.Transfer(visibleIf, "visibleIf");
    transfer.Transfer(type, "type");
    transfer.Transfer(value, "value");
    transfer.Transfer(internalType, "internalType");
    transfer.Transfer(internalIndex, "internalIndex");
    transfer.Transfer(internalIdentifier, "internalIdentifier");
    transfer.Transfer(componentLabels, "componentLabels");
    transfer.Transfer(minimum, "minimum");
    transfer.Transfer(maximum, "maximum");
    transfer.Transfer(step, "step");
    transfer.Transfer(flags, "flags");
    if constexpr (TransferFunction::IsReading())
        alteredTexturesUID.clear();
    transfer.Transfer(alteredTexturesUID, "alteredTexturesUID");
    transfer.Transfer(enumValues, "enumValues");
    // A loaded input is always dirty and never waits for a hint.
    if constexpr (TransferFunction::IsReading())
        flags = (flags & ~uint32_t(kSubstanceInputHintPending | kSubstanceInputDirty)) | kSubstanceInputDirty;
}
