# ardeno_folder_library(FOLDER [DEPS lib...] [EXTRA_GLOBS pattern...])
# Builds the static library ardeno_<FOLDER> from the .cpp files directly in src/<FOLDER>/
# (plus any extra glob patterns), with src/ as the include root.
function(ardeno_folder_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXTRA_GLOBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(pattern IN LISTS ARG_EXTRA_GLOBS)
    file(GLOB extra CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    list(APPEND sources ${extra})
  endforeach()
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(ardeno_${folder} STATIC ${sources})
  target_include_directories(ardeno_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(ardeno_${folder} PUBLIC ${ARG_DEPS})
endfunction()

# ardeno_folder_tests(FOLDER DEPS lib...)
# One GoogleTest executable per folder of tests/, from its *_test.cpp files.
function(ardeno_folder_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_support.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(tests_${folder} ${sources})
  target_link_libraries(tests_${folder} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(tests_${folder} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(tests_${folder} PRIVATE
    ARDENO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ARDENO_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
  gtest_discover_tests(tests_${folder} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${folder})
endfunction()
