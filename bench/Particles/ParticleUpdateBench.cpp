// One simulation step of 10,000 particles (the initial module's gravity and clearing, ageing and
// moving) through ParticleSystem::Update, against a plain structure-of-arrays loop doing the same
// arithmetic in the same order: both start each round from the same particles, and the sums of
// their positions after the step must be equal to the bit. A second row adds velocity over
// lifetime, force over lifetime and the limit on speed to the step, with the same arithmetic in
// the plain loop. A third places 10,000 particles on a 10,000-triangle mesh through the shape
// module's area-weighted pick, against a plain uniform pick of a triangle and a point in it; both
// must place every particle.
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>
#include <cmath>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticlesClassList.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Player/PlayerClasses.h"
#include "bench/PeerComparison.h"
#include "tests/Common/ObjectClassRegistration.h"

namespace
{
    using Clock = std::chrono::steady_clock;
    constexpr size_t kParticles = 10000;
    constexpr float kStep = 0.02f;
    const Vector3f kGravity(0.0f, -9.81f, 0.0f);

    void EnsureParticleBenchClasses()
    {
        static const bool registered = [] {
            RegisterObjectClassesWithTransfers();
            VEXEL_PARTICLES_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            Object::InitializeAllClasses();
            return true;
        }();
        (void)registered;
    }

    // The physics module while a row runs: it answers the gravity only.
    class BenchGravity : public IPhysics
    {
    public:
        BenchGravity() : m_Previous(GetIPhysics()) { SetIPhysics(this); }
        ~BenchGravity() override { SetIPhysics(m_Previous); }
        Vector3f GetGravity() override { return kGravity; }
        void* CreateCookedShape(Mesh*, CookedShapeKind, const Matrix4x4f&, uint32_t) override { return nullptr; }
        void ReleaseTriangleMeshShape(void*) override {}
        void ReleaseConvexShape(void*) override {}

    private:
        IPhysics* m_Previous;
    };

    // The particles both sides start from: spread velocities, lives of 100 s, all young.
    struct StartParticles
    {
        std::vector<Vector3f> velocity;
        StartParticles() : velocity(kParticles)
        {
            for (size_t i = 0; i < kParticles; ++i)
                velocity[i] = Vector3f(float(i % 17) * 0.25f - 2.0f, float(i % 5), float(i % 11) * 0.5f);
        }
    };

    // The plain loop's particles, one array per component.
    struct PlainParticles
    {
        std::vector<float> px, py, pz, vx, vy, vz, ax, ay, az, age, inv;
        explicit PlainParticles(size_t n) : px(n), py(n), pz(n), vx(n), vy(n), vz(n), ax(n), ay(n), az(n), age(n), inv(n) {}
    };

    void Reset(ParticleBuffer& particles, const StartParticles& start)
    {
        for (size_t i = 0; i < kParticles; ++i)
        {
            particles.position[i] = Vector3f(0.0f, 0.0f, 0.0f);
            particles.velocity[i] = start.velocity[i];
            particles.animatedVelocity[i] = Vector3f(1.0f, 1.0f, 1.0f);
            particles.agePercent[i] = 0.0f;
            particles.invStartLifetime[i] = 0.01f;
            particles.rotation[i] = particles.size[i] = 1.0f;
            particles.color[i] = ColorRGBA32(255, 255, 255, 255);
            particles.randomSeed[i] = uint32_t(i);
        }
    }

    void Reset(PlainParticles& plain, const StartParticles& start)
    {
        for (size_t i = 0; i < kParticles; ++i)
        {
            plain.px[i] = plain.py[i] = plain.pz[i] = 0.0f;
            plain.vx[i] = start.velocity[i].x;
            plain.vy[i] = start.velocity[i].y;
            plain.vz[i] = start.velocity[i].z;
            plain.ax[i] = plain.ay[i] = plain.az[i] = 1.0f;
            plain.age[i] = 0.0f;
            plain.inv[i] = 0.01f;
        }
    }

    // Gravity into the velocity, the animated velocity cleared, then ageing (a particle past its
    // life would take the last one's place) and moving.
    void PlainStep(PlainParticles& p, size_t& count)
    {
        const float gx = kGravity.x * kStep, gy = kGravity.y * kStep, gz = kGravity.z * kStep;
        for (size_t i = 0; i < count; ++i)
        {
            p.vx[i] += gx;
            p.vy[i] += gy;
            p.vz[i] += gz;
            p.ax[i] = p.ay[i] = p.az[i] = 0.0f;
        }
        for (size_t i = 0; i < count;)
        {
            p.age[i] += kStep * 100.0f * p.inv[i];
            if (p.age[i] > 100.0f)
            {
                --count;
                p.px[i] = p.px[count], p.py[i] = p.py[count], p.pz[i] = p.pz[count];
                p.vx[i] = p.vx[count], p.vy[i] = p.vy[count], p.vz[i] = p.vz[count];
                p.ax[i] = p.ax[count], p.ay[i] = p.ay[count], p.az[i] = p.az[count];
                p.age[i] = p.age[count], p.inv[i] = p.inv[count];
            }
            else
                ++i;
        }
        for (size_t i = 0; i < count; ++i)
        {
            p.px[i] += (p.vx[i] + p.ax[i]) * kStep;
            p.py[i] += (p.vy[i] + p.ay[i]) * kStep;
            p.pz[i] += (p.vz[i] + p.az[i]) * kStep;
        }
    }

    void ParticleStepAgainstPlainLoop(benchmark::State& state)
    {
        EnsureParticleBenchClasses();
        const BenchGravity gravity;
        ParticleSystem* system = static_cast<ParticleSystem*>(Object::Produce(ParticleSystem::kClassID, 0, kMemBaseObject, kRegisterLocking));
        if (system == nullptr)
        {
            state.SkipWithError("no particle system");
            return;
        }
        system->GetEmissionModule().enabled = false;
        system->GetInitialModule().gravityModifier = 1.0f;
        system->GetInitialModule().maxNumParticles = int32_t(kParticles);
        // Playing in its local space, which the closed form can bound: the step is the module
        // work alone.
        system->GetState().playing = true;
        system->GetState().proceduralPossible = system->CanBeProcedural();
        ParticleBuffer& particles = system->GetParticles();
        if (!particles.Resize(kParticles))
        {
            state.SkipWithError("no memory for the particles");
            Object::DeleteObject(system);
            return;
        }
        const StartParticles start;
        PlainParticles plain(kParticles);

        double oursSeconds = 0.0, peerSeconds = 0.0, oursSum = 0.0, peerSum = 0.0;
        for (auto _ : state)
        {
            Reset(particles, start);
            Reset(plain, start);
            size_t plainCount = kParticles;
            const Clock::time_point begin = Clock::now();
            system->Update(kStep, false, false, 0);
            benchmark::DoNotOptimize(particles.position.data());
            const Clock::time_point middle = Clock::now();
            PlainStep(plain, plainCount);
            benchmark::DoNotOptimize(plain.px.data());
            const Clock::time_point end = Clock::now();
            oursSeconds += std::chrono::duration<double>(middle - begin).count();
            peerSeconds += std::chrono::duration<double>(end - middle).count();
            oursSum = peerSum = 0.0;
            for (size_t i = 0; i < particles.GetParticleCount(); ++i)
                oursSum += double(particles.position[i].x) + double(particles.position[i].y) + double(particles.position[i].z);
            for (size_t i = 0; i < plainCount; ++i)
                peerSum += double(plain.px[i]) + double(plain.py[i]) + double(plain.pz[i]);
        }
        const std::string different = vexelbench::DifferentSums("position sum after the step", oursSum, peerSum);
        Object::DeleteObject(system);
        if (!different.empty())
        {
            state.SkipWithError(different.c_str());
            return;
        }
        const double steps = double(state.iterations()) * double(kParticles);
        state.counters["ns_per_particle_step"] = steps > 0.0 ? oursSeconds * 1e9 / steps : 0.0;
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kParticles));
    }
    VEXEL_PEER_BENCHMARK(ParticleStepAgainstPlainLoop)->Unit(benchmark::kMicrosecond);

    const Vector3f kDrift(0.5f, 0.0f, 0.25f);
    const Vector3f kPush(0.0f, 3.0f, -1.0f);
    constexpr float kSpeedLimit = 3.0f;

    MinMaxCurve BenchConstant(float value)
    {
        MinMaxCurve curve;
        curve.scalar = value;
        curve.BuildFastCurves();
        return curve;
    }

    // The step with the moving modules: gravity and the cleared animated velocity, the drift into
    // the animated velocity, the push into the velocity, the total cut to the limit (dampen 1),
    // then ageing and moving.
    void PlainModulesStep(PlainParticles& p, size_t& count)
    {
        const float gx = kGravity.x * kStep, gy = kGravity.y * kStep, gz = kGravity.z * kStep;
        for (size_t i = 0; i < count; ++i)
        {
            p.vx[i] += gx;
            p.vy[i] += gy;
            p.vz[i] += gz;
            p.ax[i] = p.ay[i] = p.az[i] = 0.0f;
        }
        for (size_t i = 0; i < count; ++i)
        {
            p.ax[i] += kDrift.x;
            p.ay[i] += kDrift.y;
            p.az[i] += kDrift.z;
        }
        for (size_t i = 0; i < count; ++i)
        {
            p.vx[i] += kPush.x * kStep;
            p.vy[i] += kPush.y * kStep;
            p.vz[i] += kPush.z * kStep;
        }
        const float k = 1.0f - powf(1.0f - 1.0f, kStep * 30.0f);
        for (size_t i = 0; i < count; ++i)
        {
            const float tx = p.vx[i] + p.ax[i], ty = p.vy[i] + p.ay[i], tz = p.vz[i] + p.az[i];
            const float speed = std::sqrt(tx * tx + ty * ty + tz * tz);
            const float dx = speed > 1e-5f ? tx / speed : 0.0f, dy = speed > 1e-5f ? ty / speed : 0.0f, dz = speed > 1e-5f ? tz / speed : 0.0f;
            const float limited = speed <= kSpeedLimit ? speed : k * kSpeedLimit + (1.0f - k) * speed;
            p.vx[i] = dx * limited - p.ax[i];
            p.vy[i] = dy * limited - p.ay[i];
            p.vz[i] = dz * limited - p.az[i];
        }
        for (size_t i = 0; i < count;)
        {
            p.age[i] += kStep * 100.0f * p.inv[i];
            if (p.age[i] > 100.0f)
            {
                --count;
                p.px[i] = p.px[count], p.py[i] = p.py[count], p.pz[i] = p.pz[count];
                p.vx[i] = p.vx[count], p.vy[i] = p.vy[count], p.vz[i] = p.vz[count];
                p.ax[i] = p.ax[count], p.ay[i] = p.ay[count], p.az[i] = p.az[count];
                p.age[i] = p.age[count], p.inv[i] = p.inv[count];
            }
            else
                ++i;
        }
        for (size_t i = 0; i < count; ++i)
        {
            p.px[i] += (p.vx[i] + p.ax[i]) * kStep;
            p.py[i] += (p.vy[i] + p.ay[i]) * kStep;
            p.pz[i] += (p.vz[i] + p.az[i]) * kStep;
        }
    }

    void ModulesStepAgainstPlainLoop(benchmark::State& state)
    {
        EnsureParticleBenchClasses();
        const BenchGravity gravity;
        ParticleSystem* system = static_cast<ParticleSystem*>(Object::Produce(ParticleSystem::kClassID, 0, kMemBaseObject, kRegisterLocking));
        if (system == nullptr)
        {
            state.SkipWithError("no particle system");
            return;
        }
        system->GetEmissionModule().enabled = false;
        system->GetShapeModule().enabled = false;
        system->GetInitialModule().gravityModifier = 1.0f;
        system->GetInitialModule().maxNumParticles = int32_t(kParticles);
        VelocityModule& drift = system->GetVelocityModule();
        drift.enabled = true;
        drift.x = BenchConstant(kDrift.x), drift.y = BenchConstant(kDrift.y), drift.z = BenchConstant(kDrift.z);
        ForceModule& push = system->GetForceModule();
        push.enabled = true;
        push.x = BenchConstant(kPush.x), push.y = BenchConstant(kPush.y), push.z = BenchConstant(kPush.z);
        ClampVelocityModule& limit = system->GetClampVelocityModule();
        limit.enabled = true;
        limit.magnitude = BenchConstant(kSpeedLimit);
        limit.dampen = 1.0f;
        system->GetState().playing = true;
        ParticleBuffer& particles = system->GetParticles();
        if (!particles.Resize(kParticles))
        {
            state.SkipWithError("no memory for the particles");
            Object::DeleteObject(system);
            return;
        }
        const StartParticles start;
        PlainParticles plain(kParticles);
        double oursSeconds = 0.0, peerSeconds = 0.0, oursSum = 0.0, peerSum = 0.0;
        for (auto _ : state)
        {
            Reset(particles, start);
            Reset(plain, start);
            size_t plainCount = kParticles;
            const Clock::time_point begin = Clock::now();
            system->Update(kStep, false, false, 0);
            benchmark::DoNotOptimize(particles.position.data());
            const Clock::time_point middle = Clock::now();
            PlainModulesStep(plain, plainCount);
            benchmark::DoNotOptimize(plain.px.data());
            const Clock::time_point end = Clock::now();
            oursSeconds += std::chrono::duration<double>(middle - begin).count();
            peerSeconds += std::chrono::duration<double>(end - middle).count();
            oursSum = peerSum = 0.0;
            for (size_t i = 0; i < particles.GetParticleCount(); ++i)
                oursSum += double(particles.position[i].x) + double(particles.position[i].y) + double(particles.position[i].z);
            for (size_t i = 0; i < plainCount; ++i)
                peerSum += double(plain.px[i]) + double(plain.py[i]) + double(plain.pz[i]);
        }
        const std::string different = vexelbench::DifferentSums("position sum after the step", oursSum, peerSum);
        Object::DeleteObject(system);
        if (!different.empty())
        {
            state.SkipWithError(different.c_str());
            return;
        }
        const double steps = double(state.iterations()) * double(kParticles);
        state.counters["ns_per_particle_step"] = steps > 0.0 ? oursSeconds * 1e9 / steps : 0.0;
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kParticles));
    }
    VEXEL_PEER_BENCHMARK(ModulesStepAgainstPlainLoop)->Unit(benchmark::kMicrosecond);

    constexpr size_t kTriangles = 10000;

    // A grid of kTriangles triangles growing along x (100 columns of two triangles, 50 rows) from
    // (1, 1, 0), away from the emitter at the origin; normals along +z.
    Mesh* MakeGrid(std::vector<Vector3f>& positions, std::vector<uint16_t>& indices)
    {
        const int columns = 100, rows = 50;
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c)
                positions.push_back(Vector3f(1.0f + float(c) + 0.01f * float(c * c), 1.0f + float(r), 0.0f));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                const uint16_t a = uint16_t(r * (columns + 1) + c), b = uint16_t(a + 1), d = uint16_t(a + columns + 1), e = uint16_t(d + 1);
                for (uint16_t i : {a, b, e, a, e, d})
                    indices.push_back(i);
            }
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
        if (mesh == nullptr)
            return nullptr;
        const std::vector<Vector3f> normals(positions.size(), Vector3f(0.0f, 0.0f, 1.0f));
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetNormals(normals.data(), uint32_t(normals.size()));
        mesh->SetSubMeshCount(1, false);
        mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);
        mesh->RecalculateBounds();
        return mesh;
    }

    void MeshShapeEmissionAgainstUniformPick(benchmark::State& state)
    {
        static const bool registered = (RegisterPlayerClasses(), Object::CallInitializeClassCallbacks(), Object::CallPostInitializeClassCallbacks(), true);
        (void)registered;
        std::vector<Vector3f> positions;
        std::vector<uint16_t> indices;
        Mesh* mesh = MakeGrid(positions, indices);
        ParticleSystem* system = static_cast<ParticleSystem*>(Object::Produce(ParticleSystem::kClassID, 0, kMemBaseObject, kRegisterLocking));
        if (mesh == nullptr || system == nullptr || indices.size() != kTriangles * 3)
        {
            state.SkipWithError("no mesh or particle system");
            return;
        }
        system->GetSettings().moveWithTransform = false;
        system->GetInitialModule().maxNumParticles = int32_t(kParticles);
        ShapeModule& shape = system->GetShapeModule();
        shape.type = ShapeModule::kMesh;
        shape.placementMode = ShapeModule::kTriangle;
        shape.mesh = mesh->GetInstanceID();
        shape.AwakeFromLoad(*system, system->GetSettings());
        shape.AcquireMeshData(system->GetState().worldToLocal);
        ParticleBuffer& particles = system->GetParticles();
        std::vector<Vector3f> plain(kParticles);
        size_t oursPlaced = 0, peerPlaced = 0;
        double oursSeconds = 0.0, peerSeconds = 0.0;
        ParticleRandom random(5);
        for (auto _ : state)
        {
            particles.Resize(0);
            const Clock::time_point begin = Clock::now();
            const size_t first = system->AddParticles(particles, kParticles);
            system->GetInitialModule().Start(system->GetSettings(), system->GetState(), particles, Matrix4x4f(), first, 0.0f);
            shape.Emit(system->GetSettings(), system->GetState(), particles, Matrix4x4f(), first);
            benchmark::DoNotOptimize(particles.position.data());
            const Clock::time_point middle = Clock::now();
            for (size_t i = 0; i < kParticles; ++i)
            {
                const uint16_t* t = &indices[(random.Next() % kTriangles) * 3];
                float b = random.Next01(), c = random.Next01();
                if (b + c > 1.0f)
                    b = 1.0f - b, c = 1.0f - c;
                plain[i] = positions[t[0]] * b + positions[t[1]] * c + positions[t[2]] * (1.0f - b - c);
            }
            benchmark::DoNotOptimize(plain.data());
            const Clock::time_point end = Clock::now();
            oursSeconds += std::chrono::duration<double>(middle - begin).count();
            peerSeconds += std::chrono::duration<double>(end - middle).count();
            // Placed: on the mesh's plane and inside its extent, away from the emitter's start.
            oursPlaced = peerPlaced = 0;
            for (size_t i = 0; i < particles.GetParticleCount(); ++i)
                oursPlaced += particles.position[i].z == 0.0f && particles.position[i].x >= 1.0f ? 1 : 0;
            for (const Vector3f& p : plain)
                peerPlaced += p.z == 0.0f && p.x >= 1.0f ? 1 : 0;
        }
        shape.ReleaseMeshData();
        Object::DeleteObject(system);
        Object::DeleteObject(mesh);
        const std::string different = vexelbench::DifferentWork("particles placed on the mesh", oursPlaced, peerPlaced);
        if (!different.empty())
        {
            state.SkipWithError(different.c_str());
            return;
        }
        const double placed = double(state.iterations()) * double(kParticles);
        state.counters["ns_per_particle"] = placed > 0.0 ? oursSeconds * 1e9 / placed : 0.0;
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kParticles));
    }
    VEXEL_PEER_BENCHMARK(MeshShapeEmissionAgainstUniformPick)->Unit(benchmark::kMicrosecond);
}
