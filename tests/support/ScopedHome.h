#pragma once

#include "TempHome.h"

#include <cstdlib>
#include <string>

namespace tavo::test
{

/** A fresh temporary HOME for one test; the previous HOME comes back when it ends. */
class ScopedHome
{
public:
    ScopedHome() = default;

    ~ScopedHome()
    {
        if (hadHome)
            ::setenv ("HOME", previous.c_str(), 1);
        else
            ::unsetenv ("HOME");
    }

    ScopedHome (const ScopedHome&) = delete;
    ScopedHome& operator= (const ScopedHome&) = delete;

    const std::filesystem::path& getPath() const noexcept { return home.getPath(); }

private:
    static const char* currentHome() noexcept   { return std::getenv ("HOME"); }

    bool hadHome = currentHome() != nullptr;
    std::string previous = hadHome ? currentHome() : "";
    TempHome home;
};

} // namespace tavo::test
