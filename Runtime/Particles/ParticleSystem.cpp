#include "Runtime/Particles/ParticleSystem.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
    template<class T> T* NewModule() { return VEXEL_NEW(T, kMemParticles); }
    template<class T> void DeleteModule(T*& module)
    {
        VEXEL_DELETE(module, kMemParticles);
        module = nullptr;
    }

    double CurrentTime()
    {
        const TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetCurTime() : 0.0;
    }

    ParticleSystem* SystemOf(const Transform* transform)
    {
        GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
        return gameObject != nullptr ? static_cast<ParticleSystem*>(gameObject->FindComponentByClassID(ParticleSystem::kClassID)) : nullptr;
    }

    // A cycle's worth of time when looping: what a longer catch-up would replay.
    float WrappedTime(double time, const ParticleSystemSettings& settings)
    {
        return float(settings.looping ? std::fmod(time, double(settings.lengthInSec)) : time);
    }
}

ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Particles(ParticleBuffer::Create()), m_Settings(VEXEL_NEW(ParticleSystemSettings, kMemParticles)),
      m_State(VEXEL_NEW(ParticleSystemPlayState, kMemParticles)), m_Initial(NewModule<InitialModule>()), m_Size(NewModule<SizeModule>()),
      m_Rotation(NewModule<RotationModule>()), m_Color(NewModule<ColorModule>()), m_UV(NewModule<UVModule>()),
      m_Velocity(NewModule<VelocityModule>()), m_InheritVelocity(NewModule<InheritVelocityModule>()), m_Force(NewModule<ForceModule>()),
      m_ExternalForces(NewModule<ExternalForcesModule>()), m_ClampVelocity(NewModule<ClampVelocityModule>()),
      m_SizeBySpeed(NewModule<SizeBySpeedModule>()), m_RotationBySpeed(NewModule<RotationBySpeedModule>()),
      m_ColorBySpeed(NewModule<ColorBySpeedModule>()), m_Collision(NewModule<CollisionModule>()), m_Sub(NewModule<SubModule>())
{
    m_Shape.SetOwner(this);
}

ParticleSystem::~ParticleSystem()
{
    // The system owns its modules; a drawing job's reference keeps only the buffer alive.
    DeleteModule(m_Initial);
    DeleteModule(m_Size);
    DeleteModule(m_Rotation);
    DeleteModule(m_Color);
    DeleteModule(m_UV);
    DeleteModule(m_Velocity);
    DeleteModule(m_InheritVelocity);
    DeleteModule(m_Force);
    DeleteModule(m_ExternalForces);
    DeleteModule(m_ClampVelocity);
    DeleteModule(m_SizeBySpeed);
    DeleteModule(m_RotationBySpeed);
    DeleteModule(m_ColorBySpeed);
    DeleteModule(m_Collision);
    DeleteModule(m_Sub);
    m_State->subEmitterRecords.Release();
    ExternalForcesModule::ReleaseWindTable(*m_State);
    DeleteModule(m_State);
    DeleteModule(m_Settings);
    m_Particles->Release();
}

void ParticleSystem::InitializeClass()
{
    CreateParticleSystemManager();
    RegisterMessageHandler(kClassID, kMsgOnTransformChanged, &MemberMessageHandler<ParticleSystem, &ParticleSystem::OnTransformChanged>,
                           kMsgOnTransformChanged.parameterType);
    RegisterMessageHandler(kClassID, kMsgOnDidModifyMeshDelete, &MemberMessageHandler<ParticleSystem, &ParticleSystem::OnMeshDeleted>,
                           kMsgOnDidModifyMeshDelete.parameterType);
    RegisterMessageHandler(kClassID, kMsgOnDidModifyMesh, &MemberMessageHandler<ParticleSystem, &ParticleSystem::OnMeshChanged>, 0);
}

void ParticleSystem::CleanupClass() { DestroyParticleSystemManager(); }

void ParticleSystem::CleanupBeforeDelete()
{
    // A system destroyed while playing (from LateUpdate, its job still running) must not be
    // read by that job nor left on the list for the end of the frame.
    SyncParticleJobs(true);
    RemoveFromManager();
    m_Shape.DetachFromMesh();
    Super::CleanupBeforeDelete();
}

void ParticleSystem::ResetSeeds()
{
    m_Initial->ResetSeed(*m_Settings);
    m_Emission.SeedRandom(*m_Settings);
    m_Shape.ResetSeed(*m_Settings);
}

void ParticleSystem::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // The shape module reseeds as it wakes, after resolving its mesh.
    m_Initial->ResetSeed(*m_Settings);
    m_Emission.SeedRandom(*m_Settings);
    m_Shape.AwakeFromLoad(*this, *m_Settings);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || mode == 0)
        return;
    UpdateTransformCache();
    m_State->proceduralBlocked = false;
    if (IsWorldPlaying && mode != 16 && m_Settings->playOnAwake)
        Play(true);
    if (GetParticleCount() != 0 || m_State->playing)
        AddToManager();
}

void ParticleSystem::Reset()
{
    Super::Reset();
    GameObject* gameObject = GetGameObjectPtr();
    // The renderer joins when its class is part of the engine.
    if (gameObject != nullptr && gameObject->FindComponentByClassID(kClassID_ParticleSystemRenderer) == nullptr &&
        Object::FindClassInfo(kClassID_ParticleSystemRenderer) != nullptr)
    {
        EngineString error;
        Component* added = AddComponent(*gameObject, kClassID_ParticleSystemRenderer, nullptr, &error);
        if (added == nullptr)
            VEXEL_LOG_AT(error.c_str(), kLogModeLog, GetInstanceID());
        else if (Renderer* renderer = dynamic_pptr_cast<Renderer>(added))
        {
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(0, 0);
        }
    }
    *m_Settings = ParticleSystemSettings();
    *m_Initial = InitialModule();
    m_Shape = ShapeModule();
    m_Emission = EmissionModule();
    *m_Size = SizeModule();
    *m_Rotation = RotationModule();
    *m_Color = ColorModule();
    *m_UV = UVModule();
    *m_Velocity = VelocityModule();
    *m_InheritVelocity = InheritVelocityModule();
    *m_Force = ForceModule();
    *m_ExternalForces = ExternalForcesModule();
    *m_ClampVelocity = ClampVelocityModule();
    *m_SizeBySpeed = SizeBySpeedModule();
    *m_RotationBySpeed = RotationBySpeedModule();
    *m_ColorBySpeed = ColorBySpeedModule();
    *m_Collision = CollisionModule();
    *m_Sub = SubModule();
}

void ParticleSystem::Deactivate(int mode)
{
    SyncParticleJobs(true);
    m_State->restartOnPlay = true;
    m_State->stopEmitting = true;
    Clear(false, false);
    RemoveFromManager();
    Super::Deactivate(mode);
}

float ParticleSystem::RandomValueFromSeed(uint32_t seed)
{
    ParticleRandom random(seed);
    return random.Next01();
}

void ParticleSystem::Play(bool autoPrewarm)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    ParticleSystemPlayState& state = *m_State;
    if (state.isSubEmitter)
    {
        if (!state.playing)
        {
            state.playing = true;
            state.restartOnPlay = true;
            AddToManager();
        }
        return;
    }
    state.stopEmitting = false;
    state.playing = true;
    state.needsStartInit = true;
    if (state.restartOnPlay)
        Restart(autoPrewarm);
    if (state.culled && state.proceduralPossible && !state.proceduralBlocked)
        Cull();
    else
        AddToManager();
}

void ParticleSystem::Restart(bool autoPrewarm)
{
    ParticleSystemPlayState& state = *m_State;
    const ParticleSystemSettings& settings = *m_Settings;
    if (!settings.prewarm)
        state.startDelayRemaining = settings.startDelay.Evaluate(0.0f, RandomValueFromSeed(settings.randomSeed));
    else if (autoPrewarm && settings.looping)
        Simulate(true, 0.0f);
    // An automatic prewarm keeps its particles; the cycle starts over from here.
    state.playing = true;
    state.time = 0.0f;
    state.loopCount = 0;
    state.proceduralBlocked = false;
    state.proceduralPossible = CanBeProcedural();
    state.accumulatedTime = 0.0f;
    state.emissionAccumulator = EmissionAccumulator();
}

void ParticleSystem::Stop()
{
    m_State->restartOnPlay = true;
    m_State->stopEmitting = true;
    Clear(true, true);
}

void ParticleSystem::Clear(bool updateBounds, bool keepPlaying)
{
    m_Particles->Resize(0);
    m_StagingParticles.Resize(0);
    ParticleSystemPlayState& state = *m_State;
    state.proceduralBatches.clear();
    state.cullTime = 0.0;
    state.stopTime = 0.0;
    if (state.stopEmitting && !keepPlaying)
    {
        state.playing = false;
        RemoveFromManager();
    }
    if (updateBounds)
    {
        UpdateBounds();
        EndUpdate();
    }
}

void ParticleSystem::Simulate(bool restart, float t)
{
    ParticleSystemPlayState& state = *m_State;
    // A script's negative or NaN time simulates nothing.
    if (!(t >= 0.0f))
        t = 0.0f;
    if (!restart)
    {
        state.playing = true;
        UpdateImmediately(t, false);
        Pause();
        return;
    }
    ResetSeeds();
    Stop();
    Play(false);
    // The start delay is evaluated here, once, so that the update does not evaluate it again over
    // what is consumed from t below.
    UpdateTransformCache();
    StartInit();
    if (state.time == 0.0f)
    {
        const float delay = state.startDelayRemaining;
        state.startDelayRemaining = std::max(delay - t, 0.0f);
        t = std::max(t - delay, 0.0f);
    }
    float simulateTime = 0.0f;
    if (!CalculatePrewarmTime(t, simulateTime))
    {
        Stop();
        return;
    }
    UpdateImmediately(simulateTime, CanRunProcedurally());
    Pause();
}

void ParticleSystem::Pause()
{
    m_State->playing = false;
    m_State->restartOnPlay = false;
    RemoveFromManager();
}

void ParticleSystem::UpdateImmediately(float t, bool procedural)
{
    // Sub-emitter emissions of an immediate update go straight into their systems' staging
    // buffers, not into spawn records.
    m_State->preUpdatedThisFrame = false;
    PreUpdate();
    Update(t, true, procedural, int32_t(std::min<size_t>(GetParticleCount(), size_t(std::numeric_limits<int32_t>::max()))));
    EndUpdate();
}

void ParticleSystem::AddToManager()
{
    if (ParticleSystemManager* manager = GetParticleSystemManagerPtr())
        manager->AddToManager(*this);
}

void ParticleSystem::RemoveFromManager()
{
    if (ParticleSystemManager* manager = GetParticleSystemManagerPtr())
        manager->RemoveFromManager(*this);
}

void ParticleSystem::Cull()
{
    if (!IsWorldPlaying)
        return;
    m_State->culled = true;
    m_State->cullTime = CurrentTime();
    RemoveFromManager();
}

void ParticleSystem::BecameInvisible()
{
    GameObject* gameObject = GetGameObjectPtr();
    const Renderer* renderer =
        gameObject != nullptr ? dynamic_pptr_cast<Renderer>(gameObject->FindComponentByClassID(kClassID_ParticleSystemRenderer)) : nullptr;
    if (renderer == nullptr || !renderer->IsInScene() || m_State->culled || !m_State->proceduralPossible || m_State->proceduralBlocked)
        return;
    Cull();
}

void ParticleSystem::BecameVisible()
{
    ParticleSystemPlayState& state = *m_State;
    if (!state.culled)
        return;
    state.culled = false;
    if (!state.playing || !IsWorldPlaying)
        return;
    const ParticleSystemSettings& settings = *m_Settings;
    const double now = CurrentTime();
    const double culledAt = state.cullTime;
    const double stoppedAt = state.stopTime;
    double elapsed = now - culledAt;
    const float lifetime = m_Initial->startLifetime.scalar;
    if ((!settings.looping && elapsed + state.time > settings.lengthInSec + lifetime) || (state.stopEmitting && now - stoppedAt > lifetime))
    {
        state.restartOnPlay = true;
        state.stopEmitting = true;
        Clear(true, false);
        return;
    }
    const bool wasStopping = state.stopEmitting;
    if (culledAt < stoppedAt)
    {
        // It stopped emitting while culled: catch up to the stop with emission, then without.
        const double untilStop = stoppedAt - culledAt;
        state.stopEmitting = false;
        Simulate(false, WrappedTime(untilStop, settings));
        state.stopEmitting = true;
        elapsed -= untilStop;
    }
    Simulate(false, WrappedTime(elapsed, settings));
    Play(true);
    state.stopEmitting = wasStopping;
    state.stopTime = stoppedAt;
}

std::pair<int32_t, int32_t> ParticleSystem::GetTextureTiles() const
{
    if (!m_UV->enabled)
        return {1, 1};
    return {m_UV->tilesX, m_UV->tilesY};
}

size_t ParticleSystem::AddParticles(ParticleBuffer& buffer, size_t count) const
{
    const size_t old = buffer.GetParticleCount();
    const size_t limit = size_t(std::max(m_Initial->maxNumParticles, 0));
    const size_t n = std::min(limit, old + count);
    buffer.Reserve((n + 63) / 64 * 64);
    if (!buffer.Resize(n))
        return old;
    return std::min(n, old);
}

void ParticleSystem::MergeStagingParticles()
{
    const size_t k = m_StagingParticles.GetParticleCount();
    if (k == 0)
        return;
    ParticleBuffer& main = *m_Particles;
    const size_t d = main.GetParticleCount();
    if (main.Resize(d + k))
        main.AppendFrom(m_StagingParticles, d, main.UsesAxisOfRotation(), main.GetBirthAccumulatorCount() > 0);
    m_StagingParticles.Resize(0);
}

void ParticleSystem::SetPlayOnAwakeRecursively(bool playOnAwake)
{
    m_Settings->playOnAwake = playOnAwake;
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    if (transform == nullptr)
        return;
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        if (ParticleSystem* child = SystemOf(&transform->GetChild(i)))
            child->SetPlayOnAwakeRecursively(playOnAwake);
}

void ParticleSystem::OnTransformChanged(MessageData& data)
{
    SyncParticleJobs(false);
    const int mask = data.GetInt();
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    // The renderer's bounds move with the emitter until the next update computes them again.
    if (ParticleSystemRenderer* renderer = GetRenderer(); renderer != nullptr && transform != nullptr && GetGameObject().IsActiveInHierarchy())
    {
        AABB moved;
        TransformAABB(GetLocalBounds(), ComputeEmitterMatrix(*transform) * m_State->worldToLocal, moved);
        renderer->SetWorldBounds(moved);
    }
    if ((mask & kChangeParent) == 0 || (mask & kChangeFromAncestor) != 0)
        return;
    // The topmost system of the unbroken chain of systems above this one.
    ParticleSystem* top = this;
    for (const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr; parent = parent->GetParent())
    {
        ParticleSystem* system = SystemOf(parent);
        if (system == nullptr)
            break;
        top = system;
    }
    SetPlayOnAwakeRecursively(top->m_Settings->playOnAwake);
}

void ParticleSystem::OnMeshDeleted(MessageData& data)
{
    SyncParticleJobs(false);
    m_Shape.OnMeshDeleted(data.GetObject<Mesh>());
}

void ParticleSystem::OnMeshChanged(MessageData&)
{
    // The next update resolves the mesh again and rebuilds the triangle table.
    SyncParticleJobs(false);
    m_Shape.ClearMesh();
}
