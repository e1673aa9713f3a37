/* tolmarix: driver library for sheet-fed USB document scanners.
 *
 * An application opens the scanner with VQ_DeviceOpen, switches it on with VQ_ScannerOn, sets it
 * up, scans, and closes it with VQ_DeviceClose. The library identifies the model at open and
 * routes every call to that model's driver; a model that lacks an operation answers
 * TOLMARIX_NOT_SUPPORTED (7). Calls are made one at a time, on the application's thread.
 *
 * Every export but VQ_GetDeviceType and VQ_GetLibVer returns one of the status codes below.
 * Common rules:
 *   - Every export answers 4 while the device is not open, except VQ_DeviceOpen and the six that
 *     work without it: VQ_GetDeviceType, VQ_GetLibVer, VQ_SetRotateImage, VQ_CalibrationNew,
 *     VQ_DeskewFile and VQ_SetPaperOutSpeed (these act on the model of the last open).
 *   - Out values are written only on success. A null pointer given for an out value (or for a
 *     serial-number buffer) answers 8 and writes nothing.
 *   - A ScanImage whose bits are below 8 packs its pixels from the most significant bit; rows
 *     follow one another with a stride of ((width * bits + 31) / 32) * 4 bytes, and a two-sided
 *     image holds the back side's rows after the front side's.
 *   - Texts are paths in the platform's encoding; file names the library writes are the caller's. */
#ifndef TOLMARIX_H
#define TOLMARIX_H

#include <stdint.h>

#include "tolmarix_platform.h"

/* The version of this header and of the library it belongs to (the CMake package's version). */
#define TOLMARIX_VERSION_MAJOR 0
#define TOLMARIX_VERSION_MINOR 1
#define TOLMARIX_VERSION_PATCH 0

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes. */
enum {
    TOLMARIX_OK = 0,
    TOLMARIX_NO_SUPPORTED_MODEL = 2,  /* open: the device is of no supported model (it stays open) */
    TOLMARIX_ALREADY_OPEN = 3,        /* open: already open here, or in use by another process */
    TOLMARIX_DEVICE_ERROR = 4,        /* not open; device not found or gone; a request or transfer failed;
                                         a parameter read failed; and the driver-specific cases */
    TOLMARIX_SCANNER_OFF = 6,         /* VQ_ScannerOn has not been called */
    TOLMARIX_NOT_SUPPORTED = 7,       /* not supported by the model, its firmware or the mode */
    TOLMARIX_OUT_OF_RANGE = 8,        /* an argument is out of range (a null out pointer too) */
    TOLMARIX_FIRMWARE_FILE = 9,       /* firmware file of no known kind, or it does not open */
    TOLMARIX_FILE_ERROR = 10,         /* file name empty, file cannot be created, opened or written;
                                         selected image not available in time */
    TOLMARIX_NO_IMAGE_DATA = 11,      /* image record absent or without data */
    TOLMARIX_PRINT_IMAGE = 12,        /* print image not usable (file, depth, size); colour scan fault */
    TOLMARIX_CALIBRATION_SEARCH = 13, /* calibration failed during its search */
    TOLMARIX_CALIBRATION_VALUE = 14,  /* calibration found no usable gain, offset or brightness */
    TOLMARIX_MOTOR_RUNNING = 15,      /* the feed motor is running */
    TOLMARIX_NO_SHEET = 16,           /* no sheet, or the sheet was removed */
    TOLMARIX_EDGES_MOVED = 17,        /* colour calibration: the sensor edges moved 5 pixels or more */
    TOLMARIX_BMP_OPEN = 22,           /* colour BMP reader: the file does not open */
    TOLMARIX_BMP_DEPTH = 23,          /* colour BMP reader: depth other than 1, 4, 8; no content found */
    TOLMARIX_BMP_NO_RECORD = 24,      /* colour BMP reader and deskew: no image record or data */
    TOLMARIX_FAILURE = 99             /* driver failure without a code of its own */
};

/* What a status code means, in English, for an application's messages ("unknown status" for a
 * code the library never answers). Defined here, so it needs no export of the library. */
#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L)
#  define TOLMARIX_INLINE static inline
#elif defined(__GNUC__)
#  define TOLMARIX_INLINE static __inline__
#elif defined(_MSC_VER)
#  define TOLMARIX_INLINE static __inline
#else
#  define TOLMARIX_INLINE static
#endif
TOLMARIX_INLINE const char *tolmarix_status_text(int status) {
    switch (status) {
    case TOLMARIX_OK: return "success";
    case TOLMARIX_NO_SUPPORTED_MODEL: return "the device names no supported model";
    case TOLMARIX_ALREADY_OPEN:
        return "the device is already open in this process, or in use by another process";
    case TOLMARIX_DEVICE_ERROR:
        return "not open; at open, the device was not found or its channel or pipes did not "
               "open; device gone; a USB request or transfer failed; a parameter read failed";
    case TOLMARIX_SCANNER_OFF: return "the scanner has not been switched on";
    case TOLMARIX_NOT_SUPPORTED:
        return "not supported by the connected model, its firmware or the requested mode";
    case TOLMARIX_OUT_OF_RANGE: return "an argument is out of range";
    case TOLMARIX_FIRMWARE_FILE:
        return "firmware file unusable: its name contains no known extension, or it cannot be "
               "opened";
    case TOLMARIX_FILE_ERROR:
        return "file name empty, or the file cannot be created or opened; selected image not "
               "available in time";
    case TOLMARIX_NO_IMAGE_DATA: return "image record without data";
    case TOLMARIX_PRINT_IMAGE:
        return "print image not usable: depth other than 1 or 8 bits, or larger than the print "
               "head; or the colour scanner reports a scan fault";
    case TOLMARIX_CALIBRATION_SEARCH: return "calibration failed during the search";
    case TOLMARIX_CALIBRATION_VALUE: return "calibration found no usable gain, offset or brightness";
    case TOLMARIX_MOTOR_RUNNING: return "the feed motor is running";
    case TOLMARIX_NO_SHEET:
        return "no sheet present, or the sheet was removed during calibration or printing";
    case TOLMARIX_EDGES_MOVED: return "calibration found the sensor edges moved by 5 pixels or more";
    case TOLMARIX_BMP_OPEN: return "the BMP file does not open";
    case TOLMARIX_BMP_DEPTH:
        return "a depth other than 1, 4 or 8 bits, or no content found, or an image under "
               "100 x 100 pixels";
    case TOLMARIX_BMP_NO_RECORD: return "no image record, or a record without data";
    case TOLMARIX_FAILURE: return "driver failure without a code of its own";
    default: return "unknown status";
    }
}

/* Model codes reported by VQ_GetDeviceType (0: no supported model; 6 names no model). */
enum {
    TOLMARIX_MODEL_NONE = 0,
    TOLMARIX_MODEL_RK350 = 1,
    TOLMARIX_MODEL_RK220 = 2,
    TOLMARIX_MODEL_RK370XE = 3,
    TOLMARIX_MODEL_RK220K = 4,
    TOLMARIX_MODEL_RK220G = 5,
    TOLMARIX_MODEL_PTW5 = 7,
    TOLMARIX_MODEL_A6 = 8,
    TOLMARIX_MODEL_LV800 = 9,
    TOLMARIX_MODEL_LV800N = 10
};

/* The image record that buffer scans fill and that save and print operations read. In a buffer
 * scan the caller owns the record and its data; on return width, height and bits describe the
 * image. */
typedef struct ScanImage {
    int32_t width;   /* pixels per line */
    int32_t height;  /* lines of one side */
    int32_t bits;    /* bits per pixel: 8, 4 or 1; the colour model also 24 and 16 */
    uint8_t *data;   /* the pixel rows */
} ScanImage;

/* --- connection and state --------------------------------------------------------------------- */
TOLMARIX_API int VQ_DeviceOpen(void);
TOLMARIX_API int VQ_DeviceClose(void);
TOLMARIX_API int VQ_IsDevice(void);
/* Writes the model code of the last open (0 before any); nothing for a null pointer. */
TOLMARIX_API void VQ_GetDeviceType(int *type);
/* The version text of the last open's driver; null for a device of no supported model. */
TOLMARIX_API const char *VQ_GetLibVer(void);
TOLMARIX_API int VQ_GetUSBSpeed(uint8_t *speed);
TOLMARIX_API int VQ_GetStatus(uint32_t *status);
/* Non-zero paper bits: a sheet is sensed (bits 4 to 8 on the first command set; bit 4 and bit 0
 * for the two sensors on the second). */
TOLMARIX_API int VQ_IsPaper(uint32_t *paper);
TOLMARIX_API int VQ_GetIRSensorStatus(uint32_t *status);
TOLMARIX_API int VQ_ScannerOn(void);
TOLMARIX_API int VQ_ScannerOff(void);
TOLMARIX_API int VQ_Reset(void);
TOLMARIX_API int VQ_SetUsbCheck(void);
TOLMARIX_API int VQ_SetUsbCheckOption(uint32_t option0, uint32_t option1);

/* --- scanning ------------------------------------------------------------------------------------ */
/* The RK220 family's buffer scans (VQ_ScanBuf, VQ_ScanSelectBuf, VQ_ReadScan,
 * VQ_ReadScanSelectImage) set the record's height to the line number (VQ_SetLineNumber, 9999 at
 * first) and write at most that many rows of the record's stride per side: the data must hold
 * the line number's rows of 1728 bytes, twice as many for a two-sided VQ_ScanSelectBuf. Rows
 * after the returned height may be overwritten. A record without data answers 11.
 * The RK350's buffer scans (VQ_ScanBuf, VQ_ScanSelectBuf) set the record's height to the line
 * number and take the width the caller gave times that height as the room for the image: the
 * data must hold that many bytes, and at most that many are written. The image comes back at
 * the resolution's width (864, 1728 or 2592 pixels), or cropped to its content after
 * VQ_CropOption with a value other than 0.
 * The colour model's VQ_ScanBuf sets the record's height to the line number plus 246 and copies
 * at most three times that many raw rows of the width the caller gave: the data must hold
 * 3 x (line number + 246) x width bytes. Its select scans (VQ_ScanSelectBuf, VQ_ScanSelectBuf16)
 * take each record's width and height on entry as its room (three rows a line in colour mode 0,
 * both records sized alike in modes 1 to 3) and write no more. A scan that fails after it started
 * leaves its records reporting 0 lines. */
TOLMARIX_API int VQ_Scan(const char *path);
TOLMARIX_API int VQ_ScanBuf(ScanImage *image);
TOLMARIX_API int VQ_ScanSelect(const char *path1, const char *path2, uint32_t mode);
TOLMARIX_API int VQ_ScanSelectBuf(ScanImage *image1, ScanImage *image2, uint32_t mode);
TOLMARIX_API int VQ_ScanSelectBuf16(ScanImage *image1, ScanImage *image2, uint32_t mode);
TOLMARIX_API int VQ_ReadScan(ScanImage *image, uint32_t mode);
TOLMARIX_API int VQ_ReadScanEndStatus(uint32_t *status);
TOLMARIX_API int VQ_ReadScanSelectImage(ScanImage *image, uint32_t side);
TOLMARIX_API int VQ_ScanPaperEject(uint32_t first, uint32_t direction, uint32_t speed);
/* image is a ScanImage. */
TOLMARIX_API int VQ_TphScanBuf(void *image, int printImage, int length, int value);

/* --- image parameters ---------------------------------------------------------------------------- */
TOLMARIX_API int VQ_SetImageDPI(uint32_t dpi);
TOLMARIX_API int VQ_GetImageDPI(uint32_t *dpi);
TOLMARIX_API int VQ_SetPixelDataSize(uint32_t size);
TOLMARIX_API int VQ_GetPixelDataSize(uint32_t *size);
TOLMARIX_API int VQ_SetLineNumber(uint32_t lines);
TOLMARIX_API int VQ_GetLineNumber(uint32_t *lines);
TOLMARIX_API int VQ_SetScanColor(uint32_t mode);
TOLMARIX_API int VQ_GetScanColor(uint32_t *mode);
TOLMARIX_API int VQ_SetGrayOption0(uint8_t option);
TOLMARIX_API int VQ_SetGrayOption1(uint8_t side, uint8_t gain, uint8_t offset);
TOLMARIX_API int VQ_SetGrayOption2(uint8_t side, uint8_t bright, uint8_t contrast);
/* block receives the 9-byte grey-option block (give at least three words). */
TOLMARIX_API int VQ_GetGrayOption(uint32_t *block);
TOLMARIX_API int VQ_SetRotateImage(uint32_t rotate);
TOLMARIX_API int VQ_CropOption(uint32_t option);
TOLMARIX_API int VQ_DeskewOption(uint32_t option);
/* Colour model: the straightened copy of the last select scan made with the deskew option on, in
 * the form of the current colour mode, and its angle in degrees. The records' data must hold what
 * a select scan of that mode delivers; second may be null. Before any such scan both records are
 * 0 x 0 at 0 bits. */
TOLMARIX_API int VQ_GetDeskewImage(ScanImage *first, ScanImage *second, double *angle);
/* Colour model: straightens a 1-, 4- or 8-bit BMP file (1- and 4-bit files count as straight)
 * and writes the picture after each turn as "rotate1.bmp" and "rotate2.bmp" in the current
 * directory, replacing files of those names; the angle is then given by VQ_GetDeskewImage. 24
 * for a file that does not load, 23 for one under 100 x 100 pixels. */
TOLMARIX_API int VQ_DeskewFile(const char *path);

/* --- device parameters ----------------------------------------------------------------------------- */
TOLMARIX_API int VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1);
TOLMARIX_API int VQ_GetAdcConfig(uint8_t *rlevel, uint8_t *speed, uint8_t *threshold0, uint8_t *threshold1);
TOLMARIX_API int VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
TOLMARIX_API int VQ_GetAdcParam0(uint8_t *gain, uint8_t *offset, uint8_t *bright, uint8_t *contrast);
TOLMARIX_API int VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
TOLMARIX_API int VQ_GetAdcParam1(uint8_t *gain, uint8_t *offset, uint8_t *bright, uint8_t *contrast);
TOLMARIX_API int VQ_SetAdcParam2(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
TOLMARIX_API int VQ_GetAdcParam2(uint8_t *gain, uint8_t *offset, uint8_t *bright, uint8_t *contrast);
TOLMARIX_API int VQ_SetColorAdcParam(uint8_t channel, uint8_t side, uint8_t gain, uint8_t offset,
                                     uint8_t bright, uint8_t contrast);
TOLMARIX_API int VQ_GetColorAdcParam(uint8_t channel, uint8_t side, uint8_t *gain, uint8_t *offset,
                                     uint8_t *bright, uint8_t *contrast);
TOLMARIX_API int VQ_SetThresholdColor(uint8_t set, uint8_t red, uint8_t green, uint8_t blue);
TOLMARIX_API int VQ_GetThresholdColor(uint8_t set, uint8_t *red, uint8_t *green, uint8_t *blue);
TOLMARIX_API int VQ_SetLedBright(uint8_t level);
TOLMARIX_API int VQ_GetLedBright(uint8_t *level);
TOLMARIX_API int VQ_SetColorLedBright(uint8_t channel, uint8_t side, uint8_t level);
TOLMARIX_API int VQ_GetColorLedBright(uint8_t channel, uint8_t side, uint8_t *level);
TOLMARIX_API int VQ_LEDOn(void);
TOLMARIX_API int VQ_LEDOff(void);
TOLMARIX_API int VQ_LEDStatus(uint8_t state);
TOLMARIX_API int VQ_SetMotorSpeed(uint32_t speed);
TOLMARIX_API int VQ_SetMotorDir(uint32_t direction);
TOLMARIX_API int VQ_GetMotorDir(uint32_t *direction);
TOLMARIX_API int VQ_MotorStart(void);
TOLMARIX_API int VQ_MotorStop(void);
TOLMARIX_API int VQ_SetPaperOutSpeed(uint32_t speed);
TOLMARIX_API int VQ_SetScanEjectSpeedandDir(uint32_t speed, uint32_t a, uint32_t b);
TOLMARIX_API int VQ_SetUseOption(uint32_t option0, uint32_t option1);

/* --- sheet handling ---------------------------------------------------------------------------------- */
TOLMARIX_API int VQ_Eject(uint32_t value);
TOLMARIX_API int VQ_Reject(uint32_t value);
TOLMARIX_API int VQ_EjectLength(uint32_t length);
TOLMARIX_API int VQ_RejectLength(uint32_t length);
TOLMARIX_API int VQ_SetUseHold(uint32_t hold);
TOLMARIX_API int VQ_GetUseHold(uint32_t *hold);
TOLMARIX_API int VQ_SetHoldEjectSleepTime(uint32_t time);

/* --- calibration --------------------------------------------------------------------------------------- */
TOLMARIX_API int VQ_Calibration(uint32_t side);
TOLMARIX_API int VQ_Calibration2(uint32_t side, uint32_t kind);
TOLMARIX_API int VQ_CalibrationNew(uint32_t sides, uint32_t direction, uint32_t eject);
TOLMARIX_API int VQ_IRSensorCalibration(uint32_t value, uint32_t prepare);
TOLMARIX_API int VQ_DcMotorCalibartion(void);
TOLMARIX_API int VQ_UseSensitivity(uint32_t value);
TOLMARIX_API int VQ_SetSensitivity(uint32_t value);
TOLMARIX_API int VQ_SetUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint8_t side);
/* table receives 30 words. */
TOLMARIX_API int VQ_GetUserSensitivity(uint32_t index, uint32_t *table);

/* --- firmware and device memory -------------------------------------------------------------------------- */
TOLMARIX_API int VQ_FirmwareUpdate(const char *path);
TOLMARIX_API int VQ_GetFirmwareVersion(uint16_t *version);
TOLMARIX_API int VQ_GetFirmwareMajorVersion(uint8_t *major);
TOLMARIX_API int VQ_GetFirmwareMinorVersion(uint8_t *minor);
/* The serial number is 24 bytes, without a terminator. */
TOLMARIX_API int VQ_GetSerial(uint8_t *buffer);
TOLMARIX_API int VQ_SetSerial(uint8_t *buffer);

/* --- thermal print head ---------------------------------------------------------------------------------- */
TOLMARIX_API int VQ_TPHUp(void);
TOLMARIX_API int VQ_TPHDown(void);
TOLMARIX_API int VQ_TPHMove(void);
TOLMARIX_API int VQ_SetTPHMoveSpeed(int first, int second);
TOLMARIX_API int VQ_SetDensity(uint8_t density);
TOLMARIX_API int VQ_GetDensity(uint8_t *density);
TOLMARIX_API int VQ_TPHPrint(uint32_t image, uint32_t length);
TOLMARIX_API int VQ_TPHPrintA4(uint32_t image, uint32_t position, uint32_t mode, uint32_t flag);
TOLMARIX_API int VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t direction);
TOLMARIX_API int VQ_TPHSaveData(const char *path, uint32_t mode);
/* Stores a print image from a record. When the call reaches the model's driver, the driver takes
 * the record over and releases the record and its data with free(), so both must come from
 * malloc(); the caller must not use either afterwards. When the export answers 4 (not open) or 7
 * (model without this operation) itself, nothing is released and the record stays the caller's. */
TOLMARIX_API int VQ_TPHSaveRAMBuf(ScanImage *image);

/* --- files ------------------------------------------------------------------------------------------------ */
/* Writes the record as an uncompressed BMP file with a grey palette (the colour model uses its
 * own colour writers). pages (1 or 2) says how many sides the record holds; it counts for the
 * RK220, RK220G and A6, every other model writes one page. 8 for a width or height of 0 or less,
 * a depth other than 1, 4, 8, 16 or 24, a page count other than 1 or 2 or a size too large for the
 * format; 10 for an empty name or a file that cannot be written (nothing is left behind); 11 for
 * an absent record or one without data. */
TOLMARIX_API int VQ_SaveBMP(const char *path, ScanImage *image, uint32_t pages);
/* Colour model, colour modes 1 to 3 (else 7): a three-colour record (16 bits, width / 4 bytes a
 * line) as an 8-bit BMP of one code a pixel, 0 black, 1 white, 2 red. VQ_SaveBMP on the colour
 * model writes such a record the same way, a 24-bit record of three rows a line in colour mode 0
 * as a 24-bit BMP, and 1-, 4- and 8-bit records in the other modes as grey files; an empty name
 * answers 4 there, a depth the form cannot write 8. */
TOLMARIX_API int VQ_SaveBMP16(const char *path, ScanImage *image, uint32_t pages);

#ifdef __cplusplus
}
#endif

#endif
