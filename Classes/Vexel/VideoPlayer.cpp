#include "Classes/Vexel/VideoPlayer.h"
#include <atomic>
#include <cmath>
#include <cstdio>
#include "Platform/Foundation/RunLoop.h"

namespace
{
    // Set by any audio route change; a texture player's next frame request resumes once after it.
    std::atomic<bool> s_AudioRouteChanged{false};

    CMTime Zero() { return CMTimeMake(0, 1); }
    bool Equal(const CMTime& a, const CMTime& b) { return CMTimeCompare(a, b) == 0; }
}

VideoPlayer::VideoPlayer() : m_Alive(std::make_shared<bool>(true))
{
    m_Duration = m_CurTime = m_CurFrameTimestamp = m_LastFrameTimestamp = Zero();
}

VideoPlayer::~VideoPlayer()
{
    *m_Alive = false;
    UnloadPlayer();
}

bool VideoPlayer::CanPlayToTexture(const std::string& url) { return url.rfind("file://", 0) == 0; }

bool VideoPlayer::CheckScalingModeAspectFill(double videoWidth, double videoHeight, double screenWidth, double screenHeight)
{
    const double r = videoWidth / videoHeight, s = screenWidth / screenHeight;
    const double width = std::ceil(double(float(videoWidth * r / s)));
    const double height = std::ceil(double(float(videoHeight * r / s)));
    return width == videoWidth && height == videoHeight;
}

bool VideoPlayer::LoadVideo(const std::string& url)
{
    std::shared_ptr<AVURLAsset> asset = AVURLAsset::Create(url);
    if (asset == nullptr)
        return false;
    std::weak_ptr<bool> alive = m_Alive;
    asset->LoadValuesAsynchronously({"tracks", "playable"}, [this, alive, asset] {
        // Completions arrive on the main queue; the player may be gone by then.
        RunLoop::Main().DispatchAsync([this, alive, asset] {
            std::shared_ptr<bool> living = alive.lock();
            if (living != nullptr && *living)
                PrepareAsset(asset);
        });
    });
    return true;
}

void VideoPlayer::PrepareAsset(const std::shared_ptr<AVURLAsset>& asset)
{
    for (const char* key : {"tracks", "playable"})
    {
        AVError error;
        if (asset->StatusOfValue(key, &error) == AVKeyValueStatusFailed)
            return ReportError(error, "prepareAsset");
    }
    if (!asset->IsPlayable())
        return ReportErrorWithString("Item cannot be played", "prepareAsset");

    if (m_PlayerItem != nullptr)
    {
        m_PlayerItem->ObserveStatus(nullptr, false);
        m_PlayerItem->ObserveDidPlayToEnd(nullptr);
    }
    m_Asset = asset;
    m_PlayerItem = AVPlayerItem::Create(asset);
    ObserveReadiness();
    std::weak_ptr<bool> alive = m_Alive;
    m_PlayerItem->ObserveDidPlayToEnd([this, alive] {
        std::shared_ptr<bool> living = alive.lock();
        if (living != nullptr && *living && m_Delegate != nullptr)
            m_Delegate->OnPlayerDidFinishPlayingVideo();
    });

    if (m_Player == nullptr)
    {
        m_Player.reset(new AVPlayer(m_PlayerItem));
        m_Player->ObserveCurrentItem(
            [this] {
                if (m_Player->GetCurrentItem() != nullptr)
                    m_ItemReady = true;
                if (m_ItemReady && m_AssetReady && !m_PlayerReady)
                {
                    m_PlayerReady = true;
                    if (m_Delegate != nullptr)
                        m_Delegate->OnPlayerReady();
                }
            },
            true);
        m_Player->SetAllowsExternalPlayback(false);
        AVAudioSession::SharedInstance().SetActive(true);
        m_RouteObserver = NotificationCenter::Default().AddObserver(AVAudioSessionRouteChangeNotification,
                                                                    [](const Notification&) { s_AudioRouteChanged = true; });
    }
    if (m_Player->GetCurrentItem() != m_PlayerItem)
        m_Player->ReplaceCurrentItem(m_PlayerItem);
    else
        m_Player->SeekToTime(Zero());
}

void VideoPlayer::ObserveReadiness()
{
    // The item holds its observer, so the observer must not hold the item.
    AVPlayerItem* item = m_PlayerItem.get();
    item->ObserveStatus(
        [this, item] {
            if (item->GetStatus() == AVPlayerItemStatusReadyToPlay)
            {
                if (item->GetAsset()->HasVideoTrack())
                {
                    m_VideoWidth = item->GetAsset()->GetVideoWidth();
                    m_VideoHeight = item->GetAsset()->GetVideoHeight();
                }
                m_Duration = item->GetDuration();
                m_AssetReady = true;
            }
            else if (item->GetStatus() == AVPlayerItemStatusFailed)
                ReportError(item->GetError(), "prepareAsset");
            if (m_ItemReady && m_AssetReady && !m_PlayerReady)
            {
                m_PlayerReady = true;
                if (m_Delegate != nullptr)
                    m_Delegate->OnPlayerReady();
            }
        },
        true);
}

bool VideoPlayer::PlayWithPrepare(bool (VideoPlayer::*prepare)())
{
    if (!m_PlayerReady)
        return false;
    if (prepare != nullptr && !(this->*prepare)())
        return false;
    m_CurFrameTimestamp = m_LastFrameTimestamp = Zero();
    m_Player->Play();
    return true;
}

bool VideoPlayer::PlayToTexture() { return PlayWithPrepare(&VideoPlayer::PrepareReader); }
bool VideoPlayer::PlayVideoPlayer() { return PlayWithPrepare(nullptr); }

bool VideoPlayer::IsPlaying() const { return m_PlayerReady && m_Player != nullptr && m_Player->GetRate() != 0.0f; }

void VideoPlayer::Pause()
{
    if (IsPlaying())
        m_Player->Pause();
}

void VideoPlayer::Resume()
{
    if (m_Player != nullptr && !IsPlaying())
        m_Player->Play();
}

void VideoPlayer::Rewind() { SeekToTimestamp(Zero()); }

void VideoPlayer::SeekTo(float seconds)
{
    // CMTimeMakeWithSeconds with timescale 1: whole seconds.
    SeekToTimestamp(CMTimeMake(int64_t(seconds), 1));
}

void VideoPlayer::SeekToTimestamp(const CMTime& time)
{
    if (m_Player != nullptr)
        m_Player->SeekToTime(time);
    m_CurFrameTimestamp = m_LastFrameTimestamp = time;
}

bool VideoPlayer::SetAudioVolume(float volume)
{
    if (!m_PlayerReady)
        return false;
    std::vector<AVPlayerItem::AudioMixInput> inputs;
    for (int32_t track : m_PlayerItem->GetAsset()->GetAudioTrackIDs())
        inputs.push_back({track, volume});
    m_PlayerItem->SetAudioMix(std::move(inputs));
    return true;
}

bool VideoPlayer::PrepareReader()
{
    if (!m_PlayerReady)
        return false;
    DropReader();
    if (!m_Asset->IsFileURL())
    {
        ReportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return false;
    }
    std::string error;
    m_Reader = AVAssetReader::Create(m_Asset->GetURL(), &error);
    if (m_Reader == nullptr)
        ReportError(AVError{error, ""}, "prepareReader");
    // The reader's track output is its first video track's, in BGRA; without a reader there is
    // nothing to add it to.
    if (m_Reader == nullptr || !m_Asset->HasVideoTrack())
    {
        ReportErrorWithString("canAddOutput returned false", "prepareReader");
        DropReader();
        return false;
    }
    if (!m_Reader->StartReading())
    {
        ReportError(AVError{m_Reader->GetError(), ""}, "prepareReader");
        return false;
    }
    DropSampling();
    InitVideoSampling(&m_VideoSampling);
    m_SamplingInitialised = true;
    return true;
}

uintptr_t VideoPlayer::CurFrameTexture()
{
    if (m_Reader == nullptr)
        return 0;
    uintptr_t texture = m_SamplingInitialised ? GetVideoSamplingTexture(&m_VideoSampling) : 0;
    if (s_AudioRouteChanged && m_Player != nullptr && m_Player->GetRate() == 0.0f)
    {
        m_Player->SetRate(1.0f);
        s_AudioRouteChanged = false;
    }
    const CMTime now = m_Player != nullptr ? m_Player->GetCurrentTime() : Zero();
    if (Equal(now, m_CurTime) || m_Reader->GetStatus() != AVAssetReaderStatusReading)
        return texture;
    m_CurTime = now;
    while (m_Reader->GetStatus() == AVAssetReaderStatusReading && CMTimeCompare(m_CurFrameTimestamp, m_CurTime) <= 0)
    {
        CFRelease(m_SampleBuffer);
        m_SampleBuffer = m_Reader->CopyNextSampleBuffer();
        if (m_SampleBuffer == nullptr)
        {
            DropSampling();
            return 0;
        }
        m_CurFrameTimestamp = m_SampleBuffer->GetPresentationTimeStamp();
    }
    if (CMTimeCompare(m_LastFrameTimestamp, m_CurFrameTimestamp) >= 0 || m_SampleBuffer == nullptr)
        return texture;
    m_LastFrameTimestamp = m_CurFrameTimestamp;
    int width = 0, height = 0;
    texture = SampleVideoFrame(&m_VideoSampling, m_SampleBuffer, &width, &height);
    m_VideoWidth = width;
    m_VideoHeight = height;
    return texture;
}

void VideoPlayer::DropReader()
{
    if (m_Reader != nullptr)
        m_Reader->CancelReading();
    delete m_Reader;
    m_Reader = nullptr;
}

void VideoPlayer::DropSampling()
{
    if (m_SamplingInitialised)
        ReleaseVideoSampling(&m_VideoSampling);
    m_SamplingInitialised = false;
}

void VideoPlayer::ReportError(const AVError& error, const char* category)
{
    std::printf("[%s]Error: %s\n", category, error.localizedDescription.c_str());
    if (!error.localizedFailureReason.empty())
        std::printf("%s\n", error.localizedFailureReason.c_str());
    if (m_Delegate != nullptr)
        m_Delegate->OnPlayerError(&error);
}

void VideoPlayer::ReportErrorWithString(const char* text, const char* category)
{
    std::printf("[%s]Error: %s\n", category, text);
    if (m_Delegate != nullptr)
        m_Delegate->OnPlayerError(nullptr);
}

void VideoPlayer::UnloadPlayer()
{
    CFRelease(m_SampleBuffer);
    m_SampleBuffer = nullptr;
    DropSampling();
    DropReader();
    if (m_Player != nullptr)
    {
        if (m_RouteObserver != 0)
            NotificationCenter::Default().RemoveObserver(m_RouteObserver);
        m_RouteObserver = 0;
        if (m_Player->GetCurrentItem() != nullptr)
            m_Player->GetCurrentItem()->ObserveStatus(nullptr, false);
        m_Player->ObserveCurrentItem(nullptr, false);
        m_Player->Pause();
        m_Player.reset();
    }
    if (m_PlayerItem != nullptr)
    {
        m_PlayerItem->ObserveDidPlayToEnd(nullptr);
        m_PlayerItem->ObserveStatus(nullptr, false);
        m_PlayerItem.reset();
    }
    m_Asset.reset();
    m_VideoWidth = m_VideoHeight = 0;
    m_Duration = m_CurTime = m_CurFrameTimestamp = m_LastFrameTimestamp = Zero();
    m_PlayerReady = m_AssetReady = m_ItemReady = false;
}
