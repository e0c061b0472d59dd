#pragma once

#include <string>

#include "tests/support/TempAssets.h"

// A small mesh program and its declaration: "Solid" (opaque, the default) with a colour
// "tint" and a float "offset", and "Clear" (transparent) whose tint defaults to half red.
inline void WriteShaders(const TempAssets& assets) {
    assets.Write("shaders/mesh.json", R"({"default": "Solid", "shaders": {
        "Solid": {"define": "SOLID", "tint": "tint", "properties": {
            "tint": {"type": "color", "uniform": "u_tint"},
            "offset": {"type": "float", "uniform": "u_offset"}}},
        "Clear": {"define": "CLEAR", "transparent": true, "tint": "tint", "properties": {
            "tint": {"type": "color", "uniform": "u_tint", "default": "#ff000080"}}}}})");
    assets.Write("shaders/mesh.glsl", "uniform highp vec4 u_tint;\n");
    assets.Write("shaders/mesh.vert", "uniform float u_offset; // uniform vec3 u_note;\n");
    assets.Write("shaders/mesh.frag",
                 "#if defined(SOLID) || defined(CLEAR)\nout vec4 o; void main() { o = u_tint; }\n"
                 "#endif\n");
}
