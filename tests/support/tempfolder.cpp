#include "tests/support/tempfolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vxtest {

TempFolder::TempFolder()
{
    // No point in the name: a test may take the folder for a language, which ends at a point.
    std::string Template =
        (std::filesystem::temp_directory_path() / "vantorix-test-XXXXXX").string();
    if (!mkdtemp(Template.data()))
        throw std::runtime_error("cannot make a folder " + Template + ": " + std::strerror(errno));
    FPath = Template;
}

TempFolder::~TempFolder()
{
    std::error_code Ignored; // what cannot be removed stays: a destructor must not throw
    std::filesystem::remove_all(FPath, Ignored);
}

} // namespace vxtest
