// CraftSettings: the player craft's tuning that every world carries; a loaded world keeps the
// defaults of the attributes its file omits.
#pragma once
#include "Game/World/Vector3Data.h"

// The defaults of the three values a craft cannot fly without (a world file may hold 0 or worse).
constexpr float kCraftDefaultMaxSpeed = 600.0f;
constexpr float kCraftDefaultStrafeMaxSpeed = 400.0f;
constexpr float kCraftDefaultPlayerScale = 1.0f;

struct CraftSettings_Instance : ManagedObjectHeader
{
    float max_speed;                  // 600
    float acceleration;               // 75
    float strafe_acceleration;        // 475
    float strafe_max_speed;           // 400
    float strafe_friction;            // 2
    float player_scale;               // 1
    float float_height;               // 2.6
    float speed_increase_per_region;  // 0.05
    Vector3Data_Instance* cameraOffset;  // (0, 3.157, -15.66234)
    Vector3Data_Instance* cameraAngles;  // (1.644791, 0, 0)
};

extern ManagedClassRecord CraftSettings_Class;

CraftSettings_Instance* NewCraftSettings();

void DefineCraftSettingsClass(ManagedImage* image);
