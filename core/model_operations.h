// A model's operations table: what its driver does for each export that a driver serves, and its
// version text. Each model's driver defines one const instance in its folder; the exports look up
// the connected model's table and call the member with their own arguments, after their checks
// (the link open, null out pointers). Members answer the library's status codes, which the export
// passes on unchanged. A null member means the model has no such operation: the export answers 7
// (TOLMARIX_NOT_SUPPORTED), unless the member's comment names what the export does instead.
// Out values are written only on success unless a member says otherwise.
#pragma once

#include <cstdint>

#include "tolmarix.h"

namespace tolmarix {

struct ModelOperations {
    // What VQ_GetLibVer answers for the model: the driver's version text, as it stands.
    const char* version;

    // --- open and state -------------------------------------------------------------------------
    // The model's open sequence, once the link is open and the model identified: answers what
    // VQ_DeviceOpen answers. Null: the export answers 2 (no supported model), the link open.
    int (*deviceOpen)();
    // The model's own stop before the link closes; its answer is not reported. Null: the export
    // stops the motor and switches the LED off through the model's command set.
    int (*deviceClose)();
    // Reads the status word into *status. The pointer is not null.
    int (*getStatus)(uint32_t* status);
    // Reads the infrared sensors' word into *status. The pointer is not null.
    int (*getIRSensorStatus)(uint32_t* status);
    // Switches the device's USB check on.
    int (*setUsbCheck)();
    // Sends the two words of the USB check's option.
    int (*setUsbCheckOption)(uint32_t option0, uint32_t option1);

    // --- settings -------------------------------------------------------------------------------
    // Writes the ADC configuration: reference level, speed, the two thresholds.
    int (*setAdcConfig)(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1);
    // Reads the ADC configuration into the four bytes. No pointer is null.
    int (*getAdcConfig)(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0, uint8_t* threshold1);
    // Writes ADC group 0 (gain, offset, brightness, contrast); groups 1 and 2 likewise.
    int (*setAdcParam0)(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
    // Reads ADC group 0 into the four bytes; groups 1 and 2 likewise. No pointer is null.
    int (*getAdcParam0)(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast);
    int (*setAdcParam1)(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
    int (*getAdcParam1)(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast);
    int (*setAdcParam2)(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
    int (*getAdcParam2)(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast);
    // Writes the ADC values of one colour channel of one side.
    int (*setColorAdcParam)(uint8_t channel, uint8_t side, uint8_t gain, uint8_t offset,
                            uint8_t bright, uint8_t contrast);
    // Reads the ADC values of one colour channel of one side. No out pointer is null.
    int (*getColorAdcParam)(uint8_t channel, uint8_t side, uint8_t* gain, uint8_t* offset,
                            uint8_t* bright, uint8_t* contrast);
    // Writes the colour thresholds of one set.
    int (*setThresholdColor)(uint8_t set, uint8_t red, uint8_t green, uint8_t blue);
    // Reads the colour thresholds of one set. No out pointer is null.
    int (*getThresholdColor)(uint8_t set, uint8_t* red, uint8_t* green, uint8_t* blue);
    // Writes the LED brightness.
    int (*setLedBright)(uint8_t level);
    // Writes the LED brightness of one colour channel of one side.
    int (*setColorLedBright)(uint8_t channel, uint8_t side, uint8_t level);
    // Reads the LED brightness of one colour channel of one side. The pointer is not null.
    int (*getColorLedBright)(uint8_t channel, uint8_t side, uint8_t* level);
    // Switch the LED on and off.
    int (*ledOn)();
    int (*ledOff)();
    // Sets the feed motor's speed.
    int (*setMotorSpeed)(uint32_t speed);
    // Sets the feed direction; reads it into *direction (not null).
    int (*setMotorDir)(uint32_t direction);
    int (*getMotorDir)(uint32_t* direction);
    // Sets the paper-out speed. Called with the link closed too: the model of the last open.
    int (*setPaperOutSpeed)(uint32_t speed);
    // Sets the speed and the two direction values of the eject after a scan.
    int (*setScanEjectSpeedandDir)(uint32_t speed, uint32_t a, uint32_t b);

    // --- calibration ----------------------------------------------------------------------------
    // Calibrates the sensors of `side` (models that calibrate both sides ignore it).
    int (*calibration)(uint32_t side);
    // Calibrates the sensors of `side`, the ordinary calibration for kind 0, another for others.
    int (*calibration2)(uint32_t side, uint32_t kind);
    // Calibrates the sides, feeding in `direction` and ejecting as `eject` says. Called with the
    // link closed too: the model of the last open.
    int (*calibrationNew)(uint32_t sides, uint32_t direction, uint32_t eject);
    // Calibrates the infrared sensors to `value`, after the preparation `prepare` names.
    int (*irSensorCalibration)(uint32_t value, uint32_t prepare);
    // Calibrates the DC motor.
    int (*dcMotorCalibartion)();
    // Switches the infrared sensitivity in use; sets it.
    int (*useSensitivity)(uint32_t value);
    int (*setSensitivity)(uint32_t value);
    // Writes the four user sensitivity words of `side`.
    int (*setUserSensitivity)(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint8_t side);
    // Reads user sensitivity table `index` into `table` (not null).
    int (*getUserSensitivity)(uint32_t index, uint32_t* table);

    // --- image files ----------------------------------------------------------------------------
    // Writes `image` to the BMP file `path`, `pages` pages of it. Null: the export writes one page
    // with the library's grey writer.
    int (*saveBMP)(const char* path, ScanImage* image, uint32_t pages);
    // Writes the 16-bit `image` to the BMP file `path`.
    int (*saveBMP16)(const char* path, ScanImage* image, uint32_t pages);

    // --- firmware and device memory -------------------------------------------------------------
    // Writes the firmware file `path` into the device.
    int (*firmwareUpdate)(const char* path);
    // Reads the serial number into `buffer`; writes it from `buffer`. The pointer is not null.
    int (*getSerial)(uint8_t* buffer);
    int (*setSerial)(uint8_t* buffer);

    // --- image parameters -----------------------------------------------------------------------
    // Sets the scan resolution.
    int (*setImageDPI)(uint32_t dpi);
    // Sets the pixel size; reads it into *size (not null).
    int (*setPixelDataSize)(uint32_t size);
    int (*getPixelDataSize)(uint32_t* size);
    // Sets the scan's line count; reads it into *lines (not null).
    int (*setLineNumber)(uint32_t lines);
    int (*getLineNumber)(uint32_t* lines);
    // Sets the colour mode; reads it into *mode (not null).
    int (*setScanColor)(uint32_t mode);
    int (*getScanColor)(uint32_t* mode);
    // Write the grey options: option 0; gain and offset of a side; brightness and contrast.
    int (*setGrayOption0)(uint8_t option);
    int (*setGrayOption1)(uint8_t side, uint8_t gain, uint8_t offset);
    int (*setGrayOption2)(uint8_t side, uint8_t bright, uint8_t contrast);
    // Reads the grey options into `block` (not null).
    int (*getGrayOption)(uint32_t* block);
    // Sets the crop option; the deskew option.
    int (*cropOption)(uint32_t option);
    int (*deskewOption)(uint32_t option);
    // Fills `first` and `second` with the last deskewed images and *angle with the angle found.
    int (*getDeskewImage)(ScanImage* first, ScanImage* second, double* angle);
    // Straightens the BMP file `path` on the host. Called with the link closed too.
    int (*deskewFile)(const char* path);

    // --- print head -----------------------------------------------------------------------------
    // Moves the print head.
    int (*tphMove)();
    // Sets the print head's two move speeds.
    int (*setTPHMoveSpeed)(int first, int second);
    // Prints stored image `image` over `length`.
    int (*tphPrint)(uint32_t image, uint32_t length);
    // Prints stored image `image` at `position` on an A4 sheet, in `mode`, with `flag`.
    int (*tphPrintA4)(uint32_t image, uint32_t position, uint32_t mode, uint32_t flag);
    // Prints stored image `image` over `length`, feeding in `direction`.
    int (*tphPrintDirection)(uint32_t image, uint32_t length, uint32_t direction);
    // Stores the print image of file `path` as image `mode` in the device.
    int (*tphSaveData)(const char* path, uint32_t mode);
    // Stores `image` as the print image. On any answer the record is the driver's: it releases
    // the record and its data.
    int (*tphSaveRAMBuf)(ScanImage* image);

    // --- scan -----------------------------------------------------------------------------------
    // Scans a sheet to the BMP file `path`.
    int (*scan)(const char* path);
    // Scans a sheet into `image`, which receives the image data.
    int (*scanBuf)(ScanImage* image);
    // Scans the sides `mode` selects to the files `path1` and `path2`.
    int (*scanSelect)(const char* path1, const char* path2, uint32_t mode);
    // Scans the sides `mode` selects into `image1` and `image2`; the second at 16 bits a pixel.
    int (*scanSelectBuf)(ScanImage* image1, ScanImage* image2, uint32_t mode);
    int (*scanSelectBuf16)(ScanImage* image1, ScanImage* image2, uint32_t mode);
    // Reads a started scan into `image` in `mode`.
    int (*readScan)(ScanImage* image, uint32_t mode);
    // Reads the status at the scan's end into *status (not null).
    int (*readScanEndStatus)(uint32_t* status);
    // Reads the image of `side` of a started scan into `image`.
    int (*readScanSelectImage)(ScanImage* image, uint32_t side);
    // Ejects the scanned sheet: `first`, `direction` and `speed` as the caller gives them.
    int (*scanPaperEject)(uint32_t first, uint32_t direction, uint32_t speed);
    // Prints stored image `printImage` over `length` and scans the sheet into `image` (a
    // ScanImage); `value` as the caller gives it.
    int (*tphScanBuf)(void* image, int printImage, int length, int value);

    // --- sheet ----------------------------------------------------------------------------------
    // Ejects the sheet forward; rejects it backward; `value` as the caller gives it.
    int (*eject)(uint32_t value);
    int (*reject)(uint32_t value);
    // Ejects forward over `length`; rejects backward over `length`.
    int (*ejectLength)(uint32_t length);
    int (*rejectLength)(uint32_t length);
    // Sets the hold option. Null: the export keeps the flag, which the next scan start sends.
    int (*setUseHold)(uint32_t hold);
    // Reads the hold option into *hold (not null). Null: the export answers the library's flag.
    int (*getUseHold)(uint32_t* hold);
    // Sets the pause of the held sheet's eject.
    int (*setHoldEjectSleepTime)(uint32_t time);
};

}  // namespace tolmarix
