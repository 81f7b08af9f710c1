# Compiler and linker settings that every target shares.

set(SPEEDHALL_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize takes them")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -g1 -DNDEBUG")
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Hashes, random generators and fixed-point filters count on signed arithmetic that wraps.
add_compile_options(-Wall -Wextra -pthread -fwrapv -ffunction-sections -fdata-sections)
add_link_options(-pthread LINKER:--gc-sections)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Keeps the zeroes that the game's operator new writes before a constructor runs.
    add_compile_options(-fno-lifetime-dse)
    # GCC 12 reports an impossible overlap inside std::string's operator+ (GCC bug 105329).
    add_compile_options(-Wno-restrict)
endif()

if(SPEEDHALL_SANITIZE)
    add_compile_options(-fsanitize=${SPEEDHALL_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(SPEEDHALL_SANITIZED _GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${SPEEDHALL_SANITIZE})
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    # ccache accepts precompiled headers only with these checks relaxed, and would hash them anew for every file.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_DEPEND=1 CCACHE_INODECACHE=1
        # Paths relative to the checkout, so that every checkout of the project shares one cache.
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
        ${CCACHE_PROGRAM})
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
endif()
