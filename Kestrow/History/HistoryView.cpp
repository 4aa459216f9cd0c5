/*
 * Builds the history window's content. A header bar holds the capture count, the search field and
 * Open. A stacked area switches between an empty page, a no-matches page and the list. A footer
 * holds the history state, Settings, Delete and Delete All. The list draws HistoryListModel rows
 * through HistoryRowDelegate with images from HistoryThumbnails, and each ready signal is
 * forwarded to the model's touch. The selected capture is kept as an id in selection_, not as a
 * list index, so it outlives model resets and filtering. refresh recomputes every label, page and
 * button state and runs after store changes, selection changes and deletes.
 */
#include "Kestrow/History/HistoryView.hpp"

#include "Kestrow/History/HistoryListModel.hpp"
#include "Kestrow/History/HistoryRowDelegate.hpp"
#include "Kestrow/History/HistoryStore.hpp"
#include "Kestrow/History/HistoryText.hpp"
#include "Kestrow/History/HistoryThumbnails.hpp"
#include "Kestrow/Kit/Theme.hpp"
#include "Kestrow/Kit/ThemedButton.hpp"
#include "Kestrow/Kit/Typography.hpp"

#include "VozudOzev/Export/TableExport.hpp"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Kestrow {

namespace {

// A one-pixel separator; its colour comes from the #hairline rule in applyPalette.
QFrame* hairline(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("hairline"));
    line->setFixedHeight(1);
    return line;
}

// Hands the new bar's layout back through the reference argument so the caller can fill it. The
// horizontal margins are fixed at 16, while the vertical margins and spacing come from the caller:
// 8/8 for the header and 6/12 for the footer.
QWidget* bar(QWidget* parent, QHBoxLayout*& layout, int vertical, int spacing)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("bar"));
    w->setAttribute(Qt::WA_StyledBackground);
    layout = new QHBoxLayout(w);
    layout->setContentsMargins(16, vertical, 16, vertical);
    layout->setSpacing(spacing);
    return w;
}

QLabel* text(const QString& s, double points, QFont::Weight weight, QWidget* parent, const char* name = nullptr)
{
    // The optional name selects a style-sheet rule, such as "muted" for the secondary text colour.
    auto* label = new QLabel(s, parent);
    // The no-matches text holds the search as typed: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Typography::ui(points, weight));
    label->setAlignment(Qt::AlignCenter);
    if (name != nullptr)
        label->setObjectName(QLatin1String(name));
    return label;
}

// A centred column for the empty and no-matches states.
QWidget* statePage(QWidget* parent, const QString& glyph, QLabel* headline, QWidget* below)
{
    // The stretches above and below keep the icon, headline and lower widget centred vertically in
    // the page.
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setSpacing(8);
    column->addStretch();
    QLabel* icon = text(glyph, 24, QFont::Normal, page, "muted");
    column->addWidget(icon);
    column->addWidget(headline);
    column->addWidget(below, 0, Qt::AlignHCenter);
    column->addStretch();
    return page;
}

void copyRaw(const VozudOzev::Table& table)
{
    // Puts three forms on the clipboard at once: HTML that keeps the table's leading header rows
    // as headers, and the tab-separated text both as plain text and under its own MIME type. The
    // clipboard takes ownership of mime.
    auto* mime = new QMimeData;
    const QString tsv = QString::fromStdString(VozudOzev::TableExport::tsv(table));
    mime->setHtml(QString::fromStdString(VozudOzev::TableExport::html(table, table.leadingHeaderRows())));
    mime->setText(tsv);
    mime->setData(QStringLiteral("text/tab-separated-values"), tsv.toUtf8());
    QApplication::clipboard()->setMimeData(mime);
}

}  // namespace

// copy_ and confirm_ start with the default clipboard copy and message-box confirmation;
// setCopyHandler and setConfirm can replace them.
HistoryView::HistoryView(HistoryStore& store, std::function<void(const CaptureResult&)> onOpen, QWidget* parent)
    : QWidget(parent), store_(store), onOpen_(std::move(onOpen)), copy_(copyRaw), confirm_(confirmWithMessageBox)
{
    setObjectName(QStringLiteral("HistoryView"));
    setAttribute(Qt::WA_StyledBackground);
    // The model must exist before the list and the row delegate, both of which are given it below.
    model_ = new HistoryListModel(store_, this);
    // Two device pixels per point keeps thumbnails sharp on scaled screens.
    thumbnails_ = new HistoryThumbnails(store_, QSize(112, 80), this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Filled in by bar.
    QHBoxLayout* header = nullptr;
    column->addWidget(bar(this, header, 8, 8));
    count_ = text(QString(), 12, QFont::Normal, this, "muted");
    header->addWidget(count_);
    header->addStretch();
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("search"));
    search_->setPlaceholderText(tr("Search tables"));
    search_->setAccessibleName(tr("Search history"));
    search_->setClearButtonEnabled(true);
    search_->setFixedWidth(200);
    header->addWidget(search_);
    open_ = new ThemedButton(tr("Open"), ThemedButton::Style::primary, this);
    open_->setObjectName(QStringLiteral("open"));
    open_->setDefault(true);
    header->addWidget(open_);
    column->addWidget(hairline(this));

    // The pages are added in the order of the Content enum (empty, noMatches, list), because
    // refresh uses the enum value as the page index.
    pages_ = new QStackedWidget(this);
    auto* emptyBelow = text(tr("Tables you capture appear here."), 12, QFont::Normal, this, "muted");
    pages_->addWidget(statePage(pages_, QStringLiteral("\u25F7"), text(tr("No captures yet"), 13, QFont::Medium, this),
                                emptyBelow));
    // The text is set in refresh from the current search, as plain text.
    noMatches_ = text(QString(), 13, QFont::Medium, this, "noMatches");
    auto* clear = new ThemedButton(tr("Clear Search"), ThemedButton::Style::secondary, this);
    clear->setObjectName(QStringLiteral("clearSearch"));
    pages_->addWidget(statePage(pages_, QStringLiteral("\u2315"), noMatches_, clear));
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("list"));
    list_->setModel(model_);
    list_->setItemDelegate(new HistoryRowDelegate(*model_, *thumbnails_, list_));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    list_->setFrameShape(QFrame::NoFrame);
    // Right-clicks go to showContextMenu, and the event filter takes Return/Enter and
    // Delete/Backspace on the list.
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->installEventFilter(this);
    pages_->addWidget(list_);
    column->addWidget(pages_, 1);

    column->addWidget(hairline(this));
    QHBoxLayout* footer = nullptr;
    column->addWidget(bar(this, footer, 6, 12));
    state_ = text(QString(), 12, QFont::Normal, this, "muted");
    footer->addWidget(state_);
    footer->addStretch();
    settings_ = new ThemedButton(tr("Settings…"), ThemedButton::Style::secondary, this);
    settings_->setObjectName(QStringLiteral("settings"));
    // Stays hidden until setShowSettings supplies a handler.
    settings_->setVisible(false);
    footer->addWidget(settings_);
    delete_ = new ThemedButton(tr("Delete"), ThemedButton::Style::secondary, this);
    delete_->setObjectName(QStringLiteral("delete"));
    footer->addWidget(delete_);
    deleteAll_ = new ThemedButton(tr("Delete All…"), ThemedButton::Style::secondary, this);
    deleteAll_->setObjectName(QStringLiteral("deleteAll"));
    footer->addWidget(deleteAll_);

    // Connects the widgets only after all of them exist, since each pointer is used.
    connectControls(clear);

    // Sets the colours and then the initial texts, page and button states.
    applyPalette();
    refresh();
}

HistoryView::~HistoryView() = default;

void HistoryView::connectControls(QPushButton* clearSearch)
{
    connect(search_, &QLineEdit::textChanged, model_, &HistoryListModel::setQuery);
    connect(search_, &QLineEdit::returnPressed, this, &HistoryView::openSelected);
    connect(clearSearch, &QPushButton::clicked, search_, &QLineEdit::clear);
    connect(open_, &QPushButton::clicked, this, &HistoryView::openSelected);
    connect(delete_, &QPushButton::clicked, this, &HistoryView::deleteSelected);
    connect(deleteAll_, &QPushButton::clicked, this, &HistoryView::confirmDeleteAll);
    connect(settings_, &QPushButton::clicked, this, [this] {
        if (showSettings_)
            showSettings_();
    });
    connect(list_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (const HistoryItem* item = model_->itemAt(index.row()))
            open(item->id);
    });
    connect(list_, &QListView::customContextMenuRequested, this, &HistoryView::showContextMenu);
    // A current-row change records the row's id unless select is restoring the row itself. When
    // itemAt gives no item, selection_ keeps its old id.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (restoring_)
            return;
        if (const HistoryItem* item = model_->itemAt(current.row()))
            selection_ = item->id;
        refresh();
    });
    // A reset forgets the list's selection; the selected id outlives it, also while hidden.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { select(selection_); });
    connect(&store_, &HistoryStore::itemsChanged, this, &HistoryView::refresh);
    connect(&store_, &HistoryStore::settingsChanged, this, &HistoryView::refresh);
    // Forwards each finished thumbnail id to the model's touch.
    connect(thumbnails_, &HistoryThumbnails::ready, model_, &HistoryListModel::touch);
    connect(&Theme::shared(), &Theme::changed, this, &HistoryView::applyPalette);
}

// Keeps the store's order. The pointers stay valid only while items is unchanged.
std::vector<const HistoryItem*> HistoryView::filter(const std::vector<HistoryItem>& items, const QString& query)
{
    std::vector<const HistoryItem*> shown;
    for (const auto& item : items)
        if (HistoryText::matches(item, query))
            shown.push_back(&item);
    return shown;
}

void HistoryView::setCopyHandler(std::function<void(const VozudOzev::Table&)> copy) { copy_ = std::move(copy); }
void HistoryView::setConfirm(HistoryConfirm confirm) { confirm_ = std::move(confirm); }

// The Settings button shows only for a non-empty handler; passing an empty function hides it
// again.
void HistoryView::setShowSettings(std::function<void()> show)
{
    showSettings_ = std::move(show);
    settings_->setVisible(static_cast<bool>(showSettings_));
}

// The returned value doubles as the page index. For example, 5 stored items and a query matching
// none give rowCount 0, so the result is noMatches.
HistoryView::Content HistoryView::content() const
{
    // While the saved captures are still being read, an empty list: "No captures yet" may not be true.
    if (store_.items().empty())
        return store_.loaded() ? Content::empty : Content::list;
    return model_->rowCount() == 0 ? Content::noMatches : Content::list;
}

// Looks the id up on each call, so a selection whose item was removed yields nullptr. Open is then
// disabled, while Delete, which only checks selection_, stays enabled.
const HistoryItem* HistoryView::selectedItem() const
{
    return selection_ ? store_.find(*selection_) : nullptr;
}

// selection_ is set before the list is touched, so an id hidden by the search stays remembered.
// rowOf then finds no row and the list selection is cleared, yet Delete stays enabled. restoring_
// keeps the currentChanged handler from overwriting selection_ meanwhile.
void HistoryView::select(const std::optional<std::string>& id)
{
    selection_ = id;
    restoring_ = true;
    const auto row = id ? model_->rowOf(*id) : std::nullopt;
    if (row)
        list_->setCurrentIndex(model_->index(*row));
    else
        list_->selectionModel()->clear();
    restoring_ = false;
    refresh();
}

void HistoryView::refresh()
{
    // For example, 12 stored items with a limit of 50 shows "12 of 50".
    count_->setText(tr("%1 of %2").arg(store_.items().size()).arg(store_.limit()));
    noMatches_->setText(tr("No captures match “%1”").arg(search_->text()));
    pages_->setCurrentIndex(static_cast<int>(content()));
    open_->setEnabled(selectedItem() != nullptr);
    delete_->setEnabled(selection_.has_value());
    deleteAll_->setEnabled(!store_.items().empty());
    // The footer text follows the store's enabled flag.
    state_->setText(store_.enabled() ? tr("Saved on this computer only") : tr("History is off — new captures are not saved"));
}

// Does nothing when the id is not in the store or no open handler was given.
void HistoryView::open(const std::string& id)
{
    const HistoryItem* item = store_.find(id);
    if (item == nullptr || !onOpen_)
        return;
    const HistoryItem copy = *item;  // the callback may change the store
    onOpen_(store_.captureResult(copy));
}

void HistoryView::openSelected()
{
    if (const HistoryItem* item = selectedItem())
        open(item->id);
}

// selection_ is cleared before the store removes the item, so any refresh triggered by the removal
// already sees no selection.
void HistoryView::deleteSelected()
{
    if (!selection_)
        return;
    const std::string id = *selection_;
    selection_.reset();
    store_.remove(id);
    refresh();
}

// Returns without deleting when the store is empty or the confirmation is declined. The title
// counts the items, for example "Delete all 12 saved captures?".
void HistoryView::confirmDeleteAll()
{
    if (store_.items().empty())
        return;
    const QString title = tr("Delete all %1 saved captures?").arg(store_.items().size());
    const QString message = tr("This removes the tables and any saved images from this computer. It can't be undone.");
    if (!confirm_(this, title, message, tr("Delete All")))
        return;
    store_.deleteAll();
    // Clears the selection and refreshes the page, which is now the empty state.
    select(std::nullopt);
}

// Does nothing when the item, its selected table or the copy handler is missing.
void HistoryView::copy(const std::string& id)
{
    const HistoryItem* found = store_.find(id);
    if (found != nullptr && found->selectedTable() != nullptr && copy_)
        copy_(*found->selectedTable());
}

void HistoryView::showContextMenu(const QPoint& at)
{
    // No menu opens when itemAt finds no item at the clicked point.
    const QModelIndex index = list_->indexAt(at);
    const HistoryItem* item = model_->itemAt(index.row());
    if (item == nullptr)
        return;
    // The actions capture the id, not the item pointer, because the store can change while the
    // menu is open.
    const std::string id = item->id;
    QMenu menu(this);
    menu.addAction(tr("Open"), this, [this, id] { open(id); });
    if (item->selectedTable() != nullptr)
        menu.addAction(tr("Copy"), this, [this, id] { copy(id); });
    menu.addSeparator();
    // Deleting from the menu keeps the selection, as the footer's Delete would not.
    menu.addAction(tr("Delete"), this, [this, id] { store_.remove(id); });
    // exec blocks until the menu closes; the viewport point is mapped to screen coordinates.
    menu.exec(list_->viewport()->mapToGlobal(at));
}

bool HistoryView::eventFilter(QObject* watched, QEvent* event)
{
    // Return/Enter and Delete/Backspace on the list are consumed here so the list does not handle
    // them as well. All other events fall through.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: openSelected(); return true;
        case Qt::Key_Delete:
        case Qt::Key_Backspace: deleteSelected(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HistoryView::applyPalette()
{
    const Palette& p = Theme::shared().palette();
    // The arguments fill %1 window, %2 bar, %3 hairline, %4 muted and %5 ink. The QLabel#muted
    // rule is more specific than the plain label rule, so muted labels take %4 and all other
    // labels take %5.
    setStyleSheet(QStringLiteral("#HistoryView { background: %1; } #bar { background: %2; } #hairline { background: %3; }"
                                 " #HistoryView QLabel { color: %5; } #HistoryView QLabel#muted { color: %4; }"
                                 " QListView#list { background: %1; }")
                      .arg(p.window.name(), p.bar.name(), p.hairline.name(), p.muted.name(), p.ink.name()));
    // Repaints the list's rows so they are drawn with the new palette.
    list_->viewport()->update();
}

}  // namespace Kestrow
