#pragma once

#include "controls/dialogs/ZorModalContent.h"

#include <functional>
#include <memory>

namespace ZorDialog
{

/** The layer of a dialog shown inside the window: it covers its parent, dims it, swallows every
    click on the dimmed area and centres its content. It owns the content and deletes it with
    itself.

    Escape reports a cancel (0); Return reports a confirm (1) when the content confirms on Return
    or Ctrl is held; other keys go on to the parent. Message thread only.
*/
class EmbeddedDialogHost : public juce::Component
{
public:
    EmbeddedDialogHost (std::unique_ptr<ZorModalContent> content, std::function<void (int)> onResult);
    ~EmbeddedDialogHost() override;

    void setResultCallback (std::function<void (int)> newOnResult);

    ZorModalContent* getContent() const noexcept           { return content.get(); }

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

private:
    void deliverResult (int result);

    std::unique_ptr<ZorModalContent> content;
    std::function<void (int)> onResult;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedDialogHost)
};

} // namespace ZorDialog
