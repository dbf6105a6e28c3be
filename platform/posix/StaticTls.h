#pragma once

// The platform layer lives inside the engine, which hosts load at run time. Thread-local
// variables of a loaded library default to dynamic TLS, which the leak checker of the sanitizer
// builds walks through the loader's internals and can crash on ("Tracer caught signal 11").
// The layer's few thread-local words fit in the static TLS the loader keeps spare for loaded
// libraries, so they ask for it: access is cheaper too, and nothing else changes.
#define VPLAT_STATIC_TLS __attribute__((tls_model("initial-exec")))
