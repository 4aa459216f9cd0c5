/*
 * Sends a feedback draft by writing the ticked attachments, handing a mail with them to the mail
 * handoff and reporting through a callback which road the mail took. When the handoff refuses, the
 * text goes to the clipboard and a mailto link without attachments is opened if one can be built.
 * The opener and clipboard are injected so the fallback can be replaced; the short constructor
 * uses the standard attachment root and QDesktopServices.
 */
#include "Kestrow/Feedback/FeedbackSender.hpp"

#include "Kestrow/Feedback/XdgEmailHandoff.hpp"
#include "Kestrow/Services/Log.hpp"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeData>

namespace Kestrow {

namespace {

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

FeedbackSender::FeedbackSender(MailHandoff& mail, ClipboardWriter& clipboard, QString root, OpenUrl openUrl)
    : mail_(mail), clipboard_(clipboard), root_(std::move(root)), openUrl_(std::move(openUrl))
{
}

FeedbackSender::FeedbackSender(MailHandoff& mail, ClipboardWriter& clipboard)
    : FeedbackSender(mail, clipboard, FeedbackContext::attachmentRoot(),
                     [](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
}

void FeedbackSender::send(const FeedbackDraft& draft, const FeedbackContext& context, const FeedbackSystemInfo& info,
                          const QString& folder, std::function<void(const Report&)> done)
{
    QStringList files;
    try {
        files = context.writeAttachments(draft, root_, folder);
    } catch (const std::exception& error) {
        // The mail goes out without attachments; what was written waits for the next launch.
        Log::line(QStringLiteral("feedback attachments not written: ") + QString::fromUtf8(error.what()));
    }
    // The body names attachments by file name only, in the order they were written: image before
    // table.
    std::vector<std::string> names;
    for (const QString& file : files)
        names.push_back(QFileInfo(file).fileName().toStdString());
    const MailDraft mail{supportAddress, qt(draft.subject()), qt(draft.body(info, names)), files};
    // Every file is written into one folder, so the first file's folder stands for all of them. It
    // is reported so the caller can pass it back as folder on a later send and have it reused; it
    // is empty when nothing was written.
    const QString written = files.isEmpty() ? QString() : QFileInfo(files.front()).absolutePath();
    // The answer may come after the sender is gone. The callback holds only a weak pointer to the
    // member alive_, which dies with the sender, and it captures the draft and info by value.
    std::weak_ptr<bool> alive = alive_;
    mail_.compose(mail, [this, alive, draft, info, written, done = std::move(done)](MailAnswer answer) {
        if (alive.expired())
            return;
        // Attachments stay until the next launch on every road: a mail program may read
        // them only when the mail is sent, and on the fallback the user attaches them.
        switch (answer) {
        case MailAnswer::pending:
            done({Outcome::waitingForMailApp, written});
            return;
        case MailAnswer::taken:
            done({Outcome::composedDraft, written});
            return;
        case MailAnswer::refused:
            break;
        }
        // Only a refused handoff reaches this point. The text is copied first so the user has it
        // even when no link opens.
        copyText(draft, info);
        const std::optional<QUrl> link = mailtoURL(draft, info, supportAddress);
        // openedMailLink needs all three: a link that parsed as mailto, an opener, and the
        // opener's success. Anything less reports copiedOnly.
        const bool opened = link && openUrl_ && openUrl_(*link);
        done({opened ? Outcome::openedMailLink : Outcome::copiedOnly, written});
    });
}

void FeedbackSender::copyText(const FeedbackDraft& draft, const FeedbackSystemInfo& info)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(copiedText(draft, info));
    clipboard_.setMimeData(std::move(data));
}

QString FeedbackSender::copiedText(const FeedbackDraft& draft, const FeedbackSystemInfo& info)
{
    // The body gets an empty name list because clipboard text and the mailto link carry no
    // attachments.
    return QStringLiteral("To: ") + supportAddress + QStringLiteral("\nSubject: ") + qt(draft.subject()) +
           QStringLiteral("\n\n") + qt(draft.body(info, {}));
}

std::optional<QUrl> FeedbackSender::mailtoURL(const FeedbackDraft& draft, const FeedbackSystemInfo& info,
                                              const QString& to)
{
    const MailDraft mail{to, qt(draft.subject()), qt(draft.body(info, {})), {}};
    // StrictMode parsing rejects a malformed link. That, or any scheme other than mailto, yields
    // nullopt, which send treats as not opened.
    const QUrl url = QUrl::fromEncoded(XdgEmailHandoff::link(mail).toLatin1(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("mailto"))
        return std::nullopt;
    return url;
}

}  // namespace Kestrow
