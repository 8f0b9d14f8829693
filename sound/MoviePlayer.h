#pragma once

// Plays a movie file in a child window of the main window.
class MoviePlayer {
public:
    void StopIfPlaying() {}
    // Non-zero once the movie that the script waits for has ended.
    int Poll() { return 1; }
};
