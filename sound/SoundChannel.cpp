// The streamed channel: decoding ahead, the worker's refills and closing.
#include "sound/SoundChannel.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "sound/OggPcm.h"
#include "sound/Sound.h"

struct ChannelDecoder {
    OggVorbis_File file{};
};

namespace {
// Sample counts beyond this (over a day at 192 kHz) are a damaged length;
// holding them here keeps the byte sizes far from overflowing.
constexpr int64_t kMaxTrackFrames = int64_t(1) << 34;
int SeekCallback(void* stream, ogg_int64_t offset, int origin) { return OggMemorySeek(stream, offset, origin); }
const ov_callbacks kMemoryCallbacks = {OggMemoryRead, SeekCallback, OggMemoryClose, OggMemoryTell};
}  // namespace

SoundChannel::SoundChannel(int32_t index) : Index(index) {}

// Shutdown has ended the worker; a worker still running is ended here.
SoundChannel::~SoundChannel() {
    StopWorker();
    std::lock_guard<std::mutex> lock(Lock);
    if (Ring) Ring->Stop();
    Ring.reset();
    ReleaseDecoder();
    StreamData.Free();
    StagingBuffer.clear();
}

// ---- decoder ----

// The channel is closed (no decoder): clearing an old decoder would free
// the newly loaded data.
bool SoundChannel::OpenDecoder(platform::PcmFormat& format) {
    if (Decoder) return false;
    auto decoder = std::make_unique<ChannelDecoder>();
    if (ov_open_callbacks(&StreamData, &decoder->file, nullptr, 0, kMemoryCallbacks) < 0) {
        StreamData.Free();  // a failed open leaves the data with us
        return false;
    }
    Decoder = std::move(decoder);
    vorbis_info* info = ov_info(&Decoder->file, -1);
    ogg_int64_t frames = ov_pcm_total(&Decoder->file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || frames <= 0) {
        ReleaseDecoder();
        return false;
    }
    format = {info->channels, int32_t(info->rate), 16};
    if (!format.Valid()) {
        ReleaseDecoder();
        return false;
    }
    StreamChannels = format.channels;
    StreamRate = format.samplesPerSec;
    BlockAlign = format.BlockAlign();
    // The exact PCM size of the track, in whole frames.
    TotalBytes = std::min<int64_t>(frames, kMaxTrackFrames) * BlockAlign;
    return true;
}

// Clearing the decoder frees the stream data through the close callback.
void SoundChannel::ReleaseDecoder() {
    if (Decoder) ov_clear(&Decoder->file);
    Decoder.reset();
    StreamData.Free();
}

long SoundChannel::ReadPcm(uint8_t* out, int64_t bytes) {
    if (!Decoder || bytes <= 0) return 0;
    LastRead = ReadPcm16(&Decoder->file, out, int(std::min<int64_t>(bytes, ReadPiece)), &CurrentSection);
    return LastRead;
}

bool SoundChannel::RewindDecoder() { return Decoder && ov_pcm_seek(&Decoder->file, 0) == 0; }

bool SoundChannel::SeekDecoder(int64_t bytePosition) {
    if (!Decoder || BlockAlign <= 0 || ov_pcm_seek(&Decoder->file, bytePosition / BlockAlign) != 0) return false;
    DecodePosition = bytePosition;
    return true;
}

// Damaged data: decoding stops for good and the channel falls silent; the
// worker ends itself, and a hand-over waiting for the track's end goes on.
void SoundChannel::FailDecode() {
    DecodeFailed = 1;
    Active = Playing = 0;
    FadeStep = 0;
    ChannelEndState = EndRunning;
    if (Ring) Ring->Stop();
    Events.PostQuit(ThreadId);
}

// Plain track: the carried bytes move to the front, then the buffer is
// filled to within ReadPiece of its end. At the data's end the decoder starts
// over from the first sample, unless the track plays once.
void SoundChannel::DecodeAhead(int64_t carry) {
    uint8_t* data = StagingBuffer.data();
    const int64_t size = int64_t(StagingBuffer.size());
    int64_t filled = 0;
    if (carry > 0) {
        carry = std::min({carry, DecodedBytes, size});
        std::memmove(data, data + (DecodedBytes - carry), size_t(carry));
        filled = carry;
    }
    bool emptySinceRewind = false;
    while (ChannelEndState != EndDecodedAll && !DecodeFailed && filled <= size - ReadPiece) {
        long got = ReadPcm(data + filled, size - filled);
        if (got < 0) {
            FailDecode();
            break;
        }
        if (got == 0) {
            // Nothing even right after a rewind: the track has no samples.
            if (emptySinceRewind || !RewindDecoder()) {
                FailDecode();
                break;
            }
            emptySinceRewind = true;
            DecodePosition = 0;
            if (ChannelEndState == EndPlayOnce) ChannelEndState = EndDecodedAll;
            continue;
        }
        emptySinceRewind = false;
        filled += got;
    }
    std::memset(data + filled, 0, size_t(size - filled));  // what was not decoded is silence
    DecodePosition += filled;
    DecodedBytes = filled;
    ReadPosition = 0;
}

// Looped track: the whole track is kept; each call decodes up to a ring's
// worth more at the decode position, never past the track's size.
void SoundChannel::DecodeAheadLooped() {
    if (Streamed) return;  // decoded as the ring asks for it
    int64_t done = 0;
    const int64_t ring = RingBytes();
    do {
        int64_t room = TotalBytes - DecodePosition;
        if (room <= 0 || DecodeFailed) break;
        long got = ReadPcm(StagingBuffer.data() + DecodePosition, room);
        if (got < 0) {
            FailDecode();
            break;
        }
        if (got == 0) {
            // The data ends before the size its last page announced: the
            // track is as long as what was decoded.
            TotalBytes = DecodePosition;
            LoopEnd = std::min(LoopEnd, TotalBytes);
            if (LoopStart >= LoopEnd) LoopStart = 0;
            if (TotalBytes == 0) FailDecode();
            break;
        }
        DecodePosition += got;
        done += got;
    } while (done < ring);
    DecodedBytes = done;
}

// ---- refilling ----

// The half that is due, if any: the one the play cursor has just left.
// The ring's volume follows the channel's, so that every step of a fade and
// the volume it ends at are heard.
bool SoundChannel::DueHalf(uint32_t& offset) {
    if (!Active || !Ring || SegmentBytes == 0) return false;
    if (Ring->Volume() != int32_t(Volume)) Ring->SetVolume(int32_t(Volume));
    if (!HalfIsDue(Ring->PlayCursor())) return false;
    offset = HalfToggle == 0 ? 0 : HalfBytes();
    HalfToggle = 1 - HalfToggle;
    FillOffset = offset;
    return true;
}

// The first half is due once the cursor is in the second, and back.
bool SoundChannel::HalfIsDue(uint32_t cursor) const {
    return HalfToggle == 0 ? cursor >= HalfBytes() : cursor <= HalfBytes();
}

bool SoundChannel::WakeWanted() const {
    if (!Active || !Ring || SegmentBytes == 0) return false;
    if (ChannelEndState == EndDraining || Ring->Volume() != int32_t(Volume)) return true;
    return HalfIsDue(Ring->PlayCursor());
}

void SoundChannel::WriteRing(uint32_t offset, const uint8_t* bytes, uint32_t count) {
    platform::LockedRegions regions;
    platform::SoundResult result = Ring->Lock(offset, count, regions);
    if (result == platform::SoundBufferLost) {
        Ring->Restore();
        result = Ring->Lock(offset, count, regions);
    }
    if (result != platform::SoundOk) return;
    std::memcpy(regions.first, bytes, regions.firstBytes);
    if (regions.secondBytes) std::memcpy(regions.second, bytes + regions.firstBytes, regions.secondBytes);
    Ring->Unlock(regions);
}

void SoundChannel::RefillPlain() {
    if (ChannelEndState == EndDraining) {
        Drain();
        return;
    }
    uint32_t offset = 0;
    if (!DueHalf(offset)) return;
    const uint32_t half = HalfBytes();
    const int64_t size = int64_t(StagingBuffer.size());
    if (ReadPosition >= 0 && ReadPosition + half <= size) {
        WriteRing(offset, StagingBuffer.data() + ReadPosition, half);
    } else {
        // The staging data ends inside this half: the rest is silence.
        RefillBlock.assign(half, 0);
        if (ReadPosition < size)
            std::memcpy(RefillBlock.data(), StagingBuffer.data() + ReadPosition,
                        size_t(std::min<int64_t>(half, size - ReadPosition)));
        WriteRing(offset, RefillBlock.data(), half);
    }
    const int64_t left = DecodedBytes - ReadPosition;
    if (ChannelEndState == EndDecodedAll && left <= int64_t(half)) {
        SavedToggle = HalfToggle;
        StartDrain(offset + uint32_t(std::max<int64_t>(left, 0)));
        return;
    }
    ReadPosition += half;
    if (ChannelEndState != EndDecodedAll && ReadPosition >= DecodedBytes - ReadPiece)
        DecodeAhead(DecodedBytes - ReadPosition);
}

// From the read position up to the loop end, then again from the loop start,
// as often as the stretch is shorter than what is asked for.
void SoundChannel::CopyLooped(uint8_t* out, uint32_t bytes) {
    if (Streamed) {
        CopyStreamed(out, bytes);
        return;
    }
    while (bytes > 0 && LoopEnd > LoopStart) {
        if (ReadPosition >= LoopEnd || ReadPosition < 0) ReadPosition = LoopStart;
        uint32_t n = uint32_t(std::min<int64_t>(bytes, LoopEnd - ReadPosition));
        while (DecodePosition < ReadPosition + n && DecodePosition < TotalBytes && !DecodeFailed) DecodeAheadLooped();
        std::memcpy(out, StagingBuffer.data() + ReadPosition, n);
        out += n;
        bytes -= n;
        ReadPosition += n;
    }
}

// The same for a track decoded on demand: decoding runs from the decoder's
// position to the loop end, then seeks back to the loop start. When the data
// ends before the size its last page announced, the track is as long as
// what was decoded; nothing decoded right after a seek is damaged data.
void SoundChannel::CopyStreamed(uint8_t* out, uint32_t bytes) {
    bool emptySinceSeek = false;
    uint8_t piece[ReadPiece];
    while (bytes > 0 && !DecodeFailed) {
        if (!StreamCarry.empty()) {
            const uint32_t n = uint32_t(std::min<size_t>(bytes, StreamCarry.size()));
            std::memcpy(out, StreamCarry.data(), n);
            StreamCarry.erase(StreamCarry.begin(), StreamCarry.begin() + std::ptrdiff_t(n));
            out += n;
            bytes -= n;
            continue;
        }
        if (DecodePosition >= LoopEnd) {
            if (!SeekDecoder(LoopStart)) {
                FailDecode();
                return;
            }
            emptySinceSeek = true;
        }
        const long got = ReadPcm(piece, LoopEnd - DecodePosition);
        if (got < 0 || (got == 0 && (emptySinceSeek || DecodePosition == 0))) {
            FailDecode();
            return;
        }
        if (got == 0) {
            TotalBytes = DecodePosition;
            LoopEnd = std::min(LoopEnd, TotalBytes);
            if (LoopStart >= LoopEnd) LoopStart = 0;
            DecodePosition = LoopEnd;  // back to the loop start next
            continue;
        }
        emptySinceSeek = false;
        DecodePosition += got;
        StreamCarry.assign(piece, piece + got);
    }
}

void SoundChannel::RefillLooped() {
    uint32_t offset = 0;
    if (!DueHalf(offset)) return;
    const uint32_t half = HalfBytes();
    RefillBlock.assign(half, 0);
    CopyLooped(RefillBlock.data(), half);
    if (DecodeFailed) return;
    WriteRing(offset, RefillBlock.data(), half);
    if (DecodePosition < TotalBytes && ReadPosition >= DecodePosition - int64_t(half)) DecodeAheadLooped();
}

void SoundChannel::PrefillRing() {
    const uint32_t ring = RingBytes();
    std::vector<uint8_t> block(ring, 0);
    if (Looped) {
        ReadPosition = 0;
        CopyLooped(block.data(), ring);
    } else {
        std::memcpy(block.data(), StagingBuffer.data(), std::min<size_t>(ring, StagingBuffer.size()));
    }
    WriteRing(0, block.data(), ring);
}

// ---- draining: the end of a play-once track ----

// lastDataEnd: the ring offset just after the track's last byte.
void SoundChannel::StartDrain(uint32_t lastDataEnd) {
    const int64_t ring = RingBytes();
    ChannelEndState = EndDraining;
    DrainCursor = Ring ? Ring->PlayCursor() : 0;
    DrainCount = ((int64_t(lastDataEnd) - DrainCursor) % ring + ring) % ring;
}

// Follows the play cursor until the last data has been heard; the half
// behind the last data is filled with silence meanwhile.
void SoundChannel::Drain() {
    if (!Active || !Ring) return;
    const int64_t ring = RingBytes();
    const uint32_t cursor = Ring->PlayCursor();
    DrainCount -= ((int64_t(cursor) - DrainCursor) % ring + ring) % ring;
    DrainCursor = cursor;
    if (DrainCount <= 0) {
        ChannelEndState = EndRunning;
        return;
    }
    uint32_t offset = 0;
    if (DueHalf(offset)) {
        std::vector<uint8_t> silence(HalfBytes(), 0);
        WriteRing(offset, silence.data(), HalfBytes());
    }
}

// ---- the worker ----

void SoundChannel::StartWorker() {
    ThreadId = Events.OpenQueue();
    Thread = std::thread(SoundStreamThread, this);
}

void SoundChannel::PostQuit() { Events.PostQuit(ThreadId); }

void SoundChannel::StopWorker() {
    if (!Thread.joinable()) return;
    uint32_t id;
    {
        std::lock_guard<std::mutex> lock(Lock);
        id = ThreadId;
    }
    Events.PostQuit(id);
    Thread.join();
}

void SoundStreamThread(SoundChannel* channel) {
    for (;;) {
        ChannelEvents::Wake wake = channel->Events.Wait(1000);
        if (wake == ChannelEvents::Wake::Timeout) continue;
        if (wake == ChannelEvents::Wake::Message) break;
        {
            std::lock_guard<std::mutex> lock(channel->Lock);
            if (channel->Looped) channel->RefillLooped();
            else channel->RefillPlain();
        }
        channel->Events.RefillDone();
    }
    if (channel->Events.TakeQuit()) channel->Close();
    channel->Events.CloseQueue();
}

void SoundChannel::Close() {
    std::lock_guard<std::mutex> lock(Lock);
    ReleaseDecoder();
    if (Ring) Ring->Stop();
    Ring.reset();
    StagingBuffer.clear();
    StagingBuffer.shrink_to_fit();
    RefillBlock.clear();
    RefillBlock.shrink_to_fit();
    Clear();
}

void SoundChannel::Clear() {
    Volume = FadeStep = 0;
    Ring.reset();
    ThreadId = 0;
    DecodePosition = ReadPosition = DecodedBytes = 0;
    Active = Playing = 0;
    FadeElapsed = FadeInterval = 0;
    FillOffset = 0;
    HalfToggle = 0;
    Looped = 0;
    Streamed = 0;
    StreamCarry.clear();
    LoopStart = LoopEnd = BufferLength = 0;
}
