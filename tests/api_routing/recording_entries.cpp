// Recording stand-ins for every driver entry the interface calls. This test program defines
// them itself, so the linker never takes the library's own stand-ins or a built driver's entries
// for these names: each call is recorded with its arguments and answers kRecordedAnswer.
// A driver file that defines entries must hold nothing that the interface calls besides them.
#include "tests/api_routing/recorded_calls.h"

#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220g/rk220g_entries.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk370xe/rk370xe_entries.h"
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/a6/a6_entries.h"
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800n/lv800n_entries.h"

using tolmarix::testing::Record;

namespace tolmarix::rk220 {

// The empty braces give Record an empty argument list, so the logged Call holds the entry name and
// an empty args vector. The matching expectation is Call{"RK220_VQ_DeviceOpen", {}}; an extra
// argument on either side makes the comparison fail, because operator== compares the vectors'
// lengths too. The string is separate from the function name, so renaming an entry means changing
// both.
int RK220_VQ_DeviceOpen() { return Record("RK220_VQ_DeviceOpen", {}); }
// Logs the address held in status, not the word behind it. Nothing is read or written through the
// pointer, so the caller's variable keeps its earlier value and even a null pointer can be passed
// here.
int RK220_VQ_GetStatus(uint32_t* status) { return Record("RK220_VQ_GetStatus", {status}); }
// resolution is a signed int, so Arg widens it through int64_t: 300 is logged as 300, while -1
// becomes 0xffffffffffffffff. Streaming a Call prints hex without a prefix, so the call for 300
// reads RK220_VQ_SetImageDPI(12c).
int RK220_VQ_SetImageDPI(int resolution) { return Record("RK220_VQ_SetImageDPI", {resolution}); }
// An unsigned argument is zero-extended: 0xffffffff is logged as 0x00000000ffffffff, not as the 64
// set bits that the same pattern gives in an int parameter. The parameter type therefore decides
// which number a test must expect.
int RK220_VQ_Calibration(uint32_t side) { return Record("RK220_VQ_Calibration", {side}); }
int RK220_VQ_SetPixelDataSize(uint32_t bits) { return Record("RK220_VQ_SetPixelDataSize", {bits}); }
// The setter logs the number of bits, but this getter logs the address of the caller's variable.
// Code that reads the variable afterwards sees what it held before the call.
int RK220_VQ_GetPixelDataSize(uint32_t* bits) {
    return Record("RK220_VQ_GetPixelDataSize", {bits});
}
// The parameter list has to agree with the declaration in the driver's header. With another type
// this would either become a different overload or fail to compile, and the interface's call would
// not reach the recorder.
int RK220_VQ_SetLineNumber(uint32_t lines) { return Record("RK220_VQ_SetLineNumber", {lines}); }
int RK220_VQ_GetLineNumber(uint32_t* lines) { return Record("RK220_VQ_GetLineNumber", {lines}); }
// The path is logged as an address as well, since Arg has no string form and the characters are
// not read. Two equal strings at different addresses therefore give unequal calls, and a test has
// to compare with the very pointer that it expects to be passed on.
int RK220_VQ_Scan(const char* path, int index, int flags) {
    return Record("RK220_VQ_Scan", {path, index, flags});
}
// Has the same shape as RK220_VQ_Scan with an image pointer in first place. Once logged, both
// pointers are plain numbers, so the entry name is what tells the path variant from the image
// variant.
int RK220_VQ_ScanBuf(ScanImage* image, int index, int flags) {
    return Record("RK220_VQ_ScanBuf", {image, index, flags});
}
// The braces keep the parameter order, and args is compared position by position. Swapped paths
// show up only when the test passes two distinct pointers; the same pointer twice gives equal
// calls in both orders.
int RK220_VQ_ScanSelect(const char* path0, const char* path1, uint32_t mode) {
    return Record("RK220_VQ_ScanSelect", {path0, path1, mode});
}
int RK220_VQ_ScanSelectBuf(ScanImage* image0, ScanImage* image1, uint32_t mode) {
    return Record("RK220_VQ_ScanSelectBuf", {image0, image1, mode});
}
// mode is args[1] here, whereas the ScanSelect entries above carry it in args[2] after their two
// pointers.
int RK220_VQ_ReadScan(ScanImage* image, uint32_t mode) {
    return Record("RK220_VQ_ReadScan", {image, mode});
}
int RK220_VQ_ReadScanEndStatus(uint32_t* status) {
    return Record("RK220_VQ_ReadScanEndStatus", {status});
}
int RK220_VQ_ReadScanSelectImage(ScanImage* image, uint32_t side) {
    return Record("RK220_VQ_ReadScanSelectImage", {image, side});
}
// No byte of the buffer is filled, so its size does not matter here and a test cannot look for a
// serial in it.
int RK220_VQ_GetSerial(uint8_t* buffer) { return Record("RK220_VQ_GetSerial", {buffer}); }
// The log shows which buffer was passed, not which bytes it held. A test that cares about the
// content has to look at the buffer itself while it is still alive.
int RK220_VQ_SetSerial(uint8_t* buffer) { return Record("RK220_VQ_SetSerial", {buffer}); }
// Eject and Reject share a signature, so a call routed to the wrong one would compile and carry
// the same number. The differing names in the log are what reveal it.
int RK220_VQ_Eject(uint32_t value) { return Record("RK220_VQ_Eject", {value}); }
int RK220_VQ_Reject(uint32_t value) { return Record("RK220_VQ_Reject", {value}); }
int RK220_VQ_SetMotorDir(uint32_t direction) { return Record("RK220_VQ_SetMotorDir", {direction}); }
int RK220_VQ_GetMotorDir(uint32_t* direction) {
    return Record("RK220_VQ_GetMotorDir", {direction});
}
int RK220_VQ_GetIRSensorStatus(uint32_t* sensors) {
    return Record("RK220_VQ_GetIRSensorStatus", {sensors});
}
int RK220_VQ_FirmwareUpdate(const char* path) { return Record("RK220_VQ_FirmwareUpdate", {path}); }
// Four uint8_t parameters in a row are interchangeable to the compiler. Distinct test values such
// as 1, 2, 3, 4 are logged in that order and expose a swap, while four equal values would hide it.
// Arg widens each byte to 64 bits, so 0xff becomes 255 and is streamed as a number, not as a
// character.
int RK220_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return Record("RK220_VQ_SetAdcParam0", {gain, offset, bright, contrast});
}
// The four output addresses are logged in parameter order. With four separate variables, a test
// can check from the addresses alone that each output pointer reached its own position.
int RK220_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return Record("RK220_VQ_GetAdcParam0", {gain, offset, bright, contrast});
}
// Differs from RK220_VQ_SetAdcParam0 in one digit, which must be the same in the function name and
// in the string. A 0 left in the string would log these calls under the other entry's name and
// make a correct route look wrong.
int RK220_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return Record("RK220_VQ_SetAdcParam1", {gain, offset, bright, contrast});
}
int RK220_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return Record("RK220_VQ_GetAdcParam1", {gain, offset, bright, contrast});
}
// The log keeps no parameter names, so position is the link between number and meaning: rlevel is
// args[0], speed args[1], and the two thresholds are args[2] and args[3].
int RK220_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return Record("RK220_VQ_SetAdcConfig", {rlevel, speed, threshold0, threshold1});
}
int RK220_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                          uint8_t* threshold1) {
    return Record("RK220_VQ_GetAdcConfig", {rlevel, speed, threshold0, threshold1});
}
// A larger number is cut to eight bits by the conversion at the call, before Record sees it: 300
// arrives as 44 and is logged as 44.
int RK220_VQ_SetLedBright(uint8_t level) { return Record("RK220_VQ_SetLedBright", {level}); }
// LEDOn and LEDOff have no arguments to compare, so the name alone records which of the two was
// reached.
int RK220_VQ_LEDOn() { return Record("RK220_VQ_LEDOn", {}); }
int RK220_VQ_LEDOff() { return Record("RK220_VQ_LEDOff", {}); }
int RK220_VQ_UseSensitivity(uint32_t value) { return Record("RK220_VQ_UseSensitivity", {value}); }
int RK220_VQ_SetSensitivity(uint32_t value) { return Record("RK220_VQ_SetSensitivity", {value}); }
// The widths are mixed, four uint32_t and one uint8_t, but each takes one uint64_t slot. The list
// has five elements and side is args[4].
int RK220_VQ_SetUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint8_t side) {
    return Record("RK220_VQ_SetUserSensitivity", {a, b, c, d, side});
}
// One record mixes both kinds of argument: index is logged by value and words by address. The
// memory behind words is left as the caller had it.
int RK220_VQ_GetUserSensitivity(uint32_t index, uint32_t* words) {
    return Record("RK220_VQ_GetUserSensitivity", {index, words});
}
// prepare is logged as the full number and is not reduced to 0 or 1, so passing 2 and passing 1
// give different calls.
int RK220_VQ_IRSensorCalibration(uint32_t value, uint32_t prepare) {
    return Record("RK220_VQ_IRSensorCalibration", {value, prepare});
}
// a and b are signed, so a negative value keeps its sign when widened: -2 is logged as
// 0xfffffffffffffffe.
int RK220_VQ_SetTPHMoveSpeed(int a, int b) { return Record("RK220_VQ_SetTPHMoveSpeed", {a, b}); }
int RK220_VQ_TPHMove() { return Record("RK220_VQ_TPHMove", {}); }
// Here image is a uint32_t and not a ScanImage pointer, so it is logged by value. An expected call
// can be written with literals, for example {3, 500}.
int RK220_VQ_TPHPrint(uint32_t image, uint32_t length) {
    return Record("RK220_VQ_TPHPrint", {image, length});
}
int RK220_VQ_TPHSaveData(const char* path, uint32_t area) {
    return Record("RK220_VQ_TPHSaveData", {path, area});
}
// Although the parameter has the same name as in RK220_VQ_TPHPrint, this one is a pointer, so the
// log holds an address and the fields of the ScanImage are not touched.
int RK220_VQ_TPHSaveRAMBuf(ScanImage* image) { return Record("RK220_VQ_TPHSaveRAMBuf", {image}); }

}  // namespace tolmarix::rk220

namespace tolmarix::rk220g {

// This section repeats the RK220 entries under RK220G names and adds more at its end. Both
// families write to the same log and the namespace is not stored, so the G in the string is what
// separates their calls.
int RK220G_VQ_DeviceOpen() { return Record("RK220G_VQ_DeviceOpen", {}); }
int RK220G_VQ_GetStatus(uint32_t* status) { return Record("RK220G_VQ_GetStatus", {status}); }
int RK220G_VQ_SetImageDPI(int resolution) { return Record("RK220G_VQ_SetImageDPI", {resolution}); }
int RK220G_VQ_Calibration(uint32_t side) { return Record("RK220G_VQ_Calibration", {side}); }
int RK220G_VQ_SetPixelDataSize(uint32_t bits) {
    return Record("RK220G_VQ_SetPixelDataSize", {bits});
}
int RK220G_VQ_GetPixelDataSize(uint32_t* bits) {
    return Record("RK220G_VQ_GetPixelDataSize", {bits});
}
int RK220G_VQ_SetLineNumber(uint32_t lines) { return Record("RK220G_VQ_SetLineNumber", {lines}); }
int RK220G_VQ_GetLineNumber(uint32_t* lines) { return Record("RK220G_VQ_GetLineNumber", {lines}); }
// index and flags are signed: arguments (p, 0, -1) are logged as the address in p, 0 and
// 0xffffffffffffffff.
int RK220G_VQ_Scan(const char* path, int index, int flags) {
    return Record("RK220G_VQ_Scan", {path, index, flags});
}
int RK220G_VQ_ScanBuf(ScanImage* image, int index, int flags) {
    return Record("RK220G_VQ_ScanBuf", {image, index, flags});
}
int RK220G_VQ_ScanSelect(const char* path0, const char* path1, uint32_t mode) {
    return Record("RK220G_VQ_ScanSelect", {path0, path1, mode});
}
// image0 and image1 have the same type, so a test needs two different ScanImage objects to notice
// that they were exchanged.
int RK220G_VQ_ScanSelectBuf(ScanImage* image0, ScanImage* image1, uint32_t mode) {
    return Record("RK220G_VQ_ScanSelectBuf", {image0, image1, mode});
}
int RK220G_VQ_ReadScan(ScanImage* image, uint32_t mode) {
    return Record("RK220G_VQ_ReadScan", {image, mode});
}
int RK220G_VQ_ReadScanEndStatus(uint32_t* status) {
    return Record("RK220G_VQ_ReadScanEndStatus", {status});
}
int RK220G_VQ_ReadScanSelectImage(ScanImage* image, uint32_t side) {
    return Record("RK220G_VQ_ReadScanSelectImage", {image, side});
}
int RK220G_VQ_GetSerial(uint8_t* buffer) { return Record("RK220G_VQ_GetSerial", {buffer}); }
int RK220G_VQ_SetSerial(uint8_t* buffer) { return Record("RK220G_VQ_SetSerial", {buffer}); }
int RK220G_VQ_Eject(uint32_t value) { return Record("RK220G_VQ_Eject", {value}); }
int RK220G_VQ_Reject(uint32_t value) { return Record("RK220G_VQ_Reject", {value}); }
// The value is not checked against a range. A direction that a device might refuse is logged and
// answered like other values, so the log shows what the interface passed on, not what a driver
// would accept.
int RK220G_VQ_SetMotorDir(uint32_t direction) {
    return Record("RK220G_VQ_SetMotorDir", {direction});
}
int RK220G_VQ_GetMotorDir(uint32_t* direction) {
    return Record("RK220G_VQ_GetMotorDir", {direction});
}
int RK220G_VQ_GetIRSensorStatus(uint32_t* sensors) {
    return Record("RK220G_VQ_GetIRSensorStatus", {sensors});
}
int RK220G_VQ_FirmwareUpdate(const char* path) {
    return Record("RK220G_VQ_FirmwareUpdate", {path});
}
// A call with gain 1, offset 2, bright 3 and contrast 4 is logged as {1, 2, 3, 4}; comparing the
// whole list catches a wrong order as well as a wrong value.
int RK220G_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return Record("RK220G_VQ_SetAdcParam0", {gain, offset, bright, contrast});
}
int RK220G_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return Record("RK220G_VQ_GetAdcParam0", {gain, offset, bright, contrast});
}
int RK220G_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return Record("RK220G_VQ_SetAdcParam1", {gain, offset, bright, contrast});
}
int RK220G_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return Record("RK220G_VQ_GetAdcParam1", {gain, offset, bright, contrast});
}
int RK220G_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return Record("RK220G_VQ_SetAdcConfig", {rlevel, speed, threshold0, threshold1});
}
// These are the addresses of the caller's four bytes, so the numbers can change from run to run.
// Expected calls have to be built from the same pointers and not from literals.
int RK220G_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                           uint8_t* threshold1) {
    return Record("RK220G_VQ_GetAdcConfig", {rlevel, speed, threshold0, threshold1});
}
int RK220G_VQ_SetLedBright(uint8_t level) { return Record("RK220G_VQ_SetLedBright", {level}); }
int RK220G_VQ_LEDOn() { return Record("RK220G_VQ_LEDOn", {}); }
int RK220G_VQ_LEDOff() { return Record("RK220G_VQ_LEDOff", {}); }
int RK220G_VQ_UseSensitivity(uint32_t value) { return Record("RK220G_VQ_UseSensitivity", {value}); }
int RK220G_VQ_SetSensitivity(uint32_t value) { return Record("RK220G_VQ_SetSensitivity", {value}); }
// Arguments (10, 20, 30, 40, 1) give args {10, 20, 30, 40, 1}, which a Call streams as a, 14, 1e,
// 28, 1.
int RK220G_VQ_SetUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint8_t side) {
    return Record("RK220G_VQ_SetUserSensitivity", {a, b, c, d, side});
}
int RK220G_VQ_GetUserSensitivity(uint32_t index, uint32_t* words) {
    return Record("RK220G_VQ_GetUserSensitivity", {index, words});
}
int RK220G_VQ_IRSensorCalibration(uint32_t value, uint32_t prepare) {
    return Record("RK220G_VQ_IRSensorCalibration", {value, prepare});
}
int RK220G_VQ_SetTPHMoveSpeed(int a, int b) { return Record("RK220G_VQ_SetTPHMoveSpeed", {a, b}); }
int RK220G_VQ_TPHMove() { return Record("RK220G_VQ_TPHMove", {}); }
int RK220G_VQ_TPHPrint(uint32_t image, uint32_t length) {
    return Record("RK220G_VQ_TPHPrint", {image, length});
}
int RK220G_VQ_TPHSaveData(const char* path, uint32_t area) {
    return Record("RK220G_VQ_TPHSaveData", {path, area});
}
int RK220G_VQ_TPHSaveRAMBuf(ScanImage* image) { return Record("RK220G_VQ_TPHSaveRAMBuf", {image}); }
// Takes the two arguments of RK220G_VQ_TPHPrint plus direction. If the direction were dropped on
// the way and the plain entry called instead, the log would show the shorter name and two
// arguments, not three.
int RK220G_VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t direction) {
    return Record("RK220G_VQ_TPHPrintDirection", {image, length, direction});
}
// Shares its signature with RK220G_VQ_Calibration, so the trailing 2 in the string is the sole
// difference between the two records for the same side.
int RK220G_VQ_Calibration2(uint32_t side) { return Record("RK220G_VQ_Calibration2", {side}); }
int RK220G_VQ_SetGrayOption0(uint8_t value) { return Record("RK220G_VQ_SetGrayOption0", {value}); }
// side comes first, so gain is args[1], one place later than in the SetAdcParam entries.
// RK220G_VQ_SetGrayOption2 has the same three types, and only the digit in the name tells the two
// apart.
int RK220G_VQ_SetGrayOption1(uint8_t side, uint8_t gain, uint8_t offset) {
    return Record("RK220G_VQ_SetGrayOption1", {side, gain, offset});
}
int RK220G_VQ_SetGrayOption2(uint8_t side, uint8_t bright, uint8_t contrast) {
    return Record("RK220G_VQ_SetGrayOption2", {side, bright, contrast});
}
// The result is one block behind one pointer, not four separate outputs as in the GetAdcParam
// entries, so a single address is logged and the block stays unwritten.
int RK220G_VQ_GetGrayOption(uint8_t* block) { return Record("RK220G_VQ_GetGrayOption", {block}); }
// speed is signed, so -100 is logged as 0xffffffffffffff9c and not as a 32-bit pattern.
int RK220G_VQ_SetMotorSpeed(int speed) { return Record("RK220G_VQ_SetMotorSpeed", {speed}); }

}  // namespace tolmarix::rk220g

namespace tolmarix::rk220k {

int RK220K_VQ_DeviceOpen() { return Record("RK220K_VQ_DeviceOpen", {}); }
int RK220K_VQ_DeviceClose() { return Record("RK220K_VQ_DeviceClose", {}); }
int RK220K_VQ_GetStatus(uint32_t* status) { return Record("RK220K_VQ_GetStatus", {status}); }
// dpi is a uint32_t, where the RK220 and RK220G entries take an int. Ordinary values such as 300
// are logged alike, but a -1 passed down would be 0xffffffff here and 0xffffffffffffffff there.
int RK220K_VQ_SetImageDPI(uint32_t dpi) { return Record("RK220K_VQ_SetImageDPI", {dpi}); }
int RK220K_VQ_Calibration(uint32_t argument) { return Record("RK220K_VQ_Calibration", {argument}); }
int RK220K_VQ_SetPixelDataSize(uint32_t bits) {
    return Record("RK220K_VQ_SetPixelDataSize", {bits});
}
int RK220K_VQ_GetPixelDataSize(uint32_t* bits) {
    return Record("RK220K_VQ_GetPixelDataSize", {bits});
}
int RK220K_VQ_SetLineNumber(uint32_t lines) { return Record("RK220K_VQ_SetLineNumber", {lines}); }
int RK220K_VQ_GetLineNumber(uint32_t* lines) { return Record("RK220K_VQ_GetLineNumber", {lines}); }
// Takes the image alone, while RK220_VQ_ScanBuf also takes index and flags. An expected call for
// this family therefore has one argument, and a comparison with three would fail.
int RK220K_VQ_ScanBuf(ScanImage* image) { return Record("RK220K_VQ_ScanBuf", {image}); }
int RK220K_VQ_ScanSelectBuf(ScanImage* front, ScanImage* back, uint32_t mode) {
    return Record("RK220K_VQ_ScanSelectBuf", {front, back, mode});
}
// Has the same signature as RK220K_VQ_ScanSelectBuf, so the compiler would accept either in place
// of the other. The 16 in the string makes a mix-up visible.
int RK220K_VQ_ScanSelectBuf16(ScanImage* first, ScanImage* second, uint32_t mode) {
    return Record("RK220K_VQ_ScanSelectBuf16", {first, second, mode});
}
int RK220K_VQ_GetSerial(uint8_t* buffer) { return Record("RK220K_VQ_GetSerial", {buffer}); }
int RK220K_VQ_SetSerial(uint8_t* buffer) { return Record("RK220K_VQ_SetSerial", {buffer}); }
int RK220K_VQ_Eject(uint32_t length) { return Record("RK220K_VQ_Eject", {length}); }
int RK220K_VQ_Reject(uint32_t length) { return Record("RK220K_VQ_Reject", {length}); }
int RK220K_VQ_SetMotorDir(uint32_t dir) { return Record("RK220K_VQ_SetMotorDir", {dir}); }
int RK220K_VQ_GetMotorDir(uint32_t* dir) { return Record("RK220K_VQ_GetMotorDir", {dir}); }
int RK220K_VQ_FirmwareUpdate(const char* path) {
    return Record("RK220K_VQ_FirmwareUpdate", {path});
}
// The two numbers are widened differently: image is unsigned and length is signed. Arguments (2,
// -5) are logged as 2 and 0xfffffffffffffffb.
int RK220K_VQ_TPHPrint(uint32_t image, int32_t length) {
    return Record("RK220K_VQ_TPHPrint", {image, length});
}
int RK220K_VQ_TPHSaveData(const char* path, uint32_t area) {
    return Record("RK220K_VQ_TPHSaveData", {path, area});
}
int RK220K_VQ_TPHMove() { return Record("RK220K_VQ_TPHMove", {}); }
// The string follows the function name letter by letter, including the lower-case "and", since the
// comparison of entry names is case-sensitive.
int RK220K_VQ_SetScanEjectSpeedandDir(uint32_t speed, uint32_t a, uint32_t b) {
    return Record("RK220K_VQ_SetScanEjectSpeedandDir", {speed, a, b});
}
// angle is a double pointer, which Arg accepts through its pointer constructor. A double passed by
// value would not compile, because the other constructor takes integral types only. The caller's
// angle stays unwritten.
int RK220K_VQ_GetDeskewImage(ScanImage* first, ScanImage* second, double* angle) {
    return Record("RK220K_VQ_GetDeskewImage", {first, second, angle});
}
int RK220K_VQ_DeskewFile(const char* fileName) {
    return Record("RK220K_VQ_DeskewFile", {fileName});
}
int RK220K_VQ_DeskewOption(uint32_t option) { return Record("RK220K_VQ_DeskewOption", {option}); }
// The two pointers have different types, but inside the braces both turn into plain numbers.
// Exchanging them there would still compile, so the order has to be kept by hand.
int RK220K_VQ_SaveBMP(const char* fileName, ScanImage* image) {
    return Record("RK220K_VQ_SaveBMP", {fileName, image});
}
int RK220K_VQ_SaveBMP16(const char* fileName, ScanImage* image) {
    return Record("RK220K_VQ_SaveBMP16", {fileName, image});
}
// channel and side lead, so the four settings start at args[2]. Arguments (1, 0, 10, 20, 30, 40)
// are logged as six numbers and streamed as 1, 0, a, 14, 1e, 28.
int RK220K_VQ_SetColorAdcParam(uint8_t channel, uint8_t side, uint8_t gain, uint8_t offset,
                               uint8_t bright, uint8_t contrast) {
    return Record("RK220K_VQ_SetColorAdcParam", {channel, side, gain, offset, bright, contrast});
}
// The first two slots hold values and the last four hold addresses. channel and side can be
// expected as literals, while the rest must come from the caller's pointers.
int RK220K_VQ_GetColorAdcParam(uint8_t channel, uint8_t side, uint8_t* gain, uint8_t* offset,
                               uint8_t* bright, uint8_t* contrast) {
    return Record("RK220K_VQ_GetColorAdcParam", {channel, side, gain, offset, bright, contrast});
}
int RK220K_VQ_SetThresholdColor(uint8_t set, uint8_t r, uint8_t g, uint8_t b) {
    return Record("RK220K_VQ_SetThresholdColor", {set, r, g, b});
}
// set is logged by value and the other three by address. In RK220K_VQ_SetThresholdColor the same
// three slots hold the bytes themselves, so the two expectations are built differently.
int RK220K_VQ_GetThresholdColor(uint8_t set, uint8_t* r, uint8_t* g, uint8_t* b) {
    return Record("RK220K_VQ_GetThresholdColor", {set, r, g, b});
}
int RK220K_VQ_SetColorLedBright(uint8_t channel, uint8_t side, uint8_t level) {
    return Record("RK220K_VQ_SetColorLedBright", {channel, side, level});
}
// level is an address here but a byte in RK220K_VQ_SetColorLedBright, although both lists have
// three elements.
int RK220K_VQ_GetColorLedBright(uint8_t channel, uint8_t side, uint8_t* level) {
    return Record("RK220K_VQ_GetColorLedBright", {channel, side, level});
}
int RK220K_VQ_SetScanColor(uint8_t mode) { return Record("RK220K_VQ_SetScanColor", {mode}); }
// Unlike the other getters here, this one writes through its pointer, so mode must point to a
// writable byte. A test can then check that the value travels back to the caller through the
// interface, which a returned answer alone would not show.
int RK220K_VQ_GetScanColor(uint8_t* mode) {
    *mode = 0xAB;  // what the device would report
    // mode is still the pointer at this point, so the logged argument is its address and not the
    // 0xAB just stored there.
    return Record("RK220K_VQ_GetScanColor", {mode});
}
int RK220K_VQ_SetHoldEjectSleepTime(uint32_t time) {
    return Record("RK220K_VQ_SetHoldEjectSleepTime", {time});
}
// a and b have the same type and are logged in that order; different values, such as 1 and 2, are
// needed to detect an exchange.
int RK220K_VQ_SetUsbCheckOption(uint32_t a, uint32_t b) {
    return Record("RK220K_VQ_SetUsbCheckOption", {a, b});
}
int RK220K_VQ_SetUsbCheck() { return Record("RK220K_VQ_SetUsbCheck", {}); }

}  // namespace tolmarix::rk220k

namespace tolmarix::rk350 {

// From here on the entries carry the RK350 prefix. They append to the same log as the families
// above, so a test that calls several families gets one list in call order.
int RK350_VQ_DeviceOpen() { return Record("RK350_VQ_DeviceOpen", {}); }
int RK350_VQ_GetStatus(uint32_t* word) { return Record("RK350_VQ_GetStatus", {word}); }
int RK350_VQ_SetImageDPI(uint32_t dpi) { return Record("RK350_VQ_SetImageDPI", {dpi}); }
// Has no side argument, unlike RK220_VQ_Calibration, so a side given to the interface could not
// appear in this record: args is empty.
int RK350_VQ_Calibration() { return Record("RK350_VQ_Calibration", {}); }
// The setter has no Set in its name although its getter has Get. An expected call has to use
// RK350_VQ_PixelDataSize exactly, not the SetPixelDataSize form of the RK220 families.
int RK350_VQ_PixelDataSize(uint32_t bits) { return Record("RK350_VQ_PixelDataSize", {bits}); }
int RK350_VQ_GetPixelDataSize(uint32_t* bits) {
    return Record("RK350_VQ_GetPixelDataSize", {bits});
}
int RK350_VQ_SetLineNumber(uint32_t n) { return Record("RK350_VQ_SetLineNumber", {n}); }
int RK350_VQ_GetLineNumber(uint32_t* n) { return Record("RK350_VQ_GetLineNumber", {n}); }
int RK350_VQ_Scan(const char* path) { return Record("RK350_VQ_Scan", {path}); }
int RK350_VQ_ScanBuf(ScanImage* image) { return Record("RK350_VQ_ScanBuf", {image}); }
// option is an int, while the matching argument of RK220_VQ_ScanSelect is a uint32_t. A value of
// 0xffffffff converted to this parameter becomes -1 and is logged as 0xffffffffffffffff.
int RK350_VQ_ScanSelect(const char* path1, const char* path2, int option) {
    return Record("RK350_VQ_ScanSelect", {path1, path2, option});
}
int RK350_VQ_ScanSelectBuf(ScanImage* image1, ScanImage* image2, int option) {
    return Record("RK350_VQ_ScanSelectBuf", {image1, image2, option});
}
int RK350_VQ_GetSerial(uint8_t* buffer) { return Record("RK350_VQ_GetSerial", {buffer}); }
int RK350_VQ_SetSerial(uint8_t* buffer) { return Record("RK350_VQ_SetSerial", {buffer}); }
int RK350_VQ_Eject(uint32_t arg) { return Record("RK350_VQ_Eject", {arg}); }
int RK350_VQ_Reject(uint32_t arg) { return Record("RK350_VQ_Reject", {arg}); }
int RK350_VQ_SetMotorDir(uint32_t dir) { return Record("RK350_VQ_SetMotorDir", {dir}); }
int RK350_VQ_GetMotorDir(uint32_t* dir) { return Record("RK350_VQ_GetMotorDir", {dir}); }
int RK350_VQ_FirmwareUpdate(const char* path) { return Record("RK350_VQ_FirmwareUpdate", {path}); }
int RK350_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return Record("RK350_VQ_SetAdcParam0", {gain, offset, bright, contrast});
}
int RK350_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return Record("RK350_VQ_GetAdcParam0", {gain, offset, bright, contrast});
}
int RK350_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return Record("RK350_VQ_SetAdcParam1", {gain, offset, bright, contrast});
}
int RK350_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return Record("RK350_VQ_GetAdcParam1", {gain, offset, bright, contrast});
}
// Completes a group of three entries with one signature. The digits 0, 1 and 2 in the strings are
// what show which set was addressed, so each string must keep the digit of its own function.
int RK350_VQ_SetAdcParam2(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return Record("RK350_VQ_SetAdcParam2", {gain, offset, bright, contrast});
}
int RK350_VQ_GetAdcParam2(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return Record("RK350_VQ_GetAdcParam2", {gain, offset, bright, contrast});
}
int RK350_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return Record("RK350_VQ_SetAdcConfig", {rlevel, speed, threshold0, threshold1});
}
int RK350_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                          uint8_t* threshold1) {
    return Record("RK350_VQ_GetAdcConfig", {rlevel, speed, threshold0, threshold1});
}
int RK350_VQ_SetLedBright(uint8_t v) { return Record("RK350_VQ_SetLedBright", {v}); }
int RK350_VQ_LEDOn() { return Record("RK350_VQ_LEDOn", {}); }
int RK350_VQ_LEDOff() { return Record("RK350_VQ_LEDOff", {}); }
// image is a pointer and printImage a number, yet the log does not mark which is which: args[0] is
// an address and args[1] the plain value.
int RK350_VQ_TphScanBuf(ScanImage* image, uint32_t printImage, uint32_t length, uint32_t value) {
    return Record("RK350_VQ_TphScanBuf", {image, printImage, length, value});
}
int RK350_VQ_TPHPrint(uint32_t image, uint32_t length) {
    return Record("RK350_VQ_TPHPrint", {image, length});
}
int RK350_VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t direction) {
    return Record("RK350_VQ_TPHPrintDirection", {image, length, direction});
}
// image is a signed int here and an unsigned number in RK350_VQ_TPHPrint. The two agree for values
// from 0 up to 0x7fffffff; a negative one is sign-extended in this record.
int RK350_VQ_TPHSaveData(const char* path, int image) {
    return Record("RK350_VQ_TPHSaveData", {path, image});
}
int RK350_VQ_TPHSaveRAMBuf(ScanImage* image) { return Record("RK350_VQ_TPHSaveRAMBuf", {image}); }
int RK350_VQ_CropOption(uint32_t value) { return Record("RK350_VQ_CropOption", {value}); }
int RK350_VQ_SetPaperOutSpeed(uint32_t p) { return Record("RK350_VQ_SetPaperOutSpeed", {p}); }
// Takes one uint32_t just as RK350_VQ_Eject does, so the same number could be sent to either. The
// Length suffix in the string shows which entry the interface picked.
int RK350_VQ_EjectLength(uint32_t length) { return Record("RK350_VQ_EjectLength", {length}); }
int RK350_VQ_RejectLength(uint32_t length) { return Record("RK350_VQ_RejectLength", {length}); }
// Three values of one type are logged in parameter order, so (5, 0, 1) becomes {5, 0, 1}.
int RK350_VQ_SetScanEjectSpeedandDir(uint32_t a, uint32_t b, uint32_t c) {
    return Record("RK350_VQ_SetScanEjectSpeedandDir", {a, b, c});
}

}  // namespace tolmarix::rk350

namespace tolmarix::rk370xe {

int RK370XE_VQ_DeviceOpen() { return Record("RK370XE_VQ_DeviceOpen", {}); }
int RK370XE_VQ_GetStatus(uint32_t* word) { return Record("RK370XE_VQ_GetStatus", {word}); }
int RK370XE_VQ_SetImageDPI(uint32_t dpi) { return Record("RK370XE_VQ_SetImageDPI", {dpi}); }
int RK370XE_VQ_Calibration() { return Record("RK370XE_VQ_Calibration", {}); }
// This entry and its getter start with RK370, without XE, although they sit among the RK370XE
// names. The string repeats the function name as it is, and an expectation built from the family
// prefix would not match.
int RK370_VQ_PixelDataSize(uint32_t code) { return Record("RK370_VQ_PixelDataSize", {code}); }
int RK370_VQ_GetPixelDataSize(uint32_t* code) {
    return Record("RK370_VQ_GetPixelDataSize", {code});
}
int RK370XE_VQ_SetLineNumber(uint32_t n) { return Record("RK370XE_VQ_SetLineNumber", {n}); }
int RK370XE_VQ_GetLineNumber(uint32_t* n) { return Record("RK370XE_VQ_GetLineNumber", {n}); }
int RK370XE_VQ_Scan(const char* path) { return Record("RK370XE_VQ_Scan", {path}); }
// Another name without XE, while RK370XE_VQ_Scan just above has it. The prefix cannot be derived
// from the namespace, so each expected name has to be taken from the entry itself.
int RK370_VQ_ScanBuf(ScanImage* image) { return Record("RK370_VQ_ScanBuf", {image}); }
int RK370XE_VQ_GetSerial(uint8_t* buffer) { return Record("RK370XE_VQ_GetSerial", {buffer}); }
int RK370XE_VQ_SetSerial(uint8_t* buffer) { return Record("RK370XE_VQ_SetSerial", {buffer}); }
int RK370XE_VQ_Eject(uint32_t arg) { return Record("RK370XE_VQ_Eject", {arg}); }
int RK370XE_VQ_Reject(uint32_t arg) { return Record("RK370XE_VQ_Reject", {arg}); }
int RK370XE_VQ_SetMotorDir(uint32_t dir) { return Record("RK370XE_VQ_SetMotorDir", {dir}); }
int RK370XE_VQ_GetMotorDir(uint32_t* dir) { return Record("RK370XE_VQ_GetMotorDir", {dir}); }
int RK370XE_VQ_FirmwareUpdate(const char* path) {
    return Record("RK370XE_VQ_FirmwareUpdate", {path});
}
int RK370XE_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return Record("RK370XE_VQ_SetAdcParam0", {gain, offset, bright, contrast});
}
int RK370XE_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return Record("RK370XE_VQ_GetAdcParam0", {gain, offset, bright, contrast});
}
int RK370XE_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return Record("RK370XE_VQ_SetAdcParam1", {gain, offset, bright, contrast});
}
int RK370XE_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return Record("RK370XE_VQ_GetAdcParam1", {gain, offset, bright, contrast});
}
// Same signature as the entries for sets 0 and 1; with equal values the records differ in the
// digit alone.
int RK370XE_VQ_SetAdcParam2(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return Record("RK370XE_VQ_SetAdcParam2", {gain, offset, bright, contrast});
}
int RK370XE_VQ_GetAdcParam2(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return Record("RK370XE_VQ_GetAdcParam2", {gain, offset, bright, contrast});
}
int RK370XE_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return Record("RK370XE_VQ_SetAdcConfig", {rlevel, speed, threshold0, threshold1});
}
int RK370XE_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                            uint8_t* threshold1) {
    return Record("RK370XE_VQ_GetAdcConfig", {rlevel, speed, threshold0, threshold1});
}
int RK370XE_VQ_SetLedBright(uint8_t v) { return Record("RK370XE_VQ_SetLedBright", {v}); }
int RK370XE_VQ_LEDOn() { return Record("RK370XE_VQ_LEDOn", {}); }
int RK370XE_VQ_LEDOff() { return Record("RK370XE_VQ_LEDOff", {}); }
// The three numbers after the image share one type. Values such as 1, 2, 3 make it visible if
// printImage, length and value were passed in another order.
int RK370XE_VQ_TphScanBuf(ScanImage* image, uint32_t printImage, uint32_t length, uint32_t value) {
    return Record("RK370XE_VQ_TphScanBuf", {image, printImage, length, value});
}
// Takes a column that RK350_VQ_TPHSaveData does not have, so the list has three elements: the
// path's address, then image and column by value.
int RK370XE_VQ_TPHSaveData(const char* path, uint32_t image, uint32_t column) {
    return Record("RK370XE_VQ_TPHSaveData", {path, image, column});
}
// Four uint32_t values follow each other, and flag is logged as the full number. A flag of 4 is
// stored as 4, so it does not equal a call that expects 1.
int RK370XE_VQ_TPHPrintA4(uint32_t image, uint32_t position, uint32_t mode, uint32_t flag) {
    return Record("RK370XE_VQ_TPHPrintA4", {image, position, mode, flag});
}
int RK370XE_VQ_TPHPrint(uint32_t image, uint32_t length) {
    return Record("RK370XE_VQ_TPHPrint", {image, length});
}
// The spelling of the name is part of the record: an expected call must contain the same letters
// in the same order as this string.
int RK370XE_VQ_DcMotorCalibartion() { return Record("RK370XE_VQ_DcMotorCalibartion", {}); }

}  // namespace tolmarix::rk370xe

namespace tolmarix::ptw5 {

int PTW5_VQ_DeviceOpen() { return Record("PTW5_VQ_DeviceOpen", {}); }
int PTW5_VQ_GetStatus(uint32_t* word) { return Record("PTW5_VQ_GetStatus", {word}); }
// bits is signed here, while the RK220 setter takes a uint32_t. For positive sizes such as 8 the
// record is the same; -8 would be logged as 0xfffffffffffffff8.
int PTW5_VQ_SetPixelDataSize(int32_t bits) { return Record("PTW5_VQ_SetPixelDataSize", {bits}); }
// The pointer constructor of Arg accepts any object type, so an int32_t pointer is logged the same
// way as the uint32_t pointers elsewhere: by its address.
int PTW5_VQ_GetPixelDataSize(int32_t* bits) { return Record("PTW5_VQ_GetPixelDataSize", {bits}); }
int PTW5_VQ_SetLineNumber(uint32_t lines) { return Record("PTW5_VQ_SetLineNumber", {lines}); }
int PTW5_VQ_GetLineNumber(uint32_t* lines) { return Record("PTW5_VQ_GetLineNumber", {lines}); }
int PTW5_VQ_Scan(const char* path) { return Record("PTW5_VQ_Scan", {path}); }
int PTW5_VQ_ScanBuf(ScanImage* image) { return Record("PTW5_VQ_ScanBuf", {image}); }
// The second pointer is logged in spite of its name, so args has three elements and mode is
// args[2]. Leaving it out of the braces would move mode to args[1] and break comparisons with a
// three-argument call.
int PTW5_VQ_ScanSelect(const char* path, const char* unused, uint32_t mode) {
    return Record("PTW5_VQ_ScanSelect", {path, unused, mode});
}
int PTW5_VQ_ScanSelectBuf(ScanImage* front, ScanImage* back, uint32_t mode) {
    return Record("PTW5_VQ_ScanSelectBuf", {front, back, mode});
}
int PTW5_VQ_GetSerial(uint8_t* buffer) { return Record("PTW5_VQ_GetSerial", {buffer}); }
int PTW5_VQ_SetSerial(uint8_t* buffer) { return Record("PTW5_VQ_SetSerial", {buffer}); }
int PTW5_VQ_SetMotorDir(uint32_t direction) { return Record("PTW5_VQ_SetMotorDir", {direction}); }
int PTW5_VQ_GetMotorDir(uint32_t* direction) { return Record("PTW5_VQ_GetMotorDir", {direction}); }
int PTW5_VQ_FirmwareUpdate(const char* path) { return Record("PTW5_VQ_FirmwareUpdate", {path}); }
int PTW5_VQ_TPHPrint(uint32_t image, uint32_t length) {
    return Record("PTW5_VQ_TPHPrint", {image, length});
}
int PTW5_VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t mode) {
    return Record("PTW5_VQ_TPHPrintDirection", {image, length, mode});
}
// The side or image is encoded in the name and not in an argument: Image0 and Image1 both take
// just the path, so a wrong choice shows in the entry name alone.
int PTW5_SaveTPHImage0(const char* path) { return Record("PTW5_SaveTPHImage0", {path}); }
int PTW5_SaveTPHImage1(const char* path) { return Record("PTW5_SaveTPHImage1", {path}); }
int PTW5_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return Record("PTW5_VQ_SetAdcParam0", {gain, offset, bright, contrast});
}
int PTW5_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return Record("PTW5_VQ_GetAdcParam0", {gain, offset, bright, contrast});
}
int PTW5_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return Record("PTW5_VQ_SetAdcParam1", {gain, offset, bright, contrast});
}
int PTW5_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return Record("PTW5_VQ_GetAdcParam1", {gain, offset, bright, contrast});
}
int PTW5_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return Record("PTW5_VQ_SetAdcConfig", {rlevel, speed, threshold0, threshold1});
}
int PTW5_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                         uint8_t* threshold1) {
    return Record("PTW5_VQ_GetAdcConfig", {rlevel, speed, threshold0, threshold1});
}
int PTW5_VQ_SetLedBright(uint8_t value) { return Record("PTW5_VQ_SetLedBright", {value}); }
int PTW5_VQ_LEDOn() { return Record("PTW5_VQ_LEDOn", {}); }
int PTW5_VQ_LEDOff() { return Record("PTW5_VQ_LEDOff", {}); }
// All three values are signed. Arguments (0, -1, 2) are logged as 0, 0xffffffffffffffff and 2.
int PTW5_VQ_ScanPaperEject(int32_t first, int32_t direction, int32_t speed) {
    return Record("PTW5_VQ_ScanPaperEject", {first, direction, speed});
}
int PTW5_VQ_SetUseHold(uint32_t hold) { return Record("PTW5_VQ_SetUseHold", {hold}); }
// Has no arguments, while PTW5_VQ_CalibrationNew takes three. The record shows both which of the
// two the interface chose and, for the second, what it passed.
int PTW5_VQ_Calibration() { return Record("PTW5_VQ_Calibration", {}); }
int PTW5_VQ_CalibrationNew(uint32_t sides, uint32_t direction, uint32_t eject) {
    return Record("PTW5_VQ_CalibrationNew", {sides, direction, eject});
}
// Eject and Reject take nothing in this family, whereas the RK220 entries take a value. A value
// given to the interface leaves no trace in these records, so args must be expected empty.
int PTW5_VQ_Eject() { return Record("PTW5_VQ_Eject", {}); }
int PTW5_VQ_Reject() { return Record("PTW5_VQ_Reject", {}); }

}  // namespace tolmarix::ptw5

namespace tolmarix::a6 {

// Many entries of this section mirror the PTW5 ones, with some differences in arguments, so
// expectations cannot be copied from one family to the other by changing the prefix alone.
int A6_VQ_DeviceOpen() { return Record("A6_VQ_DeviceOpen", {}); }
int A6_VQ_GetStatus(uint32_t* word) { return Record("A6_VQ_GetStatus", {word}); }
int A6_VQ_SetPixelDataSize(int32_t bits) { return Record("A6_VQ_SetPixelDataSize", {bits}); }
int A6_VQ_GetPixelDataSize(int32_t* bits) { return Record("A6_VQ_GetPixelDataSize", {bits}); }
int A6_VQ_SetLineNumber(uint32_t lines) { return Record("A6_VQ_SetLineNumber", {lines}); }
int A6_VQ_GetLineNumber(uint32_t* lines) { return Record("A6_VQ_GetLineNumber", {lines}); }
int A6_VQ_Scan(const char* path) { return Record("A6_VQ_Scan", {path}); }
int A6_VQ_ScanBuf(ScanImage* image) { return Record("A6_VQ_ScanBuf", {image}); }
// As in the PTW5 entry, the pointer named unused keeps its place in the log, so a test has to give
// an expected address for it as well.
int A6_VQ_ScanSelect(const char* path, const char* unused, uint32_t mode) {
    return Record("A6_VQ_ScanSelect", {path, unused, mode});
}
int A6_VQ_ScanSelectBuf(ScanImage* front, ScanImage* back, uint32_t mode) {
    return Record("A6_VQ_ScanSelectBuf", {front, back, mode});
}
int A6_VQ_GetSerial(uint8_t* buffer) { return Record("A6_VQ_GetSerial", {buffer}); }
int A6_VQ_SetSerial(uint8_t* buffer) { return Record("A6_VQ_SetSerial", {buffer}); }
int A6_VQ_SetMotorDir(uint32_t direction) { return Record("A6_VQ_SetMotorDir", {direction}); }
int A6_VQ_GetMotorDir(uint32_t* direction) { return Record("A6_VQ_GetMotorDir", {direction}); }
int A6_VQ_FirmwareUpdate(const char* path) { return Record("A6_VQ_FirmwareUpdate", {path}); }
int A6_VQ_TPHPrint(uint32_t image, uint32_t length) {
    return Record("A6_VQ_TPHPrint", {image, length});
}
int A6_VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t mode) {
    return Record("A6_VQ_TPHPrintDirection", {image, length, mode});
}
// The name has no VQ part, unlike most entries of this family, and the string has to leave it out
// too.
int A6_SaveTPHImage0(const char* path) { return Record("A6_SaveTPHImage0", {path}); }
int A6_SaveTPHImage1(const char* path) { return Record("A6_SaveTPHImage1", {path}); }
int A6_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return Record("A6_VQ_SetAdcParam0", {gain, offset, bright, contrast});
}
int A6_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return Record("A6_VQ_GetAdcParam0", {gain, offset, bright, contrast});
}
int A6_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return Record("A6_VQ_SetAdcParam1", {gain, offset, bright, contrast});
}
int A6_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return Record("A6_VQ_GetAdcParam1", {gain, offset, bright, contrast});
}
int A6_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0, uint8_t* threshold1) {
    return Record("A6_VQ_GetAdcConfig", {rlevel, speed, threshold0, threshold1});
}
int A6_VQ_SetLedBright(uint8_t value) { return Record("A6_VQ_SetLedBright", {value}); }
int A6_VQ_LEDOn() { return Record("A6_VQ_LEDOn", {}); }
int A6_VQ_LEDOff() { return Record("A6_VQ_LEDOff", {}); }
// The signed parameters keep their sign when logged, so a speed of -3 is expected as
// 0xfffffffffffffffd.
int A6_VQ_ScanPaperEject(int32_t first, int32_t direction, int32_t speed) {
    return Record("A6_VQ_ScanPaperEject", {first, direction, speed});
}
int A6_VQ_SetUseHold(uint32_t hold) { return Record("A6_VQ_SetUseHold", {hold}); }
// Takes one argument, where PTW5_VQ_Calibration takes none, so the expected args hold one number
// and not an empty list.
int A6_VQ_Calibration(uint32_t argument) { return Record("A6_VQ_Calibration", {argument}); }
// Here too the value is part of the record, in contrast to PTW5_VQ_Eject: a value of 100 is logged
// as {100} and streamed as 64.
int A6_VQ_Eject(uint32_t value) { return Record("A6_VQ_Eject", {value}); }
int A6_VQ_Reject(uint32_t value) { return Record("A6_VQ_Reject", {value}); }

}  // namespace tolmarix::a6

namespace tolmarix::lv800 {

int LV800_VQ_DeviceOpen() { return Record("LV800_VQ_DeviceOpen", {}); }
int LV800_VQ_GetStatus(uint32_t* status) { return Record("LV800_VQ_GetStatus", {status}); }
int LV800_VQ_SetImageDPI(uint32_t dpi) { return Record("LV800_VQ_SetImageDPI", {dpi}); }
int LV800_VQ_Calibration() { return Record("LV800_VQ_Calibration", {}); }
// Named without Set, like RK350_VQ_PixelDataSize, and the string must match that form.
int LV800_VQ_PixelDataSize(uint32_t size) { return Record("LV800_VQ_PixelDataSize", {size}); }
int LV800_VQ_GetPixelDataSize(uint32_t* size) {
    return Record("LV800_VQ_GetPixelDataSize", {size});
}
int LV800_VQ_SetLineNumber(uint32_t lines) { return Record("LV800_VQ_SetLineNumber", {lines}); }
int LV800_VQ_GetLineNumber(uint32_t* lines) { return Record("LV800_VQ_GetLineNumber", {lines}); }
int LV800_VQ_Scan(const char* path) { return Record("LV800_VQ_Scan", {path}); }
int LV800_VQ_ScanBuf(ScanImage* image) { return Record("LV800_VQ_ScanBuf", {image}); }
// select is a fourth argument that the ScanSelect entries of the other families do not have. It is
// a byte, so 0x102 given by a caller would arrive and be logged as 2, while mode keeps all 32
// bits.
int LV800_VQ_ScanSelect(const char* path1, const char* path2, uint32_t mode, uint8_t select) {
    return Record("LV800_VQ_ScanSelect", {path1, path2, mode, select});
}
int LV800_VQ_ScanSelectBuf(ScanImage* image1, ScanImage* image2, uint32_t mode, uint8_t select) {
    return Record("LV800_VQ_ScanSelectBuf", {image1, image2, mode, select});
}
int LV800_VQ_GetSerial(uint8_t* buffer) { return Record("LV800_VQ_GetSerial", {buffer}); }
int LV800_VQ_SetSerial(uint8_t* buffer) { return Record("LV800_VQ_SetSerial", {buffer}); }
int LV800_VQ_Eject(uint32_t value) { return Record("LV800_VQ_Eject", {value}); }
int LV800_VQ_Reject(uint32_t value) { return Record("LV800_VQ_Reject", {value}); }
int LV800_VQ_SetMotorDir(uint32_t dir) { return Record("LV800_VQ_SetMotorDir", {dir}); }
int LV800_VQ_GetMotorDir(uint32_t* dir) { return Record("LV800_VQ_GetMotorDir", {dir}); }
int LV800_VQ_FirmwareUpdate(const char* path) { return Record("LV800_VQ_FirmwareUpdate", {path}); }
// Has no VQ in its name and takes signed numbers. A length of -10 is logged as 0xfffffffffffffff6,
// so a negative adjustment stays distinct from a large unsigned 32-bit one.
int LV800_TPHPrintAdjustLength(int image, int length) {
    return Record("LV800_TPHPrintAdjustLength", {image, length});
}
// The second argument is a signed index, logged by value after the path's address.
int LV800_VQ_TPHSaveData(const char* path, int index) {
    return Record("LV800_VQ_TPHSaveData", {path, index});
}
int LV800_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return Record("LV800_VQ_SetAdcParam0", {gain, offset, bright, contrast});
}
int LV800_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return Record("LV800_VQ_GetAdcParam0", {gain, offset, bright, contrast});
}
int LV800_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return Record("LV800_VQ_SetAdcConfig", {rlevel, speed, threshold0, threshold1});
}
int LV800_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                          uint8_t* threshold1) {
    return Record("LV800_VQ_GetAdcConfig", {rlevel, speed, threshold0, threshold1});
}
int LV800_VQ_SetLedBright(uint8_t level) { return Record("LV800_VQ_SetLedBright", {level}); }
int LV800_VQ_LEDOn() { return Record("LV800_VQ_LEDOn", {}); }
int LV800_VQ_LEDOff() { return Record("LV800_VQ_LEDOff", {}); }
int LV800_VQ_TPHMove() { return Record("LV800_VQ_TPHMove", {}); }
// The trailing underscore belongs to the name and has to appear in the expected string; without it
// the strings differ and so do the calls.
int LV800_VQ_Setg_UseHold_(uint32_t hold) { return Record("LV800_VQ_Setg_UseHold_", {hold}); }

}  // namespace tolmarix::lv800

namespace tolmarix::lv800n {

// The LV800N prefix differs from LV800 by its last letter. Because the log stores the full string,
// a call sent to the neighbouring family is noticed even when the arguments agree.
int LV800N_VQ_DeviceOpen() { return Record("LV800N_VQ_DeviceOpen", {}); }
int LV800N_VQ_GetStatus(uint32_t* status) { return Record("LV800N_VQ_GetStatus", {status}); }
int LV800N_VQ_Calibration() { return Record("LV800N_VQ_Calibration", {}); }
int LV800N_VQ_PixelDataSize(uint32_t size) { return Record("LV800N_VQ_PixelDataSize", {size}); }
int LV800N_VQ_GetPixelDataSize(uint32_t* size) {
    return Record("LV800N_VQ_GetPixelDataSize", {size});
}
int LV800N_VQ_SetLineNumber(uint32_t lines) { return Record("LV800N_VQ_SetLineNumber", {lines}); }
int LV800N_VQ_GetLineNumber(uint32_t* lines) { return Record("LV800N_VQ_GetLineNumber", {lines}); }
int LV800N_VQ_Scan(const char* path) { return Record("LV800N_VQ_Scan", {path}); }
int LV800N_VQ_ScanBuf(ScanImage* image) { return Record("LV800N_VQ_ScanBuf", {image}); }
// Takes three arguments, without the select byte of LV800_VQ_ScanSelect. The forward path is
// args[0] and the reverse path args[1], so two separate strings are needed to see an exchange.
int LV800N_VQ_ScanSelect(const char* forwardPath, const char* reversePath, uint32_t mode) {
    return Record("LV800N_VQ_ScanSelect", {forwardPath, reversePath, mode});
}
int LV800N_VQ_ScanSelectBuf(ScanImage* image1, ScanImage* image2, uint32_t mode) {
    return Record("LV800N_VQ_ScanSelectBuf", {image1, image2, mode});
}
int LV800N_VQ_GetSerial(uint8_t* buffer) { return Record("LV800N_VQ_GetSerial", {buffer}); }
int LV800N_VQ_SetSerial(uint8_t* buffer) { return Record("LV800N_VQ_SetSerial", {buffer}); }
// The name carries neither VQ nor the plain Eject form of the LV800 entry. The number is logged
// exactly as it arrives, so a conversion done by the interface before this call would be visible
// in args[0].
int LV800N_EjectRaw(uint32_t value) { return Record("LV800N_EjectRaw", {value}); }
int LV800N_RejectRaw(uint32_t value) { return Record("LV800N_RejectRaw", {value}); }
// dir is a uint8_t here and a uint32_t in the other SetMotorDir entries. The narrowing happens at
// the call: 0x101 arrives as 1 and is logged as 1, while LV800_VQ_SetMotorDir would log 0x101.
int LV800N_VQ_SetMotorDir(uint8_t dir) { return Record("LV800N_VQ_SetMotorDir", {dir}); }
int LV800N_VQ_GetMotorDir(uint32_t* dir) { return Record("LV800N_VQ_GetMotorDir", {dir}); }
int LV800N_VQ_FirmwareUpdate(const char* path) {
    return Record("LV800N_VQ_FirmwareUpdate", {path});
}
// Both parameters are signed, whereas the RK220 and PTW5 entries of this name take unsigned ones;
// the records differ as soon as a value is negative.
int LV800N_VQ_TPHPrint(int image, int length) {
    return Record("LV800N_VQ_TPHPrint", {image, length});
}
int LV800N_SaveTPHImage0(const char* path) { return Record("LV800N_SaveTPHImage0", {path}); }
// Takes an extra height pointer that LV800N_SaveTPHImage0 does not have, so two addresses are
// logged. No height is written, and a caller that uses it afterwards reads its own initial value.
int LV800N_SaveTPHImage1(const char* path, uint32_t* height) {
    return Record("LV800N_SaveTPHImage1", {path, height});
}
// The ADC entries of this family have KM where the LV800 ones have VQ, and the strings follow. The
// arguments are the same four bytes, so the name is the part that needs care.
int LV800N_KM_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return Record("LV800N_KM_SetAdcParam0", {gain, offset, bright, contrast});
}
int LV800N_KM_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return Record("LV800N_KM_GetAdcParam0", {gain, offset, bright, contrast});
}
int LV800N_KM_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return Record("LV800N_KM_SetAdcConfig", {rlevel, speed, threshold0, threshold1});
}
// Four addresses are logged and the bytes behind them stay unchanged, so a caller should set them
// beforehand if it reads them later.
int LV800N_KM_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                           uint8_t* threshold1) {
    return Record("LV800N_KM_GetAdcConfig", {rlevel, speed, threshold0, threshold1});
}
int LV800N_VQ_SetLedBright(uint8_t level) { return Record("LV800N_VQ_SetLedBright", {level}); }
int LV800N_VQ_LEDOn() { return Record("LV800N_VQ_LEDOn", {}); }
int LV800N_VQ_LEDOff() { return Record("LV800N_VQ_LEDOff", {}); }
int LV800N_VQ_TPHMove() { return Record("LV800N_VQ_TPHMove", {}); }
// The setter's name ends in an underscore and contains Setg, while the getter below is plainly
// LV800N_GetUseHold. Neither name can be formed from the other.
int LV800N_VQ_Setg_UseHold_(uint32_t hold) { return Record("LV800N_VQ_Setg_UseHold_", {hold}); }
// Does not report the value given to the setter, because no state is kept between the two: the
// setter logs a number, this one logs an address and leaves the word behind it as it was.
int LV800N_GetUseHold(uint32_t* hold) { return Record("LV800N_GetUseHold", {hold}); }

}  // namespace tolmarix::lv800n
