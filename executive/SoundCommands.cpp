// The voice, sound-effect and loop-sound commands, the sound switches and
// the clicks that cut a voice short.
#include "executive/MainExecutive.h"

namespace {
enum VoiceLoad { VoiceMissing, VoiceUndecodable, VoiceReady };

// Voice v into the voice buffer; a voice that is not in the archive leaves
// VoicePending set, so that the frame step ends the voice wait.
VoiceLoad LoadVoice(MainExecutive& m, int32_t voice) {
    const int loaded = m.Archives.LoadVoice(voice, m.Audio.ReadBuffer);
    m.Audio.VoiceId = voice;
    if (!loaded) {
        m.Audio.VoicePending = 1;
        return VoiceMissing;
    }
    return m.Audio.LoadOneShot(Voice) ? VoiceReady : VoiceUndecodable;
}

// Voices off, or the text being skipped: the command plays nothing.
bool VoiceSuppressedNow(MainExecutive& m) {
    if (m.Audio.VoiceEnabled != 0 && !m.TextWin.SkipReveal) return false;
    m.Audio.VoiceSuppressed = 1;
    return true;
}

// The voice stops and the music comes back to its volume at once.
void StopVoiceAndRestoreMusic(Sound& audio) {
    audio.StopVoice();
    audio.SetBgmVolume(audio.BgmVolume);
}
}  // namespace

Sound::EffectLoader MainExecutive::EffectLoader() {
    return [this](int32_t entry, ByteBuffer& into) { return Archives.LoadSoundEffect(entry, into); };
}

// 43: voice v of character c with the page.
void MainExecutive::CmdVoicePlay() {
    int32_t voice = NextNumber();
    int32_t character = NextNumber();
    TextWin.Page.VoiceId = voice;  // the backlog keeps it with the page
    if (SkipToNextChoice || SkipToUnread || voice == -1) return;
    if (VoiceSuppressedNow(*this)) return;
    if (!SettingsSheet.CharDlg.VoiceOn(character)) return;
    // Text shown at once: the voice starts when the page is out.
    if (TextWin.MsPerChar == 0 || KeptSettings.InstantDisplay) {
        Audio.VoiceId = voice;
        Audio.VoiceDeferred = 1;
        return;
    }
    Audio.VoiceSuppressed = 0;
    if (LoadVoice(*this, voice) != VoiceReady) return;
    Audio.PlayVoice();
    Audio.VoiceLinked = 1;
}

bool MainExecutive::PlayDeferredVoice() {
    Audio.VoiceDeferred = Audio.VoiceSuppressed = 0;
    VoiceLoad load = LoadVoice(*this, Audio.VoiceId);
    if (load == VoiceMissing) return false;
    if (load == VoiceReady) {
        Audio.PlayVoice();
        Audio.VoiceLinked = 1;
    }
    return true;
}

// 109: voice v holds the script until it ends or a right click cuts it; the
// music is not lowered under it. Skipping, the character switches and
// instant text do not matter here.
void MainExecutive::CmdVoicePlay2() {
    int32_t voice = NextNumber();
    TextWin.Page.VoiceId = voice;
    if (voice == -1 || VoiceSuppressedNow(*this)) return;
    Audio.VoiceSuppressed = 0;
    if (LoadVoice(*this, voice) != VoiceReady) return;
    const int32_t ducking = Audio.DuckingEnabled;
    Audio.DuckingEnabled = 0;
    Audio.PlayVoice();
    Audio.DuckingEnabled = ducking;
    // Only a voice that plays can end the hold: without a voice buffer (no
    // sound device) the script would wait for good.
    if (Audio.OneShot(Voice)) Audio.VoiceHold = 1;
}

// 99: the voice of the backlog page being browsed (with the browse index
// at -1, the newest page's); an empty message window takes that page's text.
void MainExecutive::CmdVoiceLink() { ReplayBrowsedVoice(); }

void MainExecutive::ReplayBrowsedVoice() {
    int32_t voice = TextWin.Log.BrowsedVoiceId();
    if (voice == -1 || VoiceSuppressedNow(*this)) return;
    Audio.VoiceSuppressed = 0;
    VoiceLoad load = LoadVoice(*this, voice);
    if (load == VoiceMissing) return;
    if (load == VoiceReady) Audio.PlayVoice();
    if (!TextWin.Page.PageText.empty()) return;
    TextWin.Page.PageText = TextWin.Log.BrowsedText();
    RedrawTextOverPictures();
    QueueDirtyRect(TextWin.TextRect());
}

// 46: while skipping to a choice or to unread text the operand is not read.
void MainExecutive::CmdEffectPlay() {
    if (SkipToNextChoice || SkipToUnread) return;
    int32_t n = NextNumber();
    if (n == -1) return;
    Audio.EffectId = n;
    if (Audio.EffectEnabled != 1) return;
    if (Archives.LoadSoundEffect(n, Audio.ReadBuffer) && Audio.LoadOneShot(SoundEffect)) Audio.PlaySoundEffect();
}

// 97: also when it was ducked, the music is back at its volume at once.
void MainExecutive::CmdVoiceStop() { StopVoiceAndRestoreMusic(Audio); }

// 98
void MainExecutive::CmdEffectStop() { Audio.StopSoundEffect(); }

// 114: from now on the frame step keeps it playing.
void MainExecutive::CmdLoopSoundPlay() { Audio.PlayLoopSoundEntry(EffectLoader(), NextNumber()); }

void MainExecutive::SetVoiceEnabled(int32_t on) { Audio.SetVoiceEnabled(on); }
void MainExecutive::SetEffectEnabled(int32_t on) { Audio.SetEffectEnabled(EffectLoader(), on); }
void MainExecutive::SetLoopSoundEnabled(int32_t on) { Audio.SetLoopSoundEnabled(EffectLoader(), on); }

// A click that passes the page, with the voice-skip setting on.
void MainExecutive::CutVoiceOnClick() {
    if (Audio.VoiceSkipEnabled == 1 && Audio.IsVoicePlaying()) StopVoiceAndRestoreMusic(Audio);
}

// A right click while VoicePlay2 holds the script.
void MainExecutive::CutHeldVoice() {
    if (Audio.VoiceHold == 1 && Audio.IsVoicePlaying()) StopVoiceAndRestoreMusic(Audio);
}
