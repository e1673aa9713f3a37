/*
 * Turns a status number into a fixed English phrase through a single switch, with no state and no
 * calls into the library.
 */
#include "tools/vqscan/status_text.h"

namespace vqscan {

// The result is a string literal: it is never null, stays valid for the whole run and must not be
// freed.
const char* StatusMeaning(int status) {
    switch (status) {
        case 0: return "success";
        case 2: return "the device names no supported model";
        case 3: return "the device is already open in this process, or in use by another process";
        // One code covers several causes, so the phrase lists them all; the number alone cannot
        // tell them apart. Code 10 is treated the same way.
        case 4:
            return "not open, device not found or gone, or a USB request, transfer or parameter "
                   "read failed";
        case 6: return "the scanner has not been switched on";
        case 7: return "not supported by the connected model, its firmware or the requested mode";
        case 8: return "an argument is out of range";
        case 9: return "firmware file unusable";
        case 10:
            return "file name empty, or the file cannot be created or opened; selected image not "
                   "available in time";
        case 11: return "image record without data";
        case 12: return "print image not usable";
        case 13: return "calibration failed during the search";
        case 14: return "calibration found no usable gain, offset or brightness";
        case 15: return "the feed motor is running";
        case 16: return "no sheet present, or the sheet was removed";
        case 17: return "calibration found the sensor edges moved by 5 pixels or more";
        case 22: return "the BMP file does not open";
        case 23: return "a depth other than 1, 4 or 8 bits, or no content found";
        case 24: return "no image record";
        case 99: return "driver failure";
        // Numbers in the gaps, such as 1, 5 or 18 to 21, and negative ones end here, so a caller
        // can print the result unchecked.
        default: return "unknown status";
    }
}

}  // namespace vqscan
