/*
 * Runs a private Xvfb server for tests and launches programs against it, with an environment that
 * points at that display and at the directory `dir_` as home. The constructor starts the server
 * and creates the XDG subdirectories. `start` keeps long-running processes, which the destructor
 * stops newest first before the server. `run` executes a program to completion under a timeout,
 * and `xdotool` builds on it. `display_` stays empty when no server came up.
 */
#include "KestrowSupport/XSession.hpp"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

namespace KestrowTest {

XSession::XSession(const QString& screen)
{
    // A display number drawn at random, another when taken: with -displayfd alone the server
    // takes the lowest free number, and one ending on that number removes its socket file while
    // the next already listens there, which then takes no clients.
    for (int attempt = 0; attempt < 20 && display_.isEmpty(); ++attempt) {
        // `bounded(30000)` yields 0 to 29999, so displays run from :1000 to :30999.
        const QString number = QString::number(1000 + QRandomGenerator::global()->bounded(30000));
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral(":") + number, QStringLiteral("-displayfd"), QStringLiteral("1"),
                       QStringLiteral("-screen"), QStringLiteral("0"), screen, QStringLiteral("-nolisten"),
                       QStringLiteral("tcp"), QStringLiteral("-noreset")});
        // A server that cannot even start is not retried, and `display_` stays empty.
        if (!server_.waitForStarted(5000))
            return;
        QElapsedTimer timer;
        timer.start();
        QByteArray out;
        // Reads in 200 ms waits until a full line arrives, ten seconds pass, or the server exits.
        while (timer.elapsed() < 10000 && !out.contains('\n') && server_.state() == QProcess::Running) {
            server_.waitForReadyRead(200);
            out += server_.readAllStandardOutput();
        }
        // With -displayfd 1, Xvfb writes the number it took to standard output. A match is
        // success; a server that exited, such as on a taken number, is reaped and another number
        // is tried.
        if (out.trimmed() == number.toLatin1())
            display_ = QStringLiteral(":") + number;
        else if (server_.state() == QProcess::Running)
            return;  // a server that names no display in ten seconds is no use
        else
            server_.waitForFinished(1000);
    }
    for (const char* sub : {"config", "data", "cache", "runtime"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    // Owner-only access, as the XDG base directory rules ask of a runtime directory.
    QFile::setPermissions(dir_.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner);
}

XSession::~XSession()
{
    // Each program gets 3 s to terminate before being killed.
    for (auto it = programs_.rbegin(); it != programs_.rend(); ++it) {
        (*it)->terminate();
        if (!(*it)->waitForFinished(3000)) {
            (*it)->kill();
            (*it)->waitForFinished(3000);
        }
    }
    // The server goes last, so its clients have already ended.
    server_.terminate();
    if (!server_.waitForFinished(3000)) {
        server_.kill();
        server_.waitForFinished(3000);
    }
}

QProcessEnvironment XSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    // Without Wayland and with the xcb platform, Qt programs use this X display rather than the
    // host's session.
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    // Home and XDG paths inside `dir_` keep settings and caches out of the user's own files.
    env.insert("HOME", dir_.path());
    env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
    env.insert("XDG_DATA_HOME", dir_.filePath("data"));
    env.insert("XDG_CACHE_HOME", dir_.filePath("cache"));
    env.insert("XDG_RUNTIME_DIR", dir_.filePath("runtime"));
    // A locale every Debian system has; the application's number style then comes from it.
    env.insert("LANG", "C.UTF-8");
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("TZ", "UTC");
    env.insert("OMP_THREAD_LIMIT", "1");
    return env;
}

QProcess& XSession::start(const QString& program, const QStringList& arguments)
{
    // `programs_` owns each process through a `unique_ptr`, so the returned reference outlives
    // later pushes and lasts as long as the session.
    programs_.push_back(std::make_unique<QProcess>());
    QProcess& p = *programs_.back();
    p.setProcessEnvironment(environment());
    p.start(program, arguments);
    p.waitForStarted(5000);
    return p;
}

QByteArray XSession::run(const QString& program, const QStringList& arguments, int* code, int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(program, arguments);
    // On timeout the program is killed, the code becomes -1, and the output is empty.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        if (code)
            *code = -1;
        return {};
    }
    if (code)
        *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

bool XSession::xdotool(const QStringList& arguments)
{
    int code = 0;
    // True only for a normal exit with code 0; a timeout or crash gives -1.
    run(QStringLiteral("xdotool"), arguments, &code);
    return code == 0;
}

}  // namespace KestrowTest
