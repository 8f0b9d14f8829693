// Animation definitions and their runs: starting a run from an object's
// animated cel, and advancing one layer of a run by the frame time.
#include <algorithm>
#include <cstdint>

#include "archives/LZW.h"
#include "common/RandomGenerator.h"
#include "compositor/CDraw.h"
#include "compositor/Geometry.h"

namespace {

enum AnimationCommand : int32_t {
    AnimShow = 1,
    AnimRepeat = 2,
    AnimRandomWait = 3,
    AnimJump = 4,
    AnimSkip = 5,
    AnimWait = 6,
    AnimRandomShow = 9,
    AnimHold = 10,
};

// An AnimShow of this duration shows its picture for good.
constexpr int32_t kHoldDuration = -9999;
// Unrolled repeats stop growing a run at this many commands, all of its
// layers together (a short definition can ask for any number of layers).
constexpr size_t kMaxUnrolledCommands = 65536;

// A random duration: v below the modulus, raised by the lower bound when v
// is below it. A modulus of 0 or below gives v = 0.
int32_t DrawDuration(RandomGenerator& random, int32_t lower, int32_t modulus) {
    const int32_t v = modulus > 0 ? int32_t(random.NextBelow(uint32_t(modulus))) : 0;
    return v < lower ? SaturatedSum(v, lower) : v;
}

// A command index moved by a jump or repeat distance, as int64 so that no
// distance overflows; the callers treat anything outside the list alike.
int64_t Moved(int32_t index, int32_t distance) { return int64_t(index) + distance; }

bool ShowsPicture(int32_t type) { return type == AnimShow || type == AnimRandomShow || type == AnimHold; }

// One layer's list as the run holds it: offsets applied, repeats unrolled,
// random waits drawn; at most `budget` commands, which it uses up.
std::vector<AnimationDataFrame> BuildLayer(std::vector<AnimationDataFrame> w, ObjectPosition at,
                                           RandomGenerator& random, size_t& budget) {
    std::vector<AnimationDataFrame> list;
    int32_t r = 0;
    while (r < int32_t(w.size()) && list.size() < budget) {
        AnimationDataFrame c;
        c.Assign(w[size_t(r)]);
        switch (c.Type) {
            case AnimShow:
                c.X = SaturatedSum(c.X, at.x);
                c.Y = SaturatedSum(c.Y, at.y);
                if (c.Count == kHoldDuration) c.Type = AnimHold;
                break;
            case AnimRepeat:
                // A negative count is no repeat at all.
                if (c.Count > 0) {
                    c.Count -= 1;
                    w[size_t(r)] = c;
                    r = int32_t(std::clamp<int64_t>(Moved(r, c.Picture), -1, int64_t(w.size())));
                }
                break;
            case AnimRandomWait: c.Count = DrawDuration(random, c.X, c.Y); break;
            case AnimRandomShow:
                c.X = SaturatedSum(c.X, at.x);
                c.Y = SaturatedSum(c.Y, at.y);
                break;
            default: break;
        }
        list.push_back(c);
        r += 1;
    }
    budget -= list.size();
    return list;
}

}  // namespace

void DisplayObject::StartAnimationForKeyframes(RandomGenerator& random) {
    Run.PreviousEndPicture = Run.EndPicture;
    StartRun(random, {0, 0});
}

AnimationDataFrame AnimationRun::StepLayer(int32_t elapsedMs, RandomGenerator& random, int32_t layer) {
    return Advance(elapsedMs, random, layer);
}

void DisplayObject::StartAnimation(RandomGenerator& random) { StartRun(random, StatePosition(State)); }

void DisplayObject::StartRun(RandomGenerator& random, ObjectPosition at) {
    const AnimationData* data = CurrentAnimation();
    Run.Layers.clear();
    Run.Pictures.clear();
    Run.CommandIndex.clear();
    Run.Elapsed.clear();
    Run.LatchedPicture.clear();
    Run.BeginFlag.clear();
    Run.LatchedPositions.clear();
    if (!data) return;
    size_t budget = kMaxUnrolledCommands;
    for (const auto& layer : data->Layers) {
        if (budget == 0) break;
        Run.Layers.push_back(BuildLayer(layer, at, random, budget));
        Run.CommandIndex.push_back(0);
        Run.Elapsed.push_back(0);
        Run.LatchedPicture.push_back(-1);
        Run.BeginFlag.push_back(1);
        Run.LatchedPositions.push_back(at);
    }
    Run.LayerCount = int32_t(Run.Layers.size());
    Run.StartPicture = data->StartPicture;
    Run.EndPicture = data->EndPicture;
    Run.BasePicture = data->BasePicture;
    CollectAnimationPictures();
}

void DisplayObject::CollectAnimationPictures() {
    Run.Pictures.clear();
    for (const auto& layer : Run.Layers)
        for (const AnimationDataFrame& c : layer) {
            // Jump and repeat distances are no pictures.
            if (!ShowsPicture(c.Type) || c.Picture <= 0) continue;
            if (std::find(Run.Pictures.begin(), Run.Pictures.end(), c.Picture) == Run.Pictures.end())
                Run.Pictures.push_back(c.Picture);
        }
}

AnimationDataFrame AnimationRun::Advance(int32_t elapsedMs, RandomGenerator& random, int32_t i) {
    AnimationDataFrame none;
    if (i < 0 || i >= int32_t(Layers.size()) || size_t(i) >= CommandIndex.size() || size_t(i) >= Elapsed.size() ||
        size_t(i) >= LatchedPicture.size() || size_t(i) >= BeginFlag.size() || size_t(i) >= LatchedPositions.size())
        return none;
    std::vector<AnimationDataFrame>& list = Layers[size_t(i)];
    const int32_t length = int32_t(list.size());
    if (length == 0) return none;
    int32_t b = CommandIndex[size_t(i)], t = Elapsed[size_t(i)], p = LatchedPicture[size_t(i)];
    if (b < 0 || b >= length) b = 0;
    int32_t& begin = BeginFlag[size_t(i)];
    AnimationDataFrame r = list[size_t(b)];
    if (begin == 1) {
        p = r.Picture;
        LatchedPositions[size_t(i)] = {r.X, r.Y};
    }
    begin = 0;
    t += elapsedMs;
    auto store = [&](int32_t index, int32_t time, int32_t picture) {
        CommandIndex[size_t(i)] = index;
        Elapsed[size_t(i)] = time;
        LatchedPicture[size_t(i)] = picture;
    };
    bool wrapped = false;
    // Jumps that cycle without reaching a timed command end the call here.
    for (int32_t budget = 2 * length + 2; budget > 0; --budget) {
        switch (r.Type) {
            case AnimShow:
                if (t < r.Count) {
                    store(b, t, p);
                    begin = 1;
                    return r;
                }
                begin = 1;
                b += 1;
                t = -1;
                break;
            case AnimRandomWait:
                if (!r.Drawn) {
                    r.Count = DrawDuration(random, r.X, r.Y);
                    r.Drawn = 1;
                    list[size_t(b)] = r;
                }
                if (t < r.Count) {
                    store(b, t, p);
                    return none;
                }
                r.Drawn = 0;
                list[size_t(b)] = r;
                b += 1;
                t = -1;
                p = -1;
                break;
            case AnimJump:
                // A jump beyond either end stops just outside it (see below).
                b = int32_t(std::clamp<int64_t>(Moved(b, r.Picture), -1, length));
                break;
            case AnimWait:
                if (t < r.Count) {
                    store(b, t, p);
                    return none;
                }
                b += 1;
                t = -1;
                p = -1;
                break;
            case AnimRandomShow:
                if (!r.Drawn) {
                    r.Count = DrawDuration(random, r.Lower, r.Upper);
                    r.Drawn = 1;
                    list[size_t(b)] = r;
                    begin = 1;
                }
                if (t < r.Count) {
                    store(b, t, p);
                    return r;
                }
                r.Drawn = 0;
                list[size_t(b)] = r;
                begin = 1;
                b += 1;
                t = -1;
                break;
            case AnimHold:
                begin = 1;
                store(b, -1, p);
                return r;
            default:  // repeats, skips and unknown types take no time
                b += 1;
                break;
        }
        // A jump before the list's start ends the list like one past its end.
        if (b >= length || b < 0) {
            begin = 1;
            if (wrapped) {
                store(0, t, p);
                return r;
            }
            b = 0;
            wrapped = true;
        }
        r = list[size_t(b)];
    }
    store(b, t, p);
    return none;
}

void CDraw::StartObjectAnimation(LZW& lzw, DisplayObject& object, int32_t& started) {
    if (object.Started == 1) {
        object.Run.SavedPositions.clear();
        object.Run.SavedCommandIndex.clear();
        object.Run.Reset();
    }
    if (!object.Animated) return;
    started = 1;
    object.StartAnimation(Random);
    for (int32_t number : object.Run.Pictures) lzw.LoadPicture(number, 0, 0);
}
