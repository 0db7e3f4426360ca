#include "Runtime/Director/Playable.h"
#include <algorithm>
#include <atomic>
#include "Runtime/Director/DirectorManager.h"
#include "Runtime/Director/PlayableConnectionPool.h"
#include "Runtime/Director/ScriptPlayableMethods.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"

namespace
{
    std::atomic<int32_t> s_UniqueId{0};
    // Every playable in existence, linked through the nodes (main thread only).
    Playable* s_FirstLive = nullptr;

    // One frame method of a script playable with the frame record (and the player data).
    void InvokeFrameMethod(ScriptingMethodPtr method, ScriptingObject target, const FrameData& frameData, bool withPlayerData)
    {
        PlayableFrameData data = MakePlayableFrameData(frameData);
        ScriptingInvocation invocation(method);
        invocation.object = target;
        invocation.Arguments().AddStruct(&data);
        if (withPlayerData)
            invocation.Arguments().AddObject(frameData.playerData);
        invocation.AdjustArgumentCount();
        invocation.Invoke();
    }
}

Playable::Playable(ScriptingClassPtr managedClass)
{
    AcquireFirstRecord();
    if (managedClass == nullptr)
        return;
    m_Managed = ScriptingObjectNew(managedClass);
    if (m_Managed == nullptr)
        return;
    m_Handle = ScriptingGCHandleNew(m_Managed);
    DirectorManager::Get().QueueAddPlayable(this);
    m_ScriptMethodIndex = DirectorManager::Get().CacheScriptPlayableMethods(managedClass);
}

Playable::Playable(ScriptingObject managed, FromScriptTag)
{
    AcquireFirstRecord();
    m_Managed = managed;
    if (managed == nullptr)
        return;
    m_Handle = ScriptingGCHandleNew(managed);
    m_ScriptMethodIndex = DirectorManager::Get().CacheScriptPlayableMethods(ScriptingObjectGetClass(managed));
    DirectorManager::Get().QueueAddPlayable(this);
}

void Playable::AcquireFirstRecord()
{
    LinkLive();
    m_Connections = GetPlayableConnectionPool().Acquire(0);
    m_Connections->outputs.push_back(PlayableConnection{0.0f, nullptr});
}

Playable::~Playable()
{
    DisconnectNeighbours();
    Playable::ReleaseManagedHandle();
    ReleasePlayableConnections(m_Connections);
    m_Connections = nullptr;
}

void Playable::LinkLive()
{
    m_NextLive = s_FirstLive;
    if (s_FirstLive != nullptr)
        s_FirstLive->m_PreviousLive = this;
    s_FirstLive = this;
}

void Playable::DisconnectNeighbours()
{
    if (m_PreviousLive != nullptr)
        m_PreviousLive->m_NextLive = m_NextLive;
    else
        s_FirstLive = m_NextLive;
    if (m_NextLive != nullptr)
        m_NextLive->m_PreviousLive = m_PreviousLive;
    m_PreviousLive = m_NextLive = nullptr;
    // Links are not always mutual (an input stays when its source's output refuses, a disconnect
    // frees the source's port 0 whichever port it used): every node is searched, not only the ones
    // this node names.
    for (Playable* other = s_FirstLive; other != nullptr; other = other->m_NextLive)
    {
        bool named = false;
        for (dynamic_array<PlayableConnection>* list : {&other->m_Connections->inputs, &other->m_Connections->outputs})
            for (PlayableConnection& entry : *list)
                if (entry.playable == this)
                {
                    entry.playable = nullptr;
                    named = true;
                }
        if (named)
            ++other->m_Version;
    }
}

Playable* Playable::CreateFromScript(ScriptingObject managed)
{
    void* block = NewWithLabel(sizeof(Playable), kMemDirector, alignof(Playable), __FILE__, __LINE__);
    return block != nullptr ? new (block) Playable(managed, FromScriptTag()) : nullptr;
}

void Playable::ReleaseFromScript(Playable* playable)
{
    if (playable == nullptr)
        return;
    if (DirectorManager* manager = DirectorManager::GetPtr())
        manager->QueueDestroyPlayable(playable);
    else
    {
        playable->ReleaseManagedHandle();
        VEXEL_DELETE(playable, kMemDirector);
    }
}

const ScriptPlayableMethods* Playable::ScriptMethods() const
{
    if (m_ScriptMethodIndex < 1 || m_Managed == nullptr)
        return nullptr;
    DirectorManager* manager = DirectorManager::GetPtr();
    return manager != nullptr ? manager->GetScriptMethods(m_ScriptMethodIndex) : nullptr;
}

void Playable::PrepareFrame(const FrameData& frameData)
{
    const ScriptPlayableMethods* methods = ScriptMethods();
    if (methods != nullptr && methods->prepareFrame != nullptr)
        InvokeFrameMethod(methods->prepareFrame, m_Managed, frameData, false);
}

void Playable::ProcessFrame(int32_t, const FrameData& frameData, DirectorPlayer*)
{
    if (m_ScriptMethodIndex == 0 && m_Managed != nullptr)
        m_ScriptMethodIndex = DirectorManager::Get().CacheScriptPlayableMethods(ScriptingObjectGetClass(m_Managed));
    const ScriptPlayableMethods* methods = ScriptMethods();
    if (methods != nullptr && methods->processFrame != nullptr)
        InvokeFrameMethod(methods->processFrame, m_Managed, frameData, true);
}

void Playable::SetTime(double time)
{
    if (m_ScriptMethodIndex >= 1)
    {
        const ScriptPlayableMethods* methods = ScriptMethods();
        if (methods == nullptr || methods->onSetTime == nullptr)
            return;
        ScriptingInvocation invocation(methods->onSetTime);
        invocation.object = m_Managed;
        invocation.Arguments().AddFloat(float(time));
        invocation.AdjustArgumentCount();
        invocation.Invoke();
    }
    PropagateToInputs(true, time);
}

void Playable::SetPlayState(uint32_t state)
{
    m_PlayState = state;
    if (m_ScriptMethodIndex >= 1)
    {
        const ScriptPlayableMethods* methods = ScriptMethods();
        if (methods == nullptr || methods->onSetPlayState == nullptr)
            return;
        ScriptingInvocation invocation(methods->onSetPlayState);
        invocation.object = m_Managed;
        invocation.Arguments().AddEnum(int32_t(state));
        invocation.AdjustArgumentCount();
        invocation.Invoke();
    }
    PropagateToInputs(false, double(state));
}

void Playable::PropagateToInputs(bool setTime, double value)
{
    // A script method may change the connections: the walk reads the list afresh each step.
    for (size_t i = 0; i < m_Connections->inputs.size(); ++i)
    {
        Playable* source = m_Connections->inputs[i].playable;
        if (!IsPlayablePointer(source))
            continue;
        if (setTime)
            source->SetTime(value);
        else
            source->SetPlayState(uint32_t(value));
    }
}

void Playable::ReleaseManagedHandle()
{
    if (m_Handle != 0)
        ScriptingGCHandleFree(m_Handle);
    m_Handle = 0;
}

bool Playable::SetInputConnection(Playable* source, int32_t index)
{
    ++m_Version;
    dynamic_array<PlayableConnection>& inputs = m_Connections->inputs;
    if (index == -1)
    {
        if (inputs.size() + 1 >= inputs.capacity())
            m_Connections = GetPlayableConnectionPool().Grow(m_Connections);
        m_Connections->inputs.push_back(PlayableConnection{1.0f, source});
        return true;
    }
    if (index < 0 || size_t(index) >= inputs.size())
        return false;
    if (inputs[size_t(index)].playable == kPlayableBoundToPlayer)
        return false;
    inputs[size_t(index)].playable = source;
    return true;
}

bool Playable::SetOutputConnection(Playable* destination, int32_t index)
{
    ++m_Version;
    const int32_t port = index == -1 ? 0 : index;
    dynamic_array<PlayableConnection>& outputs = m_Connections->outputs;
    if (port < 0 || size_t(port) >= outputs.size())
    {
        ErrorString("attempting to explicitely set an output connection to a non-existing port");
        return false;
    }
    PlayableConnection& output = outputs[size_t(port)];
    if (output.playable == nullptr || output.playable == kPlayableBoundToPlayer)
    {
        output.playable = destination;
        return true;
    }
    ErrorString(FormatString("Cannot connect output %d, it is already connected, the tree topology will be invalid. Disconnect it first", port).c_str());
    return false;
}

bool Playable::FeedsInto(const Playable* destination) const
{
    // Depth first through the inputs, each node once (a node may feed several others).
    dynamic_array<const Playable*> pending(kMemTempAlloc);
    dynamic_array<const Playable*> seen(kMemTempAlloc);
    pending.push_back(this);
    while (!pending.empty())
    {
        const Playable* node = pending.back();
        pending.pop_back();
        if (node == destination)
            return true;
        if (std::find(seen.begin(), seen.end(), node) != seen.end())
            continue;
        seen.push_back(node);
        for (const PlayableConnection& input : node->m_Connections->inputs)
            if (IsPlayablePointer(input.playable))
                pending.push_back(input.playable);
    }
    return false;
}

bool Playable::Connect(Playable* source, Playable* destination, int32_t sourcePort, int32_t destinationInput)
{
    // Times, states and the director's walks follow the inputs: a cycle would never end them.
    if (IsPlayablePointer(source) && IsPlayablePointer(destination) && source->FeedsInto(destination))
    {
        ErrorString("Cannot connect, the connection would make a cycle in the graph");
        return false;
    }
    if (IsPlayablePointer(destination) && !destination->SetInputConnection(source, destinationInput))
        return false;
    if (source != nullptr && !source->SetOutputConnection(destination, sourcePort))
        return false;
    return true;
}

void Playable::Disconnect(Playable* playable, int32_t index)
{
    if (playable == nullptr)
        return;
    dynamic_array<PlayableConnection>& inputs = playable->m_Connections->inputs;
    if (uint32_t(index) >= inputs.size())
    {
        ErrorString(FormatString("Attempt to disconnect invalid input (%d)", index).c_str());
        return;
    }
    PlayableConnection& input = inputs[size_t(index)];
    if (IsPlayablePointer(input.playable) && !input.playable->m_Connections->outputs.empty())
    {
        input.playable->m_Connections->outputs[0].playable = nullptr;
        ++input.playable->m_Version;
    }
    input.playable = nullptr;
    ++playable->m_Version;
}

void Playable::ClearInputs(Playable* playable)
{
    if (playable == nullptr)
        return;
    for (size_t i = 0; i < playable->m_Connections->inputs.size(); ++i)
        Disconnect(playable, int32_t(i));
    PlayableConnectionPool& pool = GetPlayableConnectionPool();
    pool.Release(playable->m_Connections);
    playable->m_Connections = pool.Acquire(0);
    ++playable->m_Version;
}

void Playable::SetInputWeight(Playable* playable, int32_t index, float weight)
{
    if (playable == nullptr || !(weight >= 0.0f))
        return;
    dynamic_array<PlayableConnection>& inputs = playable->m_Connections->inputs;
    if (uint32_t(index) < inputs.size())
        inputs[size_t(index)].weight = weight;
}

float Playable::GetInputWeight(Playable* playable, int32_t index)
{
    if (playable == nullptr)
        return -1.0f;
    const dynamic_array<PlayableConnection>& inputs = playable->m_Connections->inputs;
    return uint32_t(index) < inputs.size() ? inputs[size_t(index)].weight : -1.0f;
}

ScriptingObject Playable::FromHandle(const PlayableConnection& connection)
{
    return IsPlayablePointer(connection.playable) ? connection.playable->m_Managed : nullptr;
}

int32_t Playable::GenerateUniqueId() { return s_UniqueId.fetch_add(1, std::memory_order_relaxed) + 1; }

void Playable::Traverse(GraphVisitor& visitor, const FrameData& frameData, Playable* node, Playable* parent, DirectorPlayer* player,
                        int32_t port, int32_t extra, float weight)
{
    if (!IsPlayablePointer(node))
        return;
    if (parent == nullptr)
    {
        visitor.topologyHash = 0;
        visitor.scriptFree = true;
    }
    if (visitor.scriptFree)
        visitor.scriptFree = node->HasNoScriptMethods();
    if (weight > 0.0f)
        visitor.callback(frameData, node, parent, player, port, extra);
    // The list is read afresh each step: a frame method may have changed it.
    for (size_t i = 0; i < node->m_Connections->inputs.size(); ++i)
    {
        const PlayableConnection input = node->m_Connections->inputs[i];
        Playable* source = IsPlayablePointer(input.playable) ? input.playable : nullptr;
        if (source != nullptr && source->GetPlayState() == kPlayStatePlaying && visitor.visitPlayingInputs)
            Traverse(visitor, frameData, source, node, player, port, extra, weight * input.weight);
        else if (input.weight > 0.0f)
            Traverse(visitor, frameData, source, node, player, port, extra, weight * input.weight);
    }
    const uint64_t term = node->m_Version * 0x106689D45497FDB5ull;
    visitor.topologyHash ^= (term << 1) | (term >> 63);
}

void Playable::CallPrepareFrame(const FrameData& frameData, Playable* node, Playable*, DirectorPlayer*, int32_t, int32_t)
{
    node->PrepareFrame(frameData);
}

void Playable::CallProcessFrame(const FrameData& frameData, Playable* node, Playable*, DirectorPlayer* player, int32_t port, int32_t)
{
    node->ProcessFrame(port, frameData, player);
}
