# The Windows programs, built by the mingw-w64 cross compilers in their own build trees, and
# their test suites run under Wine as part of this tree's test run.
include(ExternalProject)
foreach(bits 64 32)
  if(bits EQUAL 64)
    set(arch x86_64)
  else()
    set(arch i686)
  endif()
  set(dir ${CMAKE_BINARY_DIR}/windows-${bits})
  ExternalProject_Add(windows-${bits}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${dir}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64-${arch}.cmake
               -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DQ4T_TESTS=${Q4T_TESTS} -DQ4T_BENCH=${Q4T_BENCH}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  if(Q4T_TESTS)
    add_test(NAME windows-${bits}
             COMMAND ${CMAKE_SOURCE_DIR}/tools/ctest-windows ${bits} ${dir})
    set_tests_properties(windows-${bits} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 3000)
    # Needs no Wine: every machine checks that the shipped executables stand alone.
    foreach(exe cli/q4t-convert.exe app/Q4T.exe)
      get_filename_component(name ${exe} NAME_WE)
      add_test(NAME windows-${bits}-${name}-standalone COMMAND ${CMAKE_SOURCE_DIR}/tools/check-imports ${dir}/${exe})
    endforeach()
  endif()
endforeach()
