#include "processor/presets/PresetFileIO.h"
#include "processor/state/StateXml.h"

#include <cstring>
#include <filesystem>
#include <string_view>

namespace tavo::presetio
{
namespace
{

// Presets are three levels deep; anything much deeper is not a preset and could exhaust the
// stack of the recursive parser.
constexpr int maxNestingDepth = 32;

bool isDigit (juce::juce_wchar c) noexcept    { return c >= '0' && c <= '9'; }

/** Skips from the '<' at index to the end of the construct it opens; returns the index after it,
    or npos when the text ends first. Sets opensElement / closesElement for element tags. */
size_t skipMarkup (std::string_view text, size_t index, bool& opensElement, bool& closesElement)
{
    opensElement = closesElement = false;

    const auto skipPast = [text] (size_t from, std::string_view terminator)
    {
        const auto at = text.find (terminator, from);
        return at == std::string_view::npos ? at : at + terminator.size();
    };

    const auto rest = text.substr (index);

    if (rest.rfind ("<!--", 0) == 0)
        return skipPast (index + 4, "-->");

    if (rest.rfind ("<![CDATA[", 0) == 0)
        return skipPast (index + 9, "]]>");

    const auto next = rest.size() > 1 ? rest[1] : '\0';

    if (next == '?' || next == '!')
        return skipPast (index + 1, ">");

    if (next == '/')
    {
        closesElement = true;
        return skipPast (index + 1, ">");
    }

    // An element's start tag: '>' inside a quoted attribute value does not end it.
    char quote = 0;

    for (auto i = index + 1; i < text.size(); ++i)
    {
        const auto c = text[i];

        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '>')
        {
            opensElement = text[i - 1] != '/';
            return i + 1;
        }
    }

    return std::string_view::npos;
}

/** Markup is ASCII, so the UTF-8 bytes can be scanned directly. */
bool nestsTooDeeply (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    const std::string_view view (utf8);
    int depth = 0;

    for (auto i = view.find ('<'); i != std::string_view::npos; i = view.find ('<', i))
    {
        bool opens = false, closes = false;
        i = skipMarkup (view, i, opens, closes);

        if (i == std::string_view::npos)
            return false; // unterminated: the parser reports that itself

        if (opens && ++depth > maxNestingDepth)
            return true;

        if (closes)
            depth = juce::jmax (0, depth - 1);
    }

    return false;
}

} // namespace

juce::File childFileLiterally (const juce::File& folder, const juce::String& relativePath)
{
    if (folder == juce::File() || relativePath.isEmpty() || relativePath.containsAnyOf ("\\:")
        || relativePath.containsChar (0))
        return {};

    const auto segments = juce::StringArray::fromTokens (relativePath, "/", {});

    for (const auto& segment : segments)
        if (segment.isEmpty() || segment == "." || segment == "..")
            return {};

    // Joined by hand: File::getChildFile reads a leading "~" as the home folder.
    const juce::File child (folder.getFullPathName() + juce::File::getSeparatorString()
                            + segments.joinIntoString (juce::File::getSeparatorString()));

    return child.isAChildOf (folder) ? child : juce::File();
}

WriteStatus prepareFolderFor (const juce::File& target)
{
    const auto folder = target.getParentDirectory();

    if (target == juce::File() || folder == target)
        return WriteStatus::cannotCreateFolder;

    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return WriteStatus::cannotCreateFolder;

    if (! (target.existsAsFile() ? target : folder).hasWriteAccess())
        return WriteStatus::noWriteAccess;

    return WriteStatus::ok;
}

juce::File temporaryFileFor (const juce::File& target)
{
    const auto suffix = "." + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + ".tmp";

    // The temporary name starts with the target's name, cut (at a character boundary) so that
    // the whole name fits wherever the target's own name fits.
    auto stem = "." + target.getFileName();

    while (stem.getNumBytesAsUTF8() + suffix.getNumBytesAsUTF8() > maxFileNameBytes)
        stem = stem.dropLastCharacters (1);

    return target.getSiblingFile (stem + suffix);
}

WriteStatus writeThroughTemporary (const juce::File& target, const void* data, size_t size, size_t bufferSize)
{
    if (const auto prepared = prepareFolderFor (target); prepared != WriteStatus::ok)
        return prepared;

    const juce::TemporaryFile temporary (target, temporaryFileFor (target));

    {
        juce::FileOutputStream stream (temporary.getFile(), bufferSize);

        if (! stream.openedOk())
            return WriteStatus::cannotOpenTemporary;

        if (size > 0 && ! stream.write (data, size))
            return WriteStatus::writeFailed;

        stream.flush();

        if (stream.getStatus().failed())
            return WriteStatus::writeFailed;
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return WriteStatus::moveFailed;

    return target.existsAsFile() && target.getSize() > 0 ? WriteStatus::ok : WriteStatus::missingAfterMove;
}

std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file)
{
    // Only regular files: opening a pipe or a device that sits under a preset name would block.
    std::error_code error;

    if (! std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error)
        || file.getSize() > maxPresetFileBytes)
        return {};

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return {};

    // The size is checked again on what is read: the file may have grown in between.
    juce::MemoryBlock bytes;

    if (stream.readIntoMemoryBlock (bytes, maxPresetFileBytes + 1) > (size_t) maxPresetFileBytes)
        return {};

    const auto text = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());

    // The string holds the file's UTF-8 bytes as they stand (or as converted from UTF-16): they are
    // measured and checked as bytes, before anything decodes them.
    const auto* raw = text.toRawUTF8();

    if (! isWellFormedUtf8 (raw, std::strlen (raw)))
        return {};

    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY")
        || hasXmlParserTrap (text) || nestsTooDeeply (text))
        return {};

    // Parsed from text, so the parser has no source to resolve external entities against.
    juce::XmlDocument document (text);
    return document.getDocumentElement();
}

bool isFiniteNumberText (const juce::String& text)
{
    const auto trimmed = text.trim();
    auto p = trimmed.getCharPointer();

    if (*p == '+' || *p == '-')
        ++p;

    int digits = 0;

    while (isDigit (*p)) { ++p; ++digits; }

    if (*p == '.')
    {
        ++p;

        while (isDigit (*p)) { ++p; ++digits; }
    }

    if (digits == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;

        if (*p == '+' || *p == '-')
            ++p;

        if (! isDigit (*p))
            return false;

        while (isDigit (*p))
            ++p;
    }

    return p.isEmpty() && ! hasOversizedExponent (trimmed) && std::isfinite (trimmed.getDoubleValue());
}

} // namespace tavo::presetio
