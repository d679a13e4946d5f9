#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <unistd.h>

namespace tavo::test
{

/** Points HOME at a new temporary folder for the lifetime of the object, then removes it. */
class TempHome
{
public:
    TempHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavo-home-XXXXXX").string();

        if (::mkdtemp (pattern.data()) == nullptr)
            throw std::runtime_error ("cannot create a temporary HOME");

        path = pattern;
        ::setenv ("HOME", path.c_str(), 1);
    }

    ~TempHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all (path, ignored);
    }

    TempHome (const TempHome&) = delete;
    TempHome& operator= (const TempHome&) = delete;

    const std::filesystem::path& getPath() const noexcept { return path; }

private:
    std::filesystem::path path;
};

} // namespace tavo::test
