# Tests of the splash window, the About box, the clip player and the icon and
# image resources. Included from tests/app/CMakeLists.txt; every test runs
# headless.

# The icons and the logo reach the tests through tulve_app_resources when the
# window library provides it; otherwise the tests compile the resource files
# themselves.
set(tulve_media_resources)
if(NOT TARGET tulve_app_resources)
  set(tulve_media_resources
    ${PROJECT_SOURCE_DIR}/resources/icons.qrc ${PROJECT_SOURCE_DIR}/resources/images.qrc)
endif()

foreach(name tst_ClipPlayer tst_media_forms tst_media_resources)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp ${tulve_media_resources})
  target_link_libraries(${name} PRIVATE tulve_app Qt6::Test tulve_options)
  target_compile_definitions(${name} PRIVATE
    TULVE_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endforeach()
target_include_directories(tst_ClipPlayer PRIVATE ${PROJECT_SOURCE_DIR}/tests/media)
