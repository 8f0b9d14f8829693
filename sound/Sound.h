#pragma once
#include <cstdint>
#include <mutex>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ByteBuffer.h"
#include "common/CData.h"
#include "platform/MediaPlayer.h"
#include "platform/SoundDevice.h"

enum OneShotKind : int32_t {
    SoundEffect = 0,  // category 'k', EffectVolume, EffectEnabled
    Voice = 1,        // category 'j', VoiceVolume, VoiceEnabled
    ButtonSound = 2,  // category 'k', EffectVolume, EffectEnabled
    LoopSound = 3,    // category 'k', LoopSoundVolume, LoopSoundEnabled
};

// The sound manager: one-shot sounds, streamed music, the fader.
class SoundChannel;

class Sound : public CData {
public:
    // The largest PCM a one-shot may decode to (about six minutes of
    // 44.1 kHz stereo); longer data is cut.
    static constexpr int64_t MaxOneShotBytes = int64_t(64) << 20;

    Sound();
    ~Sound() override;

    void SaveState() override;
    void LoadState() override;

    void CreateDevice(uintptr_t window);
    // Voice end and unducking; 1 when a pending voice failed to load.
    int Update();
    // Stops and releases every channel and the device.
    void ShutdownAll();
    void CreateChannels(int count);

    // ---- one-shot sounds ----
    // Turns the ReadBuffer into the buffer of the kind: 1 on success, 0 when
    // the data cannot be decoded or converted.
    int LoadOneShot(int kind);
    void PlayVoice();
    void StopVoice();
    bool IsVoicePlaying();
    void PlaySoundEffect();
    void StopSoundEffect();
    void PlayButtonSound();
    void StopButtonSound();
    void PlayLoopSound();
    void StopLoopSound();
    void KeepLoopSoundPlaying();
    void SetLoopSoundVolume(int32_t volume);
    int SetBgmVolume(int32_t volume);
    void UpdateDuckedVolume();
    void ReleaseOneShots();
    platform::SoundBuffer* OneShot(int kind) const;

    // ---- music volume ----
    void SetChannelVolumes(int32_t volume);
    void FadeChannelsTo(int32_t target);

    // ---- streamed music: channels, fader and track hand-over ----
    static constexpr int32_t StreamHeaderBytes = 12;
    // A looped track is kept decoded whole; a longer one is cut.
    static constexpr int64_t MaxLoopedTrackBytes = int64_t(64) << 20;
    // Looped tracks up to this many decoded bytes are kept whole; longer ones
    // are decoded on demand (tests lower it).
    int64_t LoopedTrackCap = MaxLoopedTrackBytes;
    static constexpr int32_t MaxStreamBufferSeconds = 10;
    // Loads streamed-music entry n into the buffer (LZW::LoadStreamMusic).
    using TrackLoader = std::function<int(int32_t track, ByteBuffer& into)>;

    int OpenStream(SoundChannel& channel);
    int OpenChannelDecoder(SoundChannel& channel, platform::PcmFormat& format);
    // Timer 1 and FadeWait: one FadeTick of every running fade.
    void UpdateFades();
    void BgmPlay(const TrackLoader& load, int32_t track, int32_t fadeMs, bool skipping);
    void BgmStop(int32_t fadeMs, bool skipping);
    void BgmSwitch(const TrackLoader& load, int32_t track);
    void ForceHandOver(int startQueued);
    void SetBgmEnabled(const TrackLoader& load, int32_t on);
    SoundChannel* Channel(int32_t track) const;

    // ---- music files played by path (MediaBgm.cpp) ----
    void BuildBgmPathList(const std::vector<std::string>& names, const std::string& folder);
    void CreateMediaGraph();
    void ReleaseMediaGraph();
    // 0 rendered; -1 n names no file; another value the file cannot play.
    int RenderMediaBgm(int32_t n);
    int PlayMediaBgm(int32_t n);
    void RunMediaBgmMuted();
    void StopMediaBgm();
    // True at the file's end.
    bool PollMediaBgm();
    void RewindMediaBgm();
    // At the file's end it is rewound and run again, muted for its first
    // half millisecond (Update's first step, also the keyframe mode's).
    void LoopMediaBgmAtEnd();
    void StepMediaBgmFadeOut(uint32_t ms);
    // The commands BgmFilePlay (not while a script skip runs), BgmFileStop
    // and BgmFileFade (a stop while skipping).
    void BgmFilePlay(int32_t n, bool skipping);
    void BgmFileStop();
    void BgmFileFade(bool skipping);
    // Puts a volume to the file's audio when a player exists.
    void SetMediaBgmVolume(int32_t volume);
    // The MediaBgm step of LoadState and of the save image's applier.
    void RestoreMediaBgm(int32_t savedIndex);
    // A file that was asked for while skipping, or another than the one
    // that plays, starts when the skip ends.
    void ResumeMediaBgmAfterSkip();
    std::unique_ptr<platform::MediaPlayer> MediaGraph;
    std::vector<std::string> BgmPathList;
    std::string MediaFolder;
    platform::WindowHandle MediaOwnerWindow = 0;
    int32_t MediaFadeVolume = -10000;
    int32_t MediaFadeElapsed = 0;
    int32_t MediaFadeSteps = 0;
    int32_t MediaFailed = 0;
    int32_t MediaVolumeApplied = 0;
    // The file the player holds (-1 none).
    int32_t MediaRenderedIndex = -1;
    // ---- end of music files ----

    // ---- sound switches and button sounds (SoundSwitches.cpp) ----
    // Loads sound-effect entry n into the buffer (LZW::LoadSoundEffect).
    using EffectLoader = std::function<int(int32_t entry, ByteBuffer& into)>;
    // The switches take 1 on and 0 off; other values are ignored.
    void SetVoiceEnabled(int32_t on);
    void SetEffectEnabled(const EffectLoader& load, int32_t on);
    void SetLoopSoundEnabled(const EffectLoader& load, int32_t on);
    void PlayButtonSoundEntry(const EffectLoader& load, int32_t n);
    // LoopSoundPlay: n -1 stops and forgets the loop sound.
    void PlayLoopSoundEntry(const EffectLoader& load, int32_t n);
    // ---- end of sound switches ----
    // ---- applying a save image (LoadRestart.cpp) ----
    // Stops the streamed channels, the voice, the effect and the loop sound.
    void StopForLoad();
    // After LoadState: the loop sound and the saved music play again.
    void RestartAfterLoad(const TrackLoader& loadTrack, const EffectLoader& loadEffect);

    // ---- internal steps of LoadOneShot ----
    bool DecodeOgg(platform::PcmFormat& format);
    bool ConvertWave(platform::PcmFormat& format);
    void FillOneShotBuffer(int kind, const platform::PcmFormat& format);

    int32_t MediaBgmPlaying = 0;
    int32_t MediaBgmIndex = -1;
    int32_t BgmEnabled = 1;
    int32_t CurrentTrack = -1;
    int32_t MediaFading = 0;
    platform::SoundDevice* SoundDevice = nullptr;
    std::unique_ptr<platform::SoundBuffer> OneShots[4];
    int32_t VoicePending = 0;
    int32_t VoiceId = -1;
    int32_t VoiceSkipEnabled = 0;
    int32_t VoiceEnabled = 1;
    int32_t EffectId = -1;
    int32_t EffectEnabled = 1;
    int32_t VoiceSuppressed = 0;
    int32_t LoopSoundEnabled = 1;
    // The sound data being loaded: data, capacity as its size and the size
    // count as the read position, as the archive loaders leave it.
    ByteBuffer ReadBuffer{ByteBuffer::StepState};
    std::vector<uint8_t> PcmBuffer;
    int32_t BgmVolume = 0;
    int32_t VoiceVolume = 0;
    int32_t EffectVolume = 0;
    int32_t LoopSoundVolume = 0;
    int32_t KeptLoopSoundVolume = 0;
    int32_t VoiceLinked = 0;
    int32_t DuckingEnabled = 0;
    int32_t DuckedVolume = 0;
    int32_t VoiceHold = 0;
    std::vector<char> SoundKeyText;  // with its terminating zero
    int32_t SoundKeyLength = 0;
    int32_t LoopSoundId = -1;
    int32_t LoopSoundActive = 0;
    int32_t LoopSoundLowered = 0;
    int ChannelCount = 0;
    int32_t FadeTick = 0;
    int32_t VoiceDeferred = 0;
    int32_t HandOverPending = 0;
    int32_t QueuedTrack = -1;
    std::vector<std::unique_ptr<SoundChannel>> Channels;
    uint32_t RingSize = 0;
    // Test mode: the fader waits until each worker it wakes has done its
    // refill, so that the test clock alone decides what is heard.
    bool WaitForRefills = false;

private:
    int FailOpen(SoundChannel& channel);
    int LoadAndOpen(const TrackLoader& load, SoundChannel& channel);
    void StartOpened(SoundChannel& channel);
    void StopChannel(SoundChannel& channel);
    void TakeBack(SoundChannel& channel);
    bool ClaimChannel(const TrackLoader& load, int32_t track, SoundChannel& next, std::unique_lock<std::mutex>& lock);
    void FadeOut(SoundChannel& channel, int32_t fadeMs);
    double FadeTarget() const { return BgmVolume == 0 ? -1.0 : double(BgmVolume); }
    void CompleteHandOver();
    // Loads the LoopSoundId entry and plays it as the loop sound.
    void RestartLoopSound(const EffectLoader& load);
    void StartQueued();
    void RestartOneShot(int kind, int32_t volume);
    void ReleaseOneShot(int kind);
    void UnduckAfterVoice();
};

// The memory stream that vorbisfile reads the ReadBuffer through.
size_t OggMemoryRead(void* buffer, size_t elementSize, size_t count, void* stream);
int OggMemorySeek(void* stream, int64_t offset, int origin);
int OggMemoryClose(void* stream);
long OggMemoryTell(void* stream);
