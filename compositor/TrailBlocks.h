#pragma once
#include <cstdint>
#include <vector>

// The ripples move pixels within their rows one after another, in place,
// each move blending a pixel toward a source pixel: pixel `to` of the row :=
// Trail(pixel `from`, source pixel `from`) per byte, Trail(b, s) =
// (b x 200 + s x 56) >> 8. The same list of moves serves every row, and a
// move may read what an earlier one wrote, so a row is sequential; sixteen
// rows are run side by side instead (their bytes transposed so that one
// vector holds a byte of each), or, when the moves fall into few runs by one
// distance, each run is one loop along the rows: both give the same bytes as
// running the rows one by one.
namespace trailblocks {

struct Move {
    int32_t from, to;  // pixel columns, both inside the row
    bool blacken;      // instead: pixel `to` := black
};

// A pixel of another row a move blackens: the row `rows` below (above when
// negative) at the column. A pixel below is black before its row runs; one
// above, once its row has run.
struct OtherRowBlack {
    int32_t rows, column;
};

// Columns [k0, k1) whose source pixels come from the second picture (else
// the first).
struct SourceRun {
    int32_t k0, k1;
    bool second;
};

// A row's moves and where its source pixels come from, the runs in order
// covering the row.
struct RowProgram {
    std::vector<Move> moves;
    std::vector<SourceRun> sources;
    std::vector<OtherRowBlack> others;
    // Appends column k's source, extending the last run where it can.
    void AddSource(int32_t k, bool second);
};

// Runs the program on rows [0, H) of pixels (W pixels each), along the rows
// or side by side, whichever its moves make faster; the sources are
// pictures of the same size.
void RunRows(uint8_t* pixels, int32_t W, int32_t H, const RowProgram& program, const uint8_t* first,
             const uint8_t* second);
// The same side by side with AVX2 (only where the processor has it) or
// without.
void RunRowsWith(bool avx2, uint8_t* pixels, int32_t W, int32_t H, const RowProgram& program, const uint8_t* first,
                 const uint8_t* second);
// The same along the rows, four at a time, moves from consecutive columns
// by one distance run as one loop: the form for programs of long runs.
void RunRowsAlong(uint8_t* pixels, int32_t W, int32_t H, const RowProgram& program, const uint8_t* first,
                  const uint8_t* second);
// The same one row after another: the plain form, and the path on
// processors without SSE2.
void RunRowsOneByOne(uint8_t* pixels, int32_t W, int32_t H, const RowProgram& program, const uint8_t* first,
                     const uint8_t* second);

}  // namespace trailblocks
