// Linked into Pictoria: PictoriaPatcher reads this line from an installed program file to name
// the version it would replace.
extern "C" [[gnu::used]] const char pictoria_version_mark[] = PICTORIA_VERSION_MARK PICTORIA_VERSION "\n";
