# The suites that draw on a real OpenGL ES context where the build has one (the renderer's,
# and the screenshot tool's); ./test runs them under Xvfb.
if(TARGET platform_gl AND NOT EMSCRIPTEN)
  find_package(glfw3 3.3 REQUIRED)
  foreach(suite platform_render_tests game_presentation_tests)
    if(TARGET ${suite})
      target_link_libraries(${suite} PRIVATE glfw)
      target_compile_definitions(${suite} PRIVATE BARTENDER_TEST_GL=1)
    endif()
  endforeach()
endif()
