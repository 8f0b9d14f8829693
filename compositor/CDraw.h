#pragma once
#include <cstdint>

#include "common/CData.h"

// The compositor: the 24-bit back buffer with its layers, display objects,
// transitions and screen effects.
class CDraw : public CData {
public:
    CDraw();
    ~CDraw() override;

    void SaveState() override;
    void LoadState() override;

    void CreateBackBuffer(int width, int height, int layers);

    bool TransitionRunning() const { return false; }
    bool ScreenEffectRunning() const { return false; }
    bool WholeScreenChangePending() const { return wholeScreenChange_ != 0; }
    void SetWholeScreenChange(int value) { wholeScreenChange_ = value; }

private:
    int wholeScreenChange_ = 0;
};
