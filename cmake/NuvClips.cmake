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
