/* An application of the installed library: it includes the header as installed, links against
 * the shared library and calls it by its plain names. Built with the version of the package it
 * found as PACKAGE_MAJOR, PACKAGE_MINOR and PACKAGE_PATCH, which must be the header's. Exit status
 * 0 when every call answers as it should with no scanner open. */
#include <stdio.h>
#include <string.h>

#include "tolmarix.h"

#if !defined(PACKAGE_MAJOR) || TOLMARIX_VERSION_MAJOR != PACKAGE_MAJOR || \
    TOLMARIX_VERSION_MINOR != PACKAGE_MINOR || TOLMARIX_VERSION_PATCH != PACKAGE_PATCH
#error "the header's version is not the package's"
#endif

int main(void) {
    int type = -1;
    VQ_GetDeviceType(&type);
    if (type != TOLMARIX_MODEL_NONE) {
        fprintf(stderr, "VQ_GetDeviceType gave %d\n", type);
        return 1;
    }
    if (VQ_DeviceClose() != TOLMARIX_DEVICE_ERROR) {
        fprintf(stderr, "VQ_DeviceClose did not answer 4\n");
        return 1;
    }
    if (strcmp(tolmarix_status_text(TOLMARIX_DEVICE_ERROR), tolmarix_status_text(99)) == 0) {
        fprintf(stderr, "two codes share a text\n");
        return 1;
    }
    printf("tolmarix %d.%d.%d: %s\n", TOLMARIX_VERSION_MAJOR, TOLMARIX_VERSION_MINOR,
           TOLMARIX_VERSION_PATCH, tolmarix_status_text(TOLMARIX_OK));
    return 0;
}
