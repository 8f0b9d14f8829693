// Loaders whose own parts are not built yet: the sound file names. Each answers "nothing read" so that the callers go on.
#include "archives/LZW.h"

int LZW::LoadMusicFileNames() { return 0; }
int LZW::LoadMovieFileNames() { return 0; }
