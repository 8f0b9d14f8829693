#include "sound/Sound.h"

Sound::Sound() = default;
Sound::~Sound() = default;

// The saved sound state comes with the sound commands.
void Sound::SaveState() { BeginWrite(); }
void Sound::LoadState() { BeginRead(); }

// The sound device comes with the one-shot sounds.
void Sound::CreateDevice(uintptr_t) {}
int Sound::Update() { return 0; }
void Sound::ShutdownAll() {}
void Sound::CreateChannels(int count) { ChannelCount = count; }
