#pragma once

// A hidden GLFW window whose OpenGL ES 3 context stays current for a whole test binary (Mesa
// under Xvfb). Nullptr where there is no display.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

inline GLFWwindow* TestGlContext() {
    static GLFWwindow* window = [] {
        if (!glfwInit()) return static_cast<GLFWwindow*>(nullptr);
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        GLFWwindow* created = glfwCreateWindow(64, 64, "test", nullptr, nullptr);
        if (created) glfwMakeContextCurrent(created);
        return created;
    }();
    return window;
}
