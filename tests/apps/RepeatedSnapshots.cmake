# Draws the launcher's bubble game twice with one seed and once with another: the first two pictures must
# be the same to the byte, the third not. Run as cmake -DDEMO=... -DOUT=... -P RepeatedSnapshots.cmake.
function(snapshot name)
    execute_process(COMMAND ${DEMO} --virtual 14.5 --snapshot ${OUT}/${name}.png --size 320x180 ${ARGN}
        RESULT_VARIABLE result OUTPUT_QUIET)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "kavu_demo ${ARGN} failed: ${result}")
    endif()
endfunction()

file(MAKE_DIRECTORY ${OUT})
snapshot(first --seed 7)
snapshot(again --seed 7)
snapshot(other --seed 8)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/first.png ${OUT}/again.png RESULT_VARIABLE same)
if(NOT same EQUAL 0)
    message(FATAL_ERROR "two runs with the same seed drew different pictures")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/first.png ${OUT}/other.png RESULT_VARIABLE same)
if(same EQUAL 0)
    message(FATAL_ERROR "another seed drew the same bubbles")
endif()
message(STATUS "same seed, same picture")
