// The USB link: the only path between the library and the scanner.
//
// Every operation answers 1 for success and 0 for failure (Usb_Open also 2: the device is in use
// by another process). Vendor requests and the chunked pipe transfers first look for a present
// device with the vendor-id text and fail without sending anything when there is none.
#pragma once

#include <cstdint>
#include <string>

namespace tolmarix {

inline constexpr char kVendorIdText[] = "VID_5A3C";
inline constexpr char kMarkerName[] = "Tolmarix_total";
inline constexpr uint8_t kBulkInAddress = 0x82;
inline constexpr uint8_t kBulkOutAddress = 0x02;
inline constexpr uint32_t kPiece16K = 16384;
inline constexpr uint32_t kPiece32K = 32768;
inline constexpr uint32_t kPieceLarge = 65024;
inline constexpr int kMaxPipes = 8;

// The 8-byte device descriptor.
struct DeviceDescriptor {
    uint16_t usVendorId = 0;
    uint16_t usProductId = 0;
    uint16_t usBcdDevice = 0;
    uint16_t usLanguageId = 0;
};

struct PipeInfo {
    uint16_t MaximumPacketSize = 0;
    uint8_t EndpointAddress = 0;
    uint8_t Interval = 0;
    uint32_t PipeType = 0;
};

// The 68-byte pipe configuration; NumberOfPipes is as the device reported it.
struct PipeConfiguration {
    uint32_t NumberOfPipes = 0;
    PipeInfo Pipe[kMaxPipes];
};

int Usb_Open();
int Usb_Close();
int Usb_IsOpen();
int Usb_FindDevice();
int Usb_GetDeviceDescriptor(DeviceDescriptor& descriptor);
int Usb_GetPipeConfiguration(PipeConfiguration& configuration);

// IN requests: bytes the device did not send are zero on return (all of them after a failure);
// `moved`, when given, receives the count the device sent.
int Usb_VendorRequestIn(uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                        void* buffer, uint32_t* moved = nullptr);
int Usb_VendorRequestOut(uint8_t request, uint16_t value, uint16_t index, uint16_t length = 0,
                         void* buffer = nullptr);

// Pipe handles for the single transfers.
void* Usb_BulkInHandle();
void* Usb_BulkOutHandle();

// Reads: bytes not delivered are zero on return; `moved` receives the count delivered.
int Usb_WriteOnce(void* pipe, const void* buffer, uint32_t length);
int Usb_ReadOnce(void* pipe, void* buffer, uint32_t length, uint32_t* moved = nullptr);
int Usb_BulkWrite(const void* buffer, uint32_t length);
int Usb_BulkRead(void* buffer, uint32_t length, uint32_t* moved = nullptr);
int Usb_BulkRead16K(void* buffer, uint32_t length, uint32_t* moved = nullptr);
int Usb_BulkRead32K(void* buffer, uint32_t length, uint32_t* moved = nullptr);
int Usb_BulkReadLarge(void* buffer, uint32_t length, uint32_t* moved = nullptr);
int Usb_BulkReadChunked(void* buffer, uint32_t length, uint32_t piece, uint32_t* moved = nullptr);
int Usb_BulkReadSingle(void* buffer, uint32_t length, uint32_t* moved = nullptr);

// The upper-cased path of the last device the search matched.
const std::string& Usb_DevicePath();

// Closes whatever the link holds and forgets it (tests only).
void Usb_ResetForTests();

}  // namespace tolmarix
