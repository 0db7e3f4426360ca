// The showcase's playable probe: an object "Playable Probe" that draws nothing, out of the
// cameras' view, carrying vexel-player's Driven.PlayableProbe. At its start the probe builds, through
// the script Playable class, a root with two weighted inputs, reads the graph back, disconnects the
// second input, releases all three and calls a released handle; it prints one data line
// "Driven.PlayableProbe: <text>" per result (kProbeLines, computed from the graph described here).
#pragma once
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Vector3.h"

class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;

namespace ShowcasePlayable
{
    constexpr const char* kObjectName = "Playable Probe";
    constexpr const char* kProbeScriptClass = "PlayableProbe";
    inline const Vector3f kPosition(-40.0f, 0.0f, 0.0f);
    constexpr float kFirstWeight = 0.75f;
    constexpr float kSecondWeight = 0.25f;

    // The lines the probe prints, in order, for the graph above.
    inline std::vector<std::string> ProbeLines()
    {
        const auto weight = [](float w) { return std::to_string(w); };
        return {
            "root: inputs 2 outputs 1 state 1",
            "input 0: first weight " + weight(kFirstWeight) + " state 1 output root",
            "input 1: second weight " + weight(kSecondWeight) + " state 1 output root",
            "input -1: null weight out of range",
            "paused: root state 0 first state 0 second state 0",
            "disconnected 1: inputs 2 input 0 first input 1 null second output free",
            "released: root 0 first 0 second 0 equals null 1",
            "released call: NullReferenceException GetRef",
        };
    }
}

// Builds the probe's object and its script. The showcase's content calls it.
class ShowcasePlayableContent
{
public:
    // Makes the probe's script asset (vexel-player's "DrivenScripts.dll").
    bool MakeScript(std::vector<Object*>& assets);
    // Lists the script in the preload data and writes it at pathID of the global managers' assets.
    void AddScript(SerializedFileWriter& writer, PreloadData& preload, int64_t pathID);
    // The probe's object as one root of the first level; false when its script could not be added.
    bool AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);

private:
    Object* m_Script = nullptr;
};
