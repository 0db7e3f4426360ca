// The audio kit's mixer against plain loops in the same run: 32 mono PCM16 voices at 44.1 kHz
// with 3D gains into 48 kHz stereo, per 1024-frame block, against summing 32 float arrays with
// gains; and Vorbis decoding while mixing against a bare ov_read_float loop over the same bytes.
// Each row reports peer_ratio = the peer's time / ours (above 1: faster than the peer), once both
// sides produced as many samples or frames.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>
#include "Platform/AudioKit/AudioKit.h"
#include "Tools/SoundBankWriter/SoundBankWriter.h"
#include "bench/PeerComparison.h"

using namespace AudioKit;

namespace
{
    const uint32_t kBlock = 1024;
    const int kVoices = 32;

    std::vector<uint8_t> s_File;
    Result Open(const char*, uint32_t* size, void** handle, void*) { *size = uint32_t(s_File.size()); *handle = new size_t(0); return kOk; }
    Result Close(void* handle, void*) { delete static_cast<size_t*>(handle); return kOk; }
    Result Read(void* handle, void* buffer, uint32_t size, uint32_t* got, void*)
    {
        size_t& position = *static_cast<size_t*>(handle);
        size_t count = std::min<size_t>(size, s_File.size() - std::min(position, s_File.size()));
        std::memcpy(buffer, s_File.data() + position, count);
        position += count;
        *got = uint32_t(count);
        return count < size ? kErrFileEndOfData : kOk;
    }
    Result Seek(void* handle, uint32_t position, void*) { *static_cast<size_t*>(handle) = position; return kOk; }

    System* StartSystem()
    {
        System* system = nullptr;
        System::Create(&system);
        system->setFileSystem(&Open, &Close, &Read, &Seek, -1);
        system->setOutput(kOutputCapture);
        system->setDSPBufferSize(kBlock, 4);
        system->setSoftwareFormat(48000, kSoundFormatPCMFloat, 0, 8, kResamplerLinear);
        system->setSoftwareChannels(kVoices);
        system->init(64, 0, nullptr);
        return system;
    }

    // Each side returns the work it did (`what`: samples or frames); peer_ratio is set once both
    // sides' sums agree.
    template<class Ours, class Peer>
    void RunAgainstPeer(benchmark::State& state, const char* what, Ours ours, Peer peer)
    {
        typedef std::chrono::steady_clock Clock;
        Clock::duration oursTime{0}, peerTime{0};
        uint64_t oursWork = 0, peerWork = 0;
        for (int i = 0; i < 3; ++i)
        {
            ours();
            peer();
        }
        for (auto _ : state)
        {
            Clock::time_point start = Clock::now();
            oursWork += ours();
            Clock::time_point middle = Clock::now();
            peerWork += peer();
            Clock::time_point end = Clock::now();
            oursTime += middle - start;
            peerTime += end - middle;
        }
        double o = std::chrono::duration<double>(oursTime).count();
        double p = std::chrono::duration<double>(peerTime).count();
        const std::string mismatch = vexelbench::DifferentWork(what, oursWork, peerWork);
        if (!mismatch.empty())
            state.SkipWithError(mismatch.c_str());
        else
            state.counters["peer_ratio"] = benchmark::Counter(vexelbench::PeerRatio(p, o), benchmark::Counter::kAvgThreads);
        state.counters["peer_ns_per_block"] = benchmark::Counter(p * 1e9 / double(state.iterations()), benchmark::Counter::kAvgThreads);
    }

    void BM_Mix32Voices3D(benchmark::State& state)
    {
        std::vector<int16_t> samples(44100 * 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = int16_t(8000 * std::sin(double(i) * 0.05));
        std::vector<SoundBankEntry> entries;
        for (int v = 0; v < kVoices; ++v)
            entries.push_back(MakePcm16Entry(samples, 1, 44100));
        s_File = WriteSoundBank(entries);
        System* system = StartSystem();
        Sound* bank = nullptr;
        system->createSound("bank", kModeCreateSample | kModeLoopNormal | kMode3D, nullptr, &bank);
        for (int v = 0; v < kVoices; ++v)
        {
            Sound* sound = nullptr;
            bank->getSubSound(v, &sound);
            Channel* channel = nullptr;
            system->playSound(sound, false, &channel);
            Vector position{float(v % 8) - 4.0f, 0.0f, float(v / 8) + 1.0f};
            channel->set3DAttributes(&position, nullptr);
        }
        system->update();
        CaptureOutput& capture = *system->getCaptureOutput();
        // The peer: 32 float arrays, one left and one right gain each, summed into stereo.
        std::vector<std::vector<float>> voices(kVoices, std::vector<float>(kBlock));
        std::vector<float> gains(kVoices * 2);
        for (int v = 0; v < kVoices; ++v)
        {
            for (uint32_t i = 0; i < kBlock; ++i)
                voices[size_t(v)][i] = float(samples[i]) / 32768.0f;
            gains[size_t(v) * 2] = 0.3f + 0.01f * float(v);
            gains[size_t(v) * 2 + 1] = 0.7f - 0.01f * float(v);
        }
        std::vector<float> out(kBlock * 2);
        RunAgainstPeer(state, "stereo samples mixed",
            [&] {
                capture.Clear();
                capture.Render(kBlock);
                benchmark::DoNotOptimize(capture.Samples().data());
                return uint64_t(capture.Samples().size());
            },
            [&] {
                std::fill(out.begin(), out.end(), 0.0f);
                for (int v = 0; v < kVoices; ++v)
                {
                    const float* in = voices[size_t(v)].data();
                    float l = gains[size_t(v) * 2], r = gains[size_t(v) * 2 + 1];
                    for (uint32_t i = 0; i < kBlock; ++i)
                    {
                        out[i * 2] += in[i] * l;
                        out[i * 2 + 1] += in[i] * r;
                    }
                }
                benchmark::DoNotOptimize(out.data());
                return uint64_t(out.size());
            });
        system->release();
    }
    VEXEL_PEER_BENCHMARK(BM_Mix32Voices3D);

    struct MemorySource
    {
        const std::vector<uint8_t>* bytes;
        size_t position;
    };
    size_t MemRead(void* out, size_t size, size_t count, void* source)
    {
        auto* s = static_cast<MemorySource*>(source);
        size_t n = std::min(size * count, s->bytes->size() - std::min(s->position, s->bytes->size()));
        std::memcpy(out, s->bytes->data() + s->position, n);
        s->position += n;
        return n / size;
    }
    int MemSeek(void* source, ogg_int64_t offset, int whence)
    {
        auto* s = static_cast<MemorySource*>(source);
        int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(s->position) : int64_t(s->bytes->size());
        if (base + offset < 0 || base + offset > int64_t(s->bytes->size()))
            return -1;
        s->position = size_t(base + offset);
        return 0;
    }
    long MemTell(void* source) { return long(static_cast<MemorySource*>(source)->position); }

    std::vector<uint8_t> EncodeSine(int frames)
    {
        vorbis_info info;
        vorbis_info_init(&info);
        vorbis_encode_init_vbr(&info, 1, 48000, 0.4f);
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        vorbis_dsp_state dsp;
        vorbis_block block;
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_state stream;
        ogg_stream_init(&stream, 3);
        std::vector<uint8_t> out;
        ogg_page page;
        auto append = [&] {
            out.insert(out.end(), page.header, page.header + page.header_len);
            out.insert(out.end(), page.body, page.body + page.body_len);
        };
        ogg_packet a, b, c;
        vorbis_analysis_headerout(&dsp, &comment, &a, &b, &c);
        ogg_stream_packetin(&stream, &a);
        ogg_stream_packetin(&stream, &b);
        ogg_stream_packetin(&stream, &c);
        while (ogg_stream_flush(&stream, &page) != 0)
            append();
        float** buffer = vorbis_analysis_buffer(&dsp, frames);
        for (int i = 0; i < frames; ++i)
            buffer[0][i] = 0.5f * float(std::sin(double(i) * 0.0576));
        vorbis_analysis_wrote(&dsp, frames);
        vorbis_analysis_wrote(&dsp, 0);
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    append();
            }
        }
        while (ogg_stream_flush(&stream, &page) != 0)
            append();
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        return out;
    }

    // One second of Ogg Vorbis decoded while mixing, block by block, against ov_read_float of it.
    void BM_VorbisDecode(benchmark::State& state)
    {
        const int kFrames = 48000;
        s_File = EncodeSine(kFrames);
        System* system = StartSystem();
        Sound* sound = nullptr;
        system->createSound("sine.ogg", kModeCreateCompressedSample | kModeLoopOff, nullptr, &sound);
        CaptureOutput& capture = *system->getCaptureOutput();
        std::vector<uint8_t> bytes = s_File;
        uint32_t length = 0;
        if (sound == nullptr || sound->getLength(&length, kTimeUnitPCM) != kOk)
            length = 0;
        // Ours decodes the sound's frames while mixing them (the last block runs past its end).
        RunAgainstPeer(state, "frames decoded",
            [&] {
                Channel* channel = nullptr;
                if (system->playSound(sound, false, &channel) != kOk)
                    return uint64_t(0);
                uint64_t rendered = 0;
                for (int done = 0; done < kFrames; done += int(kBlock))
                {
                    capture.Clear();
                    capture.Render(kBlock);
                    rendered += kBlock;
                }
                system->update();
                return std::min<uint64_t>(rendered, length);
            },
            [&] {
                MemorySource source{&bytes, 0};
                OggVorbis_File file;
                ov_callbacks callbacks{&MemRead, &MemSeek, nullptr, &MemTell};
                ov_open_callbacks(&source, &file, nullptr, 0, callbacks);
                float sum = 0;
                uint64_t frames = 0;
                while (true)
                {
                    float** pcm = nullptr;
                    int section = 0;
                    long got = ov_read_float(&file, &pcm, 4096, &section);
                    if (got <= 0)
                        break;
                    sum += pcm[0][0];
                    frames += uint64_t(got);
                }
                benchmark::DoNotOptimize(sum);
                ov_clear(&file);
                return frames;
            });
        system->release();
    }
    VEXEL_PEER_BENCHMARK(BM_VorbisDecode);
}

// The kit's threads are engine threads: the binary's main (vexel_bench_runtime_main) brings the
// runtime up first.
