/*
 * Builds the feedback form. The constructor stacks a scrolling column above a row of buttons: kind
 * picker, message and reply fields, the offered attachments, the technical detail lines, a privacy
 * note and a hidden notice line. Each edit writes straight into draft_ and calls refresh, which
 * works out from the draft which warnings and previews show and which buttons are enabled. refresh
 * needs warning_, copy_ and open_ to exist, so its first call comes at the end of the constructor.
 * send passes draft_ to FeedbackSender, shows each reported outcome in the notice and keeps the
 * attachment folder so a later send reuses it.
 */
#include "Kestrow/Feedback/FeedbackView.hpp"

#include "Kestrow/Kit/Theme.hpp"
#include "Kestrow/Kit/ThemedButton.hpp"
#include "Kestrow/Kit/Typography.hpp"
#include "VozudOzev/Export/TableExport.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace Kestrow {

namespace {

// The object name is what applyPalette's style sheet selects on: detail, privacy, warning,
// sensitive and notice each get their own colour there.
QLabel* label(const QString& text, double size, QFont::Weight weight, const char* name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(Typography::ui(size, weight));
    return l;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    return label(text, 12, QFont::DemiBold, "heading", parent);
}

QLabel* wrapping(QLabel* l)
{
    l->setWordWrap(true);
    return l;
}

// Asks for no more than its minimum, so the form scrolls only when even that does not fit;
// any room left over still goes to the message.
class MessageEdit final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    // Width comes from the base class; height is the minimum set in addMessageFields (110), so
    // spare room reaches the message only through its layout stretch.
    QSize sizeHint() const override { return {QPlainTextEdit::sizeHint().width(), minimumHeight()}; }
};

}  // namespace

FeedbackView::FeedbackView(FeedbackKind kind, FeedbackContext context, FeedbackSender& sender,
                           FeedbackSystemInfo info, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), context_(std::move(context)), sender_(sender), info_(std::move(info)),
      onClose_(std::move(onClose))
{
    setObjectName(QStringLiteral("FeedbackView"));
    draft_.kind = kind;

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("form"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // setWidgetResizable makes the form follow the viewport's width. With the horizontal bar off,
    // wrapping labels wrap instead of widening the form. The form is handed to the scroll area
    // only after every child is added.
    auto* form = new QWidget(scroll);
    form->setObjectName(QStringLiteral("formContent"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(24, 24, 24, 12);
    column->setSpacing(12);

    column->addWidget(makeKindPicker());
    addMessageFields(column, form);

    // Without an image or a table, no attachment widgets exist; their pointers stay null and
    // refresh skips them.
    if (context_.hasImage() || context_.hasTable())
        column->addWidget(makeAttachments());

    auto* details = new QVBoxLayout;
    details->setSpacing(2);
    details->addWidget(heading(tr("Also included (technical details)"), form));
    // The four lines of info_ are shown as they will be sent. They can be selected so the user can
    // copy them.
    for (const std::string& line : info_.lines()) {
        auto* l = new QLabel(QString::fromStdString(line), form);
        l->setObjectName(QStringLiteral("detail"));
        l->setFont(Typography::grid(11, QFont::Normal));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        details->addWidget(l);
    }
    column->addLayout(details);

    column->addWidget(wrapping(label(tr("Nothing is sent automatically. “Open in Mail” creates a draft in your mail "
                                        "app to %1; you can read and change it before sending.")
                                         .arg(FeedbackSender::supportAddress),
                                     11, QFont::Normal, "privacy", form)));
    // Rich text lets showNotice add a folder link. Clicking it goes through linkActivated to
    // QDesktopServices::openUrl, not through the label's own link opening.
    noticeLabel_ = wrapping(label(QString(), 12, QFont::Normal, "notice", form));
    noticeLabel_->setTextFormat(Qt::RichText);
    noticeLabel_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    noticeLabel_->setOpenExternalLinks(false);
    connect(noticeLabel_, &QLabel::linkActivated, this,
            [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
    // Hidden until the first showNotice.
    noticeLabel_->hide();
    column->addWidget(noticeLabel_);
    scroll->setWidget(form);

    QHBoxLayout* buttons = makeButtons();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Stretch 1 gives the scroll area all spare height, which keeps the buttons, placed outside
    // it, at the bottom.
    outer->addWidget(scroll, 1);
    outer->addLayout(buttons);

    // A theme change rebuilds the style sheets. The connection is tied to this view, so it ends
    // when the view is destroyed.
    connect(&Theme::shared(), &Theme::changed, this, &FeedbackView::applyPalette);
    applyPalette();
    // All widgets that refresh touches exist by now, so the first state can be set from the empty
    // draft.
    refresh();
    message_->setFocus();
}

// The message, the reply address and the warning under it; each edit updates the draft.
void FeedbackView::addMessageFields(QVBoxLayout* column, QWidget* form)
{
    column->addWidget(heading(tr("Message"), form));
    message_ = new MessageEdit(form);
    message_->setObjectName(QStringLiteral("message"));
    message_->setFont(Typography::ui(13, QFont::Normal));
    message_->setMinimumHeight(110);
    // Without this, Tab would insert a tab character instead of moving to the reply field.
    message_->setTabChangesFocus(true);
    message_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    message_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The whole text is copied into the draft on every change, so the draft never lags behind the
    // field.
    connect(message_, &QPlainTextEdit::textChanged, this, [this] {
        draft_.message = message_->toPlainText().toStdString();
        refresh();
    });
    // Stretch 1 makes the message take any height left over in the column.
    column->addWidget(message_, 1);

    auto* replyRow = new QHBoxLayout;
    replyRow->setSpacing(8);
    replyRow->addWidget(heading(tr("Reply email (optional)"), form));
    reply_ = new QLineEdit(form);
    reply_->setObjectName(QStringLiteral("reply"));
    reply_->setPlaceholderText(QStringLiteral("name@example.com"));
    reply_->setFont(Typography::ui(13, QFont::Normal));
    connect(reply_, &QLineEdit::textChanged, this, [this](const QString& text) {
        draft_.replyEmail = text.toStdString();
        refresh();
    });
    replyRow->addWidget(reply_, 1);
    column->addLayout(replyRow);
    // Its visibility is set by refresh from replyEmailIsValid.
    warning_ = label(tr("That doesn't look like an email address."), 11, QFont::Normal, "warning", form);
    column->addWidget(warning_);
}

QHBoxLayout* FeedbackView::makeButtons()
{
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 12, 24, 24);
    buttons->setSpacing(8);
    copy_ = new ThemedButton(tr("Copy Text"), ThemedButton::Style::secondary, this);
    copy_->setObjectName(QStringLiteral("copyText"));
    // Copy Text does not require a valid reply address; refresh enables it on canSend alone. Its
    // notice gives no folder and does not count as a handover.
    connect(copy_, &QPushButton::clicked, this, [this] {
        sender_.copyText(draft_, info_);
        showNotice(tr("Copied. Paste it into an email to %1.").arg(FeedbackSender::supportAddress), {}, false);
    });
    auto* cancel = new ThemedButton(tr("Cancel"), ThemedButton::Style::secondary, this);
    cancel->setObjectName(QStringLiteral("cancel"));
    // With no onClose_ set, Cancel does nothing.
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (onClose_)
            onClose_();
    });
    open_ = new ThemedButton(tr("Open in Mail"), ThemedButton::Style::primary, this);
    open_->setObjectName(QStringLiteral("openInMail"));
    connect(open_, &QPushButton::clicked, this, &FeedbackView::send);
    buttons->addWidget(copy_);
    // The stretch keeps Copy Text on the left and Cancel and Open in Mail on the right.
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(open_);
    return buttons;
}

// The empty string after the switch covers values outside the listed cases.
QString FeedbackView::kindLabel(FeedbackKind kind)
{
    switch (kind) {
    case FeedbackKind::bug:
        return tr("Bug");
    case FeedbackKind::misreadTable:
        return tr("Misread Table");
    case FeedbackKind::suggestion:
        return tr("Suggestion");
    }
    return {};
}

QString FeedbackView::noticeFor(FeedbackSender::Outcome outcome)
{
    switch (outcome) {
    case FeedbackSender::Outcome::composedDraft:
        return tr("A draft should now be open in your mail app. If none appeared (for example, no mail account is "
                  "set up), use Copy Text and paste it into any email.");
    case FeedbackSender::Outcome::openedMailLink:
        return tr("No mail app could take attachments. The text is copied and a new email is open; attach files "
                  "yourself if needed.");
    case FeedbackSender::Outcome::copiedOnly:
        return tr("Couldn't open a mail app. The text is copied: paste it into an email to %1.")
            .arg(FeedbackSender::supportAddress);
    case FeedbackSender::Outcome::waitingForMailApp:
        return tr("Waiting for your mail app to open the draft…");
    }
    return {};
}

QString FeedbackView::notice() const
{
    return notice_;
}

QWidget* FeedbackView::makeKindPicker()
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("kindPicker"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(heading(tr("Type"), row));
    layout->addSpacing(10);
    kinds_ = new QButtonGroup(row);
    kinds_->setExclusive(true);
    int index = 0;
    // Button ids are indexes into allCases, so idClicked maps a click back to its kind. Index 0
    // gets "first" and index 2 gets "last"; the style sheet rounds only those outer corners.
    for (FeedbackKind kind : FeedbackKinds::allCases) {
        auto* segment = new QPushButton(kindLabel(kind), row);
        segment->setObjectName(QStringLiteral("segment"));
        segment->setCheckable(true);
        segment->setChecked(kind == draft_.kind);
        segment->setFont(Typography::ui(12, QFont::Medium));
        segment->setProperty("position", index == 0 ? "first" : index == 2 ? "last" : "middle");
        kinds_->addButton(segment, index++);
        layout->addWidget(segment, 1);
    }
    // A kind change updates the draft only; it does not call refresh.
    connect(kinds_, &QButtonGroup::idClicked, this,
            [this](int id) { draft_.kind = FeedbackKinds::allCases[static_cast<size_t>(id)]; });
    return row;
}

QWidget* FeedbackView::makeAttachments()
{
    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("attachments"));
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(heading(tr("Attachments (off unless you tick them)"), block));
    if (context_.hasImage()) {
        const QImage& image = *context_.image;
        imageToggle_ = new QCheckBox(tr("Captured image (%1, %2×%3 px)")
                                         .arg(FeedbackContext::imageFileName)
                                         .arg(image.width())
                                         .arg(image.height()),
                                     block);
        imageToggle_->setObjectName(QStringLiteral("includeImage"));
        imageToggle_->setFont(Typography::ui(12, QFont::Normal));
        layout->addWidget(imageToggle_);
        imagePreview_ = new QWidget(block);
        auto* previewLayout = new QVBoxLayout(imagePreview_);
        previewLayout->setContentsMargins(0, 0, 0, 0);
        previewLayout->setSpacing(4);
        auto* picture = new QLabel(imagePreview_);
        picture->setObjectName(QStringLiteral("imagePreview"));
        // Fits the preview in 470×90 without enlarging it. A 1000×200 image scales to 450×90; a
        // 300×50 image would scale to 470×78, and boundedTo keeps it at 300×50.
        const QSize fit = image.size().scaled(QSize(470, 90), Qt::KeepAspectRatio).boundedTo(image.size());
        picture->setPixmap(QPixmap::fromImage(image.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        // The extra 2 px leaves room for the 1 px border the style sheet draws around the picture.
        picture->setFixedSize(picture->pixmap().size() + QSize(2, 2));
        picture->setAlignment(Qt::AlignCenter);
        previewLayout->addWidget(picture);
        previewLayout->addWidget(wrapping(label(tr("The image may contain sensitive data. Check it before sending."),
                                                11, QFont::Normal, "sensitive", imagePreview_)));
        layout->addWidget(imagePreview_);
        // The preview stays hidden until the box is ticked, because refresh shows it from
        // draft_.includeImage.
        connect(imageToggle_, &QCheckBox::toggled, this, [this](bool on) {
            draft_.includeImage = on;
            refresh();
        });
    }
    if (context_.hasTable()) {
        const VozudOzev::Table& table = *context_.table;
        tableToggle_ = new QCheckBox(
            tr("Result table (%1, %2×%3)").arg(FeedbackContext::tableFileName).arg(table.rows).arg(table.cols), block);
        tableToggle_->setObjectName(QStringLiteral("includeTable"));
        tableToggle_->setFont(Typography::ui(12, QFont::Normal));
        layout->addWidget(tableToggle_);
        tablePreview_ = new QPlainTextEdit(block);
        tablePreview_->setObjectName(QStringLiteral("tablePreview"));
        tablePreview_->setReadOnly(true);
        tablePreview_->setLineWrapMode(QPlainTextEdit::NoWrap);
        tablePreview_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        tablePreview_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        tablePreview_->setFont(Typography::grid(10, QFont::Normal));
        // The preview shows the table as tab-separated text, in a fixed-width font without
        // wrapping.
        tablePreview_->setPlainText(QString::fromStdString(VozudOzev::TableExport::tsv(table)));
        tablePreview_->setMaximumHeight(80);
        layout->addWidget(tablePreview_);
        connect(tableToggle_, &QCheckBox::toggled, this, [this](bool on) {
            draft_.includeTable = on;
            refresh();
        });
    }
    return block;
}

void FeedbackView::refresh()
{
    // A valid reply address gates only Open in Mail; both buttons also need canSend.
    const bool validReply = draft_.replyEmailIsValid();
    warning_->setVisible(!validReply);
    if (imagePreview_)
        imagePreview_->setVisible(draft_.includeImage);
    if (tablePreview_)
        tablePreview_->setVisible(draft_.includeTable);
    copy_->setEnabled(draft_.canSend());
    open_->setEnabled(draft_.canSend() && validReply);
}

// The segment rules are built separately and appended to the main sheet. Checked segments use
// primaryFill for both background and border. The sheet is set on the view itself, so it reaches
// every child matched by object name, and it is replaced on each theme change.
void FeedbackView::applyPalette()
{
    const Palette& p = Theme::shared().palette();
    const QString segment =
        QStringLiteral("QPushButton#segment { color: %1; background: %2; border: 1px solid %3; padding: 4px 10px; }"
                       "QPushButton#segment[position=\"first\"] { border-top-left-radius: 6px; "
                       "border-bottom-left-radius: 6px; }"
                       "QPushButton#segment[position=\"last\"] { border-top-right-radius: 6px; "
                       "border-bottom-right-radius: 6px; }"
                       "QPushButton#segment:checked { color: %4; background: %5; border-color: %5; }")
            .arg(p.ink.name(), p.card.name(), p.hairline.name(), p.primaryText.name(), p.primaryFill.name());
    setStyleSheet(
        QStringLiteral("#FeedbackView, #formContent { background: %1; }"
                       "QLabel { color: %2; background: transparent; }"
                       "QLabel#detail, QLabel#privacy { color: %3; }"
                       "QLabel#warning, QLabel#sensitive { color: %4; }"
                       "QLabel#notice { color: %5; }"
                       "QCheckBox { color: %2; }"
                       "QPlainTextEdit#message, QLineEdit#reply { color: %2; background: %6; border: 1px solid %7; "
                       "border-radius: 6px; padding: 4px; }"
                       "QPlainTextEdit#tablePreview { color: %3; background: %6; border: 1px solid %7; }"
                       "QLabel#imagePreview { border: 1px solid %7; border-radius: 4px; }")
            .arg(p.window.name(), p.ink.name(), p.muted.name(), p.flagText.name(), p.ok.name(), p.card.name(),
                 p.hairline.name()) +
        segment);
}

// The callback can run later, after a waitingForMailApp report, and may run twice. The QPointer
// makes it do nothing once this window is gone. Passing attachmentFolder_ lets a repeat send write
// into the same folder.
void FeedbackView::send()
{
    QPointer<FeedbackView> self(this);
    sender_.send(draft_, context_, info_, attachmentFolder_, [self](const FeedbackSender::Report& report) {
        if (!self)
            return;
        // Only a non-empty folder replaces the stored one, so a later report with no folder does
        // not lose it.
        if (!report.attachmentFolder.isEmpty())
            self->attachmentFolder_ = report.attachmentFolder;
        // A pending handover is worded like a taken draft: the files may or may not have arrived
        // with it.
        const bool handedOver = report.outcome == FeedbackSender::Outcome::composedDraft ||
                                report.outcome == FeedbackSender::Outcome::waitingForMailApp;
        self->showNotice(noticeFor(report.outcome), report.attachmentFolder, handedOver);
    });
}

// notice_ keeps the plain text for notice(), while the label gets an HTML-escaped copy. The line
// is escaped before the link is put into its %1, so the anchor markup itself is not escaped. The
// link target is the folder as a fully encoded file URL, escaped for the attribute.
void FeedbackView::showNotice(const QString& text, const QString& folder, bool taken)
{
    notice_ = text;
    QString html = text.toHtmlEscaped();
    // Many mail programs drop attachments handed over in a link; the files wait in their
    // folder until the next launch, and the notice says where.
    if (!folder.isEmpty()) {
        const QString line = taken ? tr("If the files are not attached, add them from %1.")
                                   : tr("The files to attach are in %1.");
        notice_ += u'\n' + line.arg(folder);
        html += QStringLiteral("<br>") +
                line.toHtmlEscaped().arg(QStringLiteral("<a href=\"%1\">%2</a>")
                                             .arg(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                                  folder.toHtmlEscaped()));
    }
    noticeLabel_->setText(html);
    noticeLabel_->show();
}

void FeedbackView::keyPressEvent(QKeyEvent* event)
{
    // Keys arrive here only when the focused child does not handle them. Return typed in the
    // message field is handled by the editor as a line break.
    if (event->key() == Qt::Key_Escape) {
        if (onClose_)
            onClose_();
        return;
    }
    // Return sends only when Open in Mail is enabled, the same rule as the button. The key is
    // consumed either way.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (open_->isEnabled())
            send();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace Kestrow
