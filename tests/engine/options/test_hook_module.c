/* A video hook module for the tests: marks the first byte of every processed picture with its
   configured number and counts the releases. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
    uint8_t* data[4];
    int linesize[4];
} HookPicture;

typedef struct {
    uint8_t mark;
} HookContext;

static int releases;

int Configure(void** context, int argc, char* argv[]) {
    if (argc > 1 && strcmp(argv[1], "fail") == 0) return -1;
    HookContext* hook = calloc(1, sizeof *hook);
    if (!hook) return -1;
    hook->mark = (uint8_t)(argc > 1 ? atoi(argv[1]) : 1);
    *context = hook;
    return 0;
}

void Process(void* context, HookPicture* picture, int pix_fmt, int width, int height, int64_t pts) {
    (void)pix_fmt;
    (void)width;
    (void)height;
    (void)pts;
    picture->data[0][0] = ((HookContext*)context)->mark;
}

void Release(void* context) {
    ++releases;
    free(context);
}

int ReleaseCount(void) {
    return releases;
}
