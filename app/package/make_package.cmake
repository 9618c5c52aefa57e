# Builds the release zip:
#   cmake -DEXE=... -DCONVERT_EXE=... -DREADME=... -DGUIDE=... -DSTRIP=... -DOUT_DIR=... -DNAME=... -P make_package.cmake
# The zip holds the two programs of one word size, the dialog (Q4T.exe) and the command line
# (q4t-convert.exe), without their debugging information, the user guide's page (which F1
# opens), the readme and SHA256SUMS;
# NAME.zip.sha256 beside it gives the zip's own checksum.
foreach(var EXE CONVERT_EXE README GUIDE OUT_DIR NAME)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_package.cmake needs -D${var}=...")
  endif()
endforeach()

set(stage ${OUT_DIR}/${NAME})
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
function(ship_program from as)
  if(STRIP)
    execute_process(COMMAND ${STRIP} --strip-debug -o ${stage}/${as} ${from} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "could not strip ${from}")
    endif()
  else()
    file(COPY_FILE ${from} ${stage}/${as})
  endif()
endfunction()
ship_program(${EXE} Q4T.exe)
ship_program(${CONVERT_EXE} q4t-convert.exe)
file(COPY_FILE ${README} ${stage}/README.txt)
get_filename_component(guide_name ${GUIDE} NAME)
file(COPY_FILE ${GUIDE} ${stage}/${guide_name})

set(files Q4T.exe q4t-convert.exe ${guide_name} README.txt)
set(sums "")
foreach(name IN LISTS files)
  file(SHA256 ${stage}/${name} hash)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${stage}/SHA256SUMS "${sums}")

set(zip ${OUT_DIR}/${NAME}.zip)
file(REMOVE ${zip})
list(TRANSFORM files PREPEND ${NAME}/)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${files} ${NAME}/SHA256SUMS
                WORKING_DIRECTORY ${OUT_DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not write ${zip}")
endif()
file(SHA256 ${zip} hash)
file(WRITE ${zip}.sha256 "${hash}  ${NAME}.zip\n")
message(STATUS "${zip}")
