// Playable: a node of a playable graph, evaluated once per frame by the director. A node has
// numbered inputs, each with a blend weight, and numbered outputs; the root's output is bound to a
// player, whose clock the director advances. A script class derived from the script-side Playable
// may define "PrepareFrame", "ProcessFrame", "OnSetTime" and "OnSetPlayState", which the node calls.
// Animation playables derive from this class and override its virtual operations.
//
// Connections, weights and states change only on the main thread outside the director's stages;
// Traverse with CallPrepareFrame runs on job threads for graphs without script nodes.
#pragma once
#include <cstdint>
#include "Runtime/Director/FrameData.h"
#include "Runtime/Director/PlayableConnections.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

class DirectorPlayer;
class Playable;
struct ScriptPlayableMethods;

enum PlayState : uint32_t
{
    kPlayStatePaused = 0,
    kPlayStatePlaying = 1
};

// The callback a graph walk runs on every node it reaches with a positive path weight.
typedef void (*GraphVisitorCallback)(const FrameData& frameData, Playable* node, Playable* parent, DirectorPlayer* player, int32_t port, int32_t extra);

struct GraphVisitor
{
    GraphVisitorCallback callback = nullptr;
    bool scriptFree = true;         // every node reached reported HasNoScriptMethods
    uint64_t topologyHash = 0;      // the XOR of the reached nodes' version terms
    bool visitPlayingInputs = false;  // recurse into playing sources whatever their weight
};

class Playable
{
public:
    // Native construction; with a managed class a managed object of it is made (no constructor
    // runs), kept alive and queued for the director's live list.
    explicit Playable(ScriptingClassPtr managedClass = nullptr);
    virtual ~Playable();
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;

    virtual bool HasNoScriptMethods() const { return m_ScriptMethodIndex == -1; }
    virtual void PrepareFrame(const FrameData& frameData);
    virtual void SetTime(double time);
    virtual double GetTime() const { return 0.0; }
    virtual void SetPlayState(uint32_t state);
    virtual uint32_t GetPlayState() const { return m_PlayState; }
    virtual void ProcessFrame(int32_t port, const FrameData& frameData, DirectorPlayer* player);
    virtual void ReleaseManagedHandle();
    virtual bool SetInputConnection(Playable* source, int32_t index);
    virtual bool SetOutputConnection(Playable* destination, int32_t index);

    // A node for a script object: the object's first field will hold it (the caller stores it).
    static Playable* CreateFromScript(ScriptingObject managed);
    // Queues the node's destruction for the director's next drain.
    static void ReleaseFromScript(Playable* playable);

    // The destination records the source at its input (index -1 appends), then the source records
    // the destination at its output (-1 is port 0). False when either refuses; an input made by the
    // first step stays. A connection that would close a cycle (the destination already feeds the
    // source, or both are one node) is refused with an error and changes neither node.
    static bool Connect(Playable* source, Playable* destination, int32_t sourcePort, int32_t destinationInput);
    // Empties one input; the entry stays, and the former source's output port 0 is freed.
    static void Disconnect(Playable* playable, int32_t index);
    // Disconnects every input and takes a fresh record: no inputs and no output port afterwards.
    static void ClearInputs(Playable* playable);
    static void SetInputWeight(Playable* playable, int32_t index, float weight);
    // -1.0 for an index outside the list.
    static float GetInputWeight(Playable* playable, int32_t index);
    // The managed object of the connected playable; null when unconnected or bound to a player.
    static ScriptingObject FromHandle(const PlayableConnection& connection);
    // The process-wide serial number: 1, 2, 3, ...
    static int32_t GenerateUniqueId();

    // The depth-first walk of the director: the callback runs on every node with a positive path
    // weight; the visitor's hash and script-free flag are built along the way.
    static void Traverse(GraphVisitor& visitor, const FrameData& frameData, Playable* node, Playable* parent, DirectorPlayer* player,
                         int32_t port, int32_t extra, float weight);
    static void CallPrepareFrame(const FrameData& frameData, Playable* node, Playable* parent, DirectorPlayer* player, int32_t port, int32_t extra);
    static void CallProcessFrame(const FrameData& frameData, Playable* node, Playable* parent, DirectorPlayer* player, int32_t port, int32_t extra);

    const dynamic_array<PlayableConnection>& GetInputs() const { return m_Connections->inputs; }
    const dynamic_array<PlayableConnection>& GetOutputs() const { return m_Connections->outputs; }
    uint32_t GetConnectionsSizeClass() const { return m_Connections->sizeClass; }
    ScriptingObject GetManagedObject() const { return m_Managed; }
    int16_t GetScriptMethodIndex() const { return m_ScriptMethodIndex; }
    uint64_t GetVersion() const { return m_Version; }
    uint32_t GetHandle() const { return m_Handle; }

private:
    struct FromScriptTag {};
    Playable(ScriptingObject managed, FromScriptTag);
    void AcquireFirstRecord();
    // The script methods of the node's class, or null.
    const ScriptPlayableMethods* ScriptMethods() const;
    // Applies SetTime or SetPlayState to every connected input, in input order.
    void PropagateToInputs(bool setTime, double value);
    // Whether the node is reached from this one through inputs (this one included).
    bool FeedsInto(const Playable* destination) const;
    void LinkLive();
    // Leaves the list of live playables and empties every entry of another node that names this one.
    void DisconnectNeighbours();

    ScriptingObject m_Managed = nullptr;
    uint32_t m_PlayState = kPlayStatePlaying;
    PlayableConnections* m_Connections = nullptr;
    int16_t m_ScriptMethodIndex = -1;  // -1: no frame methods; 1 or more: method-cache entry; 0: not looked up
    uint32_t m_Handle = 0;             // collector handle of the managed object; 0 = none
    uint64_t m_Version = 1;            // +1 at every connection attempt on this node
    Playable* m_PreviousLive = nullptr;  // the list of every live playable
    Playable* m_NextLive = nullptr;
};
