/*
 * Files boxes under the cells of a uniform grid and answers which of them lie near a given box. A
 * build measures the boxes, picks a cell size from their mean size and lays the entries of all
 * cells end to end in one array, with start_ marking where each cell's run begins. A query then
 * walks the runs of the cells it touches, using per-box stamps to drop repeats. A build has to
 * come before the first query, and again whenever the boxes move.
 */
#include "platform/motion/area_grid.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool finite(const AreaBox& b) {
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) &&
           std::isfinite(b.maxY);
}

}  // namespace

// Positions off the grid go to the nearest edge cell. Boxes and queries share this mapping, and it
// never decreases as v grows, so two boxes that meet have a cell in common even outside the
// measured extent.
int AreaGrid::cellIndex(float v, float origin, int count) const {
    const float at = (v - origin) / cell_;
    // Written so that a position that is not a number lands in the first cell.
    if (!(at > 0)) return 0;
    if (at >= static_cast<float>(count)) return count - 1;
    return static_cast<int>(at);
}

AreaGrid::CellRange AreaGrid::cellsOf(const AreaBox& b) const {
    return {cellIndex(b.minX, originX_, columns_), cellIndex(b.minY, originY_, rows_),
            cellIndex(b.maxX, originX_, columns_), cellIndex(b.maxY, originY_, rows_)};
}

void AreaGrid::build(const std::vector<AreaBox>& boxes) {
    AreaBox all{0, 0, 0, 0};
    double sizes = 0;
    int counted = 0;
    for (const AreaBox& b : boxes) {
        // One infinite or NaN edge would spoil the extent and the mean size, so such a box is left
        // out of the measuring; it is still filed into cells below.
        if (!finite(b)) continue;
        if (counted == 0) all = b;
        all = {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
               std::max(all.maxY, b.maxY)};
        sizes += std::max(b.maxX - b.minX, b.maxY - b.minY);
        ++counted;
    }
    originX_ = all.minX;
    originY_ = all.minY;
    const double width = std::max(0.0f, all.maxX - all.minX);
    const double height = std::max(0.0f, all.maxY - all.minY);
    double cell = counted > 0 ? std::max(sizes / counted, 1e-3) : 1.0;
    // At most a few cells per box: more would only cost memory.
    const double most = 4.0 * static_cast<double>(boxes.size()) + 64;
    const double cells = (width / cell + 1) * (height / cell + 1);
    // Both directions grow by the square root of the excess. For 100 boxes of size 10 spread over
    // 10000 by 10000, most is 464 against about a million cells, so the cell grows to about 465
    // and the grid becomes 22 by 22.
    if (cells > most) cell *= std::sqrt(cells / most);
    cell_ = static_cast<float>(cell);
    // The cap matters for a long, thin layout, where the square root above shortens the one long
    // side too little. Positions past the last column then share it through cellIndex.
    columns_ = static_cast<int>(std::min(width / cell + 1, most));
    rows_ = static_cast<int>(std::min(height / cell + 1, most));
    columns_ = std::max(columns_, 1);
    rows_ = std::max(rows_, 1);

    // Counting sort: how many entries each cell has, where each cell's run starts, then
    // the entries.
    const size_t cellCount = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    start_.assign(cellCount + 1, 0);
    for (const AreaBox& b : boxes) {
        const CellRange r = cellsOf(b);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) ++start_[static_cast<size_t>(y) * columns_ + x + 1];
    }
    // Counts were stored one place to the right, so the running sum turns them into starts: cells
    // with 2, 0 and 3 entries give 0, 2, 2, 5.
    for (size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
    items_.resize(static_cast<size_t>(start_.back()));
    // A copy of the starts to advance while placing entries, as start_ itself must stay intact for
    // queries.
    fill_.assign(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const CellRange r = cellsOf(boxes[i]);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                items_[static_cast<size_t>(fill_[static_cast<size_t>(y) * columns_ + x]++)] =
                    static_cast<int>(i);
    }
    seen_.assign(boxes.size(), 0);
    query_ = 0;
}

void AreaGrid::near(const AreaBox& query, std::vector<int>& out) {
    out.clear();
    if (++query_ == 0) {  // wrapped round: forget the old marks
        std::fill(seen_.begin(), seen_.end(), 0);
        query_ = 1;
    }
    const CellRange r = cellsOf(query);
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) {
            const size_t cell = static_cast<size_t>(y) * columns_ + x;
            for (int k = start_[cell]; k < start_[cell + 1]; ++k) {
                const int i = items_[static_cast<size_t>(k)];
                if (seen_[static_cast<size_t>(i)] == query_) continue;
                // Stamping with the query's number spares clearing seen_ for each query; a box
                // found again in another cell is recognised by its stamp.
                seen_[static_cast<size_t>(i)] = query_;
                out.push_back(i);
            }
        }
    // Cells are visited row by row, which mixes the indices; callers rely on increasing order.
    std::sort(out.begin(), out.end());
}

}  // namespace platform
