# GoogleTest for every build: the system package natively, its sources for the cross builds.
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gmock PRIVATE -w)
  # GoogleTest needs std::mutex, which the win32 thread model of mingw-w64 lacks.
  target_compile_options(gtest PUBLIC -include ${CMAKE_SOURCE_DIR}/cmake/mingw-threads/mingw_std_mutex.h)
  # Newer GoogleTest sources define these aliases themselves.
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  if(NOT TARGET GTest::gmock)
    add_library(GTest::gmock ALIAS gmock)
  endif()
  set(Q4T_HAVE_GTEST ON)
else()
  find_package(GTest)
  set(Q4T_HAVE_GTEST ${GTest_FOUND})
endif()

# q4t_add_test(name SOURCES ... LIBS ...): one gtest program, one CTest entry. Under Wine a
# program exits 77 when the machine cannot run its word size; CTest reports that as skipped.
function(q4t_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE Q4T_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
endfunction()
