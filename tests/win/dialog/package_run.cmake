# The release zip as a user meets it: unpacked into a fresh folder, beside a copy of the
# sample installation; F1 in the Q4T.exe it holds opens the guide page it holds; that Q4T.exe
# driven through one conversion with data copies by package_run_test, the folder checked, and
# then the q4t-convert.exe it holds taken through the way back.
#   cmake -DZIP=... -DWORK=... -DSAMPLE=... -DGUI_RUN=... -DBITS=... -DDRIVER=... -P package_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${ZIP}")
endif()
get_filename_component(name ${ZIP} NAME_WLE)
set(folder ${WORK}/${name})
foreach(exe Q4T.exe q4t-convert.exe)
  if(NOT EXISTS ${folder}/${exe})
    message(FATAL_ERROR "${ZIP} holds no ${name}/${exe}")
  endif()
endforeach()
file(COPY ${SAMPLE}/ DESTINATION ${folder})
string(REPLACE "/" "\\" windows_folder "Z:${folder}")
set(ENV{Q4T_PACKAGE_FOLDER} "${windows_folder}")
execute_process(COMMAND ${GUI_RUN} ${BITS} ${DRIVER} --gtest_filter=ShippedPackage.F1*:ShippedPackage.Converts*
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 77)
  message("${err}")
  cmake_language(EXIT 77)
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the shipped Q4T.exe did not open its guide or did not convert the sample (exit ${rc})\n${out}\n${err}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../../sample_converted.cmake)
check_sample_converted(${folder} ${SAMPLE} "${out}")
execute_process(COMMAND ${GUI_RUN} ${BITS} ${DRIVER} --gtest_filter=ShippedPackage.TheCommandLine*
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the shipped q4t-convert.exe did not take the folder back (exit ${rc})\n${out}\n${err}")
endif()
