/*
 * Drives real modal message boxes from inside a test. A timer polls for the active modal box,
 * records its text, informative text and button labels, then clicks the button with the wanted
 * label, or rejects the box, so the blocking call in `open` returns. One test checks the alert
 * presenter's returned button index. The other checks the delete confirmation's yes or no with a
 * Vietnamese translator installed.
 */
#include "Kestrow/History/HistoryConfirm.hpp"
#include "Kestrow/Services/AlertPresenter.hpp"
#include "Kestrow/Services/AppTranslator.hpp"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include <functional>

using namespace Kestrow;

namespace {

// What the box showed at the moment the timer found it.
struct Seen {
    QString text, informative;
    QStringList buttons;  // as they read on screen
};

// Runs `open` (which shows a modal box), notes what the box shows and clicks the button whose
// label reads `press`.
Seen answer(const std::function<void()>& open, const QString& press)
{
    Seen seen;
    // The timer is needed because `open()` blocks inside the box's own event loop; the timer's
    // ticks still fire in that nested loop every 10 ms.
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Until the box is up, a tick does nothing and the timer keeps polling.
        if (!box)
            return;
        // Stopped first, so that no later tick can answer the same box twice or a box opened after
        // it.
        timer.stop();
        seen.text = box->text();
        seen.informative = box->informativeText();
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            // Button text marks a mnemonic with a single & and a literal ampersand with &&. So &&
            // is parked as \x01, single & are dropped, then \x01 goes back to &. For example,
            // "Quit && Reopen" reads "Quit & Reopen" and "&Cancel" reads "Cancel".
            const QString shown = QString(b->text()).replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
            seen.buttons << shown;
            if (shown == press)
                chosen = b;
        }
        // With no matching label the box is rejected rather than left open, so `open()` returns
        // and the test fails on the recorded labels instead of hanging.
        if (chosen)
            chosen->click();
        else
            box->reject();
    });
    // Started before `open()`, since `open()` returns only once the box has closed.
    timer.start();
    open();
    return seen;
}

}  // namespace

TEST(MessageBoxes, ButtonsReadAsWrittenAndTheAnswerComesBack)
{
    MessageBoxAlertPresenter alerts;
    int choice = -1;
    // The choice is the index of the pressed button in the list given to `run`; "Quit & Reopen" is
    // first, hence 0.
    const Seen seen = answer([&] { choice = alerts.run({"Vantrel couldn't see the screen", "Why.", {"Quit & Reopen", "Cancel"}}); },
                             QStringLiteral("Quit & Reopen"));
    EXPECT_EQ(seen.text, QStringLiteral("Vantrel couldn't see the screen"));
    EXPECT_TRUE(seen.buttons.contains(QStringLiteral("Quit & Reopen"))) << seen.buttons.join(u'|').toStdString();
    EXPECT_EQ(choice, 0);
}

// The question stands in the box, not only in its title; Cancel speaks the interface's language.
TEST(MessageBoxes, DeleteConfirmationAsksInTheBoxInTheInterfaceLanguage)
{
    QTranslator translator;
    // With the Vietnamese translation installed, Cancel is expected to read "Huỷ".
    ASSERT_TRUE(AppTranslator::install(translator, AppLanguage::vietnamese));
    bool confirmed = true;
    Seen seen = answer([&] { confirmed = confirmWithMessageBox(nullptr, "Delete all 3 saved captures?", "It can't be undone.", "Delete All"); },
                       QStringLiteral("Huỷ"));
    // Removed right after the box closes, so that the second box and later tests see untranslated
    // text.
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(seen.text, QStringLiteral("Delete all 3 saved captures?"));
    EXPECT_EQ(seen.informative, QStringLiteral("It can't be undone."));
    EXPECT_TRUE(seen.buttons.contains(QStringLiteral("Huỷ"))) << seen.buttons.join(u'|').toStdString();
    // `confirmed` starts true, so false here can only come from pressing Cancel.
    EXPECT_FALSE(confirmed);

    // The second box is answered with the confirming button, whose label stays as passed, and the
    // call gives true.
    seen = answer([&] { confirmed = confirmWithMessageBox(nullptr, "Delete?", "Gone.", "Delete All"); },
                  QStringLiteral("Delete All"));
    EXPECT_TRUE(confirmed);
}
