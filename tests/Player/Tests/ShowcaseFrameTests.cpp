// The showcase's expected frame against its description: every modelled object wholly in view,
// none over another or under a masked region, its texels where the samples (projected on their
// own) put them, the trail the last 16.5 frames of its circle, the committed images the computed
// frames the player tests take.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/ShowcaseContent.h"
#include "Tools/VexelPlayer/ShowcaseScripts.h"
#include "tests/Player/Tests/ShowcaseFrame.h"
#include "tests/Player/Tests/ShowcaseSamples.h"

namespace
{
// The frames the player tests take.
constexpr int kShowcaseShotFrames[] = {10, 20, 30};

// Computed once a process for each frame number: the suite's cases share one process and read
// the same frames.
const ShowcaseFrame& ShowcaseScreenFrame(int frameNumber)
{
    static std::map<int, ShowcaseFrame> frames;
    auto found = frames.find(frameNumber);
    if (found == frames.end())
    {
        const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
        found = frames.emplace(frameNumber, ComputeShowcaseFrame(uint32_t(screen.widthPoints * screen.scale),
                                                                 uint32_t(screen.heightPoints * screen.scale), frameNumber))
                    .first;
    }
    return found->second;
}

void ExpectFrameHoldsSamples(const ShowcaseFrame& frame, const std::vector<ShowcaseSample>& samples, int tolerance)
{
    ASSERT_FALSE(samples.empty());
    for (const ShowcaseSample& sample : samples)
    {
        SCOPED_TRACE(sample.what);
        const uint32_t x = uint32_t(sample.pixel.x), y = uint32_t(sample.pixel.y);
        ASSERT_LT(x, frame.width);
        ASSERT_LT(y, frame.height);
        EXPECT_EQ(frame.nearOutline[size_t(y) * frame.width + x], 0) << "a sample on an edge or a masked region";
        const uint8_t* p = frame.Pixel(x, y);
        const uint8_t expected[3] = {sample.expected.r, sample.expected.g, sample.expected.b};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(int(p[c]), int(expected[c]), tolerance) << "channel " << c << " at " << x << "," << y;
    }
}

void CheckShowcaseFrameAgainstDescription(const ShowcaseFrame& frame, int frameNumber)
{
    using namespace Showcase;
    ASSERT_EQ(frame.width, 750u);
    ASSERT_EQ(frame.height, 1334u);
    const ObjectKind modelled[] = {kCheckerQuad, kTintedSprite, kLine, kTextureQuad, kSkinnedBar, kPngQuad, kJpegQuad, kTrail};
    for (ObjectKind kind : modelled)
    {
        SCOPED_TRACE(Find(kind).name);
        ASSERT_FALSE(frame.outlines[kind].empty());
        for (const std::vector<Vector2f>& outline : frame.outlines[kind])
            for (const Vector2f& p : outline)
            {
                EXPECT_GT(p.x, 8.0f);
                EXPECT_LT(p.x, float(frame.width) - 8.0f);
                EXPECT_GT(p.y, 8.0f);
                EXPECT_LT(p.y, float(frame.height) - 8.0f);
            }
        // The trail's shortest, at frame 10, is ten of its steps long.
        EXPECT_GT(frame.objectPixels[kind], kind == kTrail ? 2000u : 3000u);
    }
    // No object over another, so that the order they are drawn in does not matter, and none under
    // a masked region, so that the comparison sees each whole; less than a quarter is masked.
    EXPECT_EQ(frame.overlappingPixels, 0u);
    size_t hidden = 0, masked = 0;
    for (size_t i = 0; i < frame.object.size(); ++i)
    {
        masked += frame.unmodelled[i];
        hidden += frame.unmodelled[i] != 0 && frame.object[i] != ShowcaseFrame::kBackgroundObject;
    }
    EXPECT_EQ(hidden, 0u);
    EXPECT_LT(masked, frame.object.size() / 4);
    // Edges and filter ramps leave most of each object to compare; of the trail, whose strip's
    // triangles are a dozen pixels long, its edges and diagonals leave more than a third.
    for (ObjectKind kind : modelled)
    {
        size_t compared = 0;
        for (size_t i = 0; i < frame.object.size(); ++i)
            compared += frame.object[i] == kind && frame.nearOutline[i] == 0;
        EXPECT_GT(compared, frame.objectPixels[kind] / (kind == kTrail ? 3 : 2)) << Find(kind).name;
    }
    // The samples, projected without the frame's code, show what the frame computed.
    ExpectFrameHoldsSamples(frame, CheckerQuadSamples(frame.width, frame.height), 1);
    ExpectFrameHoldsSamples(frame, SpriteSamples(frame.width, frame.height), 1);
    ExpectFrameHoldsSamples(frame, RenderTextureQuadSamples(frame.width, frame.height), 1);
    ExpectFrameHoldsSamples(frame, DecodedImageSamples(kPngQuad, frame.width, frame.height), 0);
    // The decoded JPEG, not its source: within the quantisation and the colour conversion.
    ExpectFrameHoldsSamples(frame, DecodedImageSamples(kJpegQuad, frame.width, frame.height), (kJpegDCStep + 15) / 16 + 2);
    // The bar's first segment in place, its second turned.
    const Vector3f origin = Find(kSkinnedBar).position;
    const float turn = kBarBendDegrees * float(M_PI / 180.0);
    const ColorRGBA32 bar(ChannelByte(kBarColor.r), ChannelByte(kBarColor.g), ChannelByte(kBarColor.b), 255);
    const ColorRGBA32 background(ChannelByte(kBackground.r), ChannelByte(kBackground.g), ChannelByte(kBackground.b), 255);
    const Vector3f joint = origin + Vector3f(kBarSegment, 0.0f, 0.0f);
    ExpectFrameHoldsSamples(
        frame,
        {{"bar, first segment", ProjectShowcasePoint(origin + Vector3f(0.4f * kBarSegment, 0.0f, 0.0f), frame.width, frame.height), bar},
         {"bar, turned second segment", ProjectShowcasePoint(joint + Vector3f(std::cos(turn), std::sin(turn), 0.0f) * 0.75f * kBarSegment, frame.width, frame.height), bar},
         {"bar, unturned second segment", ProjectShowcasePoint(joint + Vector3f(0.75f * kBarSegment, 0.0f, 0.0f), frame.width, frame.height), background}},
        0);
    // The line's colour on its segments (a third along, away from the strip's diagonals), the
    // background beyond its half width.
    const ColorRGBA32 line(ChannelByte(kLineColor.r), ChannelByte(kLineColor.g), ChannelByte(kLineColor.b), 255);
    for (int s = 0; s < 2; ++s)
    {
        const Vector3f along = kLinePoints[s] + (kLinePoints[s + 1] - kLinePoints[s]) * 0.3f;
        ExpectFrameHoldsSamples(frame,
                                {{"line, on a segment", ProjectShowcasePoint(along, frame.width, frame.height), line},
                                 {"beside the line", ProjectShowcasePoint(along + Vector3f(0.0f, kLineWidth, 0.0f), frame.width, frame.height), background}},
                                0);
    }
    for (uint32_t x : {0u, frame.width - 1})
        for (uint32_t y : {0u, frame.height - 1})
            ExpectFrameHoldsSamples(frame, {{"corner", Vector2f(float(x), float(y)), background}}, 0);
    // The trail (its object's place for Time.frameCount, the frame + 1): a quarter of the way from
    // the place a few frames back to the one before it (away from the strip's cross edges and
    // diagonals) in its colour, beside the strip radially the background; the place 17 frames back
    // has expired (16.5 frames of points are kept) once the trail is that old, and the circle's
    // far side shows the background.
    const ColorRGBA32 trail(ChannelByte(kTrailColor.r), ChannelByte(kTrailColor.g), ChannelByte(kTrailColor.b), 255);
    const int now = frameNumber + 1;
    const Vector3f& circleCentre = Find(kTrail).position;
    std::vector<ShowcaseSample> trailSamples;
    for (int back : {1, 4, 8})
    {
        const Vector3f along = CircleMoverPositionAt(now - back) * 0.75f + CircleMoverPositionAt(now - back - 1) * 0.25f;
        const Vector3f beside = circleCentre + (along - circleCentre) * (1.0f + 0.5f * kTrailWidth + 0.05f);
        trailSamples.push_back({"the trail " + std::to_string(back) + " frames back", ProjectShowcasePoint(along, frame.width, frame.height), trail});
        trailSamples.push_back({"beside the trail " + std::to_string(back) + " frames back", ProjectShowcasePoint(beside, frame.width, frame.height), background});
    }
    if (frameNumber >= 17)
        trailSamples.push_back({"the place 17 frames back", ProjectShowcasePoint(CircleMoverPositionAt(now - 17), frame.width, frame.height), background});
    trailSamples.push_back({"the circle's far side", ProjectShowcasePoint(CircleMoverPositionAt(now + kTrailPeriodFrames / 2), frame.width, frame.height), background});
    ExpectFrameHoldsSamples(frame, trailSamples, 0);
}

TEST(ShowcaseFrame, DescriptionKeepsEveryObjectInViewApartAndShowsItsTexelsWhereTheSamplesPutThem)
{
    for (int frameNumber : kShowcaseShotFrames)
    {
        SCOPED_TRACE("frame " + std::to_string(frameNumber));
        CheckShowcaseFrameAgainstDescription(ShowcaseScreenFrame(frameNumber), frameNumber);
    }
}

TEST(ShowcaseFrame, ExpectedImagesAreTheFramesOfTheDescription)
{
    for (int frameNumber : kShowcaseShotFrames)
    {
        SCOPED_TRACE("frame " + std::to_string(frameNumber));
        ExpectImageIsTheFrame(ShowcaseExpectedImagePath(frameNumber), ShowcaseScreenFrame(frameNumber));
    }
}

// Writes the expected image after checking the frame against the description. Run by hand when
// the description changes:
//   build/default/tests/player_tests --gtest_also_run_disabled_tests --gtest_filter=ShowcaseFrame.DISABLED_*
TEST(ShowcaseFrame, DISABLED_WriteExpectedImage)
{
    for (int frameNumber : kShowcaseShotFrames)
    {
        const ShowcaseFrame frame = ShowcaseScreenFrame(frameNumber);
        CheckShowcaseFrameAgainstDescription(frame, frameNumber);
        WriteExpectedImageUnlessFailed(ShowcaseExpectedImagePath(frameNumber), frame);
    }
}
}
