// Opening a streamed track: its 12-byte header, the decoder, the ring and
// the worker.
#include <algorithm>
#include <cstring>

#include "sound/Sound.h"
#include "sound/SoundChannel.h"
#include "sound/SoundKey.h"

namespace {

// An int of the header: four bytes when four remain, else those there are.
int32_t ReadHeaderInt(ByteBuffer& stream) {
    int32_t left = std::max(0, stream.capacity() - stream.size());
    int32_t n = std::min(4, left);
    uint32_t value = 0;
    for (int32_t i = 0; i < n; ++i) value |= uint32_t(stream.data()[stream.size() + i]) << (8 * i);
    stream.set_size(stream.size() + n);
    return int32_t(value);
}

}  // namespace

int Sound::OpenChannelDecoder(SoundChannel& channel, platform::PcmFormat& format) {
    return channel.OpenDecoder(format) ? 1 : 0;
}

// Called under the channel's lock with no worker running. The header's
// loop points are held to the decoded track and its buffer length to
// between one and MaxStreamBufferSeconds seconds.
int Sound::OpenStream(SoundChannel& channel) {
    if (channel.WorkerRunning()) return 0;  // the caller ends the old worker first
    if (channel.Ring) channel.Ring->Stop();
    channel.Ring.reset();
    channel.DecodeFailed = 0;
    ByteBuffer& stream = channel.StreamData;
    if (!stream.data()) return FailOpen(channel);
    stream.set_size(0);
    int64_t loopStart = ReadHeaderInt(stream);
    int64_t loopEnd = ReadHeaderInt(stream);
    int64_t bufferLength = ReadHeaderInt(stream);
    SoundKey::Unscramble(stream.data(), stream.capacity(), StreamHeaderBytes, SoundKeyText.data(), SoundKeyLength);
    // vorbisfile decodes nothing from a stream that begins inside its data:
    // the Ogg data moves to the front and the header is dropped.
    const int32_t oggBytes = stream.capacity() - stream.size();
    if (oggBytes <= 0) return FailOpen(channel);
    std::memmove(stream.data(), stream.data() + stream.size(), size_t(oggBytes));
    stream.Allocate(oggBytes);
    stream.set_size(0);

    platform::PcmFormat format;
    if (!OpenChannelDecoder(channel, format)) return FailOpen(channel);
    const int64_t block = format.BlockAlign();
    channel.Looped = loopStart == 0 && loopEnd == 0 && bufferLength == 0 ? 0 : 1;
    channel.Streamed = 0;
    channel.StreamCarry.clear();
    if (!channel.Looped) {
        channel.SegmentBytes = uint32_t(block * format.samplesPerSec);
        channel.StagingBuffer.assign(size_t(3) * channel.SegmentBytes + SoundChannel::ReadPiece, 0);
    } else {
        channel.LoopEnd = loopEnd * block;
        if (channel.LoopEnd <= 0 || channel.LoopEnd > channel.TotalBytes) channel.LoopEnd = channel.TotalBytes;
        channel.LoopStart = loopStart * block;
        if (channel.LoopStart < 0 || channel.LoopStart >= channel.LoopEnd) channel.LoopStart = 0;
        bufferLength = std::clamp<int64_t>(bufferLength, format.samplesPerSec,
                                           int64_t(format.samplesPerSec) * MaxStreamBufferSeconds);
        channel.BufferLength = bufferLength * block;
        int64_t e = channel.BufferLength, q = e / 3;
        channel.SegmentBytes = uint32_t(q - e % q);
        // A track that fits the cap is kept whole as it is decoded; a longer
        // one (up to hours, or a damaged length) is decoded on demand.
        channel.Streamed = channel.TotalBytes > LoopedTrackCap ? 1 : 0;
        channel.StagingBuffer.assign(channel.Streamed ? 0 : size_t(channel.TotalBytes) + SoundChannel::ReadPiece, 0);
    }
    RingSize = channel.RingBytes();
    if (SoundDevice) channel.Ring = SoundDevice->CreateBuffer(format, RingSize);
    if (!channel.Ring || channel.Ring->Size() != RingSize) return FailOpen(channel);

    channel.DecodePosition = channel.ReadPosition = channel.DecodedBytes = 0;
    channel.HalfToggle = 0;
    if (channel.Looped) channel.DecodeAheadLooped();
    else channel.DecodeAhead(0);
    channel.PrefillRing();
    if (channel.DecodeFailed) return FailOpen(channel);

    if (channel.Looped) {
        if (channel.DecodePosition < channel.TotalBytes) channel.DecodeAheadLooped();
    } else if (channel.ChannelEndState == EndDecodedAll && channel.DecodedBytes <= int64_t(RingSize)) {
        // The whole play-once track is in the ring already.
        channel.ChannelEndState = EndDraining;
        channel.DrainCursor = 0;
        channel.DrainCount = channel.DecodedBytes;
    } else {
        channel.DecodeAhead(channel.DecodedBytes - RingSize);
    }
    if (channel.DecodeFailed) return FailOpen(channel);
    channel.FillOffset = RingSize / 2;
    channel.StartWorker();
    return 1;
}

// A track that cannot be played leaves the channel closed and silent; a
// hand-over waiting for its end goes on.
int Sound::FailOpen(SoundChannel& channel) {
    if (channel.Ring) channel.Ring->Stop();
    channel.ReleaseDecoder();
    channel.StagingBuffer.clear();
    channel.Clear();
    channel.ChannelEndState = EndRunning;
    return 0;
}
