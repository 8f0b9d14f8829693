// Animation definitions ('p') on a display object ('f'), started and run
// layer by layer for a few frames in every state, and a frame list ('c')
// loaded and advanced. Input: the three entries between separators.
#include "archives/Animation.h"
#include "archives/TableParsers.h"
#include "common/RandomGenerator.h"
#include "compositor/DisplayObject.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<fuzz::Bytes> parts = fuzz::Split(data, size, 3);

    DisplayObjectTable objectTable;
    tables::ReadDisplayObjectTable(parts[0].data(), parts[0].size(), objectTable);
    AnimationTable animationTable;
    tables::ReadAnimationTable(parts[1].data(), parts[1].size(), animationTable);
    AnimationData animation;
    animation.Take(animationTable);

    DisplayObject object;
    object.TakeTable(objectTable);
    object.Animations.assign(object.AnimationIndices.size(), &animation);
    RandomGenerator random(1);
    for (int32_t cel = 1; cel <= object.CelCount() + 1 && cel < 8; ++cel) {
        object.SelectCel(cel);
        for (int32_t state = 0; state < 3; ++state) {
            object.SetState(state);
            object.StartAnimation(random);
            for (int step = 0; step < 6; ++step)
                for (int32_t layer = 0; layer < object.Run.LayerCount && layer < 16; ++layer)
                    object.Run.Advance(step * 37, random, layer);
            object.Run.Reset();
        }
    }

    CAnimation frames;
    frames.ReadFrames(parts[2].data(), parts[2].size());
    frames.Start();
    for (int step = 0; step < 8; ++step) frames.Advance(step * 50);
    return 0;
}
