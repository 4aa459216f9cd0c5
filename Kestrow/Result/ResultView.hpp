#pragma once

// moc need not read these (it cannot parse <chrono> without the compiler's macros).
#ifndef Q_MOC_RUN
#include "Kestrow/Result/ResultActions.hpp"
#include "Kestrow/Result/ResultEnvironment.hpp"
#include "Kestrow/Services/CaptureResult.hpp"
#include "KestrowEditor/EditorStore.hpp"
#include "VozudOzev/Export/SourceInfo.hpp"
#endif

#include <QFutureWatcher>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLayout;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace Kestrow {

class GridContainer;
struct Palette;
class SourcePane;
class SplitHandle;

// The window of one capture: toolbar with copy and save, the editable grid of the current
// table (or the text lines when no table was recognised), the source image below it and
// a status bar. Each table keeps its own edits and undo history; one second after the last
// change every table goes back to the history, and at once when the window closes or the
// application quits.
class ResultView : public QWidget {
    Q_OBJECT
public:
    using CaptureNext = std::function<void(const VozudOzev::Table&)>;

    ResultView(CaptureResult result, std::optional<QString> notice, CaptureNext onCaptureNext, ResultEnvironment env,
               QWidget* parent = nullptr);
    ~ResultView() override;

    const CaptureResult& result() const { return result_; }
    // The current table's document; none when the capture has no table.
    KestrowEditor::EditorDocument* doc() const;
    const KestrowEditor::EditorStore& store() const { return *store_; }
    int tableIndex() const { return tableIndex_; }
    void setTableIndex(int index);
    double imageHeight() const { return imageHeight_; }
    double openingThreshold() const { return openingThreshold_; }
    const ResultActions& actions() const { return actions_; }
    VozudOzev::SourceInfo exportSource() const;
    SourcePane* sourcePane() const { return source_; }
    GridContainer* grid() const { return grid_; }

    // The toolbar's actions on the current table.
    void copy();
    void copyAIContext();
    void copyText();
    // Ctrl+C without a table: the lines selected in the text, or all of them.
    void copySelectedText();
    void save(SaveFormat format);
    // Writes a pending change back to the history now.
    void flushWriteBack();
    // Puts an open edit of the grid into its document.
    void commitEdit();
    // Brings the cells to check of every table up to date now; a large table's re-analysis
    // may still be under way after an edit.
    void finishAnalysis();
    bool analysisPending() const;
    bool writeBackPending() const { return writeBackPending_; }
    // The split handle moved by dy points (positive downwards); finished ends the drag.
    void dragSplit(double dy, bool finished);
    // Redraws everything that shows the current document (after an edit, undo or selection)
    // and what the settings decide (the cells to check at the threshold now set).
    void refresh();
    // The theme changed: every part of the window takes the palette of the new one.
    void setDark(bool dark);
    bool isDark() const { return dark_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const Palette& colours() const;
    // Applies the widget's colours now and again at every change of theme.
    void themed(QWidget* widget, std::function<void(QWidget&, const Palette&)> apply);
    // A text in one of the palette's colours.
    void colour(QWidget* widget, QColor Palette::*role);
    void themeMenu(QMenu* menu);
    QWidget* makeHairline();
    void installShortcuts();
    QWidget* makeToolbar();
    QLayout* makeEditControls(QWidget* bar);
    QToolButton* makeExportButton(QWidget* bar);
    QWidget* makeNoticeBar(const QString& text);
    QWidget* makeNoTableView();
    QWidget* makeStatusBar();
    void fillTableMenu();
    void documentChanged();
    // The current table with its cells to check up to date; none without a table.
    const VozudOzev::Table* currentTable();
    void startAnalyses();
    void analysisFinished(std::size_t index);
    void adopt(std::size_t index, int revision, const std::function<VozudOzev::Table()>& analysis);

    // The re-analysis of a table too large to re-analyse on the commit path.
    struct Analysis {
        int done = 0;      // the revision whose flags are current
        int running = -1;  // the revision being analysed, if any
        QFutureWatcher<VozudOzev::Table>* watcher = nullptr;
    };

    CaptureResult result_;
    CaptureNext onCaptureNext_;
    ResultEnvironment env_;
    ResultActions actions_;
    double openingThreshold_;
    std::unique_ptr<KestrowEditor::EditorStore> store_;
    int tableIndex_ = 0;
    double imageHeight_ = 170;
    std::optional<double> dragStartHeight_;
    QTimer debounce_;
    QTimer analysisDelay_;
    bool writeBackPending_ = false;
    int storeListener_ = 0;
    std::vector<std::optional<Analysis>> analyses_;  // per table; none: analysed on commit
    struct FlagCount {
        const KestrowEditor::EditorDocument* doc;
        int revision;
        double threshold;
        int count;
    };
    std::optional<FlagCount> flagCount_;
    bool adopting_ = false;
    bool dark_ = false;
    std::vector<std::pair<QPointer<QWidget>, std::function<void(QWidget&, const Palette&)>>> themed_;

    QWidget* notice_ = nullptr;
    GridContainer* grid_ = nullptr;
    SourcePane* source_ = nullptr;
    QComboBox* picker_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* redo_ = nullptr;
    QToolButton* tableMenuButton_ = nullptr;
    QMenu* tableMenu_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    std::optional<bool> addressFlagged_;
    QPushButton* checkButton_ = nullptr;
    QLabel* reviewedLabel_ = nullptr;
    QPlainTextEdit* plainText_ = nullptr;
};

}  // namespace Kestrow
