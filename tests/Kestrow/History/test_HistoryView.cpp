/*
 * Tests the history interface on a real store in a temporary folder: searching, item titles, the
 * view's content states and buttons, thumbnails, the settings section and the window. Each test
 * gets a store, a makeView factory whose open callback appends to opened, and widgets found by
 * object name through child<T>. press sends single key presses synchronously, so a check can
 * follow each key. addThree fills the store with a sales table, a text-only capture and a
 * two-table item, and many tests index items() on that newest-first order. Palette and screenshot
 * handling in the rendering test is put back afterwards for the tests that follow.
 */
#include "Kestrow/History/HistorySettingsSection.hpp"
#include "Kestrow/History/HistoryStore.hpp"
#include "Kestrow/History/HistoryText.hpp"
#include "Kestrow/History/HistoryThumbnails.hpp"
#include "Kestrow/History/HistoryView.hpp"
#include "Kestrow/History/HistoryWindow.hpp"

#include "HistoryFixtures.hpp"
#include "KestrowSupport/WaitFor.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

using namespace Kestrow;
using namespace HistoryFixtures;

namespace {

class HistoryViewTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    // settings and store come after temp so their initializers can use its path, and the store is
    // given settings' address.
    Defaults settings = Defaults::atPath(temp.path() + "/settings.ini");
    HistoryStore store{temp.path() + "/History", &settings};
    // Every capture the view's open callback receives is appended here.
    std::vector<CaptureResult> opened;

    std::unique_ptr<HistoryView> makeView()
    {
        auto view = std::make_unique<HistoryView>(store, [this](const CaptureResult& c) { opened.push_back(c); });
        view->resize(640, 480);
        return view;
    }

    template <class T>
    static T* child(QWidget& w, const char* name)
    {
        // A miss is reported non-fatally with the object name, and the test gets nullptr back.
        auto* found = w.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static void press(QWidget* target, int key)
    {
        // Only digit keys carry text, which a spin box needs to take typed input; Return and
        // Delete go with none, and only the press is sent.
        const QString text = key >= Qt::Key_0 && key <= Qt::Key_9 ? QString(QChar(key)) : QString();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &down);
    }

    // Three captures: a sales table, a text-only capture, an item with two tables.
    void addThree()
    {
        VozudOzev::Table sales;
        sales.rows = 2;
        sales.cols = 2;
        // The sales table holds "Region" and "Total" over "North" and "1,200".
        sales.cells = {cell(0, 0, "Region"), cell(0, 1, "Total"), cell(1, 0, "North"), cell(1, 1, "1,200")};
        store.add(capture(100, sales), "Firefox", "B");
        auto text = capture(200, table(1, 1));
        // Clearing the tables and the selection leaves only OCR lines, making this the text-only
        // item.
        text.extraction.output.tables.clear();
        text.extraction.output.selectedTable.reset();
        text.extraction.lines = {{"Meeting notes from Hanoi", {}, 1, {}}};
        store.add(text, "Notes", "B");
        auto two = capture(300, table(2, 2));
        VozudOzev::Table hidden = table(1, 1);
        // The second table of the last item holds text that would match only if tables other than
        // the selected one were searched.
        hidden.cells[0].text = "Invisible";
        two.extraction.output.tables.push_back(hidden);
        // Added last with the latest date, this item leads items(), then the text-only item, then
        // the sales table.
        store.add(two, "Calc", "B");
    }
};

}  // namespace

TEST_F(HistoryViewTest, FilterSearchesSourceTitleSelectedCellsAndLines)
{
    addThree();
    const struct {
        QString query;
        std::vector<std::string> sources;
    } cases[] = {
        {"", {"Calc", "Notes", "Firefox"}},
        {" \t ", {"Calc", "Notes", "Firefox"}},
        {"  north ", {"Firefox"}},           // cells, any case, spaces around ignored
        {"hanoi", {"Notes"}},                // OCR lines of an item without tables
        {"invisible", {}},                   // a table other than the selected one
        {"Region · Total", {}},              // the preview is not searched
        {"text only", {"Notes"}},            // the title
        {"(+1)", {"Calc"}},
        {"firefox", {"Firefox"}},
        {"north\n", {}},                     // line breaks are not trimmed
    };
    // Results keep the store's newest-first order, and an empty or whitespace-only query lets
    // every item through.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        std::vector<std::string> got;
        for (const HistoryItem* item : HistoryView::filter(store.items(), c.query))
            got.push_back(item->sourceName);
        EXPECT_EQ(got, c.sources);
    }
}

TEST_F(HistoryViewTest, TitlesCountTablesAndTextOnly)
{
    addThree();
    // The extra table shows as "(+1)" after the size of the selected table.
    EXPECT_EQ(HistoryText::title(store.items()[0]), QString("2 × 2 table (+1)"));
    EXPECT_EQ(HistoryText::title(store.items()[1]), QString("Text only"));
    EXPECT_EQ(HistoryText::title(store.items()[2]), QString("2 × 2 table"));
}

TEST_F(HistoryViewTest, ShowsTheThreeContentStatesAndKeepsTheSelection)
{
    auto view = makeView();
    auto* search = child<QLineEdit>(*view, "search");
    search->setText("anything");
    // With no items the empty state wins over a typed search.
    EXPECT_EQ(view->content(), HistoryView::Content::empty);  // even with a search typed
    EXPECT_FALSE(child<QPushButton>(*view, "deleteAll")->isEnabled());
    search->clear();

    addThree();
    EXPECT_EQ(view->content(), HistoryView::Content::list);
    // Index 2 is the sales table, the oldest item.
    view->select(store.items()[2].id);
    search->setText("zzz");
    EXPECT_EQ(view->content(), HistoryView::Content::noMatches);
    // A hidden selection still opens and deletes.
    EXPECT_TRUE(child<QPushButton>(*view, "open")->isEnabled());
    child<QPushButton>(*view, "clearSearch")->click();
    EXPECT_EQ(search->text(), "");
    EXPECT_EQ(view->content(), HistoryView::Content::list);
    EXPECT_EQ(view->selection(), std::optional<std::string>(store.items()[2].id));
    // The list row shows the selection is back in view after the filter hid it.
    EXPECT_EQ(child<QListView>(*view, "list")->currentIndex().row(), 2);
}

// A capture's row is painted at once, while its picture is still being written: the
// thumbnail comes as soon as the file is there, not never.
TEST_F(HistoryViewTest, AFreshCapturesThumbnailComesOnceItsPictureIsWritten)
{
    store.setKeepImages(true);
    // Noise: slow to encode, so the picture is still being written when the row asks.
    QImage image(1600, 1200, QImage::Format_RGB32);
    // The pixels come from a fixed seed, so each run encodes the same noise; the top byte is set
    // so every pixel is opaque.
    quint32 seed = 7;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xff000000u | ((seed = seed * 1664525u + 1013904223u) >> 8);
    }
    auto fresh = capture(100, table(2, 2));
    fresh.image = image;
    store.add(fresh, "Firefox", "B");
    // Thumbnails are requested at 112 × 80.
    HistoryThumbnails thumbnails(store, QSize(112, 80));
    EXPECT_TRUE(thumbnails.get(store.items().front()).isNull());  // loading
    // waitForLoads lets the pending load finish before the second get.
    thumbnails.waitForLoads();
    const QImage thumb = thumbnails.get(store.items().front());
    ASSERT_FALSE(thumb.isNull());
    // The thumbnail is at least as wide as requested.
    EXPECT_GE(thumb.width(), 112);
}

// What the user typed is shown as typed, tags and all.
TEST_F(HistoryViewTest, NoMatchesShowsTheSearchAsPlainText)
{
    addThree();
    auto view = makeView();
    view->show();
    auto* label = child<QLabel>(*view, "noMatches");
    for (const QString query : {QStringLiteral("<b>bold</b>"), QStringLiteral("<img src=\"x.png\" width=300>")}) {
        SCOPED_TRACE(query.toStdString());
        child<QLineEdit>(*view, "search")->setText(query);
        ASSERT_EQ(view->content(), HistoryView::Content::noMatches);
        // The raw query, tags included, appears in the label.
        EXPECT_TRUE(label->text().contains(query));
        const int shown = QFontMetrics(label->font()).horizontalAdvance(label->text());
        // A label that treated the text as markup would drop the tags or grow around the image,
        // moving its size hint away from the plain text's advance by more than 8 pixels.
        EXPECT_NEAR(label->sizeHint().width(), shown, 8);
    }
}

TEST_F(HistoryViewTest, EnabledStatesReturnOpensDeleteDeletes)
{
    addThree();
    auto view = makeView();
    auto* list = child<QListView>(*view, "list");
    auto* open = child<QPushButton>(*view, "open");
    auto* del = child<QPushButton>(*view, "delete");
    // With nothing selected, Open and Delete are off, while Delete All is on because items exist.
    EXPECT_FALSE(open->isEnabled());
    EXPECT_FALSE(del->isEnabled());
    EXPECT_TRUE(child<QPushButton>(*view, "deleteAll")->isEnabled());

    press(list, Qt::Key_Return);  // nothing selected: nothing happens
    EXPECT_TRUE(opened.empty());

    // Row 1 is the text-only item.
    list->setCurrentIndex(list->model()->index(1, 0));
    EXPECT_EQ(view->selection(), std::optional<std::string>(store.items()[1].id));
    EXPECT_TRUE(open->isEnabled());
    EXPECT_TRUE(del->isEnabled());
    press(list, Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].sourceName, std::optional<QString>("Notes"));
    // The opened capture's fresh id maps back to the chosen item.
    EXPECT_EQ(store.item(opened[0].id)->id, store.items()[1].id);

    // Delete removes the chosen item, leaving two, and clears the selection.
    press(list, Qt::Key_Delete);
    EXPECT_EQ(store.items().size(), 2u);
    EXPECT_EQ(view->selection(), std::nullopt);
    EXPECT_FALSE(open->isEnabled());
    EXPECT_FALSE(del->isEnabled());
}

TEST_F(HistoryViewTest, DeleteAllAsksFirst)
{
    addThree();
    auto view = makeView();
    QString asked;
    bool answer = false;
    // The confirm hook takes the dialog's place, recording the title and returning the scripted
    // answer.
    view->setConfirm([&](QWidget*, const QString& title, const QString&, const QString&) {
        asked = title;
        return answer;
    });
    view->select(store.items()[0].id);
    view->confirmDeleteAll();
    // The question counts the items, three here.
    EXPECT_EQ(asked, "Delete all 3 saved captures?");
    // A refusal keeps everything.
    EXPECT_EQ(store.items().size(), 3u);
    answer = true;
    view->confirmDeleteAll();
    EXPECT_TRUE(store.items().empty());
    EXPECT_EQ(view->selection(), std::nullopt);
    EXPECT_EQ(view->content(), HistoryView::Content::empty);
}

TEST_F(HistoryViewTest, SettingsSectionWritesThroughTheStore)
{
    for (int i = 0; i < 30; ++i)
        store.add(capture(100 + i, table(1, 1)), "A", "B");
    // A null show-history callback leaves out the button that would open the history.
    HistorySettingsSection section(store, nullptr);
    auto* enabled = child<QCheckBox>(section, "enabled");
    auto* limit = child<QSpinBox>(section, "limit");
    auto* images = child<QCheckBox>(section, "keepImages");
    EXPECT_EQ(section.findChild<QPushButton*>("showHistory"), nullptr);
    // The spin box starts at the default limit of 50.
    EXPECT_EQ(limit->value(), 50);

    enabled->setChecked(false);
    EXPECT_FALSE(store.enabled());
    // Turning history off disables the limit and image controls, but Delete All stays usable for
    // what was saved.
    EXPECT_FALSE(limit->isEnabled());
    EXPECT_FALSE(images->isEnabled());
    EXPECT_TRUE(child<QPushButton>(section, "deleteAllHistory")->isEnabled());
    enabled->setChecked(true);

    // Typing "40" passes through "4": nothing may be pruned until the value is final.
    limit->selectAll();
    for (int key : {Qt::Key_4, Qt::Key_0})
        press(limit, key);
    // Neither keystroke reached the store: the 30 items stay and the limit is still 50.
    EXPECT_EQ(store.items().size(), 30u);
    EXPECT_EQ(store.limit(), 50);
    // Return commits 40, which prunes nothing since only 30 are saved.
    press(limit, Qt::Key_Return);
    EXPECT_EQ(store.limit(), 40);

    limit->setValue(5);
    // setValue applies at once and prunes to 5.
    EXPECT_EQ(store.items().size(), 5u);
    limit->stepDown();
    // The spin box stops at 5 and 500, the same bounds the store clamps to.
    EXPECT_EQ(store.limit(), 5);
    limit->setValue(500);
    limit->stepUp();
    EXPECT_EQ(store.limit(), 500);

    // A confirm that always agrees lets Delete All run without a dialog.
    section.setConfirm([](QWidget*, const QString&, const QString&, const QString&) { return true; });
    child<QPushButton>(section, "deleteAllHistory")->click();
    EXPECT_TRUE(store.items().empty());
    // With nothing saved, Delete All is disabled.
    EXPECT_FALSE(child<QPushButton>(section, "deleteAllHistory")->isEnabled());
}

TEST_F(HistoryViewTest, WindowLeavesTheSettingsToTheSettingsWindow)
{
    HistoryWindow window(store, [](const CaptureResult&) {});
    EXPECT_EQ(window.windowTitle(), "History");
    // The window has a minimum size and a starting size of its own.
    EXPECT_EQ(window.minimumSize(), QSize(480, 320));
    EXPECT_EQ(window.size(), QSize(640, 480));
    // The settings button is hidden and no settings section is embedded.
    EXPECT_TRUE(child<QPushButton>(window, "settings")->isHidden());
    EXPECT_TRUE(window.findChildren<HistorySettingsSection*>().isEmpty());
}

// Light and dark screenshots with thumbnails, counts and previews; written where
// VANTREL_SCREENSHOTS points, otherwise only rendered.
TEST_F(HistoryViewTest, RendersLightAndDark)
{
    store.setKeepImages(true);
    const char* sources[] = {"Firefox", "LibreOffice Calc", "Screen capture", "Evince", "Stitched capture"};
    for (int i = 0; i < 5; ++i) {
        // Each picture is a 360 × 240 grid with a header band whose hue steps by 60 per capture.
        QImage image(360, 240, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(QColor(60, 60, 60));
        for (int r = 0; r <= 6; ++r)
            p.drawLine(0, r * 40, 360, r * 40);
        for (int c = 0; c <= 3; ++c)
            p.drawLine(c * 120, 0, c * 120, 240);
        p.fillRect(0, 0, 360, 40, QColor::fromHsv(i * 60, 90, 230));
        p.end();
        VozudOzev::Table t = table(12 + i, 4);
        t.cells[0].text = "Region";
        for (int f = 0; f < i; ++f)
            t.cells[static_cast<size_t>(5 + f)].flags = std::vector{VozudOzev::CellFlag::lowConfidence};
        // The captures are spaced an hour apart.
        auto c = capture(1767619800 + i * 3600, t);
        c.image = image;
        store.add(c, sources[i], "B");
    }
    auto notes = capture(1767619800 + 6 * 3600, table(1, 1));
    notes.extraction.output.tables.clear();
    notes.extraction.output.selectedTable.reset();
    notes.extraction.lines = {{"Quarterly notes: revenue up 12% on last year", {}, 1, {}}};
    store.add(notes, "Notes", "B");
    // flush puts the pictures on disk before any view asks for thumbnails.
    store.flush();
    // Screenshots are saved only when this variable names a folder.
    const QString dir = qEnvironmentVariable("VANTREL_SCREENSHOTS");
    const QPalette original = QApplication::palette();
    for (bool dark : {false, true}) {
        QPalette pal = original;
        if (dark) {
            pal.setColor(QPalette::Window, QColor(0x1e, 0x1f, 0x22));
            pal.setColor(QPalette::WindowText, QColor(0xec, 0xec, 0xee));
            pal.setColor(QPalette::Base, QColor(0x26, 0x27, 0x2b));
            pal.setColor(QPalette::Text, QColor(0xec, 0xec, 0xee));
            pal.setColor(QPalette::Button, QColor(0x33, 0x35, 0x3a));
            pal.setColor(QPalette::ButtonText, QColor(0xec, 0xec, 0xee));
        }
        // The palette is set for the whole application before the view is made, and restored after
        // the loop so later tests get the original.
        QApplication::setPalette(pal);
        auto view = makeView();
        view->setShowSettings([] {});
        view->show();
        view->select(store.items()[1].id);
        // The first grab paints the rows, which starts the thumbnail loads; the grab after
        // waitForLoads shows the thumbnails.
        view->grab();
        view->thumbnails().waitForLoads();
        const QImage shot = view->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        // A section with a callback, unlike the null one in the settings test.
        HistorySettingsSection section(store, [] {});
        section.resize(560, 360);
        const QImage settingsShot = section.grab().toImage();
        if (!dir.isEmpty()) {
            shot.save(dir + (dark ? "/history-dark.png" : "/history-light.png"));
            settingsShot.save(dir + (dark ? "/history-settings-dark.png" : "/history-settings-light.png"));
        }
    }
    QApplication::setPalette(original);
}

TEST_F(HistoryViewTest, SaysNothingUntrueWhileTheSavedCapturesAreRead)
{
    store.add(capture(100, table(2, 2)), "Firefox", "B");
    store.flush();
    // A second store on the same folder reads the just-flushed record in the background.
    HistoryStore reading(temp.path() + "/History", &settings, HistoryStore::Loading::inBackground);
    HistoryView view(reading, [](const CaptureResult&) {});
    EXPECT_FALSE(reading.loaded());
    EXPECT_EQ(view.content(), HistoryView::Content::list);  // not "No captures yet"
    ASSERT_TRUE(KestrowTest::waitFor([&] { return reading.loaded(); }));
    // Once loaded, the view still shows the list, now with the one saved item.
    EXPECT_EQ(view.content(), HistoryView::Content::list);
    EXPECT_EQ(reading.items().size(), 1u);
}
