// The streamed-music commands, the fader's timer and the music switch.
#include <future>
#include <thread>

#include "executive/MainExecutive.h"

namespace {
int EmptyThreadProc() { return 1; }
}  // namespace

Sound::TrackLoader MainExecutive::StreamLoader() {
    return [this](int32_t track, ByteBuffer& into) { return Archives.LoadStreamMusic(track, into); };
}

void MainExecutive::UpdateFades() { Audio.UpdateFades(); }

// Track n with a cross-fade of the given milliseconds.
void MainExecutive::CmdBgmPlay() {
    int32_t track = NextNumber();
    int32_t fadeMs = NextNumber();
    Audio.BgmPlay(StreamLoader(), track, fadeMs, TextWin.SkipReveal != 0);
}

void MainExecutive::CmdBgmStop() {
    int32_t fadeMs = NextNumber();
    Audio.BgmStop(fadeMs, TextWin.SkipReveal != 0);
}

void MainExecutive::CmdBgmSwitch() { Audio.BgmSwitch(StreamLoader(), NextNumber()); }

void MainExecutive::CmdFadeWait() { WaitServicingFades(); }

// The thread returns at once; every 10 ms slice that ends before it has is
// one whole fader step.
void MainExecutive::WaitServicingFades() {
    std::packaged_task<int()> task(EmptyThreadProc);
    std::future<int> done = task.get_future();
    std::thread thread(std::move(task));
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) UpdateFades();
    thread.join();
}

void MainExecutive::SetBgmEnabled(int32_t on) { Audio.SetBgmEnabled(StreamLoader(), on); }
