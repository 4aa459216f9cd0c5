#include "Kestrow/Services/SingleInstance.hpp"
#include "KestrowSupport/WaitFor.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <QThread>

#include <memory>

#include <unistd.h>

using namespace Kestrow;
using KestrowTest::waitFor;

namespace {

QString uniqueName()
{
    static int n = 0;
    return QStringLiteral("vantrel-test-%1-%2").arg(::getpid()).arg(++n);
}

// A later launch, in a thread of its own as it would be in a process of its own.
class Launch {
public:
    Launch(const QString& name, const QString& folder, int patienceMs)
        : thread_(QThread::create([=, this] { claim_ = SingleInstance(name, folder).claim(patienceMs); }))
    {
        thread_->start();
    }
    ~Launch() { thread_->wait(); }
    // Its answer; this thread's event loop runs meanwhile, answering for the running copy.
    SingleInstance::Claim claim()
    {
        waitFor([&] { return thread_->isFinished(); }, 60000);
        return claim_;
    }
    // The same while this thread answers nothing.
    SingleInstance::Claim claimUnanswered()
    {
        thread_->wait();
        return claim_;
    }

private:
    std::unique_ptr<QThread> thread_;
    SingleInstance::Claim claim_ = SingleInstance::Claim::noAnswer;
};

}  // namespace

TEST(SingleInstance, ALaunchHandsOverToTheRunningCopy)
{
    QTemporaryDir dir;
    const QString name = uniqueName();
    SingleInstance running(name, dir.path());
    ASSERT_EQ(running.claim(), SingleInstance::Claim::first);
    int reopened = 0;
    QObject::connect(&running, &SingleInstance::reopenRequested, [&] { ++reopened; });
    EXPECT_EQ(Launch(name, dir.path(), 5000).claim(), SingleInstance::Claim::handedOver);
    EXPECT_TRUE(waitFor([&] { return reopened == 1; }));
}

// A restart: the old copy quits slowly (history writes) and the new one starts meanwhile. It
// must not hand over to the copy on its way out, but wait for it and then run itself.
TEST(SingleInstance, ALaunchWhileTheRunningCopyQuitsWaitsAndTakesOver)
{
    QTemporaryDir dir;
    const QString name = uniqueName();
    auto quitting = std::make_unique<SingleInstance>(name, dir.path());
    ASSERT_EQ(quitting->claim(), SingleInstance::Claim::first);
    // The application's quit: its event loop ends and says it is about to quit.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();

    // Still holding on for a moment after that, as a slow quit does.
    EXPECT_EQ(Launch(name, dir.path(), 600).claim(), SingleInstance::Claim::noAnswer);
    Launch next(name, dir.path(), 10000);
    waitFor([] { return false; }, 500);
    quitting.reset();  // the old process ends
    EXPECT_EQ(next.claim(), SingleInstance::Claim::first);
}

// A copy that hangs never reads the request: a launch is not fooled by a connection alone.
TEST(SingleInstance, ACopyThatNeverAnswersIsNotHandedOver)
{
    QTemporaryDir dir;
    const QString name = uniqueName();
    SingleInstance hung(name, dir.path());
    ASSERT_EQ(hung.claim(), SingleInstance::Claim::first);
    // This thread does not run its event loop meanwhile: the copy is hung.
    EXPECT_EQ(Launch(name, dir.path(), 1500).claimUnanswered(), SingleInstance::Claim::noAnswer);
}
