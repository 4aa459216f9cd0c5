/*
 * Checks HistoryStore against a real temporary folder. Each test opens one or more stores on the
 * same folder and settings file, then checks items(), the files left on disk, and what a freshly
 * opened store reads back. Some records are planted directly with HistoryRecord::encode, so
 * loading is tested apart from add(). The tests call flush() before each look at the folder or
 * each reload, so the store's writes are on disk by then. The background-loading test depends on
 * the event loop both to start the read and to deliver its result.
 */
#include "Kestrow/History/HistoryRecord.hpp"
#include "Kestrow/History/HistoryStore.hpp"

#include "HistoryFixtures.hpp"
#include "KestrowSupport/WaitFor.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

#include <sys/stat.h>

using namespace Kestrow;
using namespace HistoryFixtures;

namespace {

class HistoryStoreTest : public ::testing::Test {
protected:
    // Members initialize in declaration order, so temp must stay first: folder and settings both
    // read temp.path() in their initializers, and the whole directory goes when the fixture does.
    QTemporaryDir temp;
    // The History folder sits two levels below the temporary directory and is never created here,
    // so the first store opened on it has to make it.
    QString folder = temp.path() + "/app/History";
    Defaults settings = Defaults::atPath(temp.path() + "/settings.ini");

    // Every call makes a new store on the same folder and settings, which is how a test plays a
    // later run reading what an earlier one flushed; two stores can be alive at once.
    std::unique_ptr<HistoryStore> open() { return std::make_unique<HistoryStore>(folder, &settings); }

    QStringList files() const
    {
        // QDir::Hidden is needed to see the dot-prefixed .partial files, and sorting by name gives
        // the fixed order that the Delete All check compares against.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    void put(const QString& name, const QByteArray& bytes)
    {
        // mkpath lets records be planted before any store has made the folder.
        QDir().mkpath(folder);
        QFile f(folder + "/" + name);
        // A fatal assertion inside a void helper returns only from the helper, so the calling test
        // goes on but is already marked failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A record as another run would have left it.
    QString putItem(long long seconds, bool hasImage = false, bool withPng = false)
    {
        HistoryItem item;
        // The id doubles as the file stem, so the record lands under the name the store itself
        // would use.
        item.id = HistoryStore::idString(QUuid::createUuid());
        item.date = at(seconds);
        item.sourceName = "Old";
        item.tables = {table(1, 1)};
        item.hasImage = hasImage;
        const QString id = QString::fromStdString(item.id);
        // Writing through HistoryRecord::encode bypasses HistoryStore::add, so these tests cover
        // only how loading treats files it finds.
        put(id + ".json", QByteArray::fromStdString(*HistoryRecord::encode(item)));
        if (withPng)
            put(id + ".png", HistoryStore::pngData(QImage(4, 4, QImage::Format_RGB32)));
        return id;
    }

    static std::vector<std::string> ids(const HistoryStore& s)
    {
        // Reducing items to their ids lets one EXPECT_EQ check both membership and order.
        std::vector<std::string> out;
        for (const auto& i : s.items())
            out.push_back(i.id);
        return out;
    }
};

}  // namespace

TEST_F(HistoryStoreTest, MakesAPrivateFolderAndAddsNewestFirst)
{
    settings.setBoolean("historyKeepImages", true);
    auto store = open();
    // The store's constructor made the folder; masking st_mode with 0777 drops the file-type bits
    // and leaves the permission bits, which must let only the owner in.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    auto first = capture(100, table(2, 3));
    auto second = capture(200, table(4, 1));
    store->add(first, "Firefox", "B");
    store->add(second, "Screen capture", "B");
    ASSERT_EQ(store->items().size(), 2u);
    EXPECT_EQ(store->items()[0].id, HistoryStore::idString(second.id));
    EXPECT_EQ(store->items()[0].imageWidth, 40);
    EXPECT_TRUE(store->items()[0].hasImage);
    // flush comes before listing the folder, so the record and its picture are there to be found.
    store->flush();
    const QString id = QString::fromStdString(store->items()[0].id);
    EXPECT_TRUE(files().contains(id + ".json"));
    EXPECT_TRUE(files().contains(id + ".png"));
    // Ids are written in upper case, which the loading test relies on when it plants a lower-case
    // copy.
    EXPECT_EQ(id, id.toUpper());

    // Adding the same capture again leaves one item, at the top.
    store->add(first, "Firefox", "B");
    EXPECT_EQ(ids(*store), (std::vector{HistoryStore::idString(first.id), HistoryStore::idString(second.id)}));

    store->flush();
    auto reloaded = open();
    // Loading orders by date, so the re-added older capture goes back below.
    EXPECT_EQ(reloaded->items(), (std::vector{store->items()[1], store->items()[0]}));
    // The picture written at the first flush reads back through image().
    EXPECT_FALSE(reloaded->image(reloaded->items()[0]).isNull());
}

TEST_F(HistoryStoreTest, LoadsNewestFirstAndSkipsWhatItCannotRead)
{
    // Dates are planted as 100, 300 and 200; they come back as newer, lost, older, sorted newest
    // first.
    const QString older = putItem(100);
    const QString newer = putItem(300, true, true);
    const QString lost = putItem(200, true, false);  // its image went missing
    put("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.json", "{\"date\":");  // truncated
    // An upper-case .JSON extension is not taken as a record: it neither loads nor goes with
    // Delete All below.
    put("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F0.JSON", "{}");
    put("notes.txt", "mine");
    // Two copies of older's record under other names: neither shows up as a fourth item.
    QFile::copy(folder + "/" + older + ".json", folder + "/" + older.toLower() + ".json");
    QFile::copy(folder + "/" + older + ".json", folder + "/copy.json");
    put("." + newer + ".json.partial", "{\"half");  // a write cut off by a kill, long ago
    QFile partial(folder + "/." + newer + ".json.partial");
    ASSERT_TRUE(partial.open(QIODevice::ReadWrite));
    // Pushing the modification time back a day is what marks this partial as abandoned; only it is
    // removed on open, while the fresh one written next stays.
    partial.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1), QFileDevice::FileModificationTime);
    partial.close();
    put("." + older + ".json.partial", "{\"recent");  // maybe another instance writing now

    auto store = open();
    EXPECT_EQ(ids(*store), (std::vector{newer.toStdString(), lost.toStdString(), older.toStdString()}));
    EXPECT_TRUE(store->items()[0].hasImage);
    // lost claimed an image, but with no .png beside it hasImage loads as false.
    EXPECT_FALSE(store->items()[1].hasImage);
    EXPECT_FALSE(files().contains("." + newer + ".json.partial"));
    EXPECT_TRUE(files().contains("." + older + ".json.partial"));
    EXPECT_TRUE(files().contains("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.json"));  // kept on disk

    // A deleted item cannot come back through a renamed or copied record.
    store->remove(older.toStdString());
    store->flush();
    // Only newer and lost reload: the removed record does not return through its lower-case or
    // copy.json twin.
    EXPECT_EQ(open()->items().size(), 2u);

    // Delete All removes records that did not load too, and nothing else.
    store->deleteAll();
    EXPECT_TRUE(store->items().empty());
    store->flush();
    // After Delete All, the lower-case copy, copy.json and the truncated record that never loaded
    // are gone too, while the upper-case .JSON and the text file are untouched.
    EXPECT_EQ(files(), QStringList({"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F0.JSON", "notes.txt"}));  // and the .partial
}

TEST_F(HistoryStoreTest, ReadsTheSettingsStrictly)
{
    const struct {
        const char* stored;
        int limit;
    } limits[] = {{nullptr, 50}, {"2", 5}, {"10000", 500}, {"abc", 50}, {"120", 120}, {"7.5", 50}, {"-4", 5}};
    for (const auto& c : limits) {
        // SCOPED_TRACE tags any failure with the stored text, or "absent".
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        if (c.stored)
            settings.setString("historyLimit", c.stored);
        else
            settings.remove("historyLimit");
        // A new store is opened for each case, so each value is read when the store is built.
        EXPECT_EQ(open()->limit(), c.limit);
    }
    const struct {
        const char* stored;
        bool enabled;
    } switches[] = {{nullptr, true}, {"yes", true}, {"false", false}, {"true", true}};
    for (const auto& c : switches) {
        if (c.stored)
            settings.setString("historyEnabled", c.stored);
        else
            settings.remove("historyEnabled");
        EXPECT_EQ(open()->enabled(), c.enabled);
    }
}

TEST_F(HistoryStoreTest, PrunesToTheLimitButNeverOnAnUnreadableLimit)
{
    // Seventy records dated 1000 to 1069, above the default limit of 50.
    for (int i = 0; i < 70; ++i)
        putItem(1000 + i);
    settings.setString("historyLimit", "garbage");
    {
        auto store = open();
        EXPECT_EQ(store->items().size(), 70u);
        // With an unreadable limit, limit() reports the 70 loaded items instead of the default 50,
        // so opening prunes nothing; with no records the same kind of text gave 50 above.
        EXPECT_EQ(store->limit(), 70);
    }
    settings.setNumber("historyLimit", 50);
    auto store = open();
    // A readable limit of 50 prunes on open.
    EXPECT_EQ(store->items().size(), 50u);
    const std::string newest = store->items().front().id;

    store->setLimit(0);  // clamped: a stray 0 cannot wipe the history
    EXPECT_EQ(store->limit(), 5);
    // The clamped value, not the 0 asked for, is written back to settings as a number.
    EXPECT_EQ(settings.number("historyLimit"), std::optional<double>(5));
    ASSERT_EQ(store->items().size(), 5u);
    EXPECT_EQ(store->items().front().id, newest);
    store->flush();
    // filter matches substrings, so ".json" would also count .partial files; none exist here, so
    // this counts records.
    EXPECT_EQ(files().filter(".json").size(), 5);
}

TEST_F(HistoryStoreTest, UpdatesTheItemBehindAReopenedCapture)
{
    auto store = open();
    auto shown = capture(100, table(2, 2));
    // The capture holds two tables with the second selected, so the saved item carries
    // selectedIndex 1.
    shown.extraction.output.tables.push_back(table(1, 1));
    shown.extraction.output.selectedTable = 1;
    store->add(shown, "Firefox", "B");
    store->add(capture(200, table(1, 1)), "Other", "B");

    // The second add has a later date, so the first capture is now at index 1.
    HistoryItem saved = store->items()[1];
    CaptureResult again = store->captureResult(saved);
    CaptureResult twice = store->captureResult(saved);
    // Each captureResult call mints a new capture id, also different from the original capture's,
    // yet item() maps either one back to the saved item.
    EXPECT_NE(again.id, twice.id);
    EXPECT_NE(again.id, shown.id);
    EXPECT_EQ(again.extraction.output.selectedTable, std::optional<int>(1));
    EXPECT_EQ(again.extraction.output.id, saved.id);
    EXPECT_EQ(again.image.size(), QSize(1, 1));  // no image kept
    EXPECT_EQ(again.sourceName, std::optional<QString>("Firefox"));
    EXPECT_EQ(store->item(twice.id)->id, saved.id);

    VozudOzev::Table edited = table(3, 3);
    // A nullopt index replaces the tables but keeps the saved selection; the date also stays, so
    // the item does not move.
    store->update(again.id, {edited}, std::nullopt);
    ASSERT_EQ(store->items().size(), 2u);
    EXPECT_EQ(store->items()[1].tables, std::vector{edited});
    EXPECT_EQ(store->items()[1].selectedIndex, std::optional<std::int64_t>(1));  // kept
    EXPECT_EQ(store->items()[1].date, saved.date);
    // An update through the other reopened id reaches the same item, and an explicit 0 replaces
    // the selection.
    store->update(twice.id, {edited, edited}, 0);
    EXPECT_EQ(store->items()[1].selectedIndex, std::optional<std::int64_t>(0));
    // An id that maps to no item is ignored, leaving two items.
    store->update(QUuid::createUuid(), {}, 0);  // nothing behind it

    // An out-of-range index opens the first table rather than none.
    saved.selectedIndex = 9;
    EXPECT_EQ(store->captureResult(saved).extraction.output.selectedTable, std::nullopt);

    store->flush();
    // What a new store reads back is the last update: two copies of the edited table.
    EXPECT_EQ(open()->items()[1].tables, (std::vector{edited, edited}));
}

TEST_F(HistoryStoreTest, SwitchingImagesOffRemovesEveryImage)
{
    settings.setBoolean("historyKeepImages", true);
    auto store = open();
    store->add(capture(100, table(1, 1)), "A", "B");
    store->add(capture(200, table(1, 1)), "B", "B");
    put("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.png", "not loaded");
    store->flush();
    // Two pictures from the captures plus the planted file that no record names make three.
    ASSERT_EQ(files().filter(".png").size(), 3);

    // Turning images off deletes every .png in the folder, including the planted one no item
    // referred to.
    store->setKeepImages(false);
    store->flush();
    EXPECT_TRUE(files().filter(".png").isEmpty());
    for (const auto& item : open()->items())
        EXPECT_FALSE(item.hasImage);

    // Off: nothing is added, saved items stay.
    store->setEnabled(false);
    // With history off, add does nothing; the switch is also written to settings.
    store->add(capture(300, table(1, 1)), "C", "B");
    EXPECT_EQ(store->items().size(), 2u);
    EXPECT_EQ(settings.boolean("historyEnabled"), std::optional<bool>(false));
}

TEST_F(HistoryStoreTest, AFailedWriteKeepsTheOldRecord)
{
    auto store = open();
    auto c = capture(100, table(1, 1));
    store->add(c, "A", "B");
    store->flush();
    // The path is built the way the store names records: the upper-case id plus .json.
    const QString record = folder + "/" + QString::fromStdString(HistoryStore::idString(c.id)) + ".json";
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // A directory where the temporary file goes makes every write fail, even for root.
    const QString id = QString::fromStdString(HistoryStore::idString(c.id));
    // The directory takes the exact temporary name of this record, so only this record's writes
    // fail.
    ASSERT_TRUE(QDir(folder).mkdir("." + id + ".json.partial"));
    // stderr is captured across both updates and the flush, so every message they produce is
    // counted.
    testing::internal::CaptureStderr();
    store->update(c.id, {table(5, 5)}, std::nullopt);
    store->update(c.id, {table(6, 6)}, std::nullopt);
    store->flush();
    const std::string log = testing::internal::GetCapturedStderr();
    // Two failing updates leave exactly one log line; rfind from position 0 tests that the line
    // starts with the prefix.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(log.rfind("Vantrel: history not saved: ", 0), 0u) << log;
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The failed writes left the earlier record as it was, byte for byte.
    EXPECT_EQ(f.readAll(), before);
}

// The application's start does not wait for the folder: what the user does meanwhile is
// neither lost nor doubled when the saved captures arrive.
TEST_F(HistoryStoreTest, LoadingInTheBackgroundKeepsWhatHappensMeanwhile)
{
    settings.setBoolean("historyKeepImages", true);
    const QString older = putItem(100);
    // Three planted records at 100, 200 with a picture, and 300; the last is removed before
    // loading ends.
    const QString imaged = putItem(200, true, true);
    const QString removed = putItem(300);
    // Loading::inBackground makes the constructor return before the folder is read, unlike open().
    auto inBackground = [&] { return std::make_unique<HistoryStore>(folder, &settings, HistoryStore::Loading::inBackground); };
    {
        auto store = inBackground();
        EXPECT_FALSE(store->loaded());  // reading starts, and its result comes, through the event loop
        EXPECT_TRUE(store->items().empty());
        // Most likely read by now, before any of what follows reaches the folder.
        QCoreApplication::processEvents();
        // The sleep gives the read time to finish off the main thread while its result still waits
        // in the event queue, so the edits below reach the store before the saved items do.
        QThread::msleep(100);
        EXPECT_FALSE(store->loaded());
        int changes = 0;
        // The counter records each itemsChanged the store emits from here on, including while
        // loading completes.
        QObject::connect(store.get(), &HistoryStore::itemsChanged, [&] { ++changes; });
        auto fresh = capture(5000, table(2, 2));
        store->add(fresh, "Firefox", "B");
        store->remove(removed.toStdString());
        store->setKeepImages(false);
        ASSERT_TRUE(KestrowTest::waitFor([&] { return store->loaded(); }));
        EXPECT_GE(changes, 2);
        // The fresh capture (5000) leads, then imaged (200) and older (100); removed never
        // reappears, and the image switch made before loading also stripped the loaded item's
        // picture.
        EXPECT_EQ(ids(*store), (std::vector{HistoryStore::idString(fresh.id), imaged.toStdString(), older.toStdString()}));
        for (const auto& item : store->items())
            EXPECT_FALSE(item.hasImage) << item.id;
        store->flush();
        EXPECT_TRUE(files().filter(".png").isEmpty());
        EXPECT_FALSE(files().contains(removed + ".json"));
        // A store that reads the folder synchronously sees the same items, so the merged state was
        // flushed in full.
        EXPECT_EQ(open()->items(), store->items());
    }
    {
        // Delete All before the folder is read covers the saved captures too.
        auto store = inBackground();
        QCoreApplication::processEvents();
        QThread::msleep(100);
        // Delete All is issued while the saved captures are still unread.
        store->deleteAll();
        auto after = capture(6000, table(1, 1));
        store->add(after, "Later", "B");
        ASSERT_TRUE(KestrowTest::waitFor([&] { return store->loaded(); }));
        EXPECT_EQ(ids(*store), std::vector{HistoryStore::idString(after.id)});
        store->flush();
        // Only the capture added afterwards is on disk, so the records kept by the first block
        // were deleted too.
        EXPECT_EQ(ids(*open()), std::vector{HistoryStore::idString(after.id)});
    }
    // A store that goes while it reads stops reading; nothing arrives afterwards.
    for (int i = 0; i < 40; ++i)
        putItem(7000 + i);
    {
        auto store = inBackground();
        // The store is destroyed just after its read starts; the event processing after the block
        // must deliver nothing to it, so the test passes by not crashing.
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
}

TEST_F(HistoryStoreTest, KeepsASourceNameToWhatAWindowTitleHolds)
{
    auto store = open();
    // A 10,000-character name is cut to HistoryRecord::maxSourceNameBytes when added.
    store->add(capture(100, table(1, 1)), QString(10'000, u'x'), "B");
    EXPECT_EQ(store->items()[0].sourceName, std::string(HistoryRecord::maxSourceNameBytes, 'x'));
    // A longer one written by something else is cut when read, not refused.
    HistoryItem item = store->items()[0];
    item.id = HistoryStore::idString(QUuid::createUuid());
    item.sourceName = std::string(100'000, 'y');
    // Encoding directly skips the cut made by add, so the oversized name reaches disk.
    put(QString::fromStdString(item.id) + ".json", QByteArray::fromStdString(*HistoryRecord::encode(item)));
    // flush writes the store's own item, so both records are on disk for the reload.
    store->flush();
    auto reloaded = open();
    ASSERT_EQ(reloaded->items().size(), 2u);
    // find looks the item up by its id string; the planted name comes back cut to the same byte
    // limit.
    EXPECT_EQ(reloaded->find(item.id)->sourceName, std::string(HistoryRecord::maxSourceNameBytes, 'y'));
}
