#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/ByteBuffer.h"
#include "platform/SoundDevice.h"
#include "sound/ChannelEvents.h"

class Sound;
struct ChannelDecoder;  // vorbisfile's state of the track

// ChannelEndState values.
enum : int32_t {
    EndRunning = 0,
    EndPlayOnce = 1,
    EndDraining = 2,   // the last data is in the ring; waiting until it is heard
    EndDecodedAll = 3  // the decoder reached the end of a play-once track
};

// One streamed music track: a ring of three segments that the channel's
// worker thread refills, half a ring at a time, from PCM decoded ahead out of
// the track's in-memory Ogg Vorbis data. Lock guards every field; the
// user-interface thread takes it for the fader and the music operations, the
// worker for a whole refill and for Close.
class SoundChannel {
public:
    static constexpr int32_t ReadPiece = 4096;  // bytes per decoder read

    explicit SoundChannel(int32_t index);
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    // ---- on the worker, under Lock ----
    void RefillPlain();
    void RefillLooped();
    void DecodeAhead(int64_t carry);
    void DecodeAheadLooped();
    // After the quit message: frees the decoder, ring and staging (takes Lock).
    void Close();
    void Clear();

    // ---- on the user-interface thread ----
    // Under Lock: whether a wake of the worker has anything to do (a half is
    // due, the ring's volume lags the channel's, or a track's end is being
    // followed), so that the fader's timer wakes it only then.
    bool WakeWanted() const;
    // Under Lock: the quit message to the worker, if one runs.
    void PostQuit();
    // Without Lock: ends the worker (quit message, then waits for its end).
    void StopWorker();
    bool WorkerRunning() const { return Thread.joinable(); }
    void RaisePriority() { Priority = 1; }
    void LowerPriority() { Priority = -1; }

    // ---- opening (Sound::OpenStream), under Lock ----
    bool OpenDecoder(platform::PcmFormat& format);
    void ReleaseDecoder();
    void StartWorker();
    // Fills the whole ring from the staging data (looped: from the track's
    // start, honouring the loop points).
    void PrefillRing();
    uint32_t RingBytes() const { return 3 * SegmentBytes; }
    uint32_t HalfBytes() const { return 3 * SegmentBytes / 2; }

    const int32_t Index;
    std::unique_ptr<platform::SoundBuffer> Ring;
    ByteBuffer StreamData{ByteBuffer::StepState};  // an OggMemoryStream
    std::vector<uint8_t> StagingBuffer;
    std::vector<uint8_t> RefillBlock;  // a half being put together for the ring, kept between refills
    ChannelEvents Events;
    std::thread Thread;
    std::unique_ptr<ChannelDecoder> Decoder;
    int32_t StreamChannels = 0;
    int32_t StreamRate = 0;
    int32_t BlockAlign = 0;
    int32_t CurrentSection = 0;
    int64_t TotalBytes = 0;
    long LastRead = 0;
    uint32_t ThreadId = 0;
    int64_t DecodePosition = 0;
    int64_t ReadPosition = 0;
    int64_t DecodedBytes = 0;
    uint32_t SegmentBytes = 0;
    uint32_t FillOffset = 0;
    double Volume = 0;
    double FadeStep = 0;
    int32_t Active = 0;
    int32_t Playing = 0;
    int32_t FadeElapsed = 0;
    int32_t FadeInterval = 0;
    std::mutex Lock;
    int32_t HalfToggle = 0;
    int32_t ChannelEndState = EndRunning;
    int32_t SavedToggle = 0;
    int64_t DrainCount = 0;    // bytes of the last data not yet heard
    uint32_t DrainCursor = 0;  // the play cursor seen at the last drain step
    int32_t Looped = 0;
    // A looped track too long to keep whole: decoded on demand, with a seek
    // to the loop start at the loop end; StreamCarry holds decoded bytes not
    // yet copied to the ring.
    int32_t Streamed = 0;
    std::vector<uint8_t> StreamCarry;
    int64_t LoopStart = 0, LoopEnd = 0, BufferLength = 0;
    Sound* Owner = nullptr;
    int32_t Priority = 0;       // 1 raised (playing), -1 lowered (fading out or stopped)
    int32_t DecodeFailed = 0;   // the decoder reported damaged data

private:
    long ReadPcm(uint8_t* out, int64_t bytes);
    bool RewindDecoder();
    void FailDecode();
    bool DueHalf(uint32_t& offset);
    bool HalfIsDue(uint32_t cursor) const;
    void WriteRing(uint32_t offset, const uint8_t* bytes, uint32_t count);
    void CopyLooped(uint8_t* out, uint32_t bytes);
    void CopyStreamed(uint8_t* out, uint32_t bytes);
    bool SeekDecoder(int64_t bytePosition);
    void StartDrain(uint32_t lastDataEnd);
    void Drain();
};

// The worker thread: refills on every wake until the quit message comes.
void SoundStreamThread(SoundChannel* channel);
