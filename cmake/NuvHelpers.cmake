# Helpers shared by every folder: a library is the sources its call lists (scripts/check_includes.py
# fails on a source file of its folder that the list misses), a test is one Qt Test program
# registered with CTest.

# nuv_add_library(<name> [SHARED|STATIC|INTERFACE] [INCLUDE_ROOT <dir>] [DEPS <targets...>]
#                 [SOURCES <files...>])
function(nuv_add_library name)
    cmake_parse_arguments(ARG "SHARED;STATIC;INTERFACE" "INCLUDE_ROOT" "DEPS;SOURCES" ${ARGN})
    if(NOT ARG_INTERFACE AND NOT ARG_SOURCES)
        message(FATAL_ERROR "nuv_add_library(${name}): list its SOURCES")
    endif()
    set(sources ${ARG_SOURCES})
    # Other folders include a header with its folder ("NuvUtils/nuvutils.h"), so the folder's
    # parent is the public include path; the folder itself is only for its own sources.
    if(ARG_INCLUDE_ROOT)
        set(include_root ${ARG_INCLUDE_ROOT})
    else()
        get_filename_component(include_root ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
    endif()
    if(ARG_INTERFACE)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${include_root})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    if(ARG_STATIC)
        add_library(${name} STATIC ${sources})
    else()
        # Shared, so that every singleton exists once per process.
        add_library(${name} SHARED ${sources})
    endif()
    target_include_directories(${name} PUBLIC ${include_root})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# nuv_add_test(<name> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <seconds>])
function(nuv_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE nuvtestsupport Qt5::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    # Players write their sound nowhere: there is no sound server here.
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;NUVCOURSE_TEST=1;QT_GSTREAMER_PLAYBIN_AUDIOSINK=fakesink")
endfunction()

# nuv_add_bench(<name> SOURCES <files...> [LIBS <targets...>])
# Every benchmark links the shared scaffolding of bench/support (nuvbenchsupport).
function(nuv_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE nuvbenchsupport Qt5::Test ${ARG_LIBS})
endfunction()

# Adds every direct sub-folder of the current folder that has a CMakeLists.txt.
function(nuv_add_subdirectories)
    file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
