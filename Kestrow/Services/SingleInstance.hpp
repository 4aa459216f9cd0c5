#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace Kestrow {

// One running copy per user and display: a second launch asks the first to reopen and
// leaves, so two processes never grab the same hot keys.
//
// The running copy holds a lock for as long as its process lives (the kernel lets go of it
// when the process ends, however it ends) and answers each request to reopen. A copy that is
// quitting stops answering first, so a launch made meanwhile (a restart) waits for the lock
// instead of handing over to a copy that is going away.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        first,       // this is the running copy now, answering later launches
        handedOver,  // the running copy answered and reopens
        noAnswer,    // another copy holds the lock but never answered
    };

    // "vantrel-<uid>-<display>", safe as a socket name.
    static QString standardName();

    // lockFolder: where the lock lives; empty: the user's runtime folder when it is private,
    // else the temporary folder.
    explicit SingleInstance(QString name, QString lockFolder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the running copy, or hands over to the one that runs. While another copy holds
    // the lock without answering (it is quitting), waits up to `patienceMs` for it to end.
    // The running copy stops listening when the application is about to quit.
    Claim claim(int patienceMs = 30000);
    // True when another copy answered and was asked to reopen.
    bool askRunningToReopen(int timeoutMs = 1000);
    // Starts answering later launches; a socket left by a crashed copy is replaced.
    bool listen();
    // From the start of quitting: later launches no longer hand over to this copy.
    void stopListening();

signals:
    void reopenRequested();

private:
    // True when this process holds the lock now (or no lock can be made at all).
    bool tryLock();

    QString name_;
    QString lockFolder_;
    QLocalServer* server_ = nullptr;
    int lockFd_ = -1;
};

}  // namespace Kestrow
