/*
 * Tests of Windows, which makes and tracks top-level windows by WindowKind, and of
 * WindowShortcuts. The Fixture counts the factory's builds, so a test can tell a reused window
 * from a fresh one. It also counts calls of the two callbacks that Ctrl+O and Ctrl+Q reach.
 */
#include "Kestrow/Services/WindowShortcuts.hpp"
#include "Kestrow/Services/Windows.hpp"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Kestrow;

namespace {

struct Fixture {
    int opened = 0, quits = 0;
    // The first two callbacks are the ones the Ctrl+O and Ctrl+Q keys trigger in the shortcut
    // test; the last two are left empty.
    Windows windows{{[this] { ++opened; }, [this] { ++quits; }, {}, {}}};
    int made = 0;
    Windows::Make make()
    {
        return [this] {
            ++made;
            return new QWidget;
        };
    }
};

}  // namespace

TEST(Windows, SingleWindowsAreReusedHelpIsReplacedResultsAreNew)
{
    Fixture f;
    QWidget* history = f.windows.show(WindowKind::history, f.make());
    // A second show of the history window returns the same widget, and the factory ran only once.
    EXPECT_EQ(f.windows.show(WindowKind::history, f.make()), history);
    EXPECT_EQ(f.made, 1);
    EXPECT_EQ(history->windowTitle(), QStringLiteral("History"));
    history->close();
    // Closing only hides the history window; showing it again brings back the same widget,
    // visible.
    EXPECT_EQ(f.windows.show(WindowKind::history, f.make()), history);  // kept when closed
    EXPECT_TRUE(history->isVisible());

    // Held in a QPointer because the help window being replaced may be deleted. The check below
    // passes whether it is gone or only hidden.
    QPointer<QWidget> help = f.windows.show(WindowKind::help, f.make());
    QWidget* secondHelp = f.windows.show(WindowKind::help, f.make());
    EXPECT_NE(QPointer<QWidget>(secondHelp), help);
    EXPECT_FALSE(help && help->isVisible());

    // Result windows are always new, and openWindows lists them in the order they opened.
    QWidget* a = f.windows.open(WindowKind::result, new QWidget, QStringLiteral("Capture A"));
    QWidget* b = f.windows.open(WindowKind::result, new QWidget, QStringLiteral("Capture B"));
    EXPECT_NE(a, b);
    EXPECT_EQ(f.windows.openWindows(), (std::vector<QWidget*>{a, b}));
    EXPECT_EQ(a->windowTitle(), QStringLiteral("Capture A"));
    QPointer<QWidget> closed = a;
    a->close();
    // A closed result window leaves openWindows at once.
    EXPECT_EQ(f.windows.openWindows(), std::vector<QWidget*>{b});
    // Its deletion is deferred, so posted DeferredDelete events are flushed before checking that
    // the pointer went null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    b->close();
    // After forget, the closed history window is no longer kept, and single gives null.
    f.windows.forget(WindowKind::history);
    EXPECT_EQ(f.windows.single(WindowKind::history), nullptr);
}

TEST(Windows, SizesFollowTheKind)
{
    Fixture f;
    const struct {
        WindowKind kind;
        QSize size, minimum;
        bool fixed;
    } cases[] = {
        {WindowKind::settings, {620, 580}, {620, 580}, false}, {WindowKind::history, {640, 480}, {480, 320}, false},
        {WindowKind::about, {380, 330}, {380, 330}, true},     {WindowKind::onboarding, {520, 460}, {520, 460}, true},
        {WindowKind::sample, {820, 540}, {640, 420}, false},
    };
    for (const auto& c : cases) {
        QWidget* w = f.windows.show(c.kind, f.make());
        EXPECT_EQ(w->size(), c.size);
        EXPECT_EQ(w->minimumSize(), c.minimum);
        // A fixed kind has a maximum equal to its minimum; for the others the comparison must be
        // false.
        EXPECT_EQ(w->maximumSize() == c.minimum, c.fixed);
        w->close();
    }
}

TEST(WindowShortcuts, WindowKeysActOnTheirOwnWindow)
{
    Fixture f;
    auto* content = new QWidget;
    auto* field = new QLineEdit(content);
    (new QVBoxLayout(content))->addWidget(field);
    int undos = 0, redos = 0;
    QWidget* window = f.windows.open(WindowKind::result, content, QStringLiteral("keys"));
    // Ctrl+Z and Ctrl+Shift+Z in this window go to these two callbacks.
    WindowShortcuts::setUndoOwner(window, [&] { ++undos; }, [&] { ++redos; });
    // Keys and window shortcuts reach the window only once it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(redos, 1);

    // Typing in a field: its own undo takes Ctrl+Z, the window's owner is not asked.
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("ab"));
    // The line edit's own undo removes the typed "ab", and the window's undo count stays at 1.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(undos, 1);

    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(f.opened, 1);
    EXPECT_EQ(f.quits, 1);
    // Ctrl+M minimises; showNormal brings the window back so that Ctrl+W reaches it.
    QTest::keyClick(window, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(window->isMinimized());
    window->showNormal();
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    // Ctrl+W closed the only result window, so none is left open.
    EXPECT_TRUE(f.windows.openWindows().empty());
}
