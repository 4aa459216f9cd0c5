/*
 * Hands a mail draft to xdg-email as a separate process and reports the outcome through the
 * callback. compose finds the program and builds the argument list with arguments, which rejects
 * unsuitable attachment paths and appends the mailto link from link. It then starts an unparented
 * QProcess with all three standard streams on the null device. Exit, start failure and two timers
 * all feed one shared answer lambda, whose shared flag lets only the first taken or refused reach
 * done, though pending may be reported before it.
 */
#include "Kestrow/Feedback/XdgEmailHandoff.hpp"

#include "Kestrow/Services/Log.hpp"

#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace Kestrow {

namespace {

// Percent-encodes everything outside letters, digits and "-._~" except the characters in keep; the
// result is pure ASCII, so the Latin-1 conversion loses nothing.
QString encoded(const QString& text, const QByteArray& keep = {})
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

// xdg-email echoes attachment paths through the shell's echo, which reads backslashes.
bool safePath(const QString& path)
{
    // Relative paths are rejected, so only absolute paths reach the script.
    if (!path.startsWith(u'/'))
        return false;
    // A backslash, any control character below 0x20 or DEL (0x7f) rejects the whole path; spaces
    // and non-ASCII characters pass.
    for (QChar c : path)
        if (c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

}  // namespace

XdgEmailHandoff::XdgEmailHandoff(QString program, int patienceMs, int settleMs)
    : program_(std::move(program)), patienceMs_(patienceMs), settleMs_(settleMs)
{
}

QString XdgEmailHandoff::link(const MailDraft& draft)
{
    return QStringLiteral("mailto:") + encoded(draft.to, "@") + QStringLiteral("?subject=") + encoded(draft.subject) +
           QStringLiteral("&body=") + encoded(draft.body);
}

std::optional<QStringList> XdgEmailHandoff::arguments(const MailDraft& draft)
{
    QStringList args;
    // One unsuitable attachment voids the whole list instead of skipping that file, and compose
    // then answers refused.
    for (const QString& file : draft.attachments) {
        if (!safePath(file))
            return std::nullopt;
        args << QStringLiteral("--attach") << file;
    }
    // The link always comes last, after every --attach pair, e.g. --attach /tmp/a.png mailto:….
    args << link(draft);
    return args;
}

void XdgEmailHandoff::compose(const MailDraft& draft, Done done)
{
    // An empty program_ means searching PATH. An empty result there, like a rejected argument
    // list, answers refused at once without starting anything.
    const QString program =
        program_.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("xdg-email")) : program_;
    const std::optional<QStringList> args = arguments(draft);
    if (program.isEmpty() || !args) {
        done(MailAnswer::refused);
        return;
    }
    // No parent: a mail program started in the foreground may outlive the window, even
    // the application, and must not be killed with it.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(*args);
    // With every stream on the null device nothing is fed to the child and none of its output
    // collects in QProcess buffers.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Only the first final answer counts; a pending one never follows it.
    auto answered = std::make_shared<bool>(false);
    // Example: pending at patienceMs leaves the flag false, so a later exit still reports taken or
    // refused; once that final answer is given, the settle timer's taken is dropped.
    auto answer = [answered, done = std::move(done)](MailAnswer reply) {
        if (*answered)
            return;
        *answered = reply != MailAnswer::pending;
        done(reply);
    };
    // The process is the context object, so these connections and both timers are dropped with it
    // once deleteLater runs.
    QObject::connect(process, &QProcess::finished, process,
                     [process, answer](int code, QProcess::ExitStatus status) {
                         // Only a normal exit with code 0 counts as taken; a crash or any nonzero
                         // code is logged and answered refused.
                         const bool taken = status == QProcess::NormalExit && code == 0;
                         if (!taken)
                             Log::line(QStringLiteral("xdg-email ended with status %1").arg(code));
                         answer(taken ? MailAnswer::taken : MailAnswer::refused);
                         process->deleteLater();
                     });
    // Only FailedToStart is handled here: after it no finished signal comes, so this handler must
    // answer and delete the process itself.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        // Also what a message too long for one argument gives.
        Log::line(QStringLiteral("xdg-email could not be started: %1").arg(process->errorString()));
        answer(MailAnswer::refused);
        process->deleteLater();
    });
    // Both timers are parented to the process, so they are cancelled if it is deleted first.
    QTimer::singleShot(patienceMs_, process, [answer] { answer(MailAnswer::pending); });
    QTimer::singleShot(settleMs_, process, [answer] { answer(MailAnswer::taken); });
    // Started only after every connection and timer is in place, so a start failure reported
    // during start is not missed.
    process->start();
}

}  // namespace Kestrow
