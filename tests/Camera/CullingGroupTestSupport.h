// Culling groups as scripts hold them, for the camera tests: script objects of the engine's
// VexelEngine.CullingGroup with their native groups registered in the manager, and a StateChanged
// delegate on each that records every event it receives (and runs a test's handler after).
#pragma once
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>
#include "Runtime/Camera/CameraInternalCalls.h"
#include "Runtime/Camera/Culling/CullingGroupManager.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "ScriptApi/Rendering/CullingGroup.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

// index, previous state, current state
typedef std::tuple<int, int, int> CullingGroupChange;
typedef std::vector<CullingGroupChange> CullingGroupChanges;

class ScriptCullingGroups
{
public:
    struct Setup
    {
        InstanceID target = 0;
        std::vector<float4> spheres;
        std::vector<float> bands;
        bool keepVisibleBeyondLastBand = false;
    };
    typedef std::function<void(VexelEngine::CullingGroup_Instance* group, const VexelEngine::CullingGroupEvent& event)> Handler;

    // The engine's script assembly and the camera library's internal calls, once per process.
    static bool StartScripts()
    {
        static const bool started = StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE) && (RegisterCameraInternalCalls(), true);
        return started;
    }

    ScriptCullingGroups() { Received().clear(); }
    ~ScriptCullingGroups()
    {
        OnEvent() = nullptr;
        DisposeAll();
    }
    ScriptCullingGroups(const ScriptCullingGroups&) = delete;
    ScriptCullingGroups& operator=(const ScriptCullingGroups&) = delete;

    // A script object with a recording delegate and its native group, registered as a script's
    // group is; the sphere memory belongs to the test, as it belongs to the script.
    VexelEngine::CullingGroup_Instance* NewGroup(const Setup& setup)
    {
        m_Spheres.push_back(std::make_unique<std::vector<float4>>(setup.spheres));
        auto* object = static_cast<VexelEngine::CullingGroup_Instance*>(ScriptingObjectNew(&VexelEngine::CullingGroup_Class));
        m_Handles.push_back(ScriptingGCHandleNew(object));
        object->m_OnStateChanged = NewDelegate(&VexelEngine::CullingGroupStateChanged_Class, object, &RecordMethod());
        CullingGroup* group = VEXEL_NEW(CullingGroup, kMemCulling);
        group->managedHandle = ScriptingGCHandleNew(object);
        group->targetCamera = setup.target;
        group->spheres = m_Spheres.back()->data();
        group->sphereCount = int32_t(setup.spheres.size());
        group->currentStates.resize_initialized(setup.spheres.size(), 0);
        group->previousStates.resize_initialized(setup.spheres.size(), 0);
        group->SetBandDistances(setup.bands.data(), int32_t(setup.bands.size()));
        group->keepVisibleBeyondLastBand = setup.keepVisibleBeyondLastBand ? 1 : 0;
        object->m_Ptr = group;
        GetCullingGroupManagerPtr()->Add(group);
        m_Objects.push_back(object);
        return object;
    }

    // Disposes every group as its script would, and forgets the events.
    void DisposeAll()
    {
        for (VexelEngine::CullingGroup_Instance* object : m_Objects)
            VexelEngine::CullingGroup_Dispose(object, nullptr);
        for (uint32_t handle : m_Handles)
            ScriptingGCHandleFree(handle);
        m_Objects.clear();
        m_Handles.clear();
        m_Spheres.clear();
        Received().clear();
    }

    std::vector<float4>& SpheresOf(size_t groupIndex) { return *m_Spheres[groupIndex]; }
    static CullingGroup& Native(VexelEngine::CullingGroup_Instance* object) { return *static_cast<CullingGroup*>(object->m_Ptr); }

    // The events the script object's delegate received, in order.
    static CullingGroupChanges EventsOf(VexelEngine::CullingGroup_Instance* object)
    {
        CullingGroupChanges changes;
        for (const auto& [group, event] : Received())
            if (group == object)
                changes.emplace_back(event.m_Index, event.m_PreviousState, event.m_CurrentState);
        return changes;
    }
    static void ClearEvents() { Received().clear(); }

    // Runs in the delegate after the event is recorded: a script answering its events.
    static Handler& OnEvent()
    {
        static Handler handler;
        return handler;
    }

private:
    typedef std::pair<VexelEngine::CullingGroup_Instance*, VexelEngine::CullingGroupEvent> Received_;
    static std::vector<Received_>& Received()
    {
        static std::vector<Received_> received;
        return received;
    }

    // The delegate's method: static, closed over its group.
    static void Record(void*, VexelEngine::CullingGroup_Instance* group, VexelEngine::CullingGroupEvent event, const MethodRecord*)
    {
        Received().emplace_back(group, event);
        if (OnEvent())
            OnEvent()(group, event);
    }
    static MethodRecord& RecordMethod()
    {
        static MethodRecord method = MakeMethod<&Record>("OnStateChanged", kMethodStatic);
        return method;
    }

    std::vector<VexelEngine::CullingGroup_Instance*> m_Objects;
    std::vector<uint32_t> m_Handles;
    std::vector<std::unique_ptr<std::vector<float4>>> m_Spheres;
};
