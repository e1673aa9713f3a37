// The marker stream read from the pipe as the device sends it: where the image ends, what is
// kept of the last chunk, what is read and dropped beyond the capacity, and the streams that
// fail, stop, overrun or stall.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "drivers/rk220k/marker_stream.h"
#include "tests/drivers/rk220k_colour/colour_fixture.h"

namespace tolmarix::rk220k {
namespace {

using testing::Bytes;

// 65024 bytes, as the capacity test shows: a capacity of 100000 leaves 34976 after one chunk. The
// counts of rows and chunks in these tests follow from it.
constexpr uint32_t C = kChunkBytes;

// A chunk of `fill` bytes, ending with the marker when asked.
Bytes Chunk(uint8_t fill, bool marker = false) {
    Bytes chunk(C, fill);
    // The marker takes the place of the last four fill bytes, so the chunk keeps its length.
    if (marker) std::copy(kScanEndMarker.begin(), kScanEndMarker.end(), chunk.end() - 4);
    return chunk;
}

// Queues the chunks as one run of bytes; the reader finds their borders again by its own read
// length.
Bytes Join(std::initializer_list<Bytes> chunks) {
    Bytes all;
    for (const Bytes& c : chunks) all.insert(all.end(), c.begin(), c.end());
    return all;
}

// Reads with a bound and a limit far above what most tests send, so that a test meets the one it
// sets itself. The eight spare bytes of 0xEE show a write past the capacity. No value means that
// the stream failed, which differs from a good read of 0 bytes.
class MarkerStream : public testing::ColourPipeTest {
protected:
    std::optional<uint64_t> Read(uint64_t capacity, uint64_t bound = 10000, uint64_t limit = 100) {
        buffer.assign(capacity + 8, 0xEE);
        MarkerStreamRead request;
        request.capacity = capacity;
        request.chunk_bound = bound;
        request.chunk_limit = limit;
        return ReadMarkerStream(request, buffer.data());
    }
    Bytes buffer;
};

TEST_F(MarkerStream, EndsWithTheChunkWhoseLastFourBytesAreTheMarkerAndClearsThem) {
    Send(Join({Chunk(1), Chunk(2), Chunk(3, true), Chunk(9, true)}));  // then the next scan
    // The four marker bytes count towards the length although they are cleared to zero.
    EXPECT_EQ(Read(10 * C), 3 * C);
    EXPECT_EQ(buffer[C], 2);
    EXPECT_EQ(buffer[3 * C - 5], 3);
    EXPECT_EQ(Bytes(buffer.begin() + 3 * C - 4, buffer.begin() + 3 * C), Bytes(4, 0));
    // Reading stops at the marker, so the chunk after it stays queued for the next read.
    EXPECT_EQ(Left(), C);
}

TEST_F(MarkerStream, TheMarkerCountsOnlyInTheLastFourPlacesOfAChunk) {
    Bytes early = Chunk(1);
    // The marker fills places C - 5 to C - 2 and a fill byte follows it, so the last four bytes do
    // not match.
    std::copy(kScanEndMarker.begin(), kScanEndMarker.end(), early.end() - 5);
    Bytes split_a = Chunk(2), split_b = Chunk(3, true);
    // The first half ends one chunk and the second half starts the next. Each chunk is judged
    // alone, so the two halves never make a marker, and the third chunk ends the image by its own.
    std::copy(kScanEndMarker.begin(), kScanEndMarker.begin() + 2, split_a.end() - 2);
    std::copy(kScanEndMarker.begin() + 2, kScanEndMarker.end(), split_b.begin());
    Send(Join({early, split_a, split_b}));
    EXPECT_EQ(Read(10 * C), 3 * C);
    EXPECT_EQ(buffer[C - 2], 0x55);      // a marker five bytes from the end stays data
    EXPECT_EQ(buffer[2 * C - 2], 0xB9);  // so does its half at the end of a chunk
}

// The first chunk fits whole and 34976 bytes of the second fill the rest, up to index 99999. The
// marker lies beyond the capacity, yet it is still seen and the read succeeds.
TEST_F(MarkerStream, TheLastChunkGivesOnlyTheCapacityLeft) {
    Send(Join({Chunk(1), Chunk(2, true)}));
    EXPECT_EQ(Read(100000), 100000u);
    EXPECT_EQ(buffer[C + 34975], 2);
    EXPECT_EQ(buffer[100000], 0xEE);  // nothing beyond the capacity
    EXPECT_EQ(Left(), 0u);
}

// Chunk 2 is the first without full room. As it has no marker, none of it is kept, though 34976
// bytes would fit, and the result is one chunk. Chunks 3 and 4 are then read and dropped, so that
// the pipe stands at the start of the next scan.
TEST_F(MarkerStream, ALastChunkWithoutTheMarkerIsDroppedAndTheScanReadToItsMarker) {
    Send(Join({Chunk(1), Chunk(2), Chunk(3), Chunk(4, true), Chunk(9, true)}));
    EXPECT_EQ(Read(100000), uint64_t{C});
    EXPECT_EQ(buffer[C], 0xEE);  // chunk 2 is not kept
    EXPECT_EQ(Left(), C);        // the next scan's chunk stays
}

// A bound of 1 allows one full chunk, and the last chunk adds one at most. Two chunks are placed
// although the capacity has room for five.
TEST_F(MarkerStream, AChunkBoundEndsTheFullChunksAndTheLastPlacesAtMostAChunk) {
    Send(Join({Chunk(1), Chunk(2, true)}));
    EXPECT_EQ(Read(5 * C, 1), 2 * C);
    EXPECT_EQ(buffer[2 * C], 0xEE);
}

TEST_F(MarkerStream, ACapacityUnderOneChunkReadsOneChunkAndKeepsWhatFits) {
    struct Case {
        const char* what;
        uint64_t capacity;
        bool marker;
        std::optional<uint64_t> placed;
    };
    // A chunk is read even with no room at all, so that its marker leaves the pipe.
    const Case cases[] = {{"no capacity", 0, true, 0}, {"part of a chunk", 1000, true, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bytes left by the case before would shift the chunk borders of this one.
        device().clear_queue(device().pipe_of(0x82));
        Send(Chunk(5, c.marker));
        EXPECT_EQ(Read(c.capacity), c.placed);
        EXPECT_EQ(Left(), 0u);
    }
}

TEST_F(MarkerStream, AFailedReadEndsTheImageOnlyWhenItsChunkEndsWithTheMarker) {
    struct Case {
        const char* what;
        int failing_read;
        bool failing_chunk_has_marker;
        std::optional<uint64_t> placed;
    };
    // With room for 2 * C + 100, reads 1 and 2 are full chunks and read 3 is the last. A failed
    // full chunk still ends the image when it holds the marker. The last chunk gets no such
    // allowance: chunk 3 carries the marker and its failed read fails the stream.
    const Case cases[] = {
        {"second full chunk fails", 2, false, std::nullopt},
        {"second full chunk fails with the marker", 2, true, 2 * C},
        {"the last chunk fails", 3, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device().clear_queue(device().pipe_of(0x82));
        bus.clear_faults();
        Send(Join({Chunk(1), Chunk(2, c.failing_chunk_has_marker), Chunk(3, true)}));
        // The device delivers the whole chunk and reports failure.
        bus.inject({.match = {.op = sim::Op::Read}, .nth = c.failing_read,
                    .action = sim::FaultAction::PartialFail, .bytes = C});
        EXPECT_EQ(Read(2 * C + 100), c.placed);
    }
}

TEST_F(MarkerStream, AStreamThatStopsBeforeItsMarkerFails) {
    struct Case {
        const char* what;
        uint64_t capacity;
    };
    // The pipe runs dry among the full chunks, at the last chunk, and while the rest is dropped.
    const Case cases[] = {{"full chunks", 10 * C}, {"last chunk", 2 * C + 100}, {"dropping", C}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device().clear_queue(device().pipe_of(0x82));
        Send(Join({Chunk(1), Chunk(2)}));
        EXPECT_EQ(Read(c.capacity), std::nullopt);
    }
}

// The limit counts the dropped chunks too: two full ones, the last and five dropped make 8 reads,
// leaving 4 of the 12 chunks queued.
TEST_F(MarkerStream, AStreamBeyondTheChunkLimitOverrunsAndStopsBeingRead) {
    for (int i = 0; i < 12; ++i) Send(Chunk(static_cast<uint8_t>(i)));
    EXPECT_EQ(Read(2 * C, 10000, 8), std::nullopt);
    EXPECT_EQ(PipeReads(), 8u);
    EXPECT_EQ(Left(), 4 * C);
}

TEST_F(MarkerStream, AChunkThatTakesLongerThanTheStallTimeStopsTheStream) {
    struct Case {
        uint32_t chunk_ms;
        bool read;
    };
    // The limit itself still passes. It holds for each chunk and not for the sum, since three
    // chunks at exactly the stall time are read.
    const Case cases[] = {{kChunkStallMs, true}, {kChunkStallMs + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk_ms);
        device().clear_queue(device().pipe_of(0x82));
        firmware().chunk_ms = c.chunk_ms;
        Send(Join({Chunk(1), Chunk(2), Chunk(3, true)}));
        EXPECT_EQ(Read(10 * C).has_value(), c.read);
    }
}

TEST_F(MarkerStream, ChunksAreSingleReadsOfAWholeChunkWithoutThePresenceSearch) {
    Send(Join({Chunk(1), Chunk(2), Chunk(3, true)}));
    const uint64_t searches = bus.enumerations();
    // The third read asks for a whole chunk although just 100 of its bytes are kept.
    ASSERT_EQ(Read(2 * C + 100), 2 * C + 100);
    EXPECT_EQ(bus.enumerations(), searches);
    const auto reads = bus.events(sim::Op::Read);
    ASSERT_EQ(reads.size(), 3u);
    for (const auto& r : reads) EXPECT_EQ(r.length, C);
}

TEST(LongestScan, CoversTenThousandLinesOfThreeRowsAndTheMarkersChunk) {
    // For 1728 columns the 51840000 bytes need 798 chunks, rounded up, and the marker's chunk
    // makes 799. A width of zero leaves that one alone.
    EXPECT_EQ(LongestScanChunks(1728), (30000ull * 1728 + C - 1) / C + 1);
    EXPECT_EQ(LongestScanChunks(0), 1u);
}

}  // namespace
}  // namespace tolmarix::rk220k
