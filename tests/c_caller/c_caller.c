/* An application written in C that loads the library as applications do (the shared library, or
 * tolmarix.dll through its import library) and calls it by its plain names. Exit status 0 when
 * every call answers as it should. */
#include <stdio.h>

#include "tolmarix.h"

int main(void) {
    /* No device is open, so the operating system's own table can be put back. */
    if (tolmarix_set_platform(NULL) != 1) {
        fprintf(stderr, "tolmarix_set_platform(NULL) did not answer 1\n");
        return 1;
    }
    return 0;
}
