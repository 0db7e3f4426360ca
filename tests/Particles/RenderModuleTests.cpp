// The modules of the render-time pass: colour over lifetime and by speed (integer modulation, the
// gradient's ends, a particle's own blend), size over lifetime and by speed (never negative), the
// texture sheet (cycles, rows), in their order over the per-draw copies; and the stored form of the
// modules that move, tint, size and turn particles with the checks after a read.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleGeometryParams.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Common/StoredFormReader.h"
#include "tests/Particles/ParticlesTestSupport.h"

namespace
{
    const ColorRGBA32 kDrawRed(255, 0, 0, 255);
    const ColorRGBA32 kDrawBlue(0, 0, 255, 255);
    const ColorRGBA32 kDrawWhite(255, 255, 255, 255);

    MinMaxGradient FlatGradient(ColorRGBA32 color)
    {
        MinMaxGradient gradient;
        gradient.maxColor = color;
        return gradient;
    }

    MinMaxGradient GradientRamp(ColorRGBA32 from, ColorRGBA32 to)
    {
        MinMaxGradient gradient;
        gradient.minMaxState = kMinMaxGradientGradient;
        gradient.maxGradient.m_Keys[0] = from;
        gradient.maxGradient.m_Keys[1] = to;
        return gradient;
    }

    struct DrawnValues
    {
        std::vector<ColorRGBA32> colors;
        std::vector<float> sizes;
        std::vector<float> sheet;
    };

    class RenderModuleTest : public ParticleSystemTest
    {
    protected:
        ParticleSystem& System(const char* name)
        {
            ParticleSystem& system = NewSystem(name);
            system.GetEmissionModule().enabled = false;
            return system;
        }

        // A particle of start colour and size 0.8 at an age in percent, moving at speed along x.
        static void Add(ParticleSystem& system, float agePercent, float speed = 0.0f, uint32_t seed = 11, ColorRGBA32 color = kDrawWhite)
        {
            ParticleBuffer& particles = system.GetParticles();
            const size_t i = system.AddParticles(particles, 1);
            particles.position[i] = Vector3f(0.0f, 0.0f, 0.0f);
            particles.velocity[i] = Vector3f(0.5f * speed, 0.0f, 0.0f);
            particles.animatedVelocity[i] = Vector3f(0.5f * speed, 0.0f, 0.0f);
            particles.rotation[i] = 0.0f;
            particles.agePercent[i] = agePercent;
            particles.invStartLifetime[i] = 0.25f;
            particles.size[i] = 0.8f;
            particles.color[i] = color;
            particles.randomSeed[i] = seed;
        }

        static DrawnValues Draw(const ParticleSystem& system)
        {
            const ParticleBuffer& particles = const_cast<ParticleSystem&>(system).GetParticles();
            const size_t n = particles.GetParticleCount();
            DrawnValues drawn{std::vector<ColorRGBA32>(n), std::vector<float>(n), std::vector<float>(n, -1.0f)};
            ParticleRenderData data;
            data.colors = drawn.colors.data();
            data.sizes = drawn.sizes.data();
            data.sheetPositions = drawn.sheet.data();
            data.count = uint32_t(n);
            ParticleSystem::EvaluateRenderModules(system.GetRenderModules(), particles, data);
            return drawn;
        }
    };

    void ExpectDrawnColor(ColorRGBA32 got, ColorRGBA32 expected, int tolerance, const std::string& what)
    {
        EXPECT_NEAR(got.r, expected.r, tolerance) << what;
        EXPECT_NEAR(got.g, expected.g, tolerance) << what;
        EXPECT_NEAR(got.b, expected.b, tolerance) << what;
        EXPECT_NEAR(got.a, expected.a, tolerance) << what;
    }
}

TEST_F(RenderModuleTest, ColourOverLifetimeModulatesTheDrawnCopy)
{
    const ColorRGBA32 start(200, 100, 50, 255);
    struct Case { const char* what; MinMaxGradient gradient; float age; ColorRGBA32 expected; } cases[] = {
        {"a white colour keeps the colour", FlatGradient(kDrawWhite), 40.0f, start},
        {"a black colour gives 0", FlatGradient(ColorRGBA32(0, 0, 0, 0)), 40.0f, ColorRGBA32(0, 0, 0, 0)},
        {"age 100 % samples the last key", GradientRamp(kDrawRed, kDrawBlue), 100.0f, ColorRGBA32(0, 0, 50, 255)},
        {"an age past 100 % samples the last key", GradientRamp(kDrawRed, kDrawBlue), 130.0f, ColorRGBA32(0, 0, 50, 255)},
        {"a negative age samples the first key", GradientRamp(kDrawRed, kDrawBlue), -20.0f, ColorRGBA32(200, 0, 0, 255)},
        {"half way is half of each", GradientRamp(kDrawRed, kDrawBlue), 50.0f, ColorRGBA32(100, 0, 25, 255)},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = System(c.what);
        system.GetColorModule().enabled = true;
        system.GetColorModule().gradient = c.gradient;
        Add(system, c.age, 0.0f, 11, start);
        ExpectDrawnColor(Draw(system).colors[0], c.expected, 1, c.what);
        EXPECT_EQ(system.GetParticles().color[0], start) << "the stored colour stays: " << c.what;
    }

    // Two colours: each particle keeps one blend for its whole life; particles differ.
    ParticleSystem& blended = System("Two colours");
    MinMaxGradient two;
    two.minMaxState = kMinMaxGradientRandomBetweenTwoColors;
    two.minColor = kDrawRed;
    two.maxColor = kDrawBlue;
    blended.GetColorModule().enabled = true;
    blended.GetColorModule().gradient = two;
    for (uint32_t seed = 1; seed <= 6; ++seed)
        Add(blended, 10.0f, 0.0f, seed);
    const DrawnValues young = Draw(blended);
    for (size_t i = 0; i < 6; ++i)
        blended.GetParticles().agePercent[i] = 90.0f;
    const DrawnValues old = Draw(blended);
    std::set<int> reds;
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(young.colors[i], old.colors[i]) << "particle " << i;
        EXPECT_NEAR(int(young.colors[i].r) + int(young.colors[i].b), 255, 1) << "a blend of red and blue";
        reds.insert(young.colors[i].r);
    }
    EXPECT_GT(reds.size(), 1u) << "particles draw their own blends";

    // Two gradients blend per particle too, between the two gradients at its age.
    ParticleSystem& gradients = System("Two gradients");
    MinMaxGradient pair = GradientRamp(kDrawRed, kDrawRed);
    pair.minMaxState = kMinMaxGradientRandomBetweenTwoGradients;
    pair.minGradient.m_Keys[0] = pair.minGradient.m_Keys[1] = kDrawBlue;
    gradients.GetColorModule().enabled = true;
    gradients.GetColorModule().gradient = pair;
    for (uint32_t seed = 1; seed <= 6; ++seed)
        Add(gradients, 30.0f, 0.0f, seed);
    reds.clear();
    for (const ColorRGBA32& c : Draw(gradients).colors)
    {
        EXPECT_EQ(c.g, 0);
        reds.insert(c.r);
    }
    EXPECT_GT(reds.size(), 1u);
}

TEST_F(RenderModuleTest, ColourBySpeedMapsTheRangeOntoTheGradient)
{
    // Range (2, 4) over a black-to-white ramp: speed 2 or below samples 0, 3 samples 0.5, 4 or above 1,
    // the same colours colour over lifetime gives at ages 0, 50 and 100.
    const float speeds[] = {0.0f, 2.0f, 3.0f, 4.0f, 9.0f};
    const float ages[] = {0.0f, 0.0f, 50.0f, 100.0f, 100.0f};
    ParticleSystem& bySpeed = System("By speed");
    bySpeed.GetColorBySpeedModule().enabled = true;
    bySpeed.GetColorBySpeedModule().gradient = GradientRamp(ColorRGBA32(0, 0, 0, 255), kDrawWhite);
    bySpeed.GetColorBySpeedModule().range = Vector2f(2.0f, 4.0f);
    ParticleSystem& byAge = System("By age");
    byAge.GetColorModule().enabled = true;
    byAge.GetColorModule().gradient = GradientRamp(ColorRGBA32(0, 0, 0, 255), kDrawWhite);
    for (int i = 0; i < 5; ++i)
    {
        Add(bySpeed, 70.0f, speeds[i]);
        Add(byAge, ages[i], 0.0f);
    }
    const DrawnValues fast = Draw(bySpeed), aged = Draw(byAge);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(fast.colors[i], aged.colors[i]) << "speed " << speeds[i];
    EXPECT_EQ(fast.colors[0].r, 0);
    EXPECT_NEAR(fast.colors[2].r, 128, 1);
    EXPECT_EQ(fast.colors[4].r, 255);

    // Both colour modules multiply, colour over lifetime first.
    bySpeed.GetColorModule().enabled = true;
    bySpeed.GetColorModule().gradient = FlatGradient(ColorRGBA32(255, 0, 255, 255));
    const DrawnValues both = Draw(bySpeed);
    EXPECT_EQ(both.colors[4], ColorRGBA32(255, 0, 255, 255));
}

TEST_F(RenderModuleTest, SizeOverLifetimeAndBySpeedScaleTheStartSize)
{
    struct Case
    {
        const char* what;
        bool overLifetime, bySpeed;
        MinMaxCurve curve;
        float age, speed;
        float expected;
    } cases[] = {
        {"both off draw the start size", false, false, ConstantCurve(3.0f), 50.0f, 5.0f, 0.8f},
        {"a negative constant gives 0", true, false, ConstantCurve(-1.0f), 50.0f, 0.0f, 0.0f},
        {"a curve below 0 gives 0", true, false, LineCurve(-1.0f, 1.0f), 25.0f, 0.0f, 0.0f},
        {"a curve over the age", true, false, LineCurve(0.5f, 1.0f), 50.0f, 0.0f, 0.6f},
        {"at rest by speed uses time 0", false, true, LineCurve(0.0f, 1.0f), 50.0f, 0.0f, 0.0f},
        {"half the range by speed", false, true, LineCurve(0.0f, 1.0f), 50.0f, 5.0f, 0.4f},
        {"past the range by speed uses time 1", false, true, LineCurve(0.0f, 1.0f), 50.0f, 20.0f, 0.8f},
        {"both multiply", true, true, LineCurve(0.5f, 1.0f), 100.0f, 5.0f, 0.6f},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = System(c.what);
        SizeModule& size = system.GetSizeModule();
        SizeBySpeedModule& bySpeed = system.GetSizeBySpeedModule();
        size.enabled = c.overLifetime;
        size.curve = c.curve;
        bySpeed.enabled = c.bySpeed;
        bySpeed.curve = c.curve;
        bySpeed.range = Vector2f(0.0f, 10.0f);
        Add(system, c.age, c.speed);
        EXPECT_NEAR(Draw(system).sizes[0], c.expected, 1e-5f) << c.what;
        EXPECT_EQ(system.GetParticles().size[0], 0.8f) << "the stored size stays: " << c.what;
    }

    // The bounds' margin grows with the size curves' largest values: 0.71 × start size 1 × 3 × 2.
    ParticleSystem& grown = System("Grown");
    grown.GetShapeModule().enabled = false;
    grown.GetInitialModule().startSize = ConstantCurve(1.0f);
    Add(grown, 50.0f);
    grown.UpdateBounds();
    EXPECT_NEAR(grown.GetState().boundsMax.x, 0.71f, 1e-5f);
    grown.GetSizeModule().enabled = true;
    grown.GetSizeModule().curve = ConstantCurve(3.0f);
    grown.GetSizeBySpeedModule().enabled = true;
    grown.GetSizeBySpeedModule().curve = LineCurve(0.0f, 2.0f);
    grown.UpdateBounds();
    EXPECT_NEAR(grown.GetState().boundsMax.x, 0.71f * 6.0f, 1e-4f);
    EXPECT_NEAR(grown.GetState().boundsMin.y, -0.71f * 6.0f, 1e-4f);
}

TEST_F(RenderModuleTest, TheSheetRunsItsCyclesAndKeepsEachParticlesRow)
{
    // Whole sheet: constant 1.0 with one cycle is frame 0; a 0 → 1 line with two cycles runs twice.
    struct Case { const char* what; MinMaxCurve frames; float cycles; float age; float expected; } cases[] = {
        {"constant 1 in one cycle", ConstantCurve(1.0f), 1.0f, 60.0f, 0.0f},
        {"a line, two cycles, start", LineCurve(0.0f, 1.0f), 2.0f, 0.0f, 0.0f},
        {"a line, two cycles, a quarter", LineCurve(0.0f, 1.0f), 2.0f, 25.0f, 0.5f},
        {"a line, two cycles, just before half", LineCurve(0.0f, 1.0f), 2.0f, 49.0f, 0.98f},
        {"a line, two cycles, the second run", LineCurve(0.0f, 1.0f), 2.0f, 75.0f, 0.5f},
        {"a line, one cycle", LineCurve(0.0f, 1.0f), 1.0f, 75.0f, 0.75f},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = System(c.what);
        UVModule& uv = system.GetUVModule();
        uv.enabled = true;
        uv.tilesX = uv.tilesY = 2;
        uv.frameOverTime = c.frames;
        uv.cycles = c.cycles;
        Add(system, c.age);
        EXPECT_NEAR(Draw(system).sheet[0], c.expected, 1e-4f) << c.what;
    }
    // Off, the pass writes position 0.
    ParticleSystem& off = System("No sheet");
    Add(off, 50.0f);
    EXPECT_EQ(Draw(off).sheet[0], 0.0f);

    // One row of a 2 × 4 sheet chosen per particle: a particle keeps its row for life.
    ParticleSystem& rows = System("Random rows");
    UVModule& uv = rows.GetUVModule();
    uv.enabled = true;
    uv.tilesX = 2;
    uv.tilesY = 4;
    uv.animationType = UVModule::kSingleRow;
    uv.randomRow = true;
    uv.frameOverTime = LineCurve(0.0f, 1.0f);
    for (uint32_t seed = 1; seed <= 8; ++seed)
        Add(rows, 0.0f, 0.0f, seed);
    std::set<int> rowsSeen;
    std::vector<int> firstRows;
    for (float age : {0.0f, 30.0f, 60.0f, 90.0f})
    {
        for (size_t i = 0; i < 8; ++i)
            rows.GetParticles().agePercent[i] = age;
        const DrawnValues drawn = Draw(rows);
        for (size_t i = 0; i < 8; ++i)
        {
            const int row = int(drawn.sheet[i] * 4.0f + 1e-4f);
            if (firstRows.size() < 8)
                firstRows.push_back(row);
            EXPECT_EQ(row, firstRows[i]) << "particle " << i << " at age " << age;
            rowsSeen.insert(row);
        }
    }
    EXPECT_GT(rowsSeen.size(), 1u) << "particles pick their own rows";

    // Stored tile counts whose product leaves the integer range still give positions in [0, 1].
    uv.tilesX = uv.tilesY = 1 << 30;
    uv.rowIndex = 7;
    for (bool random : {true, false})
    {
        uv.randomRow = random;
        for (float p : Draw(rows).sheet)
        {
            EXPECT_GE(p, 0.0f);
            EXPECT_LE(p, 1.0f);
        }
    }
}

TEST_F(RenderModuleTest, TheModulesStoreTheirFieldsAndAreCheckedAfterARead)
{
    ParticleSystem& system = System("Tree");
    TypeTree tree;
    GenerateTypeTree(system, tree);
    struct Node { const char* module; std::vector<std::string> children; } nodes[] = {
        {"InheritVelocityModule", {"enabled:bool", "m_Mode:int", "m_Curve:MinMaxCurve"}},
        {"ExternalForcesModule", {"enabled:bool", "multiplier:float"}},
        {"ColorModule", {"enabled:bool", "gradient:MinMaxGradient"}},
        {"ColorBySpeedModule", {"enabled:bool", "gradient:MinMaxGradient", "range:Vector2f"}},
        {"SizeModule", {"enabled:bool", "curve:MinMaxCurve"}},
        {"SizeBySpeedModule", {"enabled:bool", "curve:MinMaxCurve", "range:Vector2f"}},
        {"RotationModule", {"enabled:bool", "x:MinMaxCurve", "y:MinMaxCurve", "curve:MinMaxCurve", "separateAxes:bool"}},
        {"RotationBySpeedModule", {"enabled:bool", "x:MinMaxCurve", "y:MinMaxCurve", "curve:MinMaxCurve", "separateAxes:bool", "range:Vector2f"}},
    };
    for (const Node& n : nodes)
    {
        TypeTreeIterator module;
        for (TypeTreeIterator it = tree.Root().Children(); it; it = it.Next())
            if (std::string(it.Name()) == n.module)
                module = it;
        ASSERT_TRUE(module) << n.module;
        std::vector<std::string> children;
        for (TypeTreeIterator it = module.Children(); it; it = it.Next())
        {
            children.push_back(std::string(it.Name()) + ":" + it.Type());
            if (std::string(it.Name()) == "range")
            {
                EXPECT_NE(it.GetNode().m_MetaFlag & kTransferMetaFlowMappingStyle, 0) << n.module;
            }
        }
        EXPECT_EQ(children, n.children) << n.module;
    }

    // Values written and read back, the checks run after the read.
    ParticleSystem& written = System("Written");
    written.GetInheritVelocityModule().m_Mode = InheritVelocityModule::kCurrent;
    written.GetInheritVelocityModule().m_Curve = ConstantCurve(0.25f);
    written.GetExternalForcesModule().multiplier = 3.0f;
    written.GetColorModule().gradient = GradientRamp(kDrawRed, kDrawBlue);
    written.GetColorBySpeedModule().range = Vector2f(5.0f, 5.0f);
    written.GetSizeModule().curve = ConstantCurve(2.0f);
    written.GetSizeBySpeedModule().range = Vector2f(4.0f, 2.0f);
    written.GetRotationModule().separateAxes = true;
    written.GetRotationModule().y = ConstantCurve(0.5f);
    written.GetRotationBySpeedModule().range = Vector2f(3.0f, 3.0f);
    UVModule& uv = written.GetUVModule();
    uv.cycles = 2.7f;
    uv.tilesY = 4;
    uv.rowIndex = 5;
    dynamic_array<uint8_t> bytes = WriteStreamedForm(written);
    ParticleSystem& read = System("Read");
    MemoryCacheReader cache(bytes);
    StreamedDataReader reader(0, read.GetMemoryLabel());
    reader.SetupRead(cache, 0, bytes.size());
    TransferObject(read, reader);
    reader.EndReading();
    ASSERT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(read.GetInheritVelocityModule().m_Mode, InheritVelocityModule::kCurrent);
    EXPECT_EQ(read.GetInheritVelocityModule().m_Curve.scalar, 0.25f);
    EXPECT_EQ(read.GetExternalForcesModule().multiplier, 3.0f);
    EXPECT_EQ(read.GetColorModule().gradient.maxGradient.m_Keys[1], kDrawBlue);
    EXPECT_EQ(read.GetColorModule().gradient.minMaxState, kMinMaxGradientGradient);
    EXPECT_NEAR(read.GetColorBySpeedModule().range.x, 4.999f, 1e-6f);
    EXPECT_EQ(read.GetColorBySpeedModule().range.y, 5.0f);
    EXPECT_EQ(read.GetSizeModule().curve.scalar, 2.0f);
    EXPECT_NEAR(read.GetSizeBySpeedModule().range.x, 1.999f, 1e-6f);
    EXPECT_EQ(read.GetSizeBySpeedModule().range.y, 2.0f);
    EXPECT_TRUE(read.GetRotationModule().separateAxes);
    EXPECT_EQ(read.GetRotationModule().y.scalar, 0.5f);
    EXPECT_EQ(read.GetRotationBySpeedModule().range.x, 3.0f);
    EXPECT_NEAR(read.GetRotationBySpeedModule().range.y, 3.001f, 1e-6f);
    EXPECT_EQ(read.GetUVModule().cycles, 2.0f);
    EXPECT_EQ(read.GetUVModule().rowIndex, 3);

    // cycles below 2 run once.
    uv.cycles = 0.5f;
    uv.CheckConsistency();
    EXPECT_EQ(uv.cycles, 1.0f);
}
