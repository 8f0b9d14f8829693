#pragma once
// The one walk over the shown layers, shared by the redraws, the removals
// and the commit. Included by the compositor's own sources only.
#include "compositor/CDraw.h"

// One pass over the map in key order from layer 0 to LayerCount - 1: the
// cost follows the entries, not the layer numbers, so a huge layer count
// from the data costs nothing. Each entry's layer is tested (which sets the
// grey flag for it); afterwards the flag is what testing every layer up to
// LayerCount - 1 would leave.
template <typename Visit>
void CDraw::WalkShownLayers(Visit visit) {
    auto it = Layers.lower_bound(0);
    while (it != Layers.end() && it->first < LayerCount) {
        if (IsLayerHidden(it->first)) {
            ++it;
            continue;
        }
        it = visit(it);
    }
    if (LayerCount > 0) UpdateGreyFlag(LayerCount - 1);
}
