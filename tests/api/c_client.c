/* A C program's use of the public header: it must compile as C and link against the library. */
#include <stddef.h>
#include <string.h>

#include "tolmarix.h"

/* 0 when every call answered as it should with no device open; else the number of the check. */
int tolmarix_c_client_checks(void) {
    ScanImage image = {100, 10, 8, NULL};
    uint32_t paper = 0;
    uint8_t gain = 0, offset = 0, bright = 0, contrast = 0;
    int type = -1;

    VQ_GetDeviceType(&type);
    if (type != TOLMARIX_MODEL_NONE) return 1;
    if (VQ_GetLibVer() != NULL) return 2;
    if (VQ_IsPaper(&paper) != TOLMARIX_DEVICE_ERROR) return 3;
    if (VQ_SaveBMP("never-written.bmp", &image, 1) != TOLMARIX_DEVICE_ERROR) return 4;
    if (VQ_GetAdcParam0(&gain, &offset, &bright, &contrast) != TOLMARIX_DEVICE_ERROR) return 5;
    if (VQ_DeviceClose() != TOLMARIX_DEVICE_ERROR) return 6;
    if (VQ_SetRotateImage(0) != TOLMARIX_NOT_SUPPORTED) return 7;
    if (strcmp(tolmarix_status_text(TOLMARIX_NOT_SUPPORTED),
               "not supported by the connected model, its firmware or the requested mode") != 0)
        return 8;
    return 0;
}
