# Converts a copy of the sample installation with the Windows converter under Wine and checks
# the folder afterwards.
file(REMOVE_RECURSE ${WORK})
file(COPY ${SAMPLE}/ DESTINATION ${WORK})

# No terminal to confirm on and no --yes: a usage error, told in the JSON object; nothing changed.
execute_process(COMMAND ${RUNNER} ${BITS} ${CONVERT} --json ${WORK} INPUT_FILE /dev/null
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 77)
  message("${err}")
  cmake_language(EXIT 77)
endif()
string(JSON outcome ERROR_VARIABLE json_error GET "${out}" outcome)
if(NOT rc EQUAL 2 OR NOT outcome STREQUAL "no_terminal" OR EXISTS ${WORK}/KumoTaba.ini.old)
  message(FATAL_ERROR "without a terminal: exit ${rc}, outcome ${outcome} ${json_error}\n${out}\n${err}")
endif()

execute_process(COMMAND ${RUNNER} ${BITS} ${CONVERT} --yes --copy-data --json ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "q4t-convert.exe exited ${rc}\n${out}\n${err}")
endif()
string(JSON outcome GET "${out}" outcome)
if(NOT outcome STREQUAL "converted")
  message(FATAL_ERROR "outcome ${outcome}\n${out}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../sample_converted.cmake)
check_sample_converted(${WORK} ${SAMPLE} "${out}")

# Back to single-user mode: a key added to u001's file and tanaka's file deleted, as KumoTaba
# and an administrator might; then the revert, and a second conversion.
file(APPEND ${WORK}/u001.ini "Zoom=2\r\n")
file(REMOVE ${WORK}/tanaka.ini)
execute_process(COMMAND ${RUNNER} ${BITS} ${CONVERT} --revert --yes --json ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "q4t-convert.exe --revert exited ${rc}\n${out}\n${err}")
endif()
string(JSON outcome GET "${out}" outcome)
string(JSON kept GET "${out}" kept 0 user)
if(NOT outcome STREQUAL "reverted" OR NOT kept STREQUAL "tanaka")
  message(FATAL_ERROR "revert: outcome ${outcome}, kept ${kept}\n${out}")
endif()
file(READ ${SAMPLE}/KumoTaba.ini former HEX)
file(READ ${WORK}/KumoTaba.ini.old.1 kept_backup HEX)
file(READ ${WORK}/KumoTaba.ini single_user HEX)
if(NOT kept_backup STREQUAL former OR EXISTS ${WORK}/KumoTaba.ini.old)
  message(FATAL_ERROR "the former file is not kept as KumoTaba.ini.old.1 alone")
endif()
# "Window=0,0,800,600\r\nZoom=2\r\n", in hex: file(READ) without HEX drops the CRs.
string(FIND "${single_user}" "57696e646f773d302c302c3830302c3630300d0a5a6f6f6d3d320d0a" at)
if(at EQUAL -1)
  message(FATAL_ERROR "u001's added key is not in the single-user file\n${single_user}")
endif()
execute_process(COMMAND ${RUNNER} ${BITS} ${CONVERT} --yes --copy-data ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/tanaka.ini)
  message(FATAL_ERROR "the second conversion exited ${rc}\n${out}\n${err}")
endif()
