// The player host's "PlayerTests.Listener": the script of "level1" in the scripted data, which
// records the engine messages it receives and, from its constructor, the thread that creates it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct ManagedImage;

// Defines the listener's class in the host's image (after the test engine classes).
void DefineMessageScripts(ManagedImage* image);

// One run of the listener's constructor: the calling thread's name, whether it was attached to
// the managed runtime, and the block size of its temporary allocator.
struct ListenerConstruction
{
    std::string threadName;
    bool attached;
    size_t tempAllocatorBlockSize;
};
std::vector<ListenerConstruction> ListenerConstructions();
