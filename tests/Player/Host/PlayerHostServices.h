// What the host's scenarios take from the host, which plays the shell's part.
#pragma once
#include <string>

class GameObject;

struct PlayerHostServices
{
    bool (*startPlayer)(const std::string& data);
    void (*stopPlayer)();
    void (*runFrame)();
    GameObject* (*findGameObject)(const char* name);
    void (*check)(bool condition, const char* what);
};
