// Where the build put the things tests run or read: the program, the
// installation builder, the source tree and the fixtures.
//
// The test program is compiled with this header included first, so every
// test may use the names below.  They are functions rather than literal
// paths so that the compiled tests do not depend on where the tree was
// checked out, and several checkouts share one compiler cache.
#ifndef TALVERA_TESTS_SUPPORT_BUILD_PATHS_H_
#define TALVERA_TESTS_SUPPORT_BUILD_PATHS_H_

namespace talvera::build_paths {

const char* Program();             // the program talv16
const char* MakeInstallation();    // the tool that builds an installation
const char* SourceDir();           // the root of the source tree
const char* BinaryDir();           // the root of the build tree
const char* FixturesDir();         // tests/fixtures

}  // namespace talvera::build_paths

#define TALVERA_PROGRAM (::talvera::build_paths::Program())
#define TALVERA_MAKE_INSTALLATION (::talvera::build_paths::MakeInstallation())
#define TALVERA_SOURCE_DIR (::talvera::build_paths::SourceDir())
#define TALVERA_BINARY_DIR (::talvera::build_paths::BinaryDir())
#define TALVERA_FIXTURES_DIR (::talvera::build_paths::FixturesDir())

#endif  // TALVERA_TESTS_SUPPORT_BUILD_PATHS_H_
