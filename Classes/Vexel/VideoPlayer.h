// Plays a movie with AVFoundation into a native texture the engine can sample: the player runs the
// movie's clock, and for the texture path an asset reader decodes the video track into BGRA pixel
// buffers, of which the one due at the player's time becomes the current texture through
// CMVideoSampling. The owner hears of readiness, the movie's end and errors through its delegate.
// Playing into a view (the platform's player layer) is not built. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "Classes/Vexel/CMVideoSampling.h"
#include "Platform/AVFoundation/AVPlayer.h"
#include "Platform/Foundation/NotificationCenter.h"

class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void OnPlayerReady() {}
    virtual void OnPlayerDidFinishPlayingVideo() {}
    // The error, or null for a failure the player describes itself.
    virtual void OnPlayerError(const AVError*) {}
};

class VideoPlayer
{
public:
    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Whether the URL is a file URL (only files decode into textures).
    static bool CanPlayToTexture(const std::string& url);
    // Whether the video already has the screen's aspect ratio, so that aspect-fill loses nothing.
    static bool CheckScalingModeAspectFill(double videoWidth, double videoHeight, double screenWidth, double screenHeight);

    void SetDelegate(VideoPlayerDelegate* delegate) { m_Delegate = delegate; }
    AVPlayer* GetPlayer() const { return m_Player.get(); }

    // Starts loading the asset's keys; false when no asset can be made of the URL.
    bool LoadVideo(const std::string& url);
    // Playback into a texture (decoding the video track) or without one; false unless ready.
    bool PlayToTexture();
    bool PlayVideoPlayer();
    bool IsPlaying() const;
    void Pause();
    void Resume();
    void Rewind();
    // Whole seconds: a fractional part is dropped.
    void SeekTo(float seconds);
    void SeekToTimestamp(const CMTime& time);
    bool SetAudioVolume(float volume);
    // The native texture of the frame due at the player's time (a GL name or a Metal texture);
    // 0 before the first frame, without a reader and after the last frame.
    uintptr_t CurFrameTexture();
    bool ReadyToPlay() const { return m_PlayerReady; }
    double GetVideoWidth() const { return m_VideoWidth; }
    double GetVideoHeight() const { return m_VideoHeight; }
    CMTime Duration() const { return m_Duration; }
    double DurationSeconds() const { return CMTimeGetSeconds(m_Duration); }
    void UnloadPlayer();

private:
    void PrepareAsset(const std::shared_ptr<AVURLAsset>& asset);
    void ObserveReadiness();
    bool PlayWithPrepare(bool (VideoPlayer::*prepare)());
    bool PrepareReader();
    void DropReader();
    void DropSampling();
    void ReportError(const AVError& error, const char* category);
    void ReportErrorWithString(const char* text, const char* category);

    VideoPlayerDelegate* m_Delegate = nullptr;
    std::shared_ptr<AVURLAsset> m_Asset;
    std::shared_ptr<AVPlayerItem> m_PlayerItem;
    std::unique_ptr<AVPlayer> m_Player;
    AVAssetReader* m_Reader = nullptr;
    CMSampleBuffer* m_SampleBuffer = nullptr;
    CMVideoSampling m_VideoSampling = {};
    bool m_SamplingInitialised = false;
    CMTime m_Duration, m_CurTime, m_CurFrameTimestamp, m_LastFrameTimestamp;
    double m_VideoWidth = 0, m_VideoHeight = 0;
    bool m_PlayerReady = false, m_AssetReady = false, m_ItemReady = false;
    NotificationObserverId m_RouteObserver = 0;
    // Cleared when the player goes, so that late completions find nothing to call.
    std::shared_ptr<bool> m_Alive;
};
