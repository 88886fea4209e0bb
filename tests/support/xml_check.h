// The deposit document read by a real XML parser: xmllint (libxml2-utils).
#ifndef TALVERA_TESTS_SUPPORT_XML_CHECK_H_
#define TALVERA_TESTS_SUPPORT_XML_CHECK_H_

#include <string>

namespace talvera::testing {

// True when xmllint reads the file at `path` as well-formed XML; a test
// failure when xmllint cannot be found or run.
bool WellFormedXml(const std::string& path);

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_XML_CHECK_H_
