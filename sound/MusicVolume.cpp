#include "sound/Sound.h"

// The streamed music channels are not built yet: with no channel there is
// no volume to set or fade.
void Sound::SetChannelVolumes(int32_t) {}
void Sound::FadeChannelsTo(int32_t) {}
