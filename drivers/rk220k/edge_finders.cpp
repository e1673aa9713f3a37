#include "drivers/rk220k/edge_finders.h"

#include "drivers/rk220k/deskew_state.h"
#include "drivers/rk220k/raw_rows.h"

namespace tolmarix::rk220k {
namespace {

enum class Line { Row, Column };

// The index along the line of the second bright pixel met from its start (mode 1) or its end
// (mode 2); 0 when there is none, when the line lies outside the image or for any other mode.
int32_t SecondBright(const ByteRows& rows, Line line, uint32_t index, uint32_t mode,
                     int threshold) {
    const int64_t lines = line == Line::Row ? rows.rows : rows.columns;
    const int64_t length = line == Line::Row ? rows.columns : rows.rows;
    if (index >= lines || (mode != 1 && mode != 2)) return 0;
    const uint8_t* first = line == Line::Row ? rows.row(index) : rows.data + index;
    const int64_t step = line == Line::Row ? 1 : rows.stride;
    int seen = 0;
    for (int64_t k = 0; k < length; ++k) {
        const int64_t i = mode == 1 ? k : length - 1 - k;
        if (first[i * step] > threshold && ++seen == 2) return static_cast<int32_t>(i);
    }
    return 0;
}

int FindEdges(Line line, uint32_t index1, uint32_t index2, uint32_t mode, int32_t* edge1,
              int32_t* edge2, ScanImage* image) {
    if (image == nullptr || image->data == nullptr) return TOLMARIX_BMP_NO_RECORD;
    const ByteRows rows = RawRows(*image);
    const int threshold = g_rk220k_deskew.edge_threshold;
    *edge1 = SecondBright(rows, line, index1, mode, threshold);
    *edge2 = SecondBright(rows, line, index2, mode, threshold);
    return TOLMARIX_OK;
}

}  // namespace

int RK220K_FindRowEdges(uint32_t row1, uint32_t row2, uint32_t mode, int32_t* edge1,
                        int32_t* edge2, ScanImage* image) {
    return FindEdges(Line::Row, row1, row2, mode, edge1, edge2, image);
}

int RK220K_FindColumnEdges(uint32_t column1, uint32_t column2, uint32_t mode, int32_t* edge1,
                           int32_t* edge2, ScanImage* image) {
    return FindEdges(Line::Column, column1, column2, mode, edge1, edge2, image);
}

}  // namespace tolmarix::rk220k
