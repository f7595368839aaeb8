# Page recogniser benchmarks: plain programs that print a table (still images, video, growth).
# Run from the build folder, e.g. ./recogniser_still; recogniser_handheld reads photographs from a
# folder at run time (a desktop-background package's, /usr/share/backgrounds by default). The
# naive peers use OpenCV directly; the growth benchmark draws its made-up pages with the page generator's art.
find_package(OpenCV 4 REQUIRED COMPONENTS core imgproc imgcodecs features2d calib3d)
foreach(name recogniser_still recogniser_video recogniser_growth recogniser_handheld)
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp ${CMAKE_CURRENT_SOURCE_DIR}/recogniser_bench_support.cpp)
  target_link_libraries(${name} PRIVATE ardeno_recogniser ${OpenCV_LIBS})
  target_include_directories(${name} SYSTEM PRIVATE ${OpenCV_INCLUDE_DIRS})
  target_compile_definitions(${name} PRIVATE ARDENO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endforeach()
target_sources(recogniser_handheld PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/handheld_views.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/naive_peer.cpp)
target_link_libraries(recogniser_growth PRIVATE ardeno_page_art)
