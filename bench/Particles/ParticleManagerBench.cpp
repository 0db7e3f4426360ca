// One frame of 1, 16 and 256 playing systems of 1,000 particles each through the manager's
// BeginUpdateAll and EndUpdateAll on the job system, against a serial loop of the same pre-update,
// Update and end of update over an identical set of systems: both sets start each round from the
// same particles, and their particle counts and position sums after the frame must be equal.
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Player/PlayerClasses.h"
#include "bench/PeerComparison.h"

namespace particle_manager_bench
{
    using Clock = std::chrono::steady_clock;
    constexpr size_t kParticles = 1000;
    constexpr float kFrame = 1.0f / 30.0f;

    void EnsureClasses()
    {
        static const bool registered = (RegisterPlayerClasses(), Object::CallInitializeClassCallbacks(), Object::CallPostInitializeClassCallbacks(), true);
        (void)registered;
    }

    class BenchGravity : public IPhysics
    {
    public:
        BenchGravity() : m_Previous(GetIPhysics()) { SetIPhysics(this); }
        ~BenchGravity() override { SetIPhysics(m_Previous); }
        Vector3f GetGravity() override { return Vector3f(0.0f, -9.81f, 0.0f); }
        void* CreateCookedShape(Mesh*, CookedShapeKind, const Matrix4x4f&, uint32_t) override { return nullptr; }
        void ReleaseTriangleMeshShape(void*) override {}
        void ReleaseConvexShape(void*) override {}

    private:
        IPhysics* m_Previous;
    };

    ParticleSystem& NewSystem(std::vector<GameObject*>& objects)
    {
        static const char* const kComponents[] = {"Transform", "ParticleSystem", nullptr};
        GameObject& gameObject = CreateGameObjectWithHideFlags("Bench", true, 0, kComponents);
        objects.push_back(&gameObject);
        ParticleSystem& system = *gameObject.QueryComponent<ParticleSystem>();
        system.GetEmissionModule().enabled = false;
        system.GetInitialModule().gravityModifier = 1.0f;
        system.GetInitialModule().maxNumParticles = int32_t(kParticles);
        return system;
    }

    // Young particles of long lives with spread velocities; every system the same.
    void Reset(ParticleSystem& system)
    {
        ParticleBuffer& particles = system.GetParticles();
        particles.Resize(kParticles);
        for (size_t i = 0; i < kParticles; ++i)
        {
            particles.position[i] = Vector3f(0.0f, 0.0f, 0.0f);
            particles.velocity[i] = Vector3f(float(i % 17) * 0.25f - 2.0f, float(i % 5), float(i % 11) * 0.5f);
            particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
            particles.agePercent[i] = 0.0f;
            particles.invStartLifetime[i] = 0.01f;
            particles.rotation[i] = particles.size[i] = 1.0f;
            particles.color[i] = ColorRGBA32(255, 255, 255, 255);
            particles.randomSeed[i] = uint32_t(i);
        }
        system.GetState().playing = true;
    }

    void Sums(const std::vector<ParticleSystem*>& systems, double& count, double& positions)
    {
        count = positions = 0.0;
        for (ParticleSystem* system : systems)
        {
            const ParticleBuffer& particles = system->GetParticles();
            count += double(particles.GetParticleCount());
            for (size_t i = 0; i < particles.GetParticleCount(); ++i)
                positions += double(particles.position[i].x) + double(particles.position[i].y) + double(particles.position[i].z);
        }
    }

    void ManagerFrameAgainstSerialLoop(benchmark::State& state)
    {
        EnsureClasses();
        const BenchGravity gravity;
        const bool ownJobs = !JobSystemExists();
        if (ownJobs)
            InitJobSystem();
        ParticleSystemManager* manager = GetParticleSystemManagerPtr();
        if (manager == nullptr)
        {
            state.SkipWithError("no particle manager");
            return;
        }
        const size_t systemCount = size_t(state.range(0));
        std::vector<GameObject*> objects;
        std::vector<ParticleSystem*> ours, peer;
        for (size_t i = 0; i < systemCount; ++i)
            ours.push_back(&NewSystem(objects));
        for (size_t i = 0; i < systemCount; ++i)
        {
            ParticleSystem& system = NewSystem(objects);
            // The serial side runs its systems itself.
            system.RemoveFromManager();
            peer.push_back(&system);
        }

        double oursSeconds = 0.0, peerSeconds = 0.0, oursCount = 0.0, peerCount = 0.0, oursSum = 0.0, peerSum = 0.0;
        for (auto _ : state)
        {
            for (size_t i = 0; i < systemCount; ++i)
            {
                Reset(*ours[i]);
                Reset(*peer[i]);
            }
            const Clock::time_point begin = Clock::now();
            manager->BeginUpdateAll(kFrame);
            manager->EndUpdateAll();
            const Clock::time_point middle = Clock::now();
            for (ParticleSystem* system : peer)
            {
                system->PreUpdate();
                system->Update(kFrame, false, false, 0);
                system->EndUpdate();
            }
            const Clock::time_point end = Clock::now();
            oursSeconds += std::chrono::duration<double>(middle - begin).count();
            peerSeconds += std::chrono::duration<double>(end - middle).count();
            Sums(ours, oursCount, oursSum);
            Sums(peer, peerCount, peerSum);
        }
        for (GameObject* gameObject : objects)
            DestroyObjectHighLevel(gameObject);
        if (ownJobs)
            DestroyJobSystem();
        std::string different = vexelbench::DifferentSums("particle count after the frame", oursCount, peerCount);
        if (different.empty())
            different = vexelbench::DifferentSums("position sum after the frame", oursSum, peerSum);
        if (!different.empty())
        {
            state.SkipWithError(different.c_str());
            return;
        }
        state.counters["systems"] = double(systemCount);
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(systemCount * kParticles));
    }
    VEXEL_PEER_BENCHMARK(ManagerFrameAgainstSerialLoop)->Arg(1)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);
}
