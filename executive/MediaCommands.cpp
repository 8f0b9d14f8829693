// Music files and movies played by path: the four commands, the click that
// closes a movie, and the music file's loop in the keyframe mode.
#include "executive/MainExecutive.h"

void MainExecutive::CmdBgmFilePlay() { Audio.BgmFilePlay(NextNumber(), ScriptSkipping()); }

void MainExecutive::CmdBgmFileStop() { Audio.BgmFileStop(); }

void MainExecutive::CmdBgmFileFade() { Audio.BgmFileFade(KeySkipActive != 0 || SkipToUnread != 0); }

// The script waits while the movie plays. An end mode other than 0, 1 or 2
// is taken as 1, so that a click always ends such a movie.
void MainExecutive::CmdMoviePlay() {
    const int32_t movie = NextNumber();
    int32_t mode = NextNumber();
    if (movie == -1 || SkipToUnread) return;
    if (mode < 0 || mode > 2) mode = 1;
    const platform::Rect rect = MovieRectangle();
    if (Movie.Open(movie, MainWindowHandle, rect.left, rect.top, rect.Width(), rect.Height()) != 1) return;
    MovieWaitActive = 1;
    Movie.MovieEndMode = mode;
}

// The game area, or in software full screen the stretched game image.
platform::Rect MainExecutive::MovieRectangle() const {
    const bool softwareFullScreen = FullScreenSetting && SoftwareScalingSetting && *FullScreenSetting == 1 &&
                                    *SoftwareScalingSetting == 1;
    if (softwareFullScreen)
        return {Draw.OutputX, Draw.OutputY, Draw.OutputX + Draw.OutputWidth, Draw.OutputY + Draw.OutputHeight};
    return {0, 0, Draw.ScreenWidth, Draw.ScreenHeight};
}

void MainExecutive::CloseMovieOnClick() {
    if (!MovieWaitActive || Movie.Playing != 1) return;
    if (Movie.MovieEndMode != 1 && Movie.MovieEndMode != 2) return;
    Movie.Close();
    MovieWaitActive = 0;
}

// The keyframe mode's step: a music file at its end loops.
void MainExecutive::PollMediaMusicEnd() { Audio.LoopMediaBgmAtEnd(); }
