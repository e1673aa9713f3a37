// The colour scanner on the simulated bus with the link open, its bulk-in pipe holding what a
// test queues (marker streams from sim/scan/colour_marker_stream.h), a chunk taking as long on
// the virtual clock as the test says; and faces whose three channels differ everywhere.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "device/usb_link.h"
#include "sim/firmware/command_set1_firmware.h"
#include "sim/scan/colour_marker_stream.h"
#include "support/sim_fixture.h"
#include "tolmarix.h"

namespace tolmarix::testing {

using Bytes = std::vector<uint8_t>;

inline constexpr uint32_t kChunk = sim::kMarkerChunkBytes;

// Rows in whole transfers, the last ending with the end marker unless the shape says otherwise.
inline Bytes Chunks(const Bytes& rows, const sim::MarkerShape& shape = {}) {
    return sim::MarkerChunks(rows, shape);
}

class PacedColourFirmware : public sim::CommandSet1Firmware {
public:
    uint32_t chunk_ms = 0;  // virtual time each read of the pipe takes

    void before_read(int, uint32_t, size_t queued) override {
        if (chunk_ms != 0 && queued != 0 && device() != nullptr) device()->bus().advance(chunk_ms);
    }
};

class ColourPipeTest : public SimTest {
protected:
    ColourPipeTest() : firmware_(std::make_shared<PacedColourFirmware>()) {
        device_ = &bus.add_device();
        device_->set_model(firmware_);
        EXPECT_EQ(Usb_Open(), 1);
        bus.clear_transcript();
    }

    void Send(const Bytes& bytes) { device_->queue_in(bytes); }
    size_t Left() const { return device_->queued(device_->pipe_of(0x82)); }
    PacedColourFirmware& firmware() { return *firmware_; }
    sim::Device& device() { return *device_; }
    size_t PipeReads() const { return bus.events(sim::Op::Read).size(); }

private:
    std::shared_ptr<PacedColourFirmware> firmware_;
    sim::Device* device_ = nullptr;
};

// Channel c of pixel (x, y): a level that differs between neighbours, lines and channels, and
// crosses every threshold.
inline uint8_t Level(int channel, int x, int y) {
    return static_cast<uint8_t>(x * 5 + y * 11 + channel * 83);
}

inline sim::ColourFace PatternFace(int width, int height) {
    sim::ColourFace face;
    for (int c = 0; c < 3; ++c) {
        face.channel[static_cast<size_t>(c)] = sim::SheetFace(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) face.channel[static_cast<size_t>(c)].at(x, y) = Level(c, x, y);
    }
    return face;
}

// A record over storage of its own, with guard bytes after `bytes` that must stay untouched.
struct Record {
    static constexpr uint8_t kGuard = 0xEE;
    Record(int32_t width, int32_t height, size_t bytes, int32_t bits = 0, size_t guard = 4096)
        : storage(bytes + guard, kGuard), size(bytes) {
        image = {width, height, bits, storage.data()};
    }
    Bytes data(size_t from, size_t count) const {
        return Bytes(storage.begin() + static_cast<std::ptrdiff_t>(from),
                     storage.begin() + static_cast<std::ptrdiff_t>(from + count));
    }
    bool guard_intact() const {
        for (size_t i = size; i < storage.size(); ++i)
            if (storage[i] != kGuard) return false;
        return true;
    }
    Bytes storage;
    size_t size;
    ScanImage image;
};

// A row of 8-bit samples packed as the scans pack it: two to a byte (the first in the high
// nibble) or eight (the first in the high bit, 1 above the threshold), `bytes` long.
inline Bytes PackedRow(const Bytes& samples, int bits, uint8_t threshold, size_t bytes) {
    Bytes out(bytes, 0);
    for (size_t x = 0; x < samples.size(); ++x) {
        if (bits == 8) out[x] = samples[x];
        if (bits == 4) out[x / 2] |= (x % 2 == 0) ? (samples[x] & 0xF0) : (samples[x] >> 4);
        if (bits == 1 && samples[x] > threshold) out[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    return out;
}

// Row y of a face's channel as it was scanned: line l is the face's row height - 1 - l.
inline Bytes FaceRow(const sim::ColourFace& face, int channel, int line) {
    const sim::SheetFace& plane = face.channel[static_cast<size_t>(channel)];
    const int y = face.height() - 1 - line;
    return Bytes(plane.pixels.begin() + static_cast<std::ptrdiff_t>(y) * plane.width,
                 plane.pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * plane.width);
}

}  // namespace tolmarix::testing
