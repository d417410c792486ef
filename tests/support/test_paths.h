// Where the tests find the built installation folder and the source tree. Found at run time from
// the test program's own place, so no compile line names the checkout and a clone in any folder
// shares the compiler cache.
#pragma once

#include <string>

// The build tree's installation folder, with a trailing slash.
const std::string& TestInstallTree();
// The source tree the build was configured from, with a trailing slash.
const std::string& TestSourceTree();
