// Leaks inside system libraries we do not own, left out of the leak report of the
// sanitizer build and the fuzz targets: fontconfig keeps its caches for the life of the
// process, the HEVC encoder behind libheif (which tests use to make HEIC pictures) keeps its
// global state, and the AV1 decoder behind libheif drops a small block on some damaged pictures.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libx265.so\nleak:libdav1d.so\n";
}
