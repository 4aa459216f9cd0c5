/*
 * Drives the feedback form through its widgets, found by object name, against a fake mail handoff
 * and a fake clipboard writer. Form builds a FeedbackView around a FeedbackSender whose link
 * opener answers with the linkOpens flag, and it counts close requests. Tests type text, tick
 * boxes, click buttons or press keys, then check which buttons are enabled, the notice, the drafts
 * the fake received and what was copied. One test holds back the mail program's answer so the
 * notice can be watched as pending, refused and taken arrive in turn.
 */
#include "FeedbackFixtures.hpp"

#include "Kestrow/Feedback/FeedbackView.hpp"
#include "Kestrow/Feedback/FeedbackWindow.hpp"
#include "Kestrow/Help/HelpView.hpp"
#include "Kestrow/Kit/Theme.hpp"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QScrollBar>
#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Kestrow;

namespace {

// Members are built in declaration order, so tmp, mail, clipboard and sender all exist before
// view, declared last, is handed sender in the constructor's initializer list.
struct Form {
    // The close callback only counts calls, so tests can check that a send leaves the window open
    // while Escape and Cancel ask to close it.
    explicit Form(FeedbackContext context = {}, FeedbackKind kind = FeedbackKind::bug)
        : view(kind, std::move(context), sender, FeedbackFixtures::info, [this] { ++closes; })
    {
        // The same 520 by 620 size that the application's own window opens with.
        view.resize(520, 620);
    }

    // Returns nullptr when no child has that object name; the attachment tests rely on this to
    // prove that a checkbox or block was never built.
    template <typename T>
    T* child(const char* name) const
    {
        return view.findChild<T*>(QLatin1String(name));
    }
    // Replaces both fields outright, so leaving out the reply clears it. Each call sets the draft
    // afresh and does not add to the last one.
    void type(const QString& message, const QString& reply = {})
    {
        child<QPlainTextEdit>("message")->setPlainText(message);
        child<QLineEdit>("reply")->setText(reply);
    }
    // Calls the view's own key handler directly, whichever child has focus, unlike the
    // QTest::keyClick calls that go through a field.
    void press(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        view.keyPressEvent(&event);
    }

    QTemporaryDir tmp;
    FakeMailHandoff mail;
    FakeClipboardWriter clipboard;
    // Read each time the sender tries a link, so a test may change it after construction, as long
    // as it does so before clicking.
    bool linkOpens = true;
    FeedbackSender sender{mail, clipboard, tmp.filePath("Vantrel-feedback"), [this](const QUrl&) { return linkOpens; }};
    int closes = 0;
    FeedbackView view;
};

}  // namespace

// One form is reused across all cases, so each row also checks that buttons and warning update
// from the previous state. Copy needs a message that is not blank; opening also needs a reply that
// is empty, whitespace, or a full address. For example, "me@example" leaves Copy on, turns Open
// off and shows the warning.
TEST(FeedbackView, ButtonsAndWarningFollowTheDraft)
{
    const struct {
        QString message, reply;
        bool copy, open, warning;
    } cases[] = {
        {"", "", false, false, false},
        {" \n\t ", "", false, false, false},
        {"", "bad", false, false, true},
        {"Totals wrong", "", true, true, false},
        {"Totals wrong", "  ", true, true, false},
        {"Totals wrong", "me@example", true, false, true},
        {"Totals wrong", "me@example.org", true, true, false},
    };
    Form f;
    for (const auto& c : cases) {
        SCOPED_TRACE((c.message + " | " + c.reply).toStdString());
        f.type(c.message, c.reply);
        EXPECT_EQ(f.child<QPushButton>("copyText")->isEnabled(), c.copy);
        EXPECT_EQ(f.child<QPushButton>("openInMail")->isEnabled(), c.open);
        EXPECT_EQ(!f.child<QLabel>("warning")->isHidden(), c.warning);
    }
    // After the loop the draft holds the last row's values.
    EXPECT_EQ(f.view.draft().message, "Totals wrong");
    EXPECT_EQ(f.view.draft().replyEmail, "me@example.org");
}

// The block appears only for what the caller offers; switches start off and previews
// follow them; only ticked files are written.
TEST(FeedbackView, AttachmentsFollowTheContext)
{
    const struct {
        bool image, table;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.image) + std::to_string(c.table));
        FeedbackContext context;
        if (c.image)
            context.image = FeedbackFixtures::picture();
        if (c.table)
            context.table = FeedbackFixtures::table();
        Form f(context, FeedbackKind::misreadTable);
        // The block exists only when the context offers an image or a table.
        EXPECT_EQ(f.child<QWidget>("attachments") != nullptr, c.image || c.table);
        auto* image = f.child<QCheckBox>("includeImage");
        auto* table = f.child<QCheckBox>("includeTable");
        ASSERT_EQ(image != nullptr, c.image);
        ASSERT_EQ(table != nullptr, c.table);
        // Both switches start off even when their file is offered.
        EXPECT_FALSE(f.view.draft().includeImage);
        EXPECT_FALSE(f.view.draft().includeTable);
        if (image) {
            EXPECT_EQ(image->text(), QStringLiteral("Captured image (capture.png, 320×120 px)"));
            EXPECT_FALSE(image->isChecked());
            // The image preview's container stays hidden until the box is ticked, and the shown
            // preview is at most 92 pixels tall.
            EXPECT_TRUE(f.child<QWidget>("imagePreview")->parentWidget()->isHidden());
            image->setChecked(true);
            EXPECT_FALSE(f.child<QWidget>("imagePreview")->parentWidget()->isHidden());
            EXPECT_LE(f.child<QLabel>("imagePreview")->height(), 92);
        }
        if (table) {
            EXPECT_EQ(table->text(), QStringLiteral("Result table (table.csv, 3×2)"));
            auto* preview = f.child<QPlainTextEdit>("tablePreview");
            EXPECT_TRUE(preview->isHidden());
            EXPECT_EQ(preview->toPlainText(), QStringLiteral("Region\tSales\nNorth 1\t1217\nNorth 2\t1234"));
            EXPECT_LE(preview->maximumHeight(), 80);
        }
        // Only the image box is ever ticked here, so a draft with one attachment exactly when an
        // image is offered shows that an offered but unticked table is not written.
        f.type("Totals wrong");
        f.child<QPushButton>("openInMail")->click();
        ASSERT_EQ(f.mail.drafts.size(), 1u);
        EXPECT_EQ(f.mail.drafts.front().attachments.size(), c.image ? 1 : 0);
        EXPECT_EQ(f.mail.drafts.front().subject, "Vantrel feedback: Misread table — Totals wrong");
    }
}

// Each row sets whether the mail program takes the draft, whether the mailto link opens and
// whether a file is attached. Rows with a file give only the start of the notice, because it ends
// with a folder path that differs on every run.
TEST(FeedbackView, NoticeSaysWhatHappened)
{
    const QString copied = "Copied. Paste it into an email to feedback@vantrel.app.";
    const struct {
        bool takes, linkOpens, attach;
        QString notice;
    } cases[] = {
        {true, true, false,
         "A draft should now be open in your mail app. If none appeared (for example, no mail account is set up), "
         "use Copy Text and paste it into any email."},
        {true, true, true,
         "A draft should now be open in your mail app. If none appeared (for example, no mail account is set up), "
         "use Copy Text and paste it into any email.\nIf the files are not attached, add them from "},
        {false, true, false,
         "No mail app could take attachments. The text is copied and a new email is open; attach files yourself if "
         "needed."},
        {false, false, false, "Couldn't open a mail app. The text is copied: paste it into an email to "
                              "feedback@vantrel.app."},
        {false, true, true, "No mail app could take attachments. The text is copied and a new email is open; attach "
                            "files yourself if needed.\nThe files to attach are in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice.toStdString());
        Form f(FeedbackFixtures::full());
        f.mail.takes = c.takes;
        f.linkOpens = c.linkOpens;
        EXPECT_TRUE(f.child<QLabel>("notice")->isHidden());
        f.type("Totals wrong");
        if (c.attach)
            f.child<QCheckBox>("includeTable")->setChecked(true);
        f.child<QPushButton>("openInMail")->click();
        if (c.attach) {
            // The line names the folder the files wait in, and the label links to it.
            ASSERT_TRUE(f.view.notice().startsWith(c.notice));
            // The folder is whatever follows the expected start, minus the notice's single
            // trailing character.
            const QString folder = f.view.notice().mid(c.notice.size()).chopped(1);
            EXPECT_TRUE(QFileInfo(folder + "/table.csv").isFile());
            EXPECT_TRUE(f.child<QLabel>("notice")->text().contains(QUrl::fromLocalFile(folder).toString()));
        } else {
            EXPECT_EQ(f.view.notice(), c.notice);
        }
        EXPECT_FALSE(f.child<QLabel>("notice")->isHidden());
        // The text is copied only when the mail program did not take the draft.
        EXPECT_EQ(f.clipboard.writes, c.takes ? 0 : 1);
        EXPECT_EQ(f.closes, 0);  // the window stays open
        // Copy Text then replaces whatever notice the send left with the fixed copied message.
        f.child<QPushButton>("copyText")->click();
        EXPECT_EQ(f.view.notice(), copied);
        EXPECT_EQ(f.clipboard.data()->text(), FeedbackSender::copiedText(f.view.draft(), FeedbackFixtures::info));
    }
}

namespace {

// A mail program that answers when the test says.
class SlowMailHandoff final : public MailHandoff {
public:
    // Keeps the callback instead of calling it, so the test decides when, and how many times, the
    // answer arrives for one compose.
    void compose(const MailDraft& draft, Done done) override
    {
        drafts.push_back(draft);
        answer = std::move(done);
    }
    std::vector<MailDraft> drafts;
    Done answer;
};

}  // namespace

// Until the mail program answers nothing is claimed; a late refusal still copies the text and
// says so. Sending again from the same window writes no second attachment folder.
TEST(FeedbackView, ALateAnswerIsToldAsItComes)
{
    QTemporaryDir tmp;
    SlowMailHandoff mail;
    FakeClipboardWriter clipboard;
    FeedbackSender sender{mail, clipboard, tmp.filePath("Vantrel-feedback"), [](const QUrl&) { return true; }};
    FeedbackView view(FeedbackKind::misreadTable, FeedbackFixtures::full(), sender, FeedbackFixtures::info, [] {});
    view.findChild<QPlainTextEdit*>("message")->setPlainText("Totals wrong");
    view.findChild<QCheckBox*>("includeTable")->setChecked(true);
    auto* open = view.findChild<QPushButton*>("openInMail");
    open->click();
    // A null callback would mean the sender never reached the mail program.
    ASSERT_TRUE(mail.answer);
    // A pending answer only tells the user to wait and copies nothing yet.
    mail.answer(MailAnswer::pending);
    EXPECT_TRUE(view.notice().startsWith("Waiting for your mail app to open the draft…")) << view.notice().toStdString();
    EXPECT_EQ(clipboard.writes, 0);
    // The same callback answered again after pending: only now is the text copied.
    mail.answer(MailAnswer::refused);
    EXPECT_TRUE(view.notice().startsWith("No mail app could take attachments. The text is copied"))
        << view.notice().toStdString();
    EXPECT_EQ(clipboard.writes, 1);

    // Each click replaces the stored callback, so answer now belongs to the second compose.
    open->click();
    mail.answer(MailAnswer::taken);
    EXPECT_TRUE(view.notice().startsWith("A draft should now be open in your mail app."));
    ASSERT_EQ(mail.drafts.size(), 2u);
    EXPECT_EQ(mail.drafts[1].attachments, mail.drafts[0].attachments);
    // The second send reused the files written for the first, so the sender's root still holds one
    // folder.
    EXPECT_EQ(QDir(tmp.filePath("Vantrel-feedback")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    // Ticking the image as well adds it beside the table, still in the one folder.
    view.findChild<QCheckBox*>("includeImage")->setChecked(true);
    open->click();
    mail.answer(MailAnswer::taken);
    ASSERT_EQ(mail.drafts[2].attachments.size(), 2);
    EXPECT_EQ(QFileInfo(mail.drafts[2].attachments[0]).absolutePath(), QFileInfo(mail.drafts[0].attachments[0]).absolutePath());
    EXPECT_EQ(QDir(tmp.filePath("Vantrel-feedback")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

// Return and keypad Enter both send, but only when a send is allowed: nothing goes with an empty
// message or with a reply that is not an address.
TEST(FeedbackView, ReturnSendsOnlyWhenAllowedAndEscapeCancels)
{
    Form f;
    f.press(Qt::Key_Return);
    EXPECT_TRUE(f.mail.drafts.empty());
    f.type("Totals wrong", "not an address");
    f.press(Qt::Key_Enter);
    EXPECT_TRUE(f.mail.drafts.empty());
    f.type("Totals wrong", "me@example.org");
    f.press(Qt::Key_Return);
    EXPECT_EQ(f.mail.drafts.size(), 1u);
    // From the reply field Return still sends; in the message it starts a new line.
    QTest::keyClick(f.child<QLineEdit>("reply"), Qt::Key_Return);
    EXPECT_EQ(f.mail.drafts.size(), 2u);
    QTest::keyClick(f.child<QPlainTextEdit>("message"), Qt::Key_Return);
    EXPECT_EQ(f.mail.drafts.size(), 2u);
    // As the expected text shows, the newline lands before the existing text.
    EXPECT_EQ(f.view.draft().message, "\nTotals wrong");  // typed at the cursor
    // Escape closes even from inside the message field.
    QTest::keyClick(f.child<QPlainTextEdit>("message"), Qt::Key_Escape);
    EXPECT_EQ(f.closes, 1);
    f.child<QPushButton>("cancel")->click();
    EXPECT_EQ(f.closes, 2);
}

TEST(FeedbackView, KindPickerSetsTheKind)
{
    Form f({}, FeedbackKind::suggestion);
    // The three kind buttons share the object name "segment" and come back in this order.
    QList<QPushButton*> segments = f.view.findChildren<QPushButton*>("segment");
    ASSERT_EQ(segments.size(), 3);
    EXPECT_EQ(segments[0]->text(), "Bug");
    EXPECT_EQ(segments[1]->text(), "Misread Table");
    EXPECT_EQ(segments[2]->text(), "Suggestion");
    EXPECT_TRUE(segments[2]->isChecked());
    segments[1]->click();
    EXPECT_EQ(f.view.draft().kind, FeedbackKind::misreadTable);
    // Picking a segment unchecks the one that was checked before.
    EXPECT_FALSE(segments[2]->isChecked());
}

// Light and dark pictures with both attachments ticked, a warning and a notice; written
// where VANTREL_SCREENSHOTS points.
TEST(FeedbackView, RendersLightAndDark)
{
    // The theme is a shared instance, so its appearance is saved here and put back at the end for
    // later tests.
    Theme& theme = Theme::shared();
    const Appearance before = theme.appearance();
    const QString dir = qEnvironmentVariable("VANTREL_SCREENSHOTS");
    for (Appearance a : {Appearance::light, Appearance::dark}) {
        theme.setAppearance(a);
        Form f(FeedbackFixtures::full(), FeedbackKind::misreadTable);
        f.mail.takes = false;
        // A reply without a domain ending makes the warning appear in the picture.
        f.type("The totals row was read as 1,284 instead of 1,234.\nThe second column lost its header.", "me@example");
        f.child<QCheckBox>("includeImage")->setChecked(true);
        f.child<QCheckBox>("includeTable")->setChecked(true);
        // Copy Text makes the notice appear without depending on any mail program.
        f.child<QPushButton>("copyText")->click();
        // Made taller than the default size so the whole form fits in the picture.
        f.view.resize(520, 900);
        f.view.show();
        QCoreApplication::processEvents();  // the form's scroll bars settle on the shown size
        const QImage shot = f.view.grab().toImage();
        EXPECT_FALSE(shot.isNull());
        if (!dir.isEmpty())
            shot.save(dir + (a == Appearance::light ? "/feedback-light.png" : "/feedback-dark.png"));
        // The same picture of a form with no context, so it has no attachment block.
        Form empty;
        empty.view.show();
        QCoreApplication::processEvents();
        const QImage plain = empty.view.grab().toImage();
        if (!dir.isEmpty())
            plain.save(dir + (a == Appearance::light ? "/feedback-plain-light.png" : "/feedback-plain-dark.png"));
    }
    theme.setAppearance(before);
}

// The window the application opens reports the version the About window shows, build included.
TEST(FeedbackView, TheWindowReportsThisBuildsVersion)
{
    QTemporaryDir tmp;
    FakeMailHandoff mail;
    FakeClipboardWriter clipboard;
    FeedbackSender sender{mail, clipboard, tmp.filePath("Vantrel-feedback"), [](const QUrl&) { return true; }};
    // The window comes back as a bare QWidget that the caller owns.
    std::unique_ptr<QWidget> window(FeedbackWindow::make(FeedbackKind::bug, {}, sender));
    const QString version = QStringLiteral("Vantrel %1").arg(HelpView::versionString());
    bool shown = false;
    QStringList channels;
    // Every label is searched, because the version and channel lines may sit anywhere in the
    // window.
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        shown = shown || label->text().contains(version);
        if (label->text().startsWith("Channel: "))
            channels << label->text();
    }
    EXPECT_TRUE(shown) << version.toStdString();
    // Built here, not handed out on the web.
    EXPECT_EQ(channels, QStringList{"Channel: Built from source"});
}
