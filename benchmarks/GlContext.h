#pragma once

// Makes an OpenGL ES 3 context current for the benchmarks that draw: Mesa's surfaceless
// platform first (no display needed, so it never races a display server starting), the
// default display with a small pbuffer where that is missing. False when neither works.
bool MakeGlContext();

// Processor time of every thread of the process (the rasteriser's workers too), in ms.
double ProcessCpuMs();
