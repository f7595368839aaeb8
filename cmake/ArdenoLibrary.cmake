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
# One GoogleTest executable per folder of tests/, from its *_test.cpp files, with an optional
# environment for its tests.
function(ardeno_folder_tests folder)
  cmake_parse_arguments(ARG "" "FIXTURES" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_support.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(tests_${folder} ${sources})
  ardeno_link_all(tests_${folder})
  target_link_libraries(tests_${folder} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(tests_${folder} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(tests_${folder} PRIVATE
    ARDENO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ARDENO_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
  # Parameterised cases keep the names their suites give them (never the parameter's bytes).
  # FIXTURES: a CTest fixture that every case needs set up first (e.g. a cache that one case makes).
  # Only properties with a value are passed: an empty one would take the next name as its value.
  set(properties LABELS ${folder})
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  if(ARG_FIXTURES)
    list(APPEND properties FIXTURES_REQUIRED ${ARG_FIXTURES})
  endif()
  gtest_discover_tests(tests_${folder} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${properties})
endfunction()

# ardeno_link_all(TARGET): links every system library as a whole archive, so that the behaviour
# types that register themselves from their own object files are all present.
set(ARDENO_SYSTEM_LIBRARIES ardeno_app ardeno_ar ardeno_showroom ardeno_specs ardeno_interior ardeno_tween
    ardeno_cars ardeno_persistence ardeno_platform)
function(ardeno_link_all target)
  set(archives "")
  foreach(lib IN LISTS ARDENO_SYSTEM_LIBRARIES)
    list(APPEND archives $<TARGET_FILE:${lib}>)
  endforeach()
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${archives} -Wl,--no-whole-archive
                        ${ARDENO_SYSTEM_LIBRARIES})
endfunction()
