# Toolchain for the Windows x86-64 build with Debian's mingw-w64 (GCC 12, posix thread model).
# The static libraries' prefix comes in as -DCMAKE_FIND_ROOT_PATH=<prefix>; the mingw sysroot
# is appended to it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_karubin_triple x86_64-w64-mingw32)
# The -posix compilers: GCC 12's win32 thread model has no std::thread or std::mutex.
set(CMAKE_C_COMPILER ${_karubin_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_karubin_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_karubin_triple}-windres)
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${_karubin_triple})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
