// What the host's scenarios take from the host, which plays the shell's part.
#pragma once
#include <string>

class GameObject;
class GfxDevice;

struct PlayerHostServices
{
    bool (*startPlayer)(const std::string& data);
    void (*stopPlayer)();
    void (*runFrame)();
    GameObject* (*findGameObject)(const char* name);
    void (*check)(bool condition, const char* what);
    // The start-up in its two halves: without graphics, then the device (made by the factory when
    // one is given, else the host's null device) and the engine's graphics.
    bool (*startPlayerWithoutGraphics)(const std::string& data);
    bool (*startPlayerGraphics)(GfxDevice* (*factory)(int32_t renderer));
};
