# Page recogniser benchmarks: plain programs that print a table (still images, video, growth).
# Run from the build folder, e.g. ./recogniser_still; each takes --help.
foreach(name recogniser_still recogniser_video recogniser_growth)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp ${CMAKE_CURRENT_SOURCE_DIR}/recogniser_bench_support.cpp)
    target_link_libraries(${name} PRIVATE ardeno_recogniser)
    target_compile_definitions(${name} PRIVATE ARDENO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()
endforeach()
