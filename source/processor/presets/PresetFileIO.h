#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** File work shared by the preset manager and the preset store: literal child paths, writes
    through a temporary file, and careful reading of preset XML from shared folders. */
namespace tavo::presetio
{

/** The file at relativePath ("/"-separated) inside folder, taken literally: no "~" expansion, no
    "." or ".." segments, nothing outside folder. An empty File when the path is not acceptable. */
juce::File childFileLiterally (const juce::File& folder, const juce::String& relativePath);

/** The outcome of writeThroughTemporary, one value per way it can fail. */
enum class WriteStatus
{
    ok,
    cannotCreateFolder,
    noWriteAccess,
    cannotOpenTemporary,
    writeFailed,
    moveFailed,
    missingAfterMove
};

/** Creates the folder of target when missing and checks write access to target (when it exists
    as a file) or to its folder. */
WriteStatus prepareFolderFor (const juce::File& target);

/** The longest file name, in bytes, the file systems we write to accept. */
inline constexpr size_t maxFileNameBytes = 255;

/** A new temporary file beside target: hidden, and ending in ".tmp" so that a file left behind by
    an interrupted write is never taken for a preset. Its name is never longer than
    maxFileNameBytes, so that it can be created whenever target can. */
juce::File temporaryFileFor (const juce::File& target);

/** Writes data into a temporary file beside target and moves it over target in one step, so that
    target is either the old file or the complete new one. The temporary file is hidden, never
    ends in ".zor" and never survives. Success means target exists afterwards and is not empty. */
WriteStatus writeThroughTemporary (const juce::File& target, const void* data, size_t size, size_t bufferSize);

/** The largest preset file that is read at all. */
inline constexpr juce::int64 maxPresetFileBytes = 1024 * 1024;

/** Parses a preset file: at most maxPresetFileBytes, well-formed text, no document type
    declaration or entity, none of the constructs tavo::hasXmlParserTrap finds, a bounded nesting
    depth. Null for anything else, without reading other files. */
std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file);

/** True when text is a plain decimal number ("-24.0", "1e3") with a finite value (an exponent of
    more than nine significant digits is never finite). */
bool isFiniteNumberText (const juce::String& text);

} // namespace tavo::presetio
