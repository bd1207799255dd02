// Compiles the shared precompiled header; every library and test binary reuses it.
