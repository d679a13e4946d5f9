// Pictures of the preset browser and the preset dialogs for a person to look at.

#include "PresetEditorTestSupport.h"

#include "controls/look/EmbeddedTypefaces.h"
#include "controls/look/GlyphCoverage.h"

using tavo::test::PresetEditorFixture;
using Probe = EditorTestProbe;

namespace
{

class PresetScreenshots : public PresetEditorFixture
{
protected:
    // Renders the whole editor to an image under the given name, after pumping messages for 250 ms
    // so that fades still running are finished in the picture.
    void saveWindow (const juce::String& name)
    {
        tavo::test::pumpMessages (250);     // fades in
        tavo::test::saveScreenshot (tavo::test::renderComponent (*editor), name);
    }

    /** Pictures the dialog that the action opens, then closes it with its cancel button, or its
        only button. */
    void saveDialog (const juce::String& name, const std::function<void()>& open)
    {
        // The action must leave exactly one dialog open; the name is streamed into the failure so
        // the case that broke is clear.
        open();
        ASSERT_EQ (dialogCount(), 1) << name;
        saveWindow (name);

        auto* content = dialogContent();
        ASSERT_NE (content, nullptr);

        // A confirm dialog whose cancel button is hidden is a message with only its confirm
        // button, so that button closes it; a name prompt closes with cancel. Content of any other
        // type is left open, and the count check below then fails.
        if (auto* confirm = confirmDialog())
            clickDialogButton (confirm->cancelButton.isVisible() ? confirm->cancelButton : confirm->confirmButton);
        else if (auto* prompt = nameDialog())
            clickDialogButton (prompt->cancelButton);

        // Each call must end with no dialog open, because the next call expects a count of exactly
        // one after its action.
        ASSERT_EQ (dialogCount(), 0) << name;
    }
};

TEST_F (PresetScreenshots, BrowserWithOpenAndClosedFolders)
{
    // A user preset is made the active one before the browser is shown, so that the pictures have
    // a selected user row.
    loadThroughWindow ("User/Kick 10");
    tavo::test::pumpMessages (300);

    editor->showPresetBrowser();
    saveWindow ("preset-browser-open-folders");
    editor->closePresetBrowser();
    tavo::test::pumpMessages (50);

    // The editor's folder-state map is changed before the browser is shown again, so the second
    // browser is built with the factory folder closed.
    Probe::presetFolderOpenState (*editor)["Factory"] = false;
    editor->showPresetBrowser();
    saveWindow ("preset-browser-factory-closed");
    // With the factory folder closed, the browser content must come to 8 * 28 + 8 = 232 pixels
    // high.
    EXPECT_EQ (browserContent()->getHeight(), 8 * 28 + 8);
    editor->closePresetBrowser();
}

TEST_F (PresetScreenshots, BrowserBeforeAndAfterClosingTheFactoryFolder)
{
    // The browser is opened by a real click on the preset display, and the test polls until its
    // content exists rather than assuming the click builds it at once.
    clickAt (centreOf (Probe::presetDisplayButton (*editor)));
    ASSERT_TRUE (tavo::test::pumpUntil ([&] { return browserContent() != nullptr; }));
    saveWindow ("preset-browser-opened-by-click");

    auto& list = browserContent()->getList();
    // Row 0 must be the factory folder's header, so the click below closes that folder.
    ASSERT_EQ (browserContent()->getVisibleRows().front().label, "FACTORY");
    list.scrollToEnsureRowIsOnscreen (0);
    // The row's centre is in the list's coordinates; it is converted to the editor's, which
    // clickAt works in, after the row is scrolled into view.
    clickAt (editor->getLocalPoint (&list, list.getRowPosition (0, true).getCentre()));
    saveWindow ("preset-browser-after-closing-factory");

    editor->closePresetBrowser();
}

TEST_F (PresetScreenshots, EachDialog)
{
    loadThroughWindow ("User/Kick 2");
    tavo::test::pumpMessages (300);

    saveDialog ("preset-dialog-save-name", [&] { Probe::promptSavePreset (*editor); });
    // "Kick 2" was saved by the fixture, so saving under that name brings up the overwrite
    // question instead of saving.
    saveDialog ("preset-dialog-overwrite", [&] { Probe::handleSavePresetName (*editor, 1, "Kick 2"); });
    saveDialog ("preset-dialog-invalid-name", [&] { Probe::handleSavePresetName (*editor, 1, "CON"); });
    saveDialog ("preset-dialog-delete-question", [&] { Probe::promptDeletePreset (*editor); });

    // A user file whose text is not a preset, so that loading it through the window fails and
    // shows the load-failure message.
    ASSERT_TRUE (userFile ("Broken").replaceWithText ("not a preset"));
    saveDialog ("preset-dialog-load-failed", [&] { editor->loadPresetByPath ("User/Broken"); });

    // The active slot's path is set directly rather than by a load, so the delete prompt sees a
    // factory preset.
    activePath() = "Factory/Kick Super Tight";
    saveDialog ("preset-dialog-factory-delete", [&] { Probe::promptDeletePreset (*editor); });

    activePath() = {};
    saveDialog ("preset-dialog-nothing-selected", [&] { Probe::promptDeletePreset (*editor); });

    activePath() = "User/Kick 2";

    // The lock lives only for this statement; where neither the folder permission nor the
    // immutable flag could be set, the save cannot be blocked and this picture is skipped.
    if (const tavo::test::ScopedWriteLock lock (presets().userFolder); lock.isLocked())
        saveDialog ("preset-dialog-save-failed", [&] { Probe::handleSavePresetName (*editor, 1, "Blocked"); });

    if (const tavo::test::ScopedWriteLock lock (userFile ("Kick 2")); lock.isLocked())
    {
        // The delete question is confirmed while the file is locked; the failure message that
        // follows is already open, so saveDialog is given an action that does nothing.
        Probe::promptDeletePreset (*editor);
        ASSERT_NE (confirmDialog(), nullptr);
        clickDialogButton (confirmDialog()->confirmButton);
        saveDialog ("preset-dialog-delete-failed", [] {});
    }
}

/** True when the font draws every character of the text with a glyph of some typeface, none
    with the missing-glyph box. */
bool drawsEveryCharacter (const juce::Font& font, const juce::String& text)
{
    // Walks the text one code point at a time and stops at the first character that the font's
    // typeface has no glyph for; an empty text gives true.
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
        if (! typefaceHasGlyph (*font.getTypefacePtr(), t.getAndAdvance()))
            return false;

    return true;
}

TEST_F (PresetScreenshots, ANameWithCharactersTheEmbeddedFontsLack)
{
    // "Caisse ü ß 鼓 ♪": the last two are in no embedded font; DejaVu Sans and Droid Sans Fallback
    // (installed by the set-up) have them.
    const auto name = juce::String::fromUTF8 ("Caisse \xc3\xbc \xc3\x9f \xe9\xbc\x93 \xe2\x99\xaa");
    // Precondition: the embedded face alone lacks some of these characters, so the checks below
    // show that each place falls back to another typeface.
    ASSERT_FALSE (drawsEveryCharacter (juce::Font (montserratMediumTypeface()), name));

    loadThroughWindow ("User/Kick 2");
    tavo::test::pumpMessages (300);

    Probe::promptSavePreset (*editor);
    auto* nameField = nameDialog();
    ASSERT_NE (nameField, nullptr);
    // The text is set without a change message, as if typed, only so that the picture shows it.
    nameField->textEditor.setText (name, false);
    EXPECT_TRUE (drawsEveryCharacter (nameField->textEditor.getFont(), name));
    saveWindow ("preset-name-fallback-glyphs-dialog");
    // Confirming saves the preset under the name; the file, the display text and the display's
    // font are then checked.
    clickDialogButton (nameField->confirmButton);

    ASSERT_EQ (dialogCount(), 0);
    ASSERT_TRUE (userFile (name).existsAsFile());
    EXPECT_EQ (display(), name);
    EXPECT_TRUE (drawsEveryCharacter (Probe::presetDisplayButton (*editor).getFont(), name));
    saveWindow ("preset-name-fallback-glyphs-display");

    editor->showPresetBrowser();
    // The font the browser's rows use is built and checked directly, since the rows themselves are
    // not reached here.
    EXPECT_TRUE (drawsEveryCharacter (toFont (montserratMediumOptions (17.0f)), name)) << "the font of the browser's rows";
    saveWindow ("preset-name-fallback-glyphs-browser");
    editor->closePresetBrowser();
    tavo::test::pumpMessages (50);

    // The delete question must quote the name with a font that draws it; confirming deletes the
    // file.
    Probe::promptDeletePreset (*editor);
    auto* question = confirmDialog();
    ASSERT_NE (question, nullptr);
    EXPECT_TRUE (question->messageLabel.getText().contains (name));
    EXPECT_TRUE (drawsEveryCharacter (question->messageLabel.getFont(), name));
    saveWindow ("preset-name-fallback-glyphs-delete-question");
    clickDialogButton (question->confirmButton);

    EXPECT_FALSE (userFile (name).exists());
}

} // namespace
