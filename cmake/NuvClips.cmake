# Silent test clips, made at build time into the build tree (nothing binary in git).

find_program(NUV_GST_LAUNCH gst-launch-1.0)

# nuv_generate_clip(<name> SECONDS <n> OUTPUT <path>)
# Makes a <n>-second video-only clip (160x120, 5 frames a second, motion JPEG in QuickTime) at
# <path>, built by the target <name>; targets that play it depend on that target. A second call
# with the same name reuses the first, so every folder may ask for the clips it plays.
function(nuv_generate_clip name)
    cmake_parse_arguments(ARG "" "SECONDS;OUTPUT" "" ${ARGN})
    if(TARGET ${name})
        get_target_property(made ${name} NUV_CLIP_PATH)
        if(NOT made STREQUAL ARG_OUTPUT)
            message(FATAL_ERROR "nuv_generate_clip(${name}): already made as ${made}")
        endif()
        return()
    endif()
    if(NOT ARG_SECONDS OR NOT ARG_OUTPUT)
        message(FATAL_ERROR "nuv_generate_clip(${name}): give SECONDS and OUTPUT")
    endif()
    if(NOT NUV_GST_LAUNCH)
        message(FATAL_ERROR "nuv_generate_clip(${name}): gst-launch-1.0 is missing (scripts/setup.sh installs it)")
    endif()
    # Without sound: with the test sink an audio track runs unsynchronised and seeks land off.
    math(EXPR frames "${ARG_SECONDS} * 5")
    get_filename_component(folder ${ARG_OUTPUT} DIRECTORY)
    add_custom_command(OUTPUT ${ARG_OUTPUT}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${NUV_GST_LAUNCH} -q videotestsrc num-buffers=${frames}
                ! video/x-raw,width=160,height=120,framerate=5/1 ! jpegenc quality=25
                ! qtmux faststart=true ! filesink location=${ARG_OUTPUT}
        COMMENT "Making the ${ARG_SECONDS} s test clip ${ARG_OUTPUT}"
        VERBATIM)
    add_custom_target(${name} DEPENDS ${ARG_OUTPUT})
    set_target_properties(${name} PROPERTIES NUV_CLIP_PATH ${ARG_OUTPUT})
endfunction()

# nuv_use_clip(<target> <clip name> <macro>)
# Builds the clip before <target> and hands its path to the sources as the string macro <macro>.
function(nuv_use_clip target clip macro)
    get_target_property(path ${clip} NUV_CLIP_PATH)
    add_dependencies(${target} ${clip})
    target_compile_definitions(${target} PRIVATE ${macro}="${path}")
endfunction()

find_program(NUV_OPENSSL openssl)

# nuv_generate_hls(<name> SECONDS <n> PLAYLIST <path.m3u8> [KEY <path.key>])
# Makes a <n>-second silent HLS recording (H.264 in 2 s MPEG-TS segments beside the playlist),
# built by the target <name>. With KEY it is protected: its segments are encrypted with AES-128
# (IV: the segment's media sequence number) under a fresh key written to KEY, which belongs
# outside any folder the web service serves; the playlist names the key with #EXT-X-KEY. A second
# call with the same name reuses the first.
function(nuv_generate_hls name)
    cmake_parse_arguments(ARG "" "SECONDS;PLAYLIST;KEY" "" ${ARGN})
    if(TARGET ${name})
        get_target_property(made ${name} NUV_HLS_PLAYLIST)
        if(NOT made STREQUAL ARG_PLAYLIST)
            message(FATAL_ERROR "nuv_generate_hls(${name}): already made as ${made}")
        endif()
        return()
    endif()
    if(NOT ARG_SECONDS OR NOT ARG_PLAYLIST)
        message(FATAL_ERROR "nuv_generate_hls(${name}): give SECONDS and PLAYLIST")
    endif()
    if(NOT NUV_GST_LAUNCH)
        message(FATAL_ERROR "nuv_generate_hls(${name}): gst-launch-1.0 is missing (scripts/setup.sh installs it)")
    endif()
    set(outputs ${ARG_PLAYLIST})
    set(keyArguments)
    if(ARG_KEY)
        if(NOT NUV_OPENSSL)
            message(FATAL_ERROR "nuv_generate_hls(${name}): openssl is missing (scripts/setup.sh installs it)")
        endif()
        list(APPEND outputs ${ARG_KEY})
        set(keyArguments -DOPENSSL=${NUV_OPENSSL} -DKEY=${ARG_KEY})
    endif()
    add_custom_command(OUTPUT ${outputs}
        COMMAND ${CMAKE_COMMAND} -DGST_LAUNCH=${NUV_GST_LAUNCH} -DSECONDS=${ARG_SECONDS}
                -DPLAYLIST=${ARG_PLAYLIST} ${keyArguments} -P ${PROJECT_SOURCE_DIR}/cmake/NuvMakeHls.cmake
        DEPENDS ${PROJECT_SOURCE_DIR}/cmake/NuvMakeHls.cmake
        COMMENT "Making the ${ARG_SECONDS} s HLS recording ${ARG_PLAYLIST}"
        VERBATIM)
    add_custom_target(${name} DEPENDS ${outputs})
    set_target_properties(${name} PROPERTIES NUV_HLS_PLAYLIST ${ARG_PLAYLIST} NUV_HLS_KEY "${ARG_KEY}")
endfunction()
