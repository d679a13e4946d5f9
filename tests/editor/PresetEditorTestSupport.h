#pragma once

#include "EditorTestSupport.h"

#include "controls/dialogs/ConfirmContent.h"
#include "controls/dialogs/EmbeddedDialogHost.h"
#include "controls/dialogs/PresetCalloutContent.h"
#include "controls/dialogs/PresetNameContent.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tavo::test
{

/** Keeps this process from writing for the lifetime of the object: a folder against new files, a
    file against its deletion. An ordinary user is stopped by the folder's permissions; the
    superuser, whom permissions do not bind, by the file system's immutable flag on the target
    itself. isLocked() is false when neither could be set. */
class ScopedWriteLock
{
public:
    explicit ScopedWriteLock (const juce::File& target)
    {
        if (::geteuid() != 0)
        {
            lockedFolder = target.isDirectory() ? target : target.getParentDirectory();
            locked = lockedFolder.setReadOnly (true);
        }
        else
        {
            immutablePath = target.getFullPathName().toStdString();
            locked = setImmutable (true);
        }
    }

    ~ScopedWriteLock()
    {
        if (! locked)
            return;

        if (immutablePath.empty())
            lockedFolder.setReadOnly (false);
        else
            setImmutable (false);
    }

    ScopedWriteLock (const ScopedWriteLock&) = delete;
    ScopedWriteLock& operator= (const ScopedWriteLock&) = delete;

    bool isLocked() const noexcept     { return locked; }

private:
    bool setImmutable (bool immutable)
    {
        const auto fd = ::open (immutablePath.c_str(), O_RDONLY | O_NONBLOCK);

        if (fd < 0)
            return false;

        int flags = 0;
        auto ok = ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close (fd);
        return ok;
    }

    juce::File lockedFolder;
    std::string immutablePath;
    bool locked = false;
};

/** The window of EditorFixture with the factory presets installed and three small user presets,
    each saved with its own "Reduction" value: "Kick 2", "Kick 10" (saved with "Bypass" on) and
    "My Preset". The preset list is not scanned yet. */
class PresetEditorFixture : public EditorFixture
{
protected:
    static constexpr float kick2Reduction = -20.0f;      // dB
    static constexpr float kick10Reduction = -70.0f;
    static constexpr float myPresetReduction = -45.0f;

    void SetUp() override
    {
        EditorFixture::SetUp();

        saveUserPreset ("Kick 2", kick2Reduction, false);
        saveUserPreset ("Kick 10", kick10Reduction, true);
        saveUserPreset ("My Preset", myPresetReduction, false);

        // The live state goes back to the factory default the slot shows.
        ASSERT_TRUE (presets().loadPresetFile (presets().resolvePresetFile ("Factory/Default")));
        setNormalised ("Bypass", 0.0f);
        processor->captureSlotBaseline (0);
        editor->refreshSlotFromProcessor (0);

        // Past the processor's quiet time after a new baseline, so that changes mark the slot.
        pumpMessages (250);
    }

    PresetManager& presets()                    { return *processor->getPresetManager(); }
    juce::File userFile (const juce::String& name)  { return presets().userFolder.getChildFile (name + ".zor"); }

    float normalised (const juce::String& id)   { return parameter (*processor, id).getValue(); }
    float reduction()                           { return processor->apvts.getRawParameterValue ("Reduction")->load(); }

    void setNormalised (const juce::String& id, float value)
    {
        parameter (*processor, id).setValueNotifyingHost (value);
    }

    void saveUserPreset (const juce::String& name, float reductionDb, bool bypass)
    {
        setParameter (*processor, "Reduction", reductionDb);
        setNormalised ("Bypass", bypass ? 1.0f : 0.0f);
        juce::String path;
        ASSERT_EQ (presets().saveUserPreset (name, path).code, 0) << name;
    }

    /** Makes a preset the active slot's as a load through the window does. */
    void loadThroughWindow (const juce::String& path)
    {
        editor->loadPresetByPath (path);
        deliverPendingMessages();
    }

    juce::String display()                      { return Probe::presetDisplayButton (*editor).getButtonText(); }
    juce::String& activePath()                  { return Probe::slotPresetPath (*editor)[processor->getIsStateA() ? 0 : 1]; }

    int dialogCount()                           { return Probe::openDialogCount (*editor).load(); }

    ZorDialog::ZorModalContent* dialogContent()
    {
        auto* host = dynamic_cast<ZorDialog::EmbeddedDialogHost*> (Probe::openDialogHost (*editor).getComponent());
        return host != nullptr ? host->getContent() : nullptr;
    }

    ZorDialog::ConfirmContent* confirmDialog()  { return dynamic_cast<ZorDialog::ConfirmContent*> (dialogContent()); }
    ZorDialog::PresetNameContent* nameDialog()  { return dynamic_cast<ZorDialog::PresetNameContent*> (dialogContent()); }

    /** Clicks a dialog button through the window's peer and lets the dialog close. */
    void clickDialogButton (juce::Button& button)
    {
        ASSERT_TRUE (button.isShowing());
        clickAt (centreOf (button));
        deliverPendingMessages();
    }

    /** Answers the open message with its only button. */
    void acknowledgeMessage()
    {
        auto* dialog = confirmDialog();
        ASSERT_NE (dialog, nullptr);
        clickDialogButton (dialog->confirmButton);
    }

    ZorDialog::PresetCalloutContent* browserContent()
    {
        return dynamic_cast<ZorDialog::PresetCalloutContent*> (Probe::presetBrowserContent (*editor).getComponent());
    }

    bool isBrowserOpen()
    {
        auto* callout = Probe::presetBrowserCallout (*editor).getComponent();
        return callout != nullptr && callout->isVisible();
    }
};

} // namespace tavo::test
