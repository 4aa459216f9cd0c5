/*
 * The result window for one capture: a toolbar, the editable grid of the current table (or the
 * plain text when no table was recognised), a draggable split above the source picture, and a
 * status bar. Tables live in an EditorStore, and each change runs documentChanged, which refreshes
 * the widgets and restarts a timer that writes all tables back to the history. For tables too
 * large to re-analyse on every edit it also restarts a delay, after which the analysis runs on a
 * worker thread and its result is adopted on the GUI thread. Every export reads the table through
 * currentTable, which commits the open edit and finishes pending analyses first. Colours are
 * applied through the themed_ list, which setDark runs again.
 */
#include "Kestrow/Result/ResultView.hpp"

#include "Kestrow/Editor/GridContainer.hpp"
#include "Kestrow/Result/ExportSource.hpp"
#include "Kestrow/Result/ResultExports.hpp"
#include "Kestrow/Result/ResultStatus.hpp"
#include "Kestrow/Result/SourcePane.hpp"
#include "Kestrow/Result/SplitHandle.hpp"
#include "Kestrow/Kit/Palette.hpp"
#include "Kestrow/Services/WindowShortcuts.hpp"
#include "Kestrow/Kit/Theme.hpp"
#include "KestrowEditor/EditorCommands.hpp"
#include "KestrowEditor/TableEditing.hpp"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>
#include <utility>

namespace Kestrow {

namespace {

QFont uiFont(double size, QFont::Weight weight = QFont::Normal)
{
    // Qt falls back to another family when this one is not installed.
    QFont f(QStringLiteral("Inter"));
    f.setPointSizeF(size);
    f.setWeight(weight);
    return f;
}

void fill(QWidget& widget, const QColor& colour)
{
    // Without autoFillBackground the Window colour is not painted behind the widget.
    widget.setAutoFillBackground(true);
    QPalette pal = widget.palette();
    pal.setColor(QPalette::Window, colour);
    widget.setPalette(pal);
}

QString secondaryStyle(const Palette& p)
{
    // %6 is a fixed white for the selected item's text in the list.
    return QStringLiteral("QPushButton, QToolButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                          " padding: 4px 10px; }"
                          "QPushButton:disabled, QToolButton:disabled { color: %4; }"
                          "QToolButton::menu-indicator { image: none; width: 0; }"
                          // The table picker and its list follow the window's palette, not the desktop's.
                          "QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                          " padding: 3px 10px; }"
                          "QComboBox::drop-down { border: none; width: 20px; }"
                          "QComboBox QAbstractItemView { background: %1; color: %2; border: 1px solid %3;"
                          " selection-background-color: %5; selection-color: %6; outline: none; }")
        .arg(p.card.name(), p.ink.name(), p.hairline.name(), p.muted.name(), p.accent.name(), QStringLiteral("#ffffff"));
}

QString primaryStyle(const Palette& p)
{
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 5px 12px;"
                          " font-weight: 600; }")
        .arg(p.primaryFill.name(), p.primaryText.name());
}

// A widget given a new style sheet falls back to the application's font, not its parent's:
// it keeps the font it had.
void restyle(QWidget& widget, const QString& sheet)
{
    const QFont font = widget.font();
    widget.setStyleSheet(sheet);
    widget.setFont(font);
}

QString colourStyle(const QColor& colour)
{
    return QStringLiteral("color: %1; background: transparent; border: none;").arg(colour.name());
}

// A restored capture may name a table it no longer has: the first table is shown then.
int startIndex(const CaptureResult& result)
{
    const auto& output = result.extraction.output;
    const int count = static_cast<int>(output.tables.size());
    // No selected table gives 0; so does one out of range, e.g. 3 tables and index 5.
    const int selected = output.selectedTable.value_or(0);
    return selected >= 0 && selected < count ? selected : 0;
}

}  // namespace

ResultView::ResultView(CaptureResult result, std::optional<QString> notice, CaptureNext onCaptureNext,
                       ResultEnvironment env, QWidget* parent)
    : QWidget(parent),
      result_(std::move(result)),
      onCaptureNext_(std::move(onCaptureNext)),
      env_(std::move(env)),
      actions_(env_.services, env_.preferences),
      openingThreshold_(env_.preferences().flagThreshold),
      dark_(env_.dark)
{
    setObjectName(QStringLiteral("ResultView"));
    // The standard widgets inside (scroll bars, fields, disabled text) take the window's
    // colours, not the desktop's: a dark desktop's disabled text can be all but black.
    themed(this, [](QWidget& w, const Palette& p) {
        w.setAutoFillBackground(true);
        w.setPalette(Theme::widgetPalette(p));
    });

    // The threshold is held by value: edits here are re-analysed as when the window opened.
    KestrowEditor::EditorDocument::PostProcess hook;
    // Without reanalyze no hook is set and no table gets an Analysis slot.
    if (env_.reanalyze)
        hook = [reanalyze = env_.reanalyze, t = openingThreshold_](const VozudOzev::Table& table) {
            return reanalyze(table, t);
        };
    store_ = std::make_unique<KestrowEditor::EditorStore>(result_.extraction.output.tables, hook);
    tableIndex_ = startIndex(result_);
    // A large table's analysis would hold up every edit: it runs beside the window instead.
    analyses_.resize(store_->docs().size());
    // Tables with more cells than analysisOnCommitCells lose the per-edit hook and get an Analysis
    // slot; smaller ones keep being re-analysed inside each edit.
    for (std::size_t i = 0; i < analyses_.size() && env_.reanalyze; ++i) {
        auto& d = *store_->docs()[i];
        if (d.table().cells.size() <= env_.analysisOnCommitCells)
            continue;
        d.setPostProcess({});
        Analysis& a = analyses_[i].emplace();
        // done starts at the current revision, so the table as opened is not analysed again.
        a.done = d.revision();
        a.watcher = new QFutureWatcher<VozudOzev::Table>(this);
        connect(a.watcher, &QFutureWatcherBase::finished, this, [this, i] { analysisFinished(i); });
    }

    // Each change restarts both single-shot timers, so write-back runs debounceMs after the last
    // change and analysis analysisDelayMs after it.
    debounce_.setSingleShot(true);
    debounce_.setInterval(env_.debounceMs);
    connect(&debounce_, &QTimer::timeout, this, &ResultView::flushWriteBack);
    analysisDelay_.setSingleShot(true);
    analysisDelay_.setInterval(env_.analysisDelayMs);
    connect(&analysisDelay_, &QTimer::timeout, this, &ResultView::startAnalyses);
    // The listener is removed in the destructor before the store can outlive this view's
    // callbacks.
    storeListener_ = store_->addListener([this] { documentChanged(); });
    // A window that quitting leaves open puts what is typed in it into the history here.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        commitEdit();
        flushWriteBack();
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeToolbar());
    column->addWidget(makeHairline());
    if (notice) {
        notice_ = makeNoticeBar(*notice);
        column->addWidget(notice_);
    }
    // doc() is null when the capture has no tables; the grid then stays null, and every method
    // that uses it checks.
    if (doc()) {
        grid_ = new GridContainer(doc(), SourceImage{result_.image, result_.scale}, this);
        // Undo and redo belong to the window, which sends them to the current table.
        grid_->setUndoShortcutsEnabled(false);
        // An edit's re-analysis may still be on its way: the jump uses its cells to check.
        grid_->setBeforeFlagSearch([this] { finishAnalysis(); });
        column->addWidget(grid_, 1);
    } else {
        column->addWidget(makeNoTableView(), 1);
    }
    auto* handle = new SplitHandle(colours().hairline, [this](double dy, bool finished) { dragSplit(dy, finished); }, this);
    themed(handle, [](QWidget& w, const Palette& p) { static_cast<SplitHandle&>(w).setHairline(p.hairline); });
    column->addWidget(handle);
    source_ = new SourcePane(result_.image, result_.scale, dark_, this);
    // The picture's height is held in imageHeight_ and changed only by dragSplit.
    source_->setFixedHeight(static_cast<int>(imageHeight_));
    column->addWidget(source_);
    column->addWidget(makeHairline());
    column->addWidget(makeStatusBar());

    installShortcuts();
    // refresh fills the status labels and button states for the first time.
    refresh();
}

void ResultView::installShortcuts()
{
    // Window shortcuts work wherever focus is in this window; Ctrl+C copies the table, or without
    // one the selected plain text.
    auto* copyKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this);
    copyKey->setContext(Qt::WindowShortcut);
    connect(copyKey, &QShortcut::activated, this, [this] { doc() ? copy() : copySelectedText(); });
    auto* aiKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this);
    aiKey->setContext(Qt::WindowShortcut);
    connect(aiKey, &QShortcut::activated, this, [this] {
        if (doc())
            copyAIContext();
    });
    // Undo and redo go to whichever table is current when they fire.
    WindowShortcuts::setUndoOwner(
        this,
        [this] {
            if (auto* d = doc())
                d->undo();
        },
        [this] {
            if (auto* d = doc())
                d->redo();
        });
}

ResultView::~ResultView()
{
    // Deleted while shown (the application ending): what is typed and a write-back still
    // waiting go to the history now, and the grid goes before the documents it shows.
    commitEdit();
    flushWriteBack();
    delete std::exchange(grid_, nullptr);
    // No store change may reach this view once it is being destroyed.
    store_->removeListener(storeListener_);
    // A running analysis may call into what the application gave this window.
    for (auto& a : analyses_)
        if (a)
            a->watcher->waitForFinished();
}

KestrowEditor::EditorDocument* ResultView::doc() const
{
    const auto& docs = store_->docs();
    // Null for an index outside the store, as when there are no tables and the index is 0.
    return tableIndex_ >= 0 && tableIndex_ < static_cast<int>(docs.size()) ? docs[tableIndex_].get() : nullptr;
}

void ResultView::setTableIndex(int index)
{
    // The same index or one out of range is ignored, which also stops the picker's signal from
    // looping back here.
    if (index == tableIndex_ || index < 0 || index >= static_cast<int>(store_->docs().size()))
        return;
    tableIndex_ = index;
    // Keeps the picker in step when the index is set from elsewhere.
    if (picker_ && picker_->currentIndex() != index)
        picker_->setCurrentIndex(index);
    refresh();
}

VozudOzev::SourceInfo ResultView::exportSource() const
{
    // Without a historyItem lookup the capture's own source is used.
    return Kestrow::exportSource(result_, env_.historyItem ? env_.historyItem(result_.id) : std::nullopt);
}

void ResultView::copy()
{
    if (const auto* t = currentTable())
        actions_.copy(*t);
}

void ResultView::copyAIContext()
{
    if (const auto* t = currentTable())
        actions_.copyAIContext(*t, exportSource());
}

void ResultView::copyText()
{
    actions_.copyText(QString::fromStdString(result_.extraction.plainText()));
}

void ResultView::copySelectedText()
{
    // No plain-text view or no selection copies the whole text.
    const QString selected = plainText_ ? plainText_->textCursor().selectedText() : QString();
    if (selected.isEmpty())
        return copyText();
    // The view separates the lines of a selection with paragraph separators.
    actions_.copyText(QString(selected).replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

void ResultView::save(SaveFormat format)
{
    if (const auto* t = currentTable())
        actions_.save(format, *t, exportSource(), window());
}

const VozudOzev::Table* ResultView::currentTable()
{
    // A menu or a shortcut leaves the edit open: what is typed counts.
    commitEdit();
    finishAnalysis();
    auto* d = doc();
    return d ? &d->table() : nullptr;
}

bool ResultView::analysisPending() const
{
    for (std::size_t i = 0; i < analyses_.size(); ++i)
        if (analyses_[i] && analyses_[i]->done != store_->docs()[i]->revision())
            return true;
    return false;
}

void ResultView::finishAnalysis()
{
    for (std::size_t i = 0; i < analyses_.size(); ++i) {
        auto& a = analyses_[i];
        if (!a)
            continue;
        // A worker is on that revision: wait for it and take its result rather than start again.
        if (a->running >= 0) {
            a->watcher->waitForFinished();
            // running is cleared first, so the finished signal that follows returns at once.
            const int revision = std::exchange(a->running, -1);
            adopt(i, revision, [&] { return a->watcher->result(); });
        }
        const auto& d = *store_->docs()[i];
        // Edits came after the worker's revision, or none was running: analyse the current table
        // here on the GUI thread.
        if (d.revision() != a->done)
            adopt(i, d.revision(), [&] { return env_.reanalyze(d.table(), openingThreshold_); });
    }
}

void ResultView::startAnalyses()
{
    for (std::size_t i = 0; i < analyses_.size(); ++i) {
        auto& a = analyses_[i];
        const auto& d = *store_->docs()[i];
        // One analysis at a time per table; the newest revision goes next.
        if (!a || a->running >= 0 || d.revision() == a->done)
            continue;
        a->running = d.revision();
        a->watcher->setFuture(QtConcurrent::run(
            [reanalyze = env_.reanalyze, threshold = openingThreshold_, snapshot = d.snapshot()] {
                return reanalyze(snapshot->table(), threshold);
            }));
    }
}

// Runs on the GUI thread when a worker is done: adopts its result, then starts the next revision
// if edits came meanwhile.
void ResultView::analysisFinished(std::size_t index)
{
    auto& a = analyses_[index];
    if (a->running < 0)
        return;  // already taken by finishAnalysis
    const int revision = std::exchange(a->running, -1);
    adopt(index, revision, [&] { return a->watcher->result(); });
    startAnalyses();
}

void ResultView::adopt(std::size_t index, int revision, const std::function<VozudOzev::Table()>& analysis)
{
    auto& a = analyses_[index];
    auto& d = *store_->docs()[index];
    try {
        const VozudOzev::Table analysed = analysis();
        // adopting_ marks the change that adoptFlags makes as the analysis's own, so
        // documentChanged schedules no new analysis for it.
        adopting_ = true;
        const bool taken = d.adoptFlags(revision, analysed);
        adopting_ = false;
        // When adoptFlags reports false, done stays behind and the next start or finish analyses
        // again.
        if (taken)
            a->done = d.revision();
    } catch (const std::exception& error) {
        adopting_ = false;
        // The edit stands; its cells to check stay as they were.
        std::fprintf(stderr, "Vantrel: re-analysis of an edited table failed — %s\n", error.what());
        // done moves to the current revision so a failing analysis is not retried until the next
        // edit.
        a->done = d.revision();
    }
}

void ResultView::flushWriteBack()
{
    if (!writeBackPending_)
        return;
    // Flags are brought up to date first, so the history gets the analysed tables.
    finishAnalysis();
    // Cleared before calling out, so a change during the callback marks a new write-back.
    writeBackPending_ = false;
    debounce_.stop();
    if (!env_.writeBack)
        return;
    std::vector<VozudOzev::Table> tables;
    for (const auto& d : store_->docs())
        tables.push_back(d->table());
    // Every table is written, with the index of the one shown.
    env_.writeBack(result_.id, tables, tableIndex_);
}

void ResultView::commitEdit()
{
    if (grid_)
        grid_->endEditing(true);
}

void ResultView::dragSplit(double dy, bool finished)
{
    // Each height is worked out from the height when the drag began, with dy counted from there;
    // finishing forgets that height for the next drag.
    const double start = dragStartHeight_.value_or(imageHeight_);
    dragStartHeight_ = start;
    imageHeight_ = ResultStatus::splitDrag(start, dy);
    source_->setFixedHeight(static_cast<int>(imageHeight_));
    if (finished)
        dragStartHeight_.reset();
}

const Palette& ResultView::colours() const
{
    return dark_ ? Palette::dark() : Palette::light();
}

void ResultView::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    // Entries whose widget is gone are skipped.
    for (auto& [widget, apply] : themed_)
        if (widget)
            apply(*widget, colours());
    source_->setDark(dark);
    // Forgets the address colour so refresh restyles it in the new palette even when the flag
    // state has not changed.
    addressFlagged_.reset();
    refresh();
}

void ResultView::themed(QWidget* widget, std::function<void(QWidget&, const Palette&)> apply)
{
    // Applied once now and kept so setDark can apply it again.
    apply(*widget, colours());
    themed_.emplace_back(widget, std::move(apply));
}

void ResultView::colour(QWidget* widget, QColor Palette::*role)
{
    // The palette member is stored, not its colour, so a switch of mode picks the matching colour.
    themed(widget, [role](QWidget& w, const Palette& p) { restyle(w, colourStyle(p.*role)); });
}

void ResultView::themeMenu(QMenu* menu)
{
    // A menu is a window of its own: it does not take the palette of the window it opens from.
    themed(menu, [](QWidget& w, const Palette& p) { w.setPalette(Theme::widgetPalette(p)); });
}

QWidget* ResultView::makeHairline()
{
    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    themed(line, [](QWidget& w, const Palette& p) { fill(w, p.hairline); });
    return line;
}

void ResultView::closeEvent(QCloseEvent* event)
{
    // An edit typed just before closing, still open or not, reaches the history.
    commitEdit();
    flushWriteBack();
    QWidget::closeEvent(event);
}

void ResultView::documentChanged()
{
    // Started once typing pauses, after the edit has been painted.
    if (!adopting_)
        analysisDelay_.start();
    // Any change, an adopted analysis included, needs writing back.
    writeBackPending_ = true;
    debounce_.start();
    refresh();
}

void ResultView::refresh()
{
    const Palette& p = colours();
    // The live preference, not the opening threshold that analyses use.
    const double threshold = env_.preferences().flagThreshold;
    auto* d = doc();
    if (grid_ && d)
        grid_->setInputs(d, threshold, p);
    if (source_) {
        std::optional<VozudOzev::BBox> box;
        // The selected cell's box is highlighted in the picture; with no selection or no cell the
        // highlight is cleared.
        if (d)
            if (const auto anchor = d->selectedAnchor())
                if (const VozudOzev::Cell* cell = d->cell(*anchor))
                    box = cell->bbox;
        source_->setHighlight(box);
    }
    // The undo and redo buttons exist only when there was a table.
    if (undo_ && d) {
        undo_->setEnabled(d->canUndo());
        undo_->setToolTip(ResultStatus::undoHelp(*d));
        redo_->setEnabled(d->canRedo());
        redo_->setToolTip(ResultStatus::redoHelp(*d));
    }
    // The status labels below exist only when there was a table.
    if (!d)
        return;
    sizeLabel_->setText(ResultStatus::sizeText(d->table().rows, d->table().cols));
    addressLabel_->setText(ResultStatus::addressText(*d));
    addressLabel_->setVisible(d->selectedAnchor().has_value());
    // Styles are set only when they change: a style sheet re-polishes the label.
    const bool flaggedAddress = ResultStatus::selectionNeedsCheck(*d, threshold);
    if (addressFlagged_ != flaggedAddress) {
        addressFlagged_ = flaggedAddress;
        restyle(*addressLabel_, colourStyle(flaggedAddress ? p.flagText : p.muted));
    }
    // Counting looks at every cell: counted again only when the table or the threshold changed.
    if (!flagCount_ || flagCount_->doc != d || flagCount_->revision != d->revision() ||
        flagCount_->threshold != threshold)
        flagCount_ = FlagCount{d, d->revision(), threshold, d->flaggedCount(threshold)};
    const int flagged = flagCount_->count;
    checkButton_->setVisible(flagged > 0);
    reviewedLabel_->setVisible(flagged == 0);
    // %n picks the plural form for the count.
    checkButton_->setText(tr("%n cells to check", nullptr, flagged) + QStringLiteral("   Ctrl+'"));
}

QWidget* ResultView::makeToolbar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("toolbar"));
    themed(bar, [](QWidget& w, const Palette& p) {
        // The style sheet first: a new one puts back the palette the widget had before it.
        restyle(w, secondaryStyle(p));
        fill(w, p.bar);
    });
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);

    auto* wordmark = new QLabel(tr("vantrel"), bar);
    wordmark->setFont(uiFont(16, QFont::Bold));
    colour(wordmark, &Palette::ink);
    row->addWidget(wordmark);

    const auto& tables = result_.extraction.output.tables;
    // The picker exists only for two or more tables.
    if (tables.size() >= 2) {
        picker_ = new QComboBox(bar);
        picker_->setObjectName(QStringLiteral("tablePicker"));
        picker_->setFixedWidth(180);
        // The arrow is drawn by the widget style in the palette's text colour.
        themed(picker_, [](QWidget& w, const Palette& p) {
            QPalette pickerPalette = w.palette();
            for (const auto role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
                pickerPalette.setColor(role, p.ink);
            w.setPalette(pickerPalette);
        });
        for (size_t i = 0; i < tables.size(); ++i)
            picker_->addItem(ResultStatus::pickerLabel(static_cast<int>(i), tables[i].rows, tables[i].cols));
        picker_->setCurrentIndex(tableIndex_);
        connect(picker_, &QComboBox::currentIndexChanged, this, &ResultView::setTableIndex);
        row->addWidget(picker_);
    }

    if (doc())
        row->addLayout(makeEditControls(bar));
    row->addStretch(1);

    auto* help = new QPushButton(QStringLiteral("?"), bar);
    help->setObjectName(QStringLiteral("helpButton"));
    help->setToolTip(tr("Vantrel Help"));
    help->setAccessibleName(tr("Help"));
    colour(help, &Palette::muted);
    connect(help, &QPushButton::clicked, this, [this] {
        if (env_.showHelp)
            env_.showHelp();
    });
    row->addWidget(help);

    // Offered only with a callback and a table.
    if (onCaptureNext_ && doc()) {
        auto* next = new QPushButton(tr("Capture Next Part"), bar);
        next->setObjectName(QStringLiteral("captureNextButton"));
        next->setToolTip(tr("Capture the next part of a long table and append it (F6)"));
        next->setShortcut(QKeySequence(Qt::Key_F6));
        connect(next, &QPushButton::clicked, this, [this] {
            // currentTable commits the edit and finishes analysis before the table is handed on.
            if (const auto* t = currentTable())
                onCaptureNext_(*t);
        });
        row->addWidget(next);
    }

    if (doc()) {
        auto* copyButton = new QPushButton(tr("Copy"), bar);
        copyButton->setObjectName(QStringLiteral("copyButton"));
        themed(copyButton, [](QWidget& w, const Palette& p) { restyle(w, primaryStyle(p)); });
        connect(copyButton, &QPushButton::clicked, this, &ResultView::copy);
        row->addWidget(copyButton);
        row->addWidget(makeExportButton(bar));
    } else {
        auto* copyText = new QPushButton(tr("Copy Text"), bar);
        copyText->setObjectName(QStringLiteral("copyTextButton"));
        themed(copyText, [](QWidget& w, const Palette& p) { restyle(w, primaryStyle(p)); });
        connect(copyText, &QPushButton::clicked, this, &ResultView::copyText);
        row->addWidget(copyText);
    }
    return bar;
}

QLayout* ResultView::makeEditControls(QWidget* bar)
{
    undo_ = new QPushButton(QStringLiteral("↶"), bar);
    undo_->setObjectName(QStringLiteral("undoButton"));
    undo_->setAccessibleName(tr("Undo"));
    redo_ = new QPushButton(QStringLiteral("↷"), bar);
    redo_->setObjectName(QStringLiteral("redoButton"));
    redo_->setAccessibleName(tr("Redo"));
    connect(undo_, &QPushButton::clicked, this, [this] {
        if (auto* d = doc())
            d->undo();
    });
    connect(redo_, &QPushButton::clicked, this, [this] {
        if (auto* d = doc())
            d->redo();
    });
    tableMenuButton_ = new QToolButton(bar);
    tableMenuButton_->setObjectName(QStringLiteral("tableMenuButton"));
    tableMenuButton_->setText(tr("Table"));
    tableMenuButton_->setPopupMode(QToolButton::InstantPopup);
    tableMenu_ = new QMenu(tableMenuButton_);
    tableMenu_->setObjectName(QStringLiteral("tableMenu"));
    themeMenu(tableMenu_);
    tableMenuButton_->setMenu(tableMenu_);
    // Filled each time it opens, so the items and their enabled states follow the current table.
    connect(tableMenu_, &QMenu::aboutToShow, this, &ResultView::fillTableMenu);
    auto* edits = new QHBoxLayout;
    edits->setSpacing(4);
    edits->addWidget(undo_);
    edits->addWidget(redo_);
    edits->addWidget(tableMenuButton_);
    return edits;
}

QToolButton* ResultView::makeExportButton(QWidget* bar)
{
    auto* exportButton = new QToolButton(bar);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setText(tr("Export"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(exportButton);
    menu->setObjectName(QStringLiteral("exportMenu"));
    themeMenu(menu);
    menu->addAction(tr("Copy As Shown"), this, [this] {
        if (const auto* t = currentTable())
            actions_.copyAsShown(*t);
    });
    menu->addAction(tr("Copy Normalized Values"), this, [this] {
        if (const auto* t = currentTable())
            actions_.copyNormalized(*t);
    });
    menu->addSeparator();
    menu->addAction(tr("Copy as AI Context") + QStringLiteral("   Ctrl+Shift+C"), this, &ResultView::copyAIContext);
    menu->addAction(tr("Copy as AI Context with Image"), this, [this] {
        if (const auto* t = currentTable())
            actions_.copyAIContextWithImage(*t, exportSource(), result_.image);
    });
    menu->addAction(tr("Copy as Markdown"), this, [this] {
        if (const auto* t = currentTable())
            actions_.copyMarkdown(*t);
    });
    menu->addSeparator();
    menu->addAction(tr("Save XLSX…"), this, [this] { save(SaveFormat::xlsx); });
    menu->addAction(tr("Save CSV…"), this, [this] { save(SaveFormat::csv); });
    menu->addAction(tr("Save Markdown…"), this, [this] { save(SaveFormat::markdown); });
    menu->addAction(tr("Save JSON…"), this, [this] { save(SaveFormat::json); });
    exportButton->setMenu(menu);
    return exportButton;
}

void ResultView::fillTableMenu()
{
    // The commands act on the table with what is typed in it, and an edit they moved or
    // removed would be lost.
    commitEdit();
    tableMenu_->clear();
    auto* d = doc();
    if (!d)
        return;
    for (auto& item : KestrowEditor::EditorCommands::items(*d)) {
        // A null item stands for a separator.
        if (!item) {
            tableMenu_->addSeparator();
            continue;
        }
        // Titles are translated in the EditorCommands context.
        QAction* action = tableMenu_->addAction(QCoreApplication::translate("EditorCommands", item->title.c_str()), this, item->run);
        action->setEnabled(item->enabled);
    }
}

QWidget* ResultView::makeNoticeBar(const QString& text)
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("noticeBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    themed(bar, [](QWidget& w, const Palette& p) {
        QColor tint = p.accent;
        // A 10% tint of the accent; HexArgb keeps the alpha in the colour name.
        tint.setAlphaF(0.1);
        restyle(w, QStringLiteral("#noticeBar { background: %1; border-bottom: 1px solid %2; }")
                       .arg(tint.name(QColor::HexArgb), p.hairline.name()));
    });
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    auto* icon = new QLabel(bar);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    auto* label = new QLabel(text, bar);
    label->setObjectName(QStringLiteral("noticeText"));
    label->setWordWrap(true);
    label->setFont(uiFont(12));
    colour(label, &Palette::ink);
    auto* close = new QPushButton(QStringLiteral("✕"), bar);
    close->setObjectName(QStringLiteral("dismissNotice"));
    close->setAccessibleName(tr("Dismiss"));
    close->setFixedSize(22, 22);
    colour(close, &Palette::muted);
    // deleteLater because the click comes from inside the bar being removed.
    connect(close, &QPushButton::clicked, this, [this] {
        notice_->hide();
        notice_->deleteLater();
        notice_ = nullptr;
    });
    row->addWidget(icon);
    row->addWidget(label, 1);
    row->addWidget(close);
    return bar;
}

QWidget* ResultView::makeNoTableView()
{
    auto* view = new QWidget(this);
    view->setObjectName(QStringLiteral("noTableView"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto* warning = new QLabel(tr("No table structure recognised — showing the text line by line."), view);
    colour(warning, &Palette::flagText);
    auto* text = new QPlainTextEdit(QString::fromStdString(result_.extraction.plainText()), view);
    plainText_ = text;
    text->setObjectName(QStringLiteral("plainText"));
    text->setReadOnly(true);
    // Read-only, but the text can still be selected for Ctrl+C.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setFont(uiFont(12.5));
    themed(text, [](QWidget& w, const Palette& p) {
        restyle(w, QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: none; }")
                       .arg(p.window.name(), p.ink.name()));
    });
    column->addWidget(warning);
    column->addWidget(text, 1);
    return view;
}

QWidget* ResultView::makeStatusBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("statusBar"));
    themed(bar, [](QWidget& w, const Palette& p) { fill(w, p.bar); });
    bar->setFont(uiFont(12));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(12);
    if (doc()) {
        sizeLabel_ = new QLabel(bar);
        sizeLabel_->setObjectName(QStringLiteral("tableSize"));
        colour(sizeLabel_, &Palette::muted);
        addressLabel_ = new QLabel(bar);
        addressLabel_->setObjectName(QStringLiteral("cellAddress"));
        checkButton_ = new QPushButton(bar);
        checkButton_->setObjectName(QStringLiteral("nextToCheck"));
        checkButton_->setToolTip(tr("Jump to the next cell to check"));
        colour(checkButton_, &Palette::flagText);
        checkButton_->setCursor(Qt::PointingHandCursor);
        // The grid exists here, since both it and this button are made only when there is a table.
        connect(checkButton_, &QPushButton::clicked, this, [this] { grid_->nextFlagged(); });
        reviewedLabel_ = new QLabel(QStringLiteral("✓ ") + tr("Reviewed"), bar);
        reviewedLabel_->setObjectName(QStringLiteral("reviewed"));
        colour(reviewedLabel_, &Palette::ok);
        row->addWidget(sizeLabel_);
        row->addWidget(addressLabel_);
        row->addWidget(checkButton_);
        row->addWidget(reviewedLabel_);
    }
    row->addStretch(1);
    auto* report = new QPushButton(tr("Report Misread Table"), bar);
    report->setObjectName(QStringLiteral("reportButton"));
    report->setToolTip(tr("Tell us about a table that was read wrongly"));
    colour(report, &Palette::muted);
    connect(report, &QPushButton::clicked, this, [this] {
        // Without a reporter the button does nothing.
        if (!env_.reportMisread)
            return;
        std::optional<VozudOzev::Table> table;
        // No table, as in the text-only view, sends none.
        if (const auto* t = currentTable())
            table = *t;
        // A capture whose picture was not kept has none to send.
        env_.reportMisread(ResultExports::isPlaceholder(result_.image) ? QImage() : result_.image, table);
    });
    row->addWidget(report);
    auto* time = new QLabel(ResultStatus::timeText(result_.extraction.timing.total), bar);
    time->setObjectName(QStringLiteral("recognitionTime"));
    colour(time, &Palette::muted);
    row->addWidget(time);
    auto* keys = new QLabel(QStringLiteral("Ctrl+C"), bar);
    themed(keys, [](QWidget& w, const Palette& p) {
        restyle(w, QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 5px; padding: 0 3px;")
                       .arg(p.muted.name(), p.card.name(), p.hairline.name()));
    });
    row->addWidget(keys);
    return bar;
}

}  // namespace Kestrow
