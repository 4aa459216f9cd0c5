/*
 * Keeps one running copy per user and display by pairing a kernel file lock with a local socket of
 * the same name. claim takes the lock and starts listening; if the lock is held, it asks the
 * holder over the socket to reopen and retries until it answers or patience runs out. The server
 * closes at aboutToQuit while the lock lasts until the process ends, so a restart waits instead of
 * handing over.
 */
#include "Kestrow/Services/SingleInstance.hpp"

#include "Kestrow/Services/Log.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kestrow {

namespace {
constexpr char reopenMessage[] = "reopen\n";
constexpr char answerMessage[] = "ok\n";
// How often a launch looks again while a quitting copy still holds the lock.
constexpr int retryMs = 100;

bool isPrivateFolder(const QString& path)
{
    struct stat st {};
    // Private means a directory owned by the effective user with no group or other permission
    // bits: mode 0700 passes, while 0755 fails.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}
}  // namespace

QString SingleInstance::standardName()
{
    QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("WAYLAND_DISPLAY");
    QString safe;
    // Every character that is not a letter or digit becomes an underscore: DISPLAY ":0" with user
    // id 1000 gives "vantrel-1000-_0".
    for (QChar c : display)
        safe += c.isLetterOrNumber() ? c : QChar(u'_');
    return QStringLiteral("vantrel-%1-%2").arg(static_cast<qulonglong>(getuid())).arg(safe);
}

SingleInstance::SingleInstance(QString name, QString lockFolder, QObject* parent)
    : QObject(parent), name_(std::move(name)), lockFolder_(std::move(lockFolder))
{
    if (lockFolder_.isEmpty()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        // A relative or shared runtime folder is passed over in favour of the temporary folder.
        lockFolder_ = QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime) ? runtime : QDir::tempPath();
    }
}

SingleInstance::~SingleInstance()
{
    // Closing the descriptor releases the flock.
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

bool SingleInstance::tryLock()
{
    // The descriptor is opened once and kept, so later calls only retry flock on it, and the lock
    // stays held until the descriptor closes.
    if (lockFd_ < 0) {
        const QByteArray path = QFile::encodeName(QDir(lockFolder_).filePath(name_ + QStringLiteral(".lock")));
        // Close-on-exec: a program we start (a restart, the mail program) must not keep it.
        lockFd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        struct stat st {};
        // The file is kept only if it is a regular file owned by this user; O_NOFOLLOW already
        // refuses a symbolic link as the last path component.
        if (lockFd_ >= 0 && (::fstat(lockFd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) {
            ::close(lockFd_);
            lockFd_ = -1;
        }
        if (lockFd_ < 0) {
            // Without a lock the socket alone decides, as it did before locks.
            Log::line(QStringLiteral("cannot make the single-instance lock ") + QFile::decodeName(path));
            return true;
        }
    }
    return ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0;
}

SingleInstance::Claim SingleInstance::claim(int patienceMs)
{
    QElapsedTimer waited;
    waited.start();
    bool told = false;
    while (true) {
        if (tryLock()) {
            // lockFd_ below zero here means no lock could be made, so a running copy can only be
            // found through the socket.
            if (lockFd_ < 0 && askRunningToReopen())
                return Claim::handedOver;
            if (!listen())
                Log::line(QStringLiteral("cannot listen for later launches"));
            // Quitting can take a while (history writes); a launch meanwhile waits for the lock.
            if (QCoreApplication* app = QCoreApplication::instance())
                connect(app, &QCoreApplication::aboutToQuit, this, &SingleInstance::stopListening);
            return Claim::first;
        }
        if (askRunningToReopen())
            return Claim::handedOver;
        if (waited.elapsed() >= patienceMs)
            return Claim::noAnswer;
        if (!told) {
            Log::line(QStringLiteral("another copy runs but does not answer (quitting?); waiting for it"));
            told = true;
        }
        // Sleeping blocks the calling thread between tries, and time spent inside
        // askRunningToReopen also counts against patienceMs.
        QThread::msleep(retryMs);
    }
}

bool SingleInstance::askRunningToReopen(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(reopenMessage);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // Connected is not enough: a copy that is quitting (or hangs) never reads the request.
    QByteArray answer;
    QElapsedTimer timer;
    timer.start();
    // Keeps reading until a newline arrives or timeoutMs is spent, with each wait shortened by the
    // time already used.
    while (!answer.contains('\n') && timer.elapsed() < timeoutMs &&
           socket.waitForReadyRead(static_cast<int>(timeoutMs - timer.elapsed())))
        answer += socket.readAll();
    socket.disconnectFromServer();
    return answer == answerMessage;
}

bool SingleInstance::listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // Nobody answered before, so the socket is a leftover.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_))
            return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto read = [this, socket] {
                // Only the one known message counts; anything else is dropped unread.
                if (socket->bytesAvailable() > 64) {
                    socket->abort();
                    return;
                }
                // The answer is flushed before reopenRequested is emitted, so the asking launch
                // can leave while this copy reopens.
                if (socket->canReadLine() && socket->readLine() == reopenMessage) {
                    socket->write(answerMessage);
                    socket->flush();
                    emit reopenRequested();
                }
            };
            connect(socket, &QLocalSocket::readyRead, this, read);
            // Called once right away because the request may already be buffered before readyRead
            // was connected.
            read();
        }
    });
    return true;
}

void SingleInstance::stopListening()
{
    // Closing stops new connections, but the lock stays held until the process ends, so later
    // launches wait in claim.
    if (server_)
        server_->close();
}

}  // namespace Kestrow
