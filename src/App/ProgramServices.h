#pragma once

// Where the editor draws gradients and liquid glass: the CPU, or the GPU where an OpenGL context
// can be made. A command renders once, and the CPU costs less than starting OpenGL.
enum class RenderingDevice { cpu, gpu };

// Connects the libraries to each other at start-up, before any window or command runs: what one
// library asks for through a hook, another provides here. The program, the benchmarks and the
// tests all start through it. Safe to call more than once; asking for the GPU later adds it.
void installServices(RenderingDevice device = RenderingDevice::cpu);
