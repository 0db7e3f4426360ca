// Video frames into textures: the decoder stand-in's frames sampled through the CoreVideo texture
// cache arrive in GL textures (read back through a framebuffer) and Metal textures with the test
// image's pixels; the cache's formats and failures; broken movie files; the video player playing
// a movie to a texture on the run loop's virtual clock.
#include <gtest/gtest.h>
#include <GLES2/gl2.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include "Classes/Vexel/CMVideoSampling.h"
#include "Classes/Vexel/VideoPlayer.h"
#include "Classes/VexelAppController.h"
#include "Platform/AVFoundation/AVAssetReader.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Metal/MetalApi.h"
#include "Platform/Metal/MetalStandIn.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

namespace
{
    // A BGRA test image: every pixel distinct, alpha varying too.
    std::vector<uint8_t> TestImage(uint32_t width, uint32_t height, uint8_t seed)
    {
        std::vector<uint8_t> bgra(size_t(width) * height * 4);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                uint8_t* p = &bgra[(size_t(y) * width + x) * 4];
                p[0] = uint8_t(seed + x * 16);       // B
                p[1] = uint8_t(seed + y * 32);       // G
                p[2] = uint8_t(255 - seed - x - y);  // R
                p[3] = uint8_t(128 + x + y);         // A
            }
        return bgra;
    }

    std::vector<uint8_t> ToRGBA(std::vector<uint8_t> bgra)
    {
        for (size_t i = 0; i + 3 < bgra.size(); i += 4)
            std::swap(bgra[i], bgra[i + 2]);
        return bgra;
    }

    template<class F> F Proc(const char* name) { return reinterpret_cast<F>(EAGLGetLibraryProcAddress(name)); }

    // The texture's pixels, read through a framebuffer on the current context.
    std::vector<uint8_t> ReadTexture(uint32_t texture, int width, int height)
    {
        auto genFramebuffers = Proc<void (*)(GLsizei, GLuint*)>("glGenFramebuffers");
        auto bindFramebuffer = Proc<void (*)(GLenum, GLuint)>("glBindFramebuffer");
        auto attach = Proc<void (*)(GLenum, GLenum, GLenum, GLuint, GLint)>("glFramebufferTexture2D");
        auto status = Proc<GLenum (*)(GLenum)>("glCheckFramebufferStatus");
        auto readPixels = Proc<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>("glReadPixels");
        auto deleteFramebuffers = Proc<void (*)(GLsizei, const GLuint*)>("glDeleteFramebuffers");
        GLuint fbo = 0;
        genFramebuffers(1, &fbo);
        bindFramebuffer(GL_FRAMEBUFFER, fbo);
        attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        std::vector<uint8_t> pixels(size_t(width) * height * 4);
        if (status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            readPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        bindFramebuffer(GL_FRAMEBUFFER, 0);
        deleteFramebuffers(1, &fbo);
        return pixels;
    }

    bool IsTexture(uint32_t name) { return Proc<GLboolean (*)(GLuint)>("glIsTexture")(name) == GL_TRUE; }

    class VideoSamplingTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            char folder[] = "/tmp/vexel-video-XXXXXX";
            ASSERT_NE(mkdtemp(folder), nullptr);
            m_Folder = folder;
            m_Live = CVLiveObjectCount();
        }
        void TearDown() override
        {
            EXPECT_EQ(CVLiveObjectCount(), m_Live);
            std::filesystem::remove_all(m_Folder);
            ResetShellRenderingForTests();
        }
        std::string Movie(const std::vector<std::vector<uint8_t>>& frames, uint32_t width, uint32_t height)
        {
            const std::string path = m_Folder + "/clip.vxmv";
            std::vector<int64_t> times;
            for (size_t i = 0; i < frames.size(); ++i)
                times.push_back(int64_t(i) * 20);
            EXPECT_TRUE(AVWriteTestMovie(path, width, height, 600, times, frames));
            return "file://" + path;
        }
        std::string m_Folder;
        int64_t m_Live = 0;
    };
}

TEST_F(VideoSamplingTest, DecodedFramesArriveInGLTexturesWithTheTestImagesPixels)
{
    ASSERT_TRUE(EAGLIsAvailable());
    for (RenderingAPI api : {apiOpenGLES2, apiOpenGLES3})
    {
        SCOPED_TRACE(int(api));
        ASSERT_TRUE(SelectOpenGLESForTests(api));
        EAGLContext::SetCurrentContext(static_cast<EAGLContext*>(ShellGetMainScreenGLContext()));
        const uint32_t w = 6, h = 4;
        const std::vector<std::vector<uint8_t>> frames = {TestImage(w, h, 0), TestImage(w, h, 90)};
        std::string error;
        AVAssetReader* reader = AVAssetReader::Create(Movie(frames, w, h), &error);
        ASSERT_NE(reader, nullptr) << error;
        ASSERT_TRUE(reader->StartReading());

        CMVideoSampling sampling;
        InitVideoSampling(&sampling);
        ASSERT_NE(sampling.cvTextureCache, nullptr);
        uint32_t previous = 0;
        for (const std::vector<uint8_t>& frame : frames)
        {
            CMSampleBuffer* sample = reader->CopyNextSampleBuffer();
            ASSERT_NE(sample, nullptr);
            int width = 0, height = 0;
            const uintptr_t texture = SampleVideoFrame(&sampling, sample, &width, &height);
            CFRelease(sample);
            ASSERT_NE(texture, 0u);
            EXPECT_EQ(width, int(w));
            EXPECT_EQ(height, int(h));
            EXPECT_EQ(GetVideoSamplingTexture(&sampling), texture);
            EXPECT_EQ(ReadTexture(uint32_t(texture), int(w), int(h)), ToRGBA(frame));
            // The previous frame's texture went back to the cache and was flushed.
            if (previous != 0)
            {
                EXPECT_FALSE(IsTexture(previous));
            }
            previous = uint32_t(texture);
        }
        EXPECT_EQ(reader->CopyNextSampleBuffer(), nullptr);
        EXPECT_EQ(reader->GetStatus(), AVAssetReaderStatusCompleted);
        delete reader;
        ReleaseVideoSampling(&sampling);
        EXPECT_FALSE(IsTexture(previous));
        EXPECT_EQ(sampling.cvTextureCache, nullptr);
        EAGLContext::SetCurrentContext(nullptr);
        ResetShellRenderingForTests();
    }
}

TEST_F(VideoSamplingTest, UnderMetalFramesArriveInBGRATexturesOfTheDevice)
{
    MetalStandInConfigure(MetalStandInSettings());
    ASSERT_TRUE(SelectMetalForTests());
    const uint32_t w = 5, h = 3;
    const std::vector<uint8_t> image = TestImage(w, h, 40);
    AVAssetReader* reader = AVAssetReader::Create(Movie({image}, w, h), nullptr);
    ASSERT_NE(reader, nullptr);
    reader->StartReading();
    CMVideoSampling sampling;
    InitVideoSampling(&sampling);
    CMSampleBuffer* sample = reader->CopyNextSampleBuffer();
    int width = 0, height = 0;
    MetalTexture* texture = reinterpret_cast<MetalTexture*>(SampleVideoFrame(&sampling, sample, &width, &height));
    CFRelease(sample);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelFormat(), kMetalPixelFormatBGRA8Unorm);
    std::vector<uint8_t> pixels(image.size());
    ASSERT_TRUE(texture->getBytes(pixels.data(), w * 4, 0, MetalRegion{{0, 0, 0}, {w, h, 1}}, 0, 0));
    EXPECT_EQ(pixels, image);
    delete reader;
    ReleaseVideoSampling(&sampling);
}

TEST_F(VideoSamplingTest, CacheRefusesBuffersItCannotWrapAndPrintsTheFailure)
{
    ASSERT_TRUE(SelectOpenGLESForTests(apiOpenGLES2));
    CVObject* cache = CreateCVTextureCache();
    ASSERT_NE(cache, nullptr);
    // A Metal-only buffer under OpenGL ES, and a size that is not the buffer's.
    CVPixelBufferAttributes metalOnly;
    metalOnly.metalCompatibility = true;
    CVPixelBuffer* foreign = nullptr;
    ASSERT_EQ(CVPixelBufferCreate(nullptr, 4, 4, kCVPixelFormatType_32BGRA, &metalOnly, &foreign), kCVReturnSuccess);
    testing::internal::CaptureStdout();
    EXPECT_EQ(CreateTextureFromCVTextureCache(cache, foreign, 4, 4), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error at CVOpenGLESTextureCacheCreateTextureFromImage: -6683");
    CVPixelBuffer* own = CreatePixelBufferForTextureCache(4, 4);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->GetAttributes().openGLESCompatibility);
    EXPECT_TRUE(own->GetAttributes().ioSurfaceProperties);
    testing::internal::CaptureStdout();
    EXPECT_EQ(CreateTextureFromCVTextureCache(cache, own, 8, 4), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error at CVOpenGLESTextureCacheCreateTextureFromImage: -6661");
    CVPixelBuffer* target = nullptr;
    CVObject* texture = CreateCachedRenderTarget(cache, 4, 4, &target);
    EXPECT_NE(texture, nullptr);
    EXPECT_NE(target, nullptr);
    EXPECT_NE(GetTextureFromCVTextureCache(texture), 0u);
    CFRelease(texture);
    CFRelease(target);
    CFRelease(own);
    CFRelease(foreign);
    CFRelease(cache);
    // Pixel formats other than BGRA and empty sizes are refused by CoreVideo itself.
    CVPixelBuffer* none = nullptr;
    EXPECT_EQ(CVPixelBufferCreate(nullptr, 4, 4, 0x52474241, nullptr, &none), kCVReturnInvalidPixelFormat);
    EXPECT_EQ(CVPixelBufferCreate(nullptr, 0, 4, kCVPixelFormatType_32BGRA, nullptr, &none), kCVReturnInvalidArgument);
    EXPECT_EQ(none, nullptr);
}

TEST_F(VideoSamplingTest, CacheCreationWithoutAContextPrintsTheFailureAndSamplingGivesNoTexture)
{
    ResetShellRenderingForTests();
    ASSERT_EQ(ShellGetMainScreenGLContext(), nullptr);
    testing::internal::CaptureStdout();
    CMVideoSampling sampling;
    InitVideoSampling(&sampling);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error at CVOpenGLESTextureCacheCreate: -6661");
    EXPECT_EQ(sampling.cvTextureCache, nullptr);
    // A frame without a cache is skipped: texture 0, its size still reported.
    const std::string url = Movie({TestImage(3, 2, 7)}, 3, 2);
    AVAssetReader* reader = AVAssetReader::Create(url, nullptr);
    ASSERT_NE(reader, nullptr);
    reader->StartReading();
    CMSampleBuffer* sample = reader->CopyNextSampleBuffer();
    int width = 0, height = 0;
    EXPECT_EQ(SampleVideoFrame(&sampling, sample, &width, &height), 0u);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(GetVideoSamplingTexture(&sampling), 0u);
    CFRelease(sample);
    delete reader;
    ReleaseVideoSampling(&sampling);
}

TEST_F(VideoSamplingTest, BrokenMovieFilesFailCleanly)
{
    const uint32_t w = 2, h = 2;
    const std::string url = Movie({TestImage(w, h, 1), TestImage(w, h, 2)}, w, h);
    const std::string path = url.substr(7);
    std::string error;
    // Truncated inside the second frame: the first decodes, then the reader fails.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 3);
    AVAssetReader* reader = AVAssetReader::Create(url, &error);
    ASSERT_NE(reader, nullptr);
    reader->StartReading();
    CMSampleBuffer* first = reader->CopyNextSampleBuffer();
    ASSERT_NE(first, nullptr);
    CFRelease(first);
    EXPECT_EQ(reader->CopyNextSampleBuffer(), nullptr);
    EXPECT_EQ(reader->GetStatus(), AVAssetReaderStatusFailed);
    EXPECT_EQ(reader->GetError(), "The movie's frame is truncated.");
    delete reader;

    struct Row
    {
        std::string url;
        std::string contents;
        const char* error;
    };
    const Row rows[] = {
        {"http://127.0.0.1/clip", "", "The asset is not a local file."},
        {"file://" + m_Folder + "/missing", "", "The file could not be opened."},
        {"file://" + m_Folder + "/bad", "VXMX", "The file is not a movie the decoder reads."},
        {"file://" + m_Folder + "/huge", std::string("VXMV\1\0\0\0\0\0\1\0\1\0\0\0\1\0\0\0\x58\x02\0\0", 24), "The file is not a movie the decoder reads."},
        {"file://" + m_Folder + "/short", "VXMV\1\0", "The file is not a movie the decoder reads."},
    };
    for (const Row& row : rows)
    {
        if (!row.contents.empty())
            std::ofstream(row.url.substr(7), std::ios::binary) << row.contents;
        EXPECT_EQ(AVAssetReader::Create(row.url, &error), nullptr) << row.url;
        EXPECT_EQ(error, row.error) << row.url;
    }
}

namespace
{
    struct VideoPlayerEvents : VideoPlayerDelegate
    {
        void OnPlayerReady() override { ++ready; }
        void OnPlayerDidFinishPlayingVideo() override { ++finished; }
        void OnPlayerError(const AVError* error) override { errors.push_back(error != nullptr ? error->localizedDescription : "(none)"); }
        int ready = 0, finished = 0;
        std::vector<std::string> errors;
    };

    // The video player on the main run loop's virtual clock, over ES 3.
    class VideoPlayerTest : public VideoSamplingTest
    {
    protected:
        void SetUp() override
        {
            VideoSamplingTest::SetUp();
            ASSERT_TRUE(EAGLIsAvailable());
            ASSERT_TRUE(SelectOpenGLESForTests(apiOpenGLES3));
            EAGLContext::SetCurrentContext(static_cast<EAGLContext*>(ShellGetMainScreenGLContext()));
            m_WasVirtual = RunLoop::Main().IsVirtualClock();
            RunLoop::Main().UseVirtualClock(true);
            RunLoop::Main().Reset();
        }
        void TearDown() override
        {
            m_Player.reset();
            RunLoop::Main().Reset();
            RunLoop::Main().UseVirtualClock(m_WasVirtual);
            EAGLContext::SetCurrentContext(nullptr);
            VideoSamplingTest::TearDown();
        }
        // Three frames of 6 x 4 at 0, 1 and 2 seconds.
        std::string ThreeSecondMovie()
        {
            const std::string path = m_Folder + "/three.vxmv";
            EXPECT_TRUE(AVWriteTestMovie(path, kWidth, kHeight, 600, {0, 600, 1200}, m_Frames));
            return "file://" + path;
        }
        VideoPlayer& Load(const std::string& url)
        {
            m_Player.reset(new VideoPlayer());
            m_Player->SetDelegate(&events);
            EXPECT_TRUE(m_Player->LoadVideo(url));
            RunLoop::Main().RunUntilIdle();
            return *m_Player;
        }
        std::vector<uint8_t> Pixels(uintptr_t texture) { return ReadTexture(uint32_t(texture), int(kWidth), int(kHeight)); }

        static constexpr uint32_t kWidth = 6, kHeight = 4;
        const std::vector<std::vector<uint8_t>> m_Frames = {TestImage(kWidth, kHeight, 0), TestImage(kWidth, kHeight, 70),
                                                            TestImage(kWidth, kHeight, 140)};
        VideoPlayerEvents events;
        std::unique_ptr<VideoPlayer> m_Player;
        bool m_WasVirtual = false;
    };
}

// The frame due at the player's time arrives in the current texture: the one after the time, so
// frame 1 between 0 and 1 second and frame 2 between 1 and 2; a request at an unchanged time
// samples nothing; the end tells the delegate and leaves no texture.
TEST_F(VideoPlayerTest, PlaysTheMovieToATextureFrameByFrameOnThePlayersClock)
{
    VideoPlayer& player = Load(ThreeSecondMovie());
    EXPECT_EQ(events.ready, 1);
    EXPECT_EQ(events.errors, std::vector<std::string>());
    ASSERT_TRUE(player.ReadyToPlay());
    EXPECT_EQ(player.GetVideoWidth(), double(kWidth));
    EXPECT_EQ(player.GetVideoHeight(), double(kHeight));
    EXPECT_EQ(player.DurationSeconds(), 2.0);
    EXPECT_EQ(player.CurFrameTexture(), 0u) << "no reader before playing to a texture";
    ASSERT_TRUE(player.PlayToTexture());
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.CurFrameTexture(), 0u) << "the clock has not moved";

    RunLoop::Main().AdvanceBy(0.5);
    const uintptr_t first = player.CurFrameTexture();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(Pixels(first), ToRGBA(m_Frames[1]));
    const int64_t objects = CVLiveObjectCount();
    EXPECT_EQ(player.CurFrameTexture(), first);
    EXPECT_EQ(CVLiveObjectCount(), objects);

    RunLoop::Main().AdvanceBy(1.0);
    const uintptr_t second = player.CurFrameTexture();
    ASSERT_NE(second, 0u);
    EXPECT_EQ(Pixels(second), ToRGBA(m_Frames[2]));
    EXPECT_EQ(player.GetVideoWidth(), double(kWidth));

    RunLoop::Main().AdvanceBy(1.0);
    RunLoop::Main().RunUntilIdle();
    EXPECT_EQ(events.finished, 1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.CurFrameTexture(), 0u) << "past the last frame";
    player.UnloadPlayer();
    EXPECT_FALSE(player.ReadyToPlay());
    EXPECT_EQ(player.CurFrameTexture(), 0u);
}

// A paused texture player resumes once after an audio route change; seeking takes whole seconds;
// the volume needs a ready player.
TEST_F(VideoPlayerTest, RouteChangeResumesOnceAndSeeksTakeWholeSeconds)
{
    VideoPlayer before;
    EXPECT_FALSE(before.SetAudioVolume(0.5f));
    EXPECT_FALSE(before.PlayToTexture());
    VideoPlayer& player = Load(ThreeSecondMovie());
    ASSERT_TRUE(player.PlayToTexture());
    EXPECT_TRUE(player.SetAudioVolume(0.5f));
    player.Pause();
    EXPECT_FALSE(player.IsPlaying());
    AVAudioSession::SharedInstance().ChangeRouteForTests();
    player.CurFrameTexture();
    EXPECT_TRUE(player.IsPlaying());
    player.Pause();
    player.CurFrameTexture();
    EXPECT_FALSE(player.IsPlaying()) << "one resumption per route change";

    player.SeekTo(1.7f);
    EXPECT_EQ(CMTimeGetSeconds(player.GetPlayer()->GetCurrentTime()), 1.0);
    player.Rewind();
    EXPECT_EQ(CMTimeGetSeconds(player.GetPlayer()->GetCurrentTime()), 0.0);
}

// A stream cannot play to a texture; a file without a movie fails while preparing its asset.
TEST_F(VideoPlayerTest, StreamsAndBrokenFilesReportTheirErrors)
{
    VideoPlayer& stream = Load("http://127.0.0.1:9/clip.m3u8");
    ASSERT_TRUE(stream.ReadyToPlay());
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture("http://127.0.0.1:9/clip.m3u8"));
    EXPECT_FALSE(stream.PlayToTexture());
    EXPECT_EQ(events.errors, std::vector<std::string>{"(none)"});
    EXPECT_FALSE(stream.IsPlaying());
    EXPECT_TRUE(stream.PlayVideoPlayer());

    events = VideoPlayerEvents();
    const std::string path = m_Folder + "/notes.txt";
    std::ofstream(path) << "not a movie";
    VideoPlayer& broken = Load("file://" + path);
    EXPECT_FALSE(broken.ReadyToPlay());
    EXPECT_EQ(events.ready, 0);
    ASSERT_EQ(events.errors.size(), 1u);
    EXPECT_NE(events.errors[0], "(none)");
    EXPECT_FALSE(broken.PlayToTexture());
    EXPECT_FALSE(VideoPlayer().LoadVideo(""));
}

TEST(VideoPlayerScaling, AspectFillOnlyWhenTheRatiosAgree)
{
    EXPECT_TRUE(VideoPlayer::CheckScalingModeAspectFill(1920, 1080, 1136, 639));
    EXPECT_TRUE(VideoPlayer::CheckScalingModeAspectFill(640, 480, 1024, 768));
    EXPECT_FALSE(VideoPlayer::CheckScalingModeAspectFill(640, 480, 1136, 640));
    EXPECT_FALSE(VideoPlayer::CheckScalingModeAspectFill(1920, 1080, 768, 1024));
}
