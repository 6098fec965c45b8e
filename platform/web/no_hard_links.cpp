// Emscripten's file systems have no hard links, and its link() says so with EMLINK ("too many
// links"), which callers cannot tell from a real limit. Linux answers EPERM for a file system
// that cannot make hard links; this gives callers the same answer, so they take their
// no-hard-links path.
#include <cerrno>

extern "C" int link(const char*, const char*) {
    errno = EPERM;
    return -1;
}
