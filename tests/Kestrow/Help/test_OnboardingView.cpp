/*
 * Tests the onboarding guide view on its own. It covers the order and labels of the steps, the
 * Return key, back and forward at either end, the permission step shown when capture is not
 * granted and a request is pending, and key caps that follow the settings. The Welcome fixture
 * builds the view with actions that append "done", "help" and "sample" to calls. It then shows the
 * view and waits for it to become active before any test sends keys.
 */
#include "Kestrow/Help/OnboardingView.hpp"
#include "Kestrow/Services/AppSettings.hpp"
#include "Kestrow/Kit/Keycaps.hpp"
#include "Kestrow/TempDefaults.hpp"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Kestrow;
using Step = OnboardingFlow::Step;

namespace {

struct Welcome {
    TempDefaults tmp;
    AppSettings settings{tmp.make()};
    QStringList calls;
    std::unique_ptr<OnboardingView> view;

    // The parameters are taken as granted, fromStart, pending, but the view receives fromStart
    // first and granted and pending last.
    explicit Welcome(bool granted = true, bool fromStart = false, bool pending = false)
    {
        view = std::make_unique<OnboardingView>(fromStart, settings,
                                                OnboardingView::Actions{[this] { calls << "done"; },
                                                                        [this] { calls << "help"; },
                                                                        [this] { calls << "sample"; }},
                                                granted, pending);
        view->resize(520, 460);
        // The view must be shown and active for QTest::keyClick to reach it, and the wait's result
        // is checked rather than assumed.
        view->show();
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    QString forwardText() const { return view->forwardButton()->text(); }
    QPushButton* child(const char* name) const { return view->findChild<QPushButton*>(QString::fromLatin1(name)); }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const QLabel* l : view->findChildren<QLabel*>())
            if (l->isVisibleTo(view.get()))
                texts << l->text();
        return texts;
    }
};

}  // namespace

TEST(OnboardingView, AFirstLaunchWalksWelcomeShortcutsSampleWithReturn)
{
    Welcome w;
    const struct {
        Step step;
        bool back;
        const char* forward;
        const char* label;
    } walk[] = {
        {Step::welcome, false, "Continue", "Step 1 of 3"},
        {Step::shortcuts, true, "Continue", "Step 2 of 3"},
        {Step::sample, true, "Start Using Vantrel", "Step 3 of 3"},
    };
    for (const auto& s : walk) {
        SCOPED_TRACE(s.label);
        EXPECT_EQ(w.view->step(), s.step);
        EXPECT_EQ(w.view->backButton()->isVisible(), s.back);
        EXPECT_EQ(w.forwardText(), QString::fromUtf8(s.forward));
        EXPECT_EQ(w.view->stepLabel(), QString::fromLatin1(s.label));
        EXPECT_TRUE(w.calls.isEmpty());
        // Return acts as the forward button. On the last step it calls the done action, which is
        // why calls stays empty inside the loop.
        QTest::keyClick(w.view.get(), Qt::Key_Return);
    }
    EXPECT_EQ(w.calls, QStringList{"done"});
    // Nothing here gives macOS advice.
    for (const QString& text : w.shownTexts())
        EXPECT_FALSE(text.contains(QStringLiteral("macOS")) || text.contains(QStringLiteral("System Settings")));
}

TEST(OnboardingView, BackAndTheEndsAndTheSampleButtonFinishesFirst)
{
    Welcome w;
    // go clamps at both ends and calls no action: -1 on the first step stays there, a third +1
    // stays on the sample step, and "done" only appears after openSample.
    w.view->go(-1);
    EXPECT_EQ(w.view->step(), Step::welcome);
    w.view->go(1);
    w.view->go(1);
    w.view->go(1);
    EXPECT_EQ(w.view->step(), Step::sample);
    w.view->backButton()->click();
    EXPECT_EQ(w.view->step(), Step::shortcuts);
    w.view->go(1);
    ASSERT_TRUE(w.child("openSample"));
    // openSample calls done before sample, so finishing is recorded before the sample opens.
    w.child("openSample")->click();
    EXPECT_EQ(w.calls, (QStringList{"done", "sample"}));
}

TEST(OnboardingView, ASessionThatCannotCaptureShowsTheLinuxPermissionStepWithLater)
{
    Welcome w(false, false, true);  // a pending request: straight to the permission step
    EXPECT_EQ(w.view->step(), Step::permission);
    EXPECT_EQ(w.forwardText(), QStringLiteral("Later"));
    // With the permission step the guide has four steps, and the permission step is the third.
    EXPECT_EQ(w.view->stepLabel(), QStringLiteral("Step 3 of 4"));
    const QString shown = w.shownTexts().join(u'\n');
    EXPECT_TRUE(shown.contains(QStringLiteral("Wayland"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("macOS")));
    // "Later" has no Return key.
    QTest::keyClick(w.view.get(), Qt::Key_Return);
    EXPECT_EQ(w.view->step(), Step::permission);
    w.view->forwardButton()->click();
    // Later moves on from the permission step to the sample step.
    EXPECT_EQ(w.view->step(), Step::sample);

    Welcome again(false, true, true);  // "Show Welcome Again" starts at the welcome regardless
    EXPECT_EQ(again.view->step(), Step::welcome);
}

TEST(OnboardingView, HowItWorksOpensHelpAndShortcutsFollowTheSettings)
{
    Welcome w;
    w.child("howItWorks")->click();
    EXPECT_EQ(w.calls, QStringList{"help"});
    w.view->go(1);
    // Changed after the view is built, so the visible caps must follow the new setting, with
    // command shown as Ctrl and option as Alt.
    w.settings.setCaptureShortcut({28, Shortcut::command | Shortcut::option});
    const QList<Keycaps*> caps = w.view->findChildren<Keycaps*>();
    bool found = false;
    // Any visible caps with these keys pass, and hidden caps on other steps are ignored.
    for (const Keycaps* k : caps)
        found |= k->isVisibleTo(w.view.get()) && k->keys() == QStringList{"Alt", "Ctrl", "T"};
    EXPECT_TRUE(found);
}
