// The voice and sound-effect commands.
#include "executive/MainExecutive.h"

namespace {
int32_t NextNumber(MainExecutive& engine) {
    engine.RequireNumber();
    return engine.Operands.Numbers.back();
}
}  // namespace

// Plays voice v of character c with the page.
void MainExecutive::CmdVoicePlay() {
    int32_t voice = NextNumber(*this);
    int32_t character = NextNumber(*this);
    TextWin.Page.VoiceId = voice;  // the backlog keeps it with the page
    if (SkipToNextChoice || SkipToUnread || voice == -1) return;
    if (Audio.VoiceEnabled == 0 || TextWin.SkipReveal) {
        Audio.VoiceSuppressed = 1;
        return;
    }
    // A character outside the switch table has no switch to turn it off.
    if (character >= 0 && character < 24 && CharacterVoiceSwitches[character] == 0) return;
    // Text shown at once: the voice starts when the page is out.
    if (TextWin.MsPerChar == 0) {
        Audio.VoiceId = voice;
        Audio.VoiceDeferred = 1;
        return;
    }
    Audio.VoiceSuppressed = 0;
    int loaded = Archives.LoadVoice(voice, Audio.ReadBuffer);
    Audio.VoiceId = voice;
    if (!loaded) {
        Audio.VoicePending = 1;
        return;
    }
    if (Audio.LoadOneShot(Voice)) {
        Audio.PlayVoice();
        Audio.VoiceLinked = 1;
    }
}

bool MainExecutive::PlayDeferredVoice() {
    Audio.VoiceDeferred = Audio.VoiceSuppressed = 0;
    if (!Archives.LoadVoice(Audio.VoiceId, Audio.ReadBuffer)) {
        Audio.VoicePending = 1;
        return false;
    }
    if (Audio.LoadOneShot(Voice)) {
        Audio.PlayVoice();
        Audio.VoiceLinked = 1;
    }
    return true;
}

// While skipping to a choice or to unread text the operand is not read.
void MainExecutive::CmdEffectPlay() {
    if (SkipToNextChoice || SkipToUnread) return;
    int32_t n = NextNumber(*this);
    if (n == -1) return;
    Audio.EffectId = n;
    if (Audio.EffectEnabled != 1) return;
    if (Archives.LoadSoundEffect(n, Audio.ReadBuffer) && Audio.LoadOneShot(SoundEffect)) Audio.PlaySoundEffect();
}

// The music comes back to its volume at once, also when it was ducked.
void MainExecutive::CmdVoiceStop() {
    Audio.StopVoice();
    Audio.SetBgmVolume(Audio.BgmVolume);
}

void MainExecutive::CmdEffectStop() { Audio.StopSoundEffect(); }
