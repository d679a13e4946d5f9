/*
 * Turns the editor's save and delete commands into embedded dialogs and acts on their answers.
 * showConfirmDialog and showPresetNameDialog each wrap showEmbeddedDialog with three callbacks:
 * one builds the content, one wires its buttons to the dialog's finish callback, and one hands the
 * result code (and, for the name dialog, the typed text) to the caller. Saving runs
 * promptSavePreset, then handleSavePresetName once the name dialog closes, then an optional
 * overwrite question, then saveUserPreset, which reloads what was saved. Every callback that runs
 * after the call returns holds the editor through a SafePointer and does nothing once the editor
 * is deleted.
 */
#include "editor/TAVOAPAudioProcessorEditor.h"
#include "editor/PresetBrowserRows.h"
#include "controls/dialogs/ConfirmContent.h"
#include "controls/dialogs/EmbeddedDialog.h"
#include "controls/dialogs/PresetNameContent.h"
#include "processor/TAVOAPAudioProcessor.h"
#include "processor/presets/PresetFileIO.h"

// The dialogs of saving and deleting user presets: the name prompt, the name check, the
// overwrite question, the store's failures, and the delete messages and confirmation.

namespace
{
    const juce::String invalidNameTitle { "Invalid Name" };
    const juce::String invalidNameMessage { "That preset name is not valid on macOS/Windows. "
                                            "Remove reserved characters or trailing dots/spaces." };
    const juce::String deleteTitle { "Delete Preset" };

    // Pairs a failure code from the store's save result with the title and message the window
    // shows for it.
    struct StoreFailureText
    {
        juce::int32 code;
        const char* title;
        const char* message;
    };

    /** What the window says for each failure code of the preset store. */
    constexpr StoreFailureText storeFailureTexts[] {
        { 1, "Invalid Name", "That preset name is not valid on macOS/Windows. Remove reserved characters or trailing dots/spaces." },
        { 2, "Preset Folder Error", "The preset folder could not be created." },
        { 3, "No Write Access", "This preset location is not writable. Check folder permissions." },
        { 4, "Temporary File Error", "A temporary preset file could not be created." },
        { 5, "Write Error", "The preset data could not be written to disk." },
        { 6, "Commit Error", "The preset file could not replace the target file." },
        { 7, "Save Failed", "The preset could not be saved." },
    };

    // Looks the code up linearly in the table; a code not listed, such as 0 or 8, still gets the
    // title "Save Failed" but an empty message.
    StoreFailureText storeFailureText (juce::int32 code)
    {
        for (const auto& text : storeFailureTexts)
            if (text.code == code)
                return text;

        return { code, "Save Failed", "" };
    }

    /** Connects the two buttons to the dialog's close callback and gives the host the content's look. */
    template <typename Content>
    void connectButtons (Content& content, juce::Component& host, const std::function<void (int)>& finish)
    {
        // Each lambda holds its own copy of finish, so the buttons keep working after this call
        // returns.
        content.confirmButton.onClick = [finish] { finish (ZorDialog::dialogConfirmed); };
        content.cancelButton.onClick = [finish] { finish (ZorDialog::dialogCancelled); };

        // The host takes the content's look only when it has a different one, so connecting twice
        // leaves the host as it is.
        if (&host.getLookAndFeel() != &content.lookAndFeel)
            host.setLookAndFeel (&content.lookAndFeel);
    }
} // namespace

//==============================================================================
void TAVOAPAudioProcessorEditor::showConfirmDialog (const juce::String& title, const juce::String& message,
                                                    const juce::String& confirmText, const juce::String& cancelText,
                                                    std::function<void (int)> onResult)
{
    using ZorDialog::ConfirmContent;

    // The setup callback does nothing if the content or host pointer is null; the result callback
    // ignores the content and passes on only the code.
    ZorDialog::showEmbeddedDialog<ConfirmContent> (
        this,
        [title, message, confirmText, cancelText] { return new ConfirmContent (title, message, confirmText, cancelText); },
        [] (ConfirmContent* content, juce::Component* host, std::function<void (int)> finish)
        {
            if (content != nullptr && host != nullptr)
                connectButtons (*content, *host, finish);
        },
        [onResult = std::move (onResult)] (ConfirmContent*, int code)
        {
            if (onResult != nullptr)
                onResult (code);
        });
}

void TAVOAPAudioProcessorEditor::showMessageDialog (const juce::String& title, const juce::String& message)
{
    // Passes an empty cancel text and no callback, so whichever button closes the dialog, its code
    // goes nowhere.
    showConfirmDialog (title, message, "OK", {}, nullptr);
}

void TAVOAPAudioProcessorEditor::showPresetNameDialog (const juce::String& title, const juce::String& prompt,
                                                       const juce::String& initialText,
                                                       std::function<void (int, const juce::String&)> onResult)
{
    using ZorDialog::PresetNameContent;

    // Same three-callback pattern as showConfirmDialog, with a text field whose content is read
    // back when the dialog closes.
    ZorDialog::showEmbeddedDialog<PresetNameContent> (
        this,
        [title, prompt, initialText] { return new PresetNameContent (title, prompt, initialText); },
        [] (PresetNameContent* content, juce::Component* host, std::function<void (int)> finish)
        {
            if (content == nullptr || host == nullptr)
                return;

            connectButtons (*content, *host, finish);

            // The whole proposed name is selected, so typing replaces it.
            auto& field = content->textEditor;
            // Focus comes first so the field takes keys right away; the caret goes to 0, then the
            // selection spans 0 to the text's length, e.g. 0 to 9 for "My Preset".
            field.grabKeyboardFocus();
            field.setCaretPosition (0);
            field.setHighlightedRegion ({ 0, field.getText().length() });

            // Submitting from the field confirms the dialog just as the confirm button does.
            content->onSubmit = [finish] { finish (ZorDialog::dialogConfirmed); };
        },
        [onResult = std::move (onResult)] (PresetNameContent* content, int code)
        {
            // The text is read at close time, so it is whatever the user left in the field; a null
            // content gives an empty name.
            if (onResult != nullptr)
                onResult (code, content != nullptr ? content->textEditor.getText() : juce::String());
        });
}

//==============================================================================
void TAVOAPAudioProcessorEditor::promptSavePreset()
{
    // Without a preset manager there is nowhere to save, so no dialog opens.
    if (presetManager == nullptr)
        return;

    if (! presetListScanned)
        rescanPresetList();

    juce::String initial ("My Preset");
    // The proposed name comes from the active slot's preset: a non-empty path that is not the
    // factory default gives its trimmed name if that is non-empty, otherwise "My Preset" stays.
    const auto current = slotPresetPath[activeSlot()].trim();

    if (current.isNotEmpty() && ! isFactoryDefaultPath (current))
        if (const auto name = presetNameOfPath (current).trim(); name.isNotEmpty())
            initial = name;

    // The dialog answers later, possibly after the editor is gone; the SafePointer turns that late
    // answer into a no-op.
    const juce::Component::SafePointer<TAVOAPAudioProcessorEditor> editorRef (this);

    showPresetNameDialog ("Save Preset", "Enter a name for the new preset", initial,
                          [editorRef] (int result, const juce::String& text)
                          {
                              if (auto* editor = editorRef.getComponent())
                                  editor->handleSavePresetName (result, text);
                          });
}

void TAVOAPAudioProcessorEditor::handleSavePresetName (int result, const juce::String& text)
{
    // A cancel, or a preset manager that is null by now, ends here with only a repaint.
    if (result != ZorDialog::dialogConfirmed || presetManager == nullptr)
    {
        repaint();
        return;
    }

    const auto name = PresetManager::sanitisePresetName (text);

    // An empty sanitised name is reported as invalid rather than saved.
    if (name.isEmpty())
    {
        showMessageDialog (invalidNameTitle, invalidNameMessage);
        repaint();
        return;
    }

    // Joined literally, as the store joins it, so the question names the file it would replace.
    const auto target = tavo::presetio::childFileLiterally (presetManager->userFolder, name + ".zor");

    // An empty File from the join means no target could be formed, so no overwrite question is
    // asked; an existing file asks first.
    if (target != juce::File() && target.existsAsFile())
    {
        const juce::Component::SafePointer<TAVOAPAudioProcessorEditor> editorRef (this);

        // The lambda keeps the sanitised name, so a confirmed overwrite saves under exactly the
        // name the question showed.
        showConfirmDialog ("Overwrite Preset", "\"" + name + "\" already exists. Overwrite it?", "OVERWRITE", "CANCEL",
                           [editorRef, name] (int overwrite)
                           {
                               if (auto* editor = editorRef.getComponent())
                               {
                                   if (overwrite == ZorDialog::dialogConfirmed)
                                       editor->saveUserPreset (name);

                                   // The repaint runs whether the answer was overwrite or cancel.
                                   editor->repaint();
                               }
                           });
        return;
    }

    // No file of that name exists yet, so the preset is saved straight away.
    saveUserPreset (name);
    repaint();
}

void TAVOAPAudioProcessorEditor::saveUserPreset (const juce::String& name)
{
    if (presetManager == nullptr)
        return;

    juce::String savedPath;
    // The store fills savedPath on success; on failure its result carries the code that picks the
    // failure text.
    const auto result = presetManager->saveUserPreset (name, savedPath);

    if (! result.wasOk())
    {
        // For example, code 3 shows "No Write Access" with the folder-permissions message.
        const auto text = storeFailureText (result.code);
        showMessageDialog (text.title, text.message);
        return;
    }

    // Rescanned so the new file is in the list before it is looked up and loaded.
    rescanPresetList();

    // Prefers the path the store reports; if that is empty it builds "User/" plus the sanitised
    // name, e.g. "User/Warm Pad".
    const auto wanted = savedPath.isNotEmpty() ? savedPath : "User/" + PresetManager::sanitisePresetName (name);
    const auto index = findPresetListIndex (presetList, wanted);

    // If the wanted path is not listed, the raw name is handed to loadPresetByPath instead.
    loadPresetByPath (index >= 0 ? presetList[(size_t) index].path : name);
}

//==============================================================================
void TAVOAPAudioProcessorEditor::promptDeletePreset()
{
    if (presetManager == nullptr)
        return;

    if (! presetListScanned)
        rescanPresetList();

    // Works on the active slot's stored path; an empty one means nothing is selected.
    const auto path = slotPresetPath[activeSlot()];

    if (path.isEmpty())
    {
        showMessageDialog (deleteTitle, "No preset selected. Select a preset to delete.");
        return;
    }

    const auto listed = std::find_if (presetList.begin(), presetList.end(),
                                      [&path] (const auto& entry) { return entry.path == path; });

    // Only a path found in the list is checked for being a factory preset; an unlisted path goes
    // on to the question.
    if (listed != presetList.end() && isFactoryPresetPath (listed->path))
    {
        showMessageDialog (deleteTitle, "Factory presets cannot be deleted.");
        return;
    }

    // The file is taken now: keys and clicks still reach the window while the question is open,
    // and a slot switch or a preset step must not change what DELETE removes.
    const auto file = presetManager->resolvePresetFile (path);
    const juce::Component::SafePointer<TAVOAPAudioProcessorEditor> editorRef (this);

    // The file and path are captured by value, so the confirmation acts on the preset chosen at
    // this moment.
    showConfirmDialog (deleteTitle,
                       "Are you sure you want to permanently delete\n\"" + presetNameOfPath (path) + "\"?",
                       "Delete", "Cancel",
                       [editorRef, file, path] (int result)
                       {
                           if (auto* editor = editorRef.getComponent())
                               editor->finishDeletePreset (result, file, path);
                       });
}
