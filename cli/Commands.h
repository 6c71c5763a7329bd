#pragma once

// The commands of pictoria-cli, one function each (in its *Command.cpp): argv[0] is the
// command's name, the result is the exit status. main.cpp's table lists them.

namespace cli {

int RunCatalog(int argc, char** argv);
int RunCatalogSet(int argc, char** argv);
int RunClone(int argc, char** argv);
int RunExport(int argc, char** argv);
int RunGames(int argc, char** argv);
int RunIff(int argc, char** argv);
int RunList(int argc, char** argv);
int RunPreview(int argc, char** argv);
int RunRender(int argc, char** argv);
int RunSprite(int argc, char** argv);
int RunStrings(int argc, char** argv);

}  // namespace cli
