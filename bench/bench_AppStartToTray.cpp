// Time from starting the application to its icon in the tray, with a full history:
//   xvfb-run -a -s "-screen 0 1440x900x24" build/bench/bench_AppStartToTray [rounds [records [app]]]
// A tray (trayer) runs on the server. Each round starts the application afresh over a home
// holding no saved captures, then over one holding `records` of them (100 x 10 tables, a
// tenth with images, as bench_app_History makes them), then over those and three hostile
// records (a 60 MB source name, a million cells in 59 MB, lists nested 5,000,000 deep), and
// stops the clock when the tray has taken the icon's window in. Reported beside it: when the
// launch line, written once the hot keys are registered, reached the log, and the process's
// peak memory five seconds after the tray.
#include "support/HistoryTable.hpp"
#include "Kestrow/History/HistoryRecord.hpp"
#include "Kestrow/History/HistoryStore.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Kestrow;

namespace {

// A home as a user's would be after `records` captures, past the first-run windows.
void makeHome(const QString& home, int records, const QString& app)
{
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/data").toUtf8());
    QDir().mkpath(home + "/config/Vantrel");
    QFile conf(home + "/config/Vantrel/Vantrel.ini");
    if (conf.open(QIODevice::WriteOnly))
        conf.write("[General]\nonboardingDone=true\nhistoryLimit=500\ngettingStartedShownPath=" + app.toUtf8() + "\n");
    conf.close();
    Defaults settings = Defaults::atPath(home + "/config/Vantrel/Vantrel.ini");
    HistoryStore store(HistoryStore::defaultDirectory(), &settings);
    QImage image(1440, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int i = 0; i < records; ++i) {
        CaptureResult c;
        c.image = image;
        c.date = QDateTime::fromSecsSinceEpoch(1767619800 + i, Qt::UTC);
        c.extraction.output = VozudOzev::EngineOutput("capture", "B", image.width(), image.height(), 1,
                                                      {Bench::historyTable(i)}, std::nullopt, {});
        store.setKeepImages(i % 10 == 0);
        store.add(c, "Bench", "B");
    }
    store.flush();
}

// Records that once cost seconds and gigabytes at every start.
void addHostileRecords()
{
    const QString folder = HistoryStore::defaultDirectory();
    HistoryItem item;
    item.sourceName = "S";
    item.date = std::chrono::system_clock::now();
    auto record = [&](const std::string& from, const std::string& to) {
        item.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
        std::string r = *HistoryRecord::encode(item);
        r.replace(r.find(from), from.size(), to);
        QFile f(folder + "/" + QString::fromStdString(item.id) + ".json");
        if (f.open(QIODevice::WriteOnly))
            f.write(r.data(), static_cast<qint64>(r.size()));
    };
    record(R"("source_name":"S")", R"("source_name":")" + std::string(60u << 20, 'x') + "\"");
    std::string cells = R"("tables":[{"cells":[)";
    for (int i = 0; i < 1'000'000; ++i)
        cells += std::string(i ? "," : "") + R"({"col":)" + std::to_string(i % 1000) + R"(,"col_span":1,"row":)" +
                 std::to_string(i / 1000) + R"(,"row_span":1,"text":""})";
    record(R"("tables":[])", cells + R"(],"cols":1000,"index":0,"rows":1000}])");
    record(R"("source_name")", R"("future":)" + std::string(5'000'000, '[') + std::string(5'000'000, ']') + R"(,"source_name")");
}

std::string windowClass(xcb_connection_t* c, xcb_window_t w)
{
    auto* reply = xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr);
    std::string name;
    if (reply) {
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<size_t>(std::max(0, xcb_get_property_value_length(reply))));
        std::free(reply);
    }
    return name;
}

// True once a window of the application sits inside another program's window: the tray
// reparents the icon's window into its own when it docks it.
bool docked(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, int depth = 0)
{
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        if (depth >= 1 && windowClass(c, children[i]).rfind("vantrel", 0) == 0)
            found = true;
        else if (depth < 4)
            found = docked(c, root, children[i], depth + 1);
    }
    std::free(tree);
    return found;
}

struct Round {
    double tray = -1;    // ms to the docked icon
    double launch = -1;  // ms to the launch line
    double peakMB = -1;
};

double peakMB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

Round startOnce(xcb_connection_t* c, xcb_window_t root, const QString& app, bool settle)
{
    Round r;
    QProcess vantrel;
    QElapsedTimer clock;
    clock.start();
    vantrel.start(app, {});
    QByteArray log;
    while (clock.elapsed() < 60000 && (r.tray < 0 || r.launch < 0)) {
        log += vantrel.readAllStandardError();
        if (r.launch < 0 && log.contains("Vantrel: launch"))
            r.launch = double(clock.nsecsElapsed()) / 1e6;
        if (r.tray < 0 && docked(c, root, root))
            r.tray = double(clock.nsecsElapsed()) / 1e6;
        vantrel.waitForReadyRead(2);
    }
    if (settle)
        QThread::msleep(5000);
    r.peakMB = peakMB(vantrel.processId());
    vantrel.terminate();
    if (!vantrel.waitForFinished(10000))
        vantrel.kill();
    vantrel.waitForFinished(2000);
    return r;
}

void report(const char* name, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty() || v.front() < 0) {
        std::printf("%-34s not reached in every round\n", name);
        return;
    }
    std::printf("%-34s median %7.1f ms   min %7.1f ms   max %7.1f ms\n", name, v[v.size() / 2], v.front(), v.back());
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int records = argc > 2 ? std::max(0, std::atoi(argv[2])) : 500;
    QTemporaryDir temp;
    qputenv("XDG_RUNTIME_DIR", (temp.path() + "/run").toUtf8());
    QDir().mkpath(temp.path() + "/run");
    QFile::setPermissions(temp.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCoreApplication qapp(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    const QString app = argc > 3 ? QString::fromLocal8Bit(argv[3])
                                 : QCoreApplication::applicationDirPath() + QStringLiteral("/../Kestrow/vantrel");

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "bench_AppStartToTray: no X server (run under xvfb-run)\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    QProcess tray;
    tray.start(QStringLiteral("trayer"), {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120",
                                          "--height", "32"});
    if (!tray.waitForStarted(5000)) {
        std::fprintf(stderr, "bench_AppStartToTray: trayer is not installed\n");
        return 1;
    }
    QThread::msleep(1000);

    std::printf("%d rounds, %s\n", rounds, qPrintable(app));
    for (int set = 0; set < 3; ++set) {
        const int n = set == 0 ? 0 : records;
        const QString home = temp.path() + QStringLiteral("/home-%1").arg(set);
        makeHome(home, n, QFileInfo(app).absoluteFilePath());
        if (set == 2)
            addHostileRecords();
        std::vector<double> trayMs, launchMs, peak;
        for (int i = 0; i < (set == 2 ? std::min(rounds, 2) : rounds); ++i) {
            const Round r = startOnce(c, root, app, set == 2);
            trayMs.push_back(r.tray);
            launchMs.push_back(r.launch);
            peak.push_back(r.peakMB);
        }
        const std::string label = std::to_string(n) + (set == 2 ? " records + 3 hostile" : " records");
        report((label + ": start to tray icon").c_str(), trayMs);
        report((label + ": start to hot keys").c_str(), launchMs);
        if (set == 2)
            std::printf("%-34s %7.0f MB\n", (label + ": peak memory").c_str(), *std::max_element(peak.begin(), peak.end()));
    }
    tray.terminate();
    tray.waitForFinished(3000);
    xcb_disconnect(c);
    return 0;
}
