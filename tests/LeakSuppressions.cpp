// Leaks inside system libraries we do not own, left out of the leak report of the
// sanitizer build: fontconfig keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
