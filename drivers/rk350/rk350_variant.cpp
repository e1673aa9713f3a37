// The RK350's own description: its per-firmware resolution table and what it sends where the
// family's drivers differ.
#include "drivers/rk350/rk350_variant.h"

#include "device/usb_link.h"
#include "drivers/rk350/rk350_firmware_groups.h"
#include "drivers/rk350/rk350_print.h"

namespace tolmarix::rk350 {
namespace {

constexpr uint32_t kStatusBit12 = 1u << 12;
constexpr uint32_t kStatusBits22To26 = 0x1Fu << 22;

// Rows by firmware group, columns 100, 200 and 300 DPI.
constexpr ResolutionRow kGroupA[3] = {
    {100, 240, 8, 10, {192, 224}}, {180, 220, 8, 10, {320, 320}}, {240, 220, 6, 10, {512, 416}}};
// Fields run LED, threshold, motor speed, HDelay, margins. The 100 DPI row differs from the 200
// DPI one only in its second margin.
constexpr ResolutionRow kGroupBFromF113[3] = {
    {180, 220, 6, 15, {0, 256}}, {180, 220, 6, 15, {1, 320}}, {240, 220, 6, 15, {5, 512}}};
constexpr ResolutionRow kGroupBBelowF113[3] = {
    {100, 240, 8, 14, {0, 256}}, {180, 220, 8, 14, {1, 320}}, {240, 220, 6, 15, {5, 512}}};
// The margins of group B below 0xF113 while a use option is set.
constexpr std::array<uint16_t, 2> kUseOptionMargins[3] = {{1, 100}, {8, 256}, {12, 448}};

// Anything other than 100 or 200 lands in the 300 DPI column, so callers have to reject other
// resolutions beforehand.
size_t Column(int dpi) { return dpi == 100 ? 0 : dpi == 200 ? 1 : 2; }

ResolutionRow Rk350ResolutionRow(const Rk350State& s, int dpi) {
    const size_t column = Column(dpi);
    switch (ResolutionGroupOf(s.version_word)) {
        case ResolutionGroup::A: return kGroupA[column];
        case ResolutionGroup::BFromF113: return kGroupBFromF113[column];
        // Leaves the switch instead of returning, because this group's row may still need its
        // margins replaced.
        case ResolutionGroup::BBelowF113: break;
    }
    ResolutionRow row = kGroupBBelowF113[column];
    // Changes a copy, so the table stays intact. At 200 DPI the margins go from {1, 320} to {8,
    // 256} while LED, thresholds, motor speed and HDelay stay. Only the option's first value is
    // tested.
    if (s.use_option[0] != 0) row.margins = kUseOptionMargins[column];
    return row;
}

}  // namespace

// The header's extern declaration gives this const object external linkage, so the entries in
// other sources can use it. Eject mode 2 selects the table's own column with no factor, and the
// motor speed code is written back after each sheet. The designated initialisers must stay in
// Variant's declaration order.
const Variant kRk350Variant{
    .resolution_row = Rk350ResolutionRow,
    .has_speed_code = true,
    .open_motor_speed = std::nullopt,
    .status_bits = kStatusBit12 | kStatusBits22To26,
    .pixel_size_is_code = false,
    .eject_speed_mode = 2,
    .eject_restores_speed = true,
    .set_pixel_size_name = "RK350_VQ_PixelDataSize",
    .get_pixel_size_name = "RK350_VQ_GetPixelDataSize",
    .scan_buf_name = "RK350_VQ_ScanBuf",
    .read_chunk = [](void* buffer, uint32_t length, uint32_t* moved) {
        return Usb_BulkReadSingle(buffer, length, moved);
    },
    .receive_in_record = false,
    .prepare_head_for_scan = RK350_PrepareHead,
};

}  // namespace tolmarix::rk350
