/*
 * Applies a set of environment variables to a canvas and checks the note they create, that a
 * second run adds nothing, and that an empty environment leaves the canvas empty.
 */
#include "Document/Document/CanvasDocument.h"
#include "Editor/LaunchEnvironment.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

TEST(LaunchEnvironment, PutsATwoLineNoteOnAnEmptyCanvasOnly) {
    QProcessEnvironment environment;
    // The doubled backslash puts a backslash and an n into the value; the note must turn that pair
    // into a real line break.
    environment.insert(QStringLiteral("VISTROLA_TEXT"), QStringLiteral("Hello\\nworld"));
    environment.insert(QStringLiteral("VISTROLA_NOWRAP"), QString());
    CanvasDocument document;
    applyLaunchEnvironment(document, environment);
    ASSERT_EQ(document.elements().size(), 1);
    const CanvasElement& note = document.elements().first();
    EXPECT_EQ(note.kind.text, QStringLiteral("Hello\nworld"));
    EXPECT_FALSE(note.textWrapWidth.has_value());
    EXPECT_FALSE(document.editingTextID());
    applyLaunchEnvironment(document, environment);
    EXPECT_EQ(document.elements().size(), 1) << "a canvas with content is left alone";

    CanvasDocument untouched;
    applyLaunchEnvironment(untouched, QProcessEnvironment());
    EXPECT_TRUE(untouched.elements().isEmpty());
}

} // namespace
