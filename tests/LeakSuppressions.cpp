// Leaks inside system libraries we do not own, left out of the leak report of the
// sanitizer build: fontconfig keeps its caches for the life of the process, and the HEVC
// encoder behind libheif (which tests use to make HEIC pictures) keeps its global state.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libx265.so\n"; }
