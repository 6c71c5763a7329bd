#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What a save must never replace: the program's own files. These are the template, whatever
// the program folder holds, and the folders of an installation, also when the path reaches
// them through a link or names them in other case (the program finds its files without
// regard to case, so "ewpaintingtemplate.iff" is the template).

namespace exporter {

// The program's own folders and files: the template, `programFolder` (when given), the
// folder of the running program and, for an installed program, the installation's folders.
std::vector<std::filesystem::path> ProgramPaths(const std::string& templatePath, const std::string& programFolder);

// Whether `path` is an existing file or folder inside, or one of, `programPaths`, itself or
// through links. A name that does not exist yet is never one.
bool IsProgramFile(const std::string& path, const std::vector<std::filesystem::path>& programPaths);

// The entries beside `path` whose names differ from its name only in case; the game, which
// runs under a system that ignores case, would take them for the same file.
std::vector<std::string> CaseVariantsOf(const std::string& path);

}  // namespace exporter
