// The voice and sound-effect commands.
#include "common/ScriptException.h"
#include "executive/MainExecutive.h"

namespace {

// The command's numbers in order; a missing one is a script error. (The
// shared operand readers take this over once they are in.)
int32_t NumberOperand(MainExecutive& engine, size_t index, const char* command) {
    if (index >= engine.Operands.Numbers.size())
        throw ScriptException("%s file %d, line %d", command, engine.CurrentScene, engine.Archives.Scene().LineIndex);
    return engine.Operands.Numbers[index];
}

}  // namespace

// Plays voice v of character c with the page. The message window's parts of
// the command (the backlog's voice id, skipping its reveal, instant text)
// come with the message window.
void MainExecutive::CmdVoicePlay() {
    int32_t voice = NumberOperand(*this, 0, "VoicePlay");
    int32_t character = NumberOperand(*this, 1, "VoicePlay");
    if (SkipToNextChoice || SkipToUnread || voice == -1) return;
    if (Audio.VoiceEnabled == 0) {
        Audio.VoiceSuppressed = 1;
        return;
    }
    // A character outside the switch table has no switch to turn it off.
    if (character >= 0 && character < 24 && CharacterVoiceSwitches[character] == 0) return;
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

// While skipping to a choice or to unread text the operand is not read.
void MainExecutive::CmdEffectPlay() {
    if (SkipToNextChoice || SkipToUnread) return;
    int32_t n = NumberOperand(*this, 0, "EffectPlay");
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
