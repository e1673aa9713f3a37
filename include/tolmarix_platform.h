/* tolmarix platform interface.
 *
 * Everything the library needs of the operating system goes through this table: the search for
 * still-image interfaces, the device and its pipes, vendor control requests, the cross-process
 * in-use marker and the clock. The library installs the operating system's own table by default;
 * an application (or a simulated scanner) may install another with tolmarix_set_platform. */
#ifndef TOLMARIX_PLATFORM_H
#define TOLMARIX_PLATFORM_H

#include <stddef.h>
#include <stdint.h>

#ifndef TOLMARIX_API
#  if defined(_WIN32)
#    if defined(TOLMARIX_BUILDING)
#      define TOLMARIX_API __declspec(dllexport)
#    elif defined(TOLMARIX_STATIC)
#      define TOLMARIX_API
#    else
#      define TOLMARIX_API __declspec(dllimport)
#    endif
#  else
#    define TOLMARIX_API __attribute__((visibility("default")))
#  endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define TOLMARIX_ACCESS_READ  1
#define TOLMARIX_ACCESS_WRITE 2
#define TOLMARIX_MARKER_FAILED  0
#define TOLMARIX_MARKER_CREATED 1
#define TOLMARIX_MARKER_EXISTS  2

/* Byte layouts (little-endian):
 *   device descriptor, 8 bytes: vendor id, product id, device release, language id (u16 each);
 *   pipe configuration, 68 bytes: pipe count (u32), then 8 records of 8 bytes:
 *   maximum packet size (u16), endpoint address (u8), interval (u8), pipe type (u32). */
typedef struct tolmarix_platform {
    void *context;
    /* 1: the still-image interface at index exists and its NUL-terminated path was copied into path;
       0: no interface at index; -1: it exists but its path could not be fetched or does not fit in size */
    int (*device_path)(void *context, uint32_t index, char *path, size_t size);
    /* name is a device path, or a pipe as "<device path>\<pipe index>"; access is a mask of TOLMARIX_ACCESS_*; NULL on failure */
    void *(*open)(void *context, const char *name, int access);
    void (*close)(void *context, void *handle);
    int (*device_descriptor)(void *context, void *device, uint8_t descriptor[8]);       /* 1 or 0 */
    int (*pipe_configuration)(void *context, void *device, uint8_t configuration[68]);  /* 1 or 0 */
    /* vendor control request; request_type 0xC0 (to the host) or 0x40 (to the device); *moved: bytes moved */
    int (*control)(void *context, void *device, uint8_t request_type, uint8_t request,
                   uint16_t value, uint16_t index, void *data, uint16_t length, uint32_t *moved);
    int (*read)(void *context, void *pipe, void *data, uint32_t length, uint32_t *moved);
    int (*write)(void *context, void *pipe, const void *data, uint32_t length, uint32_t *moved);
    /* TOLMARIX_MARKER_*; with TOLMARIX_MARKER_EXISTS a handle left in *marker is closed by the library */
    int (*marker_create)(void *context, const char *name, void **marker);
    void (*marker_close)(void *context, void *marker);
    void (*sleep_ms)(void *context, uint32_t ms);
    uint32_t (*tick_ms)(void *context);
} tolmarix_platform;

/* Copies and installs the table; NULL puts back the operating system's own. 1, or 0 while the link is open. */
TOLMARIX_API int tolmarix_set_platform(const tolmarix_platform *platform);

#ifdef __cplusplus
}
#endif

#endif
