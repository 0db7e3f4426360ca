// The run flow's reset and region change in recording form, until the run flow is built: each call
// is recorded in StandInCalls.h. The reset keeps what the flight reads to fly a run (the run's
// counters, controls on, not destroyed, under way at the world's cruise speed); the region change
// sets the region the craft answers.
#include "Game/Core/StandInCalls.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/RunStats.h"

using namespace VexelEngine;

void PlayerCraft_Reset(PlayerCraft_Instance* self, RunStats_Instance* stats, CraftSettings_Instance* settings, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(settings);
    RecordStandInCall("PlayerCraft.Reset");
    self->stats = stats;
    self->controlsEnabled = 1;
    self->destroyed = 0;
    self->steer = 0.0f;
    self->targetSpeed = settings->max_speed;
    self->cruiseSpeed = settings->max_speed;
    self->velocity = Vector3{PlayerCraft_GetCruiseLimit(self, nullptr), 0.0f, 0.0f};
}

void PlayerCraft_OnRegionReached(PlayerCraft_Instance* self, int32_t region, const MethodRecord*)
{
    NullCheck(self);
    self->regionIndex = region;
    RecordStandInCall("PlayerCraft.OnRegionReached " + std::to_string(region));
}

double PlayerCraft_GetFrameDistance(PlayerCraft_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->stats != nullptr ? self->stats->frameDistance : 0.0;
}
