/*
 * Calibrates the A6 by handing the PTW5 family's calibration a table of the A6's own choices, and
 * reads the calibration image that this needs. A6_Calibrate turns the mode into sides, and the
 * table's scan hook turns the sides back into a mode for A6_CalibrationScan. That function
 * prepares the storage, starts the scan and has A6_ReadCalibBlocks collect the bands into the
 * records and turn them the right way round. The edge, gain and white checks are the family's, run
 * with the A6's limits. Two separate requests, one of them writing a sensor line to a text file,
 * need only a scanner that is on.
 */
#include "drivers/a6/a6_calibration.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "device/usb_link.h"
#include "drivers/a6/a6_entries.h"
#include "drivers/ptw5/ptw5_band_reader.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_settings.h"
#include "drivers/shared/block_stream.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::a6 {
namespace {

using ptw5::CalibrationImages;
using ptw5::Ptw5State;
using ptw5::SheetTest;

constexpr int32_t kA6Width = 864;
constexpr uint32_t kFrontSide = 1;  // sides of the family's calibration
constexpr uint32_t kBothSides = 3;
constexpr uint32_t kFrontMode = 0;
constexpr uint32_t kBothMode = 2;
constexpr uint8_t kCalibrationThreshold = 170;

bool ServesItsModes(const Ptw5State&, uint32_t sides) {
    return sides == kFrontSide || sides == kBothSides;
}

// The second sheet test, then the configuration read and written back with both thresholds at
// 170 (stored, the cache following) when the read went through.
int SheetAndThresholds(Ptw5State& s, SheetTest& sheet) {
    if (!sheet()) return ptw5::kNoSheet;
    uint8_t rlevel = 0, speed = 0, threshold0 = 0, threshold1 = 0;
    // The four settings are written together, so the level and speed are read first and go back
    // unchanged; without a good read there is nothing valid to write beside the thresholds.
    if (ptw5::GetAdcConfig(s, rlevel, speed, threshold0, threshold1) == 0)
        ptw5::SetAdcConfig(s, rlevel, speed, kCalibrationThreshold, kCalibrationThreshold);
    return TOLMARIX_OK;
}

int ScanOfTheSides(Ptw5State& s, CalibrationImages& images, uint32_t sides) {
    return A6_CalibrationScan(s, images, sides == kBothSides ? kBothMode : kFrontMode);
}

const ptw5::CalibrationVariant kA6Calibration{
    .serves = ServesItsModes,
    .refusal = TOLMARIX_OUT_OF_RANGE,
    .prepare_pause_ms = 100,
    .before_sheet_test = nullptr,
    .closes_without_sheet = true,
    .flags_calibration = false,
    .resends_motor_speed = true,
    .before_search = SheetAndThresholds,
    .scan = ScanOfTheSides,
    .checks = kA6CalibrationChecks,
    .gain_raise = 3,
    .lower_offsets = 127,
    .status_before_store = false,
    .saves_calibration = true,
    .store_pause_ms = 0,
    .close_pause_ms = 500,
};

// The first `n` rows of a record as the A6 hands them over: the front turned by 180 degrees
// (its bytes, all rows together, in reverse order), the back flipped top to bottom.
void Orient(ScanImage& front, ScanImage* back, int32_t n) {
    // One byte is one pixel at 8 bits, so reversing the bytes turns rows and columns at once: with
    // two rows, the first pixel of row 0 becomes the last pixel of row 1.
    const size_t line = kA6Width;
    std::reverse(front.data, front.data + line * static_cast<size_t>(n));
    if (back == nullptr) return;
    // With three rows, 0 and 2 change places and 1 stays; with none, bottom starts at -1 and
    // nothing is touched.
    for (int32_t top = 0, bottom = n - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(back->data + line * static_cast<size_t>(top),
                         back->data + line * static_cast<size_t>(top + 1),
                         back->data + line * static_cast<size_t>(bottom));
}

}  // namespace

// Mode 0 becomes sides 1 and mode 2 becomes sides 3. Any other mode, 1 included, becomes 0, which
// ServesItsModes turns down.
int A6_Calibrate(uint32_t mode, uint32_t direction, uint32_t eject, A6State& a) {
    const uint32_t sides = mode == kFrontMode ? kFrontSide : mode == kBothMode ? kBothSides : 0;
    return ptw5::Calibrate(a.family, kA6Calibration, sides, direction, eject);
}

int A6_VQ_Calibration(uint32_t /*argument*/) { return A6_Calibrate(kFrontMode, 1, 1); }

int A6_CalibrationScan(Ptw5State& s, CalibrationImages& images, uint32_t mode) {
    if (g_scannerOn != 1) return TOLMARIX_DEVICE_ERROR;
    // A mode above 2 is answered with success and no scan is started.
    if (mode > kBothMode) return TOLMARIX_OK;
    // Read at 8 bits whatever the pixel code says; the storage first, so that a scan the host
    // cannot take in is never begun.
    if (!images.prepare(kA6Width, s.line_number)) return TOLMARIX_DEVICE_ERROR;
    uint16_t reply = 0;  // the device's line count, not used
    if (Cmd2_StartCalibrationScan(1, reply) != 1) return TOLMARIX_DEVICE_ERROR;
    // The reader answers 1 or 0 like the link, so its result is turned into a status here. Modes 1
    // and 2 both read two sides.
    return A6_ReadCalibBlocks(s, images, mode != kFrontMode) == 1 ? TOLMARIX_OK
                                                                  : TOLMARIX_DEVICE_ERROR;
}

int A6_ReadCalibBlocks(const Ptw5State& s, CalibrationImages& images, bool two_sided) {
    const int sides = two_sided ? 2 : 1;
    const ptw5::BandGeometry g = ptw5::BandGeometryOf(kA6Width, 0);
    const uint32_t bytes = ptw5::TransferBytes(g, sides);
    const auto transfer = shared::AllocateWorkingStorage(bytes);
    if (!transfer) return 0;
    const int32_t expected = ptw5::WholeBands(s.line_number);
    // The rows that may be stored: the line number or the lowest record height in use, whichever
    // is less, and never below 0.
    int32_t room = s.line_number;
    for (int side = 0; side < sides; ++side) room = std::min(room, images.side[side].height);
    room = std::max(room, 0);

    bool last_read = true;
    const shared::BlockSource pipe = ptw5::PipeBands({transfer.get(), bytes});
    // Wraps the pipe to clear the transfer before each read, so that a read that fails part way
    // leaves zeros after its own bytes and not lines of the band before. It also notes whether the
    // latest read went through.
    const shared::BlockSource source = [&](uint32_t n) {
        std::memset(transfer.get(), 0, bytes);
        const uint8_t* block = pipe(n);
        last_read = block != nullptr;
        return block;
    };
    int32_t taken = 0;
    const auto take = [&](const uint8_t* block) {
        // Only rows that still fit are copied: with room for 100 and 96 taken, at most 4. Later
        // bands are counted but not stored.
        const int32_t rows = std::clamp(room - taken, 0, shared::kBlockLines);
        for (int side = 0; side < sides && rows > 0; ++side)
            std::memcpy(images.side[side].data + static_cast<size_t>(taken) * g.line_bytes,
                        block + shared::kBlockStatusBytes + side * g.band_bytes,
                        static_cast<size_t>(rows) * g.line_bytes);
        taken += shared::kBlockLines;
    };
    const shared::StreamResult r = shared::ReadBlockStream(source, {bytes, expected}, take);
    // A read that failed while lines were still expected ends the image with what it brought.
    if (!last_read && r.lines < expected) take(transfer.get());

    // Whole bands are counted, so the count can pass both the expected lines and the room; the
    // least of the three is what the records really hold.
    const int32_t n = std::min({taken, expected, room});
    for (ScanImage& record : images.side) record = {kA6Width, n, 8, record.data};
    // Turned only once the row count is known, because turning unused rows along with the image
    // would bring them to the top of the front.
    Orient(images.side[0], two_sided ? &images.side[1] : nullptr, n);
    return last_read ? 1 : 0;
}

// This and the next two functions tie the family's checks to the A6's limits.
void A6_CalibFindEdges(const ScanImage& image, shared::SheetEdges::Side& edges) {
    ptw5::CalibFindEdges(image, edges, kA6CalibrationChecks);
}

int A6_CalibCheckGain(const ScanImage& image, shared::SheetEdges::Side& edges) {
    return ptw5::CalibCheckGain(image, edges, kA6CalibrationChecks);
}

int A6_CalibCheckWhite(const ScanImage& image, const shared::SheetEdges::Side& edges) {
    return ptw5::CalibCheckWhite(image, edges, kA6CalibrationChecks);
}

// Reads one line of 864 pixels and writes each as a decimal number on its own line. The device is
// asked before the path is looked at, so a null path is reported only after a good read.
int A6_DumpSensorLine(const char* path, uint32_t value) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (Cmd2_Req8F(value) != 1) return TOLMARIX_DEVICE_ERROR;
    std::array<uint8_t, kA6Width> line{};
    uint32_t moved = 0;
    // A short read counts as a failure, since its missing pixels would appear in the dump as
    // zeros.
    if (Usb_BulkReadChunked(line.data(), kA6Width, kPiece16K, &moved) != 1 || moved != kA6Width)
        return TOLMARIX_DEVICE_ERROR;
    std::string text;
    // At most three digits and a line end for each pixel, 864 * 4 = 3456 bytes.
    text.reserve(line.size() * 4);
    for (const uint8_t pixel : line) text.append(std::to_string(pixel)).push_back('\n');
    if (path == nullptr) return TOLMARIX_FILE_ERROR;
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) return TOLMARIX_FILE_ERROR;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closing comes first in the test so that it happens even after a failed write, and its result
    // counts because buffered text may reach the disk only then.
    if (std::fclose(file) == 0 && written) return TOLMARIX_OK;
    std::remove(path);  // no half-written dump is left behind
    return TOLMARIX_FILE_ERROR;
}

int A6_SendRequest99(uint32_t value) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return ptw5::StatusOf(Cmd2_Req99(value));
}

}  // namespace tolmarix::a6
