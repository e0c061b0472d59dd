# The renderer's suite draws on a real OpenGL ES context where the build has one; ./test
# runs it under Xvfb.
if(TARGET platform_render_tests AND TARGET platform_gl AND NOT EMSCRIPTEN)
  find_package(glfw3 3.3 REQUIRED)
  target_link_libraries(platform_render_tests PRIVATE glfw)
  target_compile_definitions(platform_render_tests PRIVATE BARTENDER_TEST_GL=1)
endif()
