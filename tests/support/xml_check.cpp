#include "support/xml_check.h"

#include <gtest/gtest.h>

#include "platform/runner.h"

namespace talvera::testing {

bool WellFormedXml(const std::string& path) {
  std::string xmllint;
  EXPECT_TRUE(FindInSearchPath("xmllint", &xmllint).ok()) << "xmllint (libxml2-utils) is needed";
  int code = -1;
  EXPECT_TRUE(RunAndWait(xmllint, {"--noout", path}, &code).ok());
  return code == 0;
}

}  // namespace talvera::testing
