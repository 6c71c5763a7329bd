#pragma once

// Where this build tree's source and program folders are. Known at link time, not compile
// time, so that a test or benchmark file compiles alike in every build tree and clone, and a
// second tree takes it from the compiler cache.
const char* BuiltSourceFolder();
const char* BuiltProgramFolder();

#define PICTORIA_SOURCE_DIR (BuiltSourceFolder())
#define PICTORIA_PROGRAM_DIR (BuiltProgramFolder())
