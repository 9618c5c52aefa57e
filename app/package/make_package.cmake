# Builds the release zip:  cmake -DEXE=... -DREADME=... -DSTRIP=... -DOUT_DIR=... -DNAME=... -P make_package.cmake
# The zip holds the program (without its debugging information), the readme and SHA256SUMS;
# NAME.zip.sha256 beside it gives the zip's own checksum.
foreach(var EXE README OUT_DIR NAME)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_package.cmake needs -D${var}=...")
  endif()
endforeach()

set(stage ${OUT_DIR}/${NAME})
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
if(STRIP)
  execute_process(COMMAND ${STRIP} --strip-debug -o ${stage}/Q4T.exe ${EXE} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not strip ${EXE}")
  endif()
else()
  file(COPY_FILE ${EXE} ${stage}/Q4T.exe)
endif()
file(COPY_FILE ${README} ${stage}/README.txt)

set(sums "")
foreach(name Q4T.exe README.txt)
  file(SHA256 ${stage}/${name} hash)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${stage}/SHA256SUMS "${sums}")

set(zip ${OUT_DIR}/${NAME}.zip)
file(REMOVE ${zip})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${NAME}/Q4T.exe ${NAME}/README.txt ${NAME}/SHA256SUMS
                WORKING_DIRECTORY ${OUT_DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not write ${zip}")
endif()
file(SHA256 ${zip} hash)
file(WRITE ${zip}.sha256 "${hash}  ${NAME}.zip\n")
message(STATUS "${zip}")
