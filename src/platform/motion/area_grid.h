// Boxes sorted into the cells of a uniform grid, so that finding the boxes that may meet
// another box looks at its neighbourhood instead of at every box: trigger contacts of N
// moving areas then cost about N, not N squared.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct AreaBox {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool intersects(const AreaBox& o) const {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
};

class AreaGrid {
  public:
    // Sorts the boxes (known by their index) into cells about as large as the boxes are
    // on average; a box goes into every cell it touches.
    void build(const std::vector<AreaBox>& boxes);
    // Writes into `out` (cleared first), in increasing order and each once, the indices of
    // the boxes that share a cell with `query`: every box that meets it, and some that
    // do not.
    void near(const AreaBox& query, std::vector<int>& out);

  private:
    struct CellRange {
        int x0, y0, x1, y1;
    };
    CellRange cellsOf(const AreaBox& b) const;
    int cellIndex(float v, float origin, int count) const;

    float originX_ = 0, originY_ = 0, cell_ = 1;
    int columns_ = 1, rows_ = 1;
    std::vector<int> start_;  // per cell, where its entries begin in items_ (one more at the end)
    std::vector<int> items_;
    std::vector<int> fill_;
    std::vector<uint32_t> seen_;  // per box, the last query that found it
    uint32_t query_ = 0;
};

}  // namespace platform
