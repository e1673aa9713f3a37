// The RK220K print-head operations no export reaches: the RAM store without the canvas, the
// narrow canvas, the density and the move speeds.
#include <gmock/gmock.h>

#include "drivers/rk220k/rk220k_print_head.h"
#include "drivers/rk220k/rk220k_print_image.h"
#include "tests/drivers/rk220k_print_head/rk220k_print_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::In;
using testing::Out;
using testing::Picture;

// Calls the rk220k functions directly and checks their effect on the image record, the library's
// state and the simulated device. The store and density tests need OpenScanner first; the canvas
// test works on memory alone.
class Rk220kPrintUnreached : public testing::Rk220kPrintTest {};

TEST_F(Rk220kPrintUnreached, TheUncanvassedRamStoreSendsNoMoreThanItsRasterHolds) {
    OpenScanner();
    Picture p(8, 10, 1, 0xFF);  // mirrored to 32 dots: lines of 4 bytes, not 24
    ASSERT_EQ(rk220k::RK220K_StoreTPHImageRAM(File(p).c_str()), TOLMARIX_OK);
    // One pass is expected here, not two: 10 lines of 4 bytes, 40 in all.
    EXPECT_THAT(Sent(), ElementsAre(Out(0x92, 40, 0x8000), Out(0x96, 0x8000, 0)));
    EXPECT_EQ(Written().size(), 40u);
    EXPECT_THAT(state().ram_image_info, ElementsAre(4u, 10u));
}

TEST_F(Rk220kPrintUnreached, TheNarrowCanvasRightAlignsEachRow) {
    std::vector<uint8_t> rows = {1, 2, 3, 4, 5, 6, 7, 8};
    // The canvas needs 2 × 384 bytes and the block has 8, so image.data may point elsewhere after
    // the call. It is released with std::free at the end, hence malloc here.
    auto* data = static_cast<uint8_t*>(std::malloc(rows.size()));
    std::copy(rows.begin(), rows.end(), data);
    ScanImage image{4, 2, 8, data};
    ASSERT_EQ(rk220k::RK220K_PlaceOn384Canvas(&image), TOLMARIX_OK);
    EXPECT_EQ(image.width, 384);
    // Four pixels end at the right edge, so they start at 384 - 4 = 380; column 379 is still white
    // canvas.
    EXPECT_EQ(image.data[380], 1);
    EXPECT_EQ(image.data[383], 4);
    EXPECT_EQ(image.data[384 + 383], 8);
    EXPECT_EQ(image.data[379], 255);
    std::free(image.data);
}

TEST_F(Rk220kPrintUnreached, DensityAndMoveSpeeds) {
    auto& fw = OpenScanner();
    EXPECT_EQ(rk220k::RK220K_SetDensity(128), TOLMARIX_OUT_OF_RANGE);
    EXPECT_EQ(rk220k::RK220K_SetDensity(90), TOLMARIX_OK);
    EXPECT_EQ(g_density, 90);
    // Changed behind the library's back: 77 can then only come from the device, and the read must
    // refresh g_density too.
    fw.state.density = 77;
    uint8_t density = 0;
    EXPECT_EQ(rk220k::RK220K_GetDensity(&density), TOLMARIX_OK);
    EXPECT_EQ(density, 77);
    EXPECT_EQ(g_density, 77);
    uint32_t a = 0, b = 0;
    EXPECT_EQ(rk220k::RK220K_ReadTphMoveSpeedPair(&a, &b), TOLMARIX_OK);
    EXPECT_EQ(a, 2u);  // what the open sent
    EXPECT_EQ(b, 3u);
    // The refused 128 left no request.
    EXPECT_THAT(Sent(), ElementsAre(Out(0xC4, 90), In(0xC4, 1), In(0x5C, 4)));
    g_scannerOn = 0;
    EXPECT_EQ(rk220k::RK220K_SetDensity(90), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(rk220k::RK220K_GetDensity(&density), TOLMARIX_SCANNER_OFF);
}

}  // namespace
}  // namespace tolmarix
