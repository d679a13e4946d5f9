#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tavo::test
{

using FileTree = std::map<std::string, juce::MemoryBlock>;

/** Every file below a folder, hidden ones included, by relative path, with its content. */
inline FileTree readFileTree (const juce::File& root)
{
    FileTree files;

    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFiles))
    {
        juce::MemoryBlock content;
        EXPECT_TRUE (entry.getFile().loadFileAsData (content)) << entry.getFile().getFullPathName();
        files[entry.getFile().getRelativePathFrom (root).toStdString()] = content;
    }

    return files;
}

/** Fails for every file that is gone or changed, and when files were added. */
inline void expectSameFiles (const FileTree& before, const FileTree& after)
{
    EXPECT_EQ (after.size(), before.size()) << "files were added or removed";

    for (const auto& [path, content] : before)
    {
        const auto found = after.find (path);

        if (found == after.end())
            ADD_FAILURE() << path << " is gone";
        else
            EXPECT_TRUE (found->second == content) << path << " changed";
    }
}

} // namespace tavo::test
