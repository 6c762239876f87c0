# Cross-build for Windows with MinGW-w64 (x86_64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QN_MINGW_PREFIX x86_64-w64-mingw32)

# The posix thread model gives std::thread; Debian ships it as a suffixed compiler.
find_program(CMAKE_C_COMPILER NAMES ${QN_MINGW_PREFIX}-gcc-posix ${QN_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${QN_MINGW_PREFIX}-g++-posix ${QN_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${QN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
