// Linked into the tests only in ThreadSanitizer builds (ZARVEX_TSAN).
//
// The system's FFmpeg is not built with the sanitizer: its frame and slice threads hand pictures
// over through reference counts and progress flags kept with atomics the sanitizer cannot see, so
// every picture a threaded codec produces looks like a race. Only reports with a frame in those
// libraries are dropped; races between the engine's own threads still show.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libavutil.so\n"
           "race:libavcodec.so\n"
           "race:libavformat.so\n"
           "race:libswscale.so\n"
           "race:libswresample.so\n"
           "race:libavfilter.so\n";
}
