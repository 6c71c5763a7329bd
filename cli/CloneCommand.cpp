// pictoria-cli clone SOURCE DESTINATION: a copy of an object that the game takes for a new
// one, with an identifier drawn as the save draws it.

#include "Arguments.h"
#include "Commands.h"

#include "export/pipeline/ObjectCloner.h"
#include "paintings/PaintingEdits.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace cli {

int RunClone(int argc, char** argv)
{
    const CommandLine line{"clone",
                           {"SOURCE DESTINATION"},
                           "Copies the object file SOURCE to DESTINATION, which must not exist, as a new object: it "
                           "gets an identifier of its own, drawn as a save draws it, SOURCE's identifier is kept "
                           "where a save keeps its template's, and the object definition is named after the new "
                           "file. Every other resource keeps its bytes; SOURCE is not changed. The new identifier "
                           "is printed.",
                           {},
                           2,
                           2};
    const Arguments arguments = ParseArguments(line, argc, argv);
    if (arguments.exitStatus)
        return *arguments.exitStatus;
    const std::string& source = arguments.operands[0];
    const std::string& destination = arguments.operands[1];
    std::uint32_t drawn = 0;
    const paintings::Refusal refused = paintings::ClonePainting(source, destination, [&drawn] {
        drawn = exporter::DrawObjectIdentifier();
        return drawn;
    });
    if (refused)
        return Fail(line.name, *refused);
    std::printf("%s: a copy of %s with identifier 0x%08X\n", destination.c_str(), source.c_str(), drawn);
    return 0;
}

}  // namespace cli
