// The tile fill: copies of a tile picture cover the old screen group by
// group along diagonals, hold it covered, then go in the same order over
// the new screen. Laid out in the back buffer's own size.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "archives/LZW.h"
#include "compositor/CDraw.h"
#include "platform/Platform.h"

namespace {

constexpr int32_t kTakenMark = -9999;
constexpr int32_t kHoldPace = 500;  // ms the covered screen stays
constexpr int32_t kTilePace = 50;

}  // namespace

void CDraw::ShowWholeScreen(const CPicture& snapshot) {
    std::memcpy(Pixels, snapshot.ColourPlane.data(), size_t(ScreenWidth) * size_t(ScreenHeight) * 3);
}

int32_t CDraw::BuildTileFill(LZW& lzw, int32_t tilePicture, int32_t overlap) {
    TilePositions.clear();
    TileGroups.clear();
    TileCount = 0;
    lzw.LoadPicture(tilePicture, 0, 0);
    TilePicture = tilePicture >= 0 ? lzw.Pictures().Find(tilePicture) : nullptr;
    TilePictureNumber = tilePicture;
    const int32_t W = ScreenWidth, H = ScreenHeight;
    if (!TilePicture) return 0;
    const int32_t w = TilePicture->Width, h = TilePicture->Height;
    // A tile that the overlap eats up, or one larger than the screen, can
    // lay out no grid.
    if (w <= 0 || h <= 0 || w > W || h > H || overlap >= w || overlap >= h) return 0;
    int32_t cols = W / (w - overlap), rows = H / (h - overlap);
    if (cols <= 0 || rows <= 0) return 0;
    TileStepX = W / cols;
    TileStepY = H / rows;
    double dx = W % w, dy = H % h;
    if (dx != 0) {
        dx /= cols;
        ++cols;
    }
    if (dy != 0) {
        dy /= rows;
        ++rows;
    }
    TileCount = cols * rows;
    // Row by row; column 0 is the rightmost tile.
    std::vector<ObjectPosition> work;
    work.reserve(size_t(TileCount));
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j)
            work.push_back({int32_t(std::trunc(double(W - j * TileStepX - w) + j * dx)),
                            int32_t(std::trunc(double(i) * TileStepY - i * dy))});
    const int64_t n = int64_t(work.size());
    // Diagonal s visits indices s - 1, then every (cols - 1) further, s of
    // them in all. Small grids go on until every tile had its diagonal (a
    // tile never visited would leave the screen uncovered); on larger ones
    // the later diagonals find every tile taken and add no group.
    const int64_t diagonals = std::max<int64_t>(int64_t(rows - 1) * cols - 1, n);
    for (int64_t s = 1; s <= diagonals; ++s) {
        int32_t count = 0;
        for (int64_t k = 0, j = s - 1; k < s; ++k, j += cols - 1) {
            if (j >= n || j < 0) continue;
            ObjectPosition& at = work[size_t(j)];
            if (at.x == kTakenMark && at.y == kTakenMark) continue;
            TilePositions.push_back(at);
            at = {kTakenMark, kTakenMark};
            ++count;
        }
        if (count != 0) TileGroups.push_back(count);
    }
    return int32_t(TileGroups.size());
}

void CDraw::StepTileFill(LZW& lzw) {
    const int32_t G = int32_t(TileGroups.size());
    const int32_t s = ++TransitionStep;
    auto end = [&] {
        TransitionActive = 0;
        TileFillRunning = 0;
        if (TilePictureNumber >= 0) lzw.ReleasePicture(TilePictureNumber);
        TilePicture.reset();
        TilePictureNumber = -1;
        Clip.Clear();
        SetWholeScreenChange(0);
        ZoomRunning = 0;
    };
    if (G <= 0 || !TilePicture || !Pixels || !WholeScreenSnapshots()) {
        CopyIncoming();
        end();
        return;
    }
    int32_t from = 0, to = s;  // the groups drawn: [from, to)
    if (s >= G) {
        Pace = s == G ? kHoldPace : kTilePace;
        ShowWholeScreen(*IncomingSnapshot);
        from = s - G;
        to = G;
    } else {
        ShowWholeScreen(*OutgoingSnapshot);
    }
    // The positions of the groups before `from` are skipped over.
    size_t position = 0;
    for (int32_t g = 0; g < from; ++g) position += size_t(TileGroups[size_t(g)]);
    CPicture& tile = *TilePicture;
    for (int32_t g = from; g < to; ++g)
        for (int32_t k = 0; k < TileGroups[size_t(g)] && position < TilePositions.size(); ++k, ++position) {
            const ObjectPosition at = TilePositions[position];
            tile.X = at.x;
            tile.Y = at.y;
            tile.Rect = PictureRect{at.x, at.y, at.x + tile.Width, at.y + tile.Height, {0, 0, 0}};
            tile.Drawn = 0;
            DrawPicture(tile);
        }
    if (s >= 2 * G) end();
}

void CDraw::TickTileFill(LZW& lzw) {
    const uint32_t now = platform::GetTickCount();
    ElapsedTicks = now - LastStepTick;
    if (int64_t(ElapsedTicks) <= int64_t(Pace)) {
        platform::Sleep(1);
        return;
    }
    StepTileFill(lzw);
    LastStepTick = platform::GetTickCount();
    ElapsedTicks = LastStepTick - now;
}
