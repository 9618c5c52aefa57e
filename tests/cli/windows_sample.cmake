# Converts a copy of the sample installation with the Windows converter under Wine and checks
# the folder afterwards.
file(REMOVE_RECURSE ${WORK})
file(COPY ${SAMPLE}/ DESTINATION ${WORK})
execute_process(COMMAND ${RUNNER} ${BITS} ${CONVERT} --yes --copy-data --json ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 77)
  message("${err}")
  cmake_language(EXIT 77)
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "q4t-convert.exe exited ${rc}\n${out}\n${err}")
endif()
string(JSON outcome GET "${out}" outcome)
if(NOT outcome STREQUAL "converted")
  message(FATAL_ERROR "outcome ${outcome}\n${out}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../sample_converted.cmake)
check_sample_converted(${WORK} ${SAMPLE} "${out}")
