// Embeds the program's resource bundle (built by the resources target) and registers it with
// the Qt resource system, so its files are found under ":/pictoria/".

#include <QResource>

// The bundle's bytes, aligned as the resource system expects of its data.
asm(".section .rodata\n"
    ".balign 16\n"
    ".type pictoria_resource_bundle, @object\n"
    "pictoria_resource_bundle:\n"
    ".incbin \"" PICTORIA_RESOURCE_BUNDLE "\"\n"
    ".byte 0\n"
    ".previous\n");

extern "C" const unsigned char pictoria_resource_bundle[];

namespace {

struct BundleRegistration {
    BundleRegistration() { QResource::registerResource(pictoria_resource_bundle); }
    ~BundleRegistration() { QResource::unregisterResource(pictoria_resource_bundle); }
};

const BundleRegistration registration;

}  // namespace
