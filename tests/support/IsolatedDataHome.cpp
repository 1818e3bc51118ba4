// Every test process gets a data home of its own, so no test touches the user's saved game and tests
// running side by side never share a database or a preference file.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class IsolatedDataHome {
public:
    IsolatedDataHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "popcomb-data-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            mPath = pattern;
            ::setenv("XDG_DATA_HOME", mPath.c_str(), 1);
        }
    }
    ~IsolatedDataHome() {
        std::error_code ignored;
        if (!mPath.empty())
            std::filesystem::remove_all(mPath, ignored);
    }

private:
    std::string mPath;
};

const IsolatedDataHome isolatedDataHome;

} // namespace
