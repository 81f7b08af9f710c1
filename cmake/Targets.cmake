# The kinds of target that the project is made of. Sources are globbed, so a new file touches no list.

set(SPEEDHALL_EMPTY_SOURCE ${CMAKE_BINARY_DIR}/Empty.cpp)
file(CONFIGURE OUTPUT ${SPEEDHALL_EMPTY_SOURCE} CONTENT "")

set(SPEEDHALL_STANDARD_HEADERS
    <algorithm> <array> <atomic> <cmath> <condition_variable> <cstdint> <cstdio> <cstring> <deque> <filesystem>
    <functional> <list> <map> <memory> <mutex> <optional> <set> <span> <string> <string_view> <thread>
    <unordered_map> <unordered_set> <variant> <vector> <boost/intrusive_ptr.hpp>)

add_library(standard_headers OBJECT ${SPEEDHALL_EMPTY_SOURCE})
target_precompile_headers(standard_headers PRIVATE ${SPEEDHALL_STANDARD_HEADERS})

# A static library of every source below FOLDER but a program's Main.cpp. It exports FOLDER/HEADERS.
function(speedhall_library name folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "HEADERS" "PUBLIC;PRIVATE")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
    add_library(${name} STATIC ${sources} ${SPEEDHALL_EMPTY_SOURCE})
    cmake_path(SET exported NORMALIZE ${folder}/${arg_HEADERS})
    target_include_directories(${name} PUBLIC ${exported})
    foreach(internal src source)
        if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder}/${internal})
            target_include_directories(${name} PRIVATE ${folder}/${internal})
        endif()
    endforeach()
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    target_precompile_headers(${name} REUSE_FROM standard_headers)
endfunction()

# Under ThreadSanitizer every program carries the suppressions of Tests/tsan.supp, however it is started.
set(SPEEDHALL_PROGRAM_SOURCES "")
if(SPEEDHALL_SANITIZE MATCHES "thread")
    set(suppressions_file ${CMAKE_SOURCE_DIR}/Tests/tsan.supp)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${suppressions_file})
    file(READ ${suppressions_file} suppressions)
    set(SPEEDHALL_PROGRAM_SOURCES ${CMAKE_BINARY_DIR}/ThreadSanitizerSuppressions.cpp)
    file(CONFIGURE OUTPUT ${SPEEDHALL_PROGRAM_SOURCES} CONTENT
        "extern \"C\" const char* __tsan_default_suppressions()\n{\n    return R\"(${suppressions})\";\n}\n")
endif()

# The game library as its programs link it: whole, since the menus' factories register themselves from static
# initialisers that no other code names.
set(SPEEDHALL_GAME_LIBRARY "$<LINK_LIBRARY:WHOLE_ARCHIVE,game>")

# A program of the given sources over the given libraries.
function(speedhall_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
    add_executable(${name} ${arg_SOURCES} ${SPEEDHALL_PROGRAM_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
    target_precompile_headers(${name} REUSE_FROM standard_headers)
endfunction()

# Runs FOLDER/fixtures.py, if there is one, into fixtures/TARGET before TARGET is built.
function(speedhall_fixtures target folder)
    file(GLOB script CONFIGURE_DEPENDS ${folder}/fixtures.py)
    if(script)
        set(out ${CMAKE_BINARY_DIR}/fixtures/${target})
        add_custom_command(OUTPUT ${out}.stamp
            COMMAND ${SPEEDHALL_RUN_PYTHON} -m Tools.fixtures ${script} ${out}
            DEPENDS ${script}
            DEPFILE ${out}.d
            WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
            COMMENT "Writing the fixtures of ${target}"
            VERBATIM)
        target_sources(${target} PRIVATE ${out}.stamp)
    endif()
endfunction()
