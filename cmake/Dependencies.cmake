# Third-party libraries and programs. All are Debian packages, listed in packages.txt.

find_package(Boost REQUIRED)
find_package(Freetype REQUIRED)
find_package(JPEG REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
# The tracking library's stored records, generated at build time for the lite runtime.
find_package(Protobuf REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_library(MPCDEC_LIBRARY mpcdec REQUIRED)

find_package(PkgConfig REQUIRED)
# The film player's decoding.
# SDL plays through ALSA; the host quiets the library's own messages.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale libswresample)
# HTTP and HTTPS for the online libraries, over OpenSSL.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(GLES2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
# The C++ build of Lua raises its errors as exceptions, so that they run destructors.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1-c++)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
# The web view's helper program shows pages with the desktop's browser engine.
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)

# Debian's NumPy and Pillow are visible only to Debian's interpreter, which need not be first on PATH.
set(SPEEDHALL_PYTHON /usr/bin/python3 CACHE FILEPATH "The Python that has NumPy and Pillow")
set(SPEEDHALL_RUN_PYTHON
    ${CMAKE_COMMAND} -E env PYTHONPYCACHEPREFIX=${CMAKE_BINARY_DIR}/pycache OPENBLAS_NUM_THREADS=1 ${SPEEDHALL_PYTHON})
