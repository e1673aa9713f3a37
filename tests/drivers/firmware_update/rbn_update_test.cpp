// The ".rbn" update on every model: a whole flash image written with the device's own data area
// kept, the read-back and the write each tried five times, and the steps that stop it.
#include <algorithm>

#include "drivers/firmware_update/firmware_update_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using ::testing::ValuesIn;

using RbnUpdate = EachModel;

// The device's data area comes back (in the model's reads), takes the place of the file's bytes
// there, and the flash is erased only after the device confirmed the whole image in its buffer.
TEST_P(RbnUpdate, ImageIsWrittenWholeWithTheDevicesOwnDataArea) {
    const Bytes area = SeedDataArea();
    const Bytes image = RandomBytes(kImageEnd, 1);
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", image).c_str()), TOLMARIX_OK);

    EXPECT_EQ(Requests(), RbnRequests(kImageEnd));
    EXPECT_EQ(ReadLengths(), model().area_reads);
    Bytes expected = image;
    std::copy(area.begin(), area.end(), expected.begin() + kDataAreaAddress);
    EXPECT_EQ(Flash(0, kImageEnd), expected);
    EXPECT_EQ(memory().erases, 1);
    EXPECT_EQ(memory().finished_updates, 1);
}

// An image ending inside a block of 256 bytes: the block is filled with erased bytes.
TEST_P(RbnUpdate, ImageEndingInsideABlockIsPaddedWithErasedBytes) {
    for (const uint32_t extra : {5u, 100u}) {
        SCOPED_TRACE(extra);
        Open(model());
        memory().flash.assign(memory().flash.size(), 0x00);
        const Bytes area = SeedDataArea();
        const Bytes image = RandomBytes(kImageEnd + extra, 2 + extra);
        EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", image).c_str()), TOLMARIX_OK);
        const uint32_t padded = kImageEnd + 256;
        EXPECT_EQ(Requests(), RbnRequests(padded));
        EXPECT_EQ(ReadLengths(), model().area_reads);
        EXPECT_EQ(Flash(0, kDataAreaAddress),
                  Bytes(image.begin(), image.begin() + kDataAreaAddress));
        EXPECT_EQ(Flash(kDataAreaAddress, kDataAreaBytes), area);
        EXPECT_EQ(Flash(kImageEnd, extra), Bytes(image.begin() + kImageEnd, image.end()));
        EXPECT_EQ(Flash(kImageEnd + extra, 256 - extra), Bytes(256 - extra, 0xFF));
        EXPECT_EQ(memory().buffer[0].size(), padded);
    }
}

// The read-back of the data area is tried five times; when the checksums never agree nothing
// of the image is sent and the flash is as it was.
TEST_P(RbnUpdate, ReadBackIsTriedUpToFiveTimes) {
    for (const int damaged : {4, 5}) {
        SCOPED_TRACE(damaged);
        Open(model());
        const Bytes area = SeedDataArea();
        memory().damaged_checksums = damaged;
        const int answer = damaged < 5 ? TOLMARIX_OK : model().device_error;
        EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", RandomBytes(kImageEnd, 3)).c_str()), answer);
        const Strings requests = Requests();
        EXPECT_EQ(std::count(requests.begin(), requests.end(), Out(0x9A, 0x0000, 0x0005)),
                  std::min(damaged + 1, 5));
        EXPECT_EQ(bus.events(sim::Op::Read).size(), 5 * model().area_reads.size());
        if (answer != TOLMARIX_OK) {
            EXPECT_EQ(requests.back(), In(0x43, 4, 0x0000, 0x0005));
            EXPECT_THAT(requests, Not(Contains(StartsWith("OUT 92"))));
            EXPECT_TRUE(bus.events(sim::Op::Write).empty());
            EXPECT_EQ(memory().erases, 0);
            EXPECT_EQ(memory().programs, 0);
            EXPECT_EQ(memory().finished_updates, 0);
            EXPECT_EQ(Flash(kDataAreaAddress, kDataAreaBytes), area);
        } else {
            EXPECT_FALSE(bus.events(sim::Op::Write).empty());
            EXPECT_EQ(memory().erases, 1);
            EXPECT_EQ(memory().finished_updates, 1);
        }
    }
}

// The image's write is tried five times before the flash is erased: the read-back matches at
// once, the first writes come back damaged.
TEST_P(RbnUpdate, WriteIsTriedUpToFiveTimesBeforeTheFlashIsErased) {
    for (const int damaged : {4, 5}) {
        SCOPED_TRACE(damaged);
        Open(model());
        const Bytes before = Flash(0, kImageEnd);
        const std::string path = File("full.rbn", RandomBytes(kImageEnd, 4));
        sim::FirmwareState& state = firmware().state;
        firmware().on_in(0x43, [&state, calls = 0, damaged](const sim::Request& r,
                                                            std::span<uint8_t> reply,
                                                            uint32_t& moved) mutable {
            const uint32_t count = r.value | (r.index & 0x3FFFu) << 16;
            const auto& b = state.memory.buffer[r.index >> 14];
            Bytes bytes(count, 0);
            std::copy_n(b.begin(), std::min<size_t>(count, b.size()), bytes.begin());
            uint32_t sum = sim::CommandSetFirmware::BufferChecksum(bytes);
            if (calls > 0 && calls <= damaged) sum ^= 0x80;
            ++calls;
            for (int i = 0; i < 4; ++i) reply[i] = static_cast<uint8_t>(sum >> (8 * i));
            moved = 4;
            return true;
        });
        const int answer = damaged < 5 ? TOLMARIX_OK : model().device_error;
        EXPECT_EQ(VQ_FirmwareUpdate(path.c_str()), answer);
        const Strings requests = Requests();
        EXPECT_EQ(std::count(requests.begin(), requests.end(), Out(0x92, 0x0000, 0x000A)),
                  std::min(damaged + 1, 5));
        if (answer != TOLMARIX_OK) {
            EXPECT_EQ(requests.back(), In(0x43, 4, 0x0000, 0x000A));
            EXPECT_EQ(memory().erases, 0);
            EXPECT_EQ(Flash(0, kImageEnd), before);
        } else {
            EXPECT_EQ(requests.back(), Out(0x98));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, RbnUpdate, ValuesIn(kAllModels), ModelName);

struct RbnStep {
    const char* name;
    sim::Op op;
    uint8_t code;
    bool in;
    int nth;
    size_t requests_seen;  // the failing one included
};

void PrintTo(const RbnStep& c, std::ostream* os) { *os << c.name; }

using RbnStepFailure = EachModelAnd<RbnStep>;

// A failed request or transfer stops the update at that step; the flash is erased only when
// the programming fails, and nothing is undone then.
TEST_P(RbnStepFailure, StopsAtTheFailedStep) {
    const RbnStep& c = step();
    if (c.op == sim::Op::Control)
        FailNth(c.code, c.in, c.nth);
    else
        FailOp(c.op);
    const Bytes before = Flash(0, kImageEnd);
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", RandomBytes(kImageEnd, 7)).c_str()),
              model().device_error);
    const Strings all = RbnRequests(kImageEnd);
    EXPECT_EQ(Requests(), Strings(all.begin(), all.begin() + c.requests_seen));
    EXPECT_EQ(memory().finished_updates, 0);
    const bool erased = c.code == 0x97;
    EXPECT_EQ(memory().erases, erased ? 1 : 0);
    if (!erased) {
        EXPECT_EQ(memory().programs, 0);
        EXPECT_EQ(Flash(0, kImageEnd), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, RbnStepFailure,
    ::testing::Combine(
        ValuesIn(kAllModels),
        ::testing::Values(RbnStep{"area_address", sim::Op::Control, 0x91, false, 1, 1},
                          RbnStep{"area_load", sim::Op::Control, 0xB4, false, 1, 2},
                          RbnStep{"area_begin_read", sim::Op::Control, 0x9A, false, 1, 3},
                          RbnStep{"area_read", sim::Op::Read, 0, false, 1, 3},
                          RbnStep{"area_checksum", sim::Op::Control, 0x43, true, 1, 4},
                          RbnStep{"image_address", sim::Op::Control, 0x91, false, 2, 5},
                          RbnStep{"begin_write", sim::Op::Control, 0x92, false, 1, 6},
                          RbnStep{"bulk_write", sim::Op::Write, 0, false, 1, 6},
                          RbnStep{"image_checksum", sim::Op::Control, 0x43, true, 2, 7},
                          RbnStep{"erase", sim::Op::Control, 0x94, false, 1, 8},
                          RbnStep{"program", sim::Op::Control, 0x97, false, 1, 9})),
    ModelAndCaseName<RbnStep>);

}  // namespace
}  // namespace tolmarix::testing
