// What the simulated bus saw, in order: every request, transfer, open, close, marker and sleep.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolmarix::sim {

// A vendor control request as the device receives it.
struct Request {
    uint8_t request_type = 0;
    uint8_t request = 0;
    uint16_t value = 0;
    uint16_t index = 0;
    uint16_t length = 0;

    bool in() const { return (request_type & 0x80) != 0; }
};

enum class Op {
    Control,
    Read,
    Write,
    Open,
    Close,
    Descriptor,
    PipeConfiguration,
    MarkerCreate,
    MarkerClose,
    Sleep,
};

struct Event {
    Op op = Op::Control;
    int device = -1;          // index of the device on the bus, -1 where none
    Request request;          // Control
    int pipe = -1;            // Read, Write, Open, Close: pipe index, -1 for the control channel
    uint32_t length = 0;      // Read, Write: bytes asked for; Sleep: milliseconds
    uint32_t moved = 0;       // Control, Read, Write: bytes moved
    bool ok = false;
    std::vector<uint8_t> data;  // Control IN: the reply sent; Write: the bytes written
    std::string name;         // Open, MarkerCreate: the name asked for
    uint32_t at_ms = 0;       // virtual time when it happened
};

}  // namespace tolmarix::sim
