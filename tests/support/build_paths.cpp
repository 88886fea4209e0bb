// The only file compiled with the build's paths; see build_paths.h.
#include "support/build_paths.h"

namespace talvera::build_paths {

const char* Program() { return TALVERA_PROGRAM_PATH; }
const char* MakeInstallation() { return TALVERA_MAKE_INSTALLATION_PATH; }
const char* SourceDir() { return TALVERA_SOURCE_DIR_PATH; }
const char* BinaryDir() { return TALVERA_BINARY_DIR_PATH; }
const char* FixturesDir() { return TALVERA_FIXTURES_DIR_PATH; }

}  // namespace talvera::build_paths
