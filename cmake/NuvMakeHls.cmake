# Makes one HLS recording; run by nuv_generate_hls (cmake/NuvClips.cmake) as
#   cmake -DGST_LAUNCH=... -DSECONDS=n -DPLAYLIST=<path.m3u8> [-DOPENSSL=... -DKEY=<path.key>] -P NuvMakeHls.cmake
# A silent H.264 test picture cut into 2 s MPEG-TS segments beside the playlist (<name>-00000.ts, ...).
# With KEY: a fresh 16-byte key is written there, every segment is encrypted with AES-128-CBC, its
# IV the segment's media sequence number, and the playlist names the key with #EXT-X-KEY.

get_filename_component(folder ${PLAYLIST} DIRECTORY)
get_filename_component(stem ${PLAYLIST} NAME_WE)
file(MAKE_DIRECTORY ${folder})
file(GLOB old ${folder}/${stem}-*.ts)
if(old)
    file(REMOVE ${old})
endif()
math(EXPR frames "${SECONDS} * 5")
# The pipeline has been seen to hang at its end now and then, the playlist already written: a
# bounded run, a finished playlist as the proof, a few tries.
set(cut "")
foreach(attempt 1 2 3)
    file(REMOVE ${PLAYLIST}.cut)
    execute_process(
        COMMAND ${GST_LAUNCH} -q videotestsrc num-buffers=${frames}
                ! video/x-raw,width=160,height=120,framerate=5/1
                ! x264enc bitrate=64 key-int-max=5 speed-preset=ultrafast ! h264parse
                ! hlssink2 target-duration=2 playlist-length=0 max-files=0
                           location=${folder}/${stem}-%05d.ts playlist-location=${PLAYLIST}.cut
        TIMEOUT 20)
    if(EXISTS ${PLAYLIST}.cut)
        file(READ ${PLAYLIST}.cut cut)
    endif()
    if(cut MATCHES "#EXT-X-ENDLIST")
        break()
    endif()
endforeach()
if(NOT cut MATCHES "#EXT-X-ENDLIST")
    message(FATAL_ERROR "NuvMakeHls: gst-launch-1.0 could not cut ${PLAYLIST}")
endif()
file(REMOVE ${PLAYLIST}.cut)

if(NOT KEY)
    file(WRITE ${PLAYLIST} "${cut}")
    return()
endif()

get_filename_component(keyFolder ${KEY} DIRECTORY)
file(MAKE_DIRECTORY ${keyFolder})
execute_process(COMMAND ${OPENSSL} rand -out ${KEY} 16 RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "NuvMakeHls: openssl could not make ${KEY}")
endif()
file(READ ${KEY} keyHex HEX)

string(REGEX MATCH "#EXT-X-MEDIA-SEQUENCE:([0-9]+)" found "${cut}")
set(sequence 0)
if(found)
    set(sequence ${CMAKE_MATCH_1})
endif()
string(REPLACE "\n" ";" lines "${cut}")
set(text "")
foreach(line IN LISTS lines)
    if(line MATCHES "^#EXT-X-TARGETDURATION")
        # The key comes before the first segment; the service points it at its key route.
        string(APPEND text "${line}\n#EXT-X-KEY:METHOD=AES-128,URI=\"${stem}.key\"\n")
    elseif(line MATCHES "^[^#].*\\.ts$")
        math(EXPR iv "${sequence}" OUTPUT_FORMAT HEXADECIMAL)
        string(SUBSTRING "${iv}" 2 -1 iv)
        string(LENGTH "${iv}" length)
        math(EXPR pad "32 - ${length}")
        string(REPEAT "0" ${pad} zeros)
        execute_process(
            COMMAND ${OPENSSL} enc -aes-128-cbc -K ${keyHex} -iv ${zeros}${iv}
                    -in ${folder}/${line} -out ${folder}/${line}.enc
            RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "NuvMakeHls: openssl could not encrypt ${line}")
        endif()
        file(RENAME ${folder}/${line}.enc ${folder}/${line})
        math(EXPR sequence "${sequence} + 1")
        string(APPEND text "${line}\n")
    else()
        string(APPEND text "${line}\n")
    endif()
endforeach()
file(WRITE ${PLAYLIST} "${text}")
