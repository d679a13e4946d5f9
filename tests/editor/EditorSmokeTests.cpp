/*
 * Checks the window's fixed size and that opening it turns on the processor's display feed.
 */
#include "EditorTestSupport.h"

using tavo::test::EditorFixture;

TEST_F (EditorFixture, TheWindowIs880By416)
{
    EXPECT_EQ (editor->getWidth(), 880);
    EXPECT_EQ (editor->getHeight(), 416);
    EXPECT_TRUE (processor->displayFeedEnabled.load());
}
