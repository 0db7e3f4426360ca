#include "Runtime/Animation/GenericChannelNames.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <string>
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Foundation/Hash/CRC32.h"

namespace kinetra
{
namespace
{
constexpr size_t kNameBytes = 128;

const char* const kMuscleNames[kHumanMuscleCount] = {
    "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back", "Chest Left-Right",
    "Chest Twist Left-Right", "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right", "Head Nod Down-Up",
    "Head Tilt Left-Right", "Head Turn Left-Right", "Left Eye Down-Up", "Left Eye In-Out", "Right Eye Down-Up",
    "Right Eye In-Out", "Jaw Close", "Jaw Left-Right", "Left Upper Leg Front-Back", "Left Upper Leg In-Out",
    "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out", "Left Foot Up-Down",
    "Left Foot Twist In-Out", "Left Toes Up-Down", "Right Upper Leg Front-Back", "Right Upper Leg In-Out",
    "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out", "Right Foot Up-Down",
    "Right Foot Twist In-Out", "Right Toes Up-Down", "Left Shoulder Down-Up", "Left Shoulder Front-Back", "Left Arm Down-Up",
    "Left Arm Front-Back", "Left Arm Twist In-Out", "Left Forearm Stretch", "Left Forearm Twist In-Out", "Left Hand Down-Up",
    "Left Hand In-Out", "Right Shoulder Down-Up", "Right Shoulder Front-Back", "Right Arm Down-Up", "Right Arm Front-Back",
    "Right Arm Twist In-Out", "Right Forearm Stretch", "Right Forearm Twist In-Out", "Right Hand Down-Up", "Right Hand In-Out"};
const char* const kGoalBones[kHumanGoalCount] = {"LeftFoot", "RightFoot", "LeftHand", "RightHand"};
const char* const kFingerNames[5] = {"Thumb", "Index", "Middle", "Ring", "Little"};
const char* const kFingerDoFNames[4] = {"1 Stretched", "Spread", "2 Stretched", "3 Stretched"};
const char* const kTDoFBones[kHumanTDoFCount] = {"Spine", "Chest", "Neck", "LeftUpperLeg", "RightUpperLeg", "LeftShoulder", "RightShoulder"};
const char* const kTransformChannels[kChannelsPerTransform] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};

struct ChannelId
{
    uint32_t id;
    int32_t channel;
};

struct Tables
{
    char names[kMuscleChannelCount][kNameBytes] = {};
    std::array<ChannelId, kMuscleChannelCount> ids{};
};

Tables s_Tables;
std::once_flag s_Built;

void SetName(int32_t channel, const std::string& name)
{
    char* slot = s_Tables.names[channel];
    std::strncpy(slot, name.c_str(), kNameBytes);
    slot[kNameBytes - 1] = '\0';
}

void Build()
{
    int32_t channel = 0;
    for (const char* prefix : {"Motion", "Root"})
        for (const char* component : kTransformChannels)
            SetName(channel++, std::string(prefix) + component);
    for (const char* bone : kGoalBones)
        for (const char* component : kTransformChannels)
            SetName(channel++, std::string(bone) + component);
    for (const char* muscle : kMuscleNames)
        SetName(channel++, muscle);
    for (const char* hand : {"LeftHand.", "RightHand."})
        for (const char* finger : kFingerNames)
            for (const char* dof : kFingerDoFNames)
                SetName(channel++, std::string(hand) + finger + "." + dof);
    for (const char* bone : kTDoFBones)
        for (const char* axis : {".x", ".y", ".z"})
            SetName(channel++, std::string(bone) + "TDOF" + axis);
    for (int32_t c = 0; c < kMuscleChannelCount; ++c)
    {
        const char* name = s_Tables.names[c];
        s_Tables.ids[c] = ChannelId{CRC32Finalize(CRC32Update(CRC32Init(), name, std::strlen(name))), c};
    }
    std::stable_sort(s_Tables.ids.begin(), s_Tables.ids.end(), [](const ChannelId& a, const ChannelId& b) { return a.id < b.id; });
}
}

void InitMuscleNameTable() { std::call_once(s_Built, &Build); }

const char* GetMuscleChannelName(int32_t channel)
{
    InitMuscleNameTable();
    return channel >= 0 && channel < kMuscleChannelCount ? s_Tables.names[channel] : nullptr;
}

int32_t FindMuscleIndex(uint32_t id)
{
    InitMuscleNameTable();
    const auto found = std::lower_bound(s_Tables.ids.begin(), s_Tables.ids.end(), id, [](const ChannelId& entry, uint32_t value) { return entry.id < value; });
    return found != s_Tables.ids.end() && found->id == id ? found->channel : -1;
}
}
