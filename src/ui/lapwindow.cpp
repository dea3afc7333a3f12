/*
 * Shows the lap list as a one-column table and writes it to a file the user picks. The model holds
 * no text, only the number of rows it has announced to the view. Refresh makes it compare that
 * number with the list, so the table changes only when the owner calls Refresh after a lap or a
 * clear. The buttons hide the window, save, or call back to the owner, which does the clearing.
 * Saving asks a replaceable chooser for a name and a filter and hands both to SaveLapList.
 */
#include "ui/lapwindow.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextOption>
#include <QVBoxLayout>

namespace temparix {

// The lap list's lines as rows; a row's text is made when it is shown.
class LapModel final : public QAbstractListModel {
  public:
    LapModel(const LapList& laps, QObject* parent) : QAbstractListModel(parent), laps_(laps) {}
    // The count is the announced one, not the list's live size, so the view sees no row before
    // Follow has inserted it. Rows have no children, hence 0 below a valid parent.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : shown_; }
    QVariant data(const QModelIndex& index, int role) const override {
        // The row is checked against shown_, so a list that got shorter must go through Follow
        // before the view asks for text again.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shown_) return {};
        return QString::fromStdString(LapList::Text(laps_.lines()[index.row()]));
    }
    // Takes in what the list holds now: new lines, or a list cleared.
    void Follow() {
        // Only the two counts are compared, so a clear needs a call of its own before new laps
        // bring the count back up.
        const int now = static_cast<int>(laps_.lines().size());
        if (now < shown_) {
            // A shorter list counts as a cleared one: the reset makes the view drop its selection
            // and its rows.
            beginResetModel();
            shown_ = now;
            endResetModel();
        } else if (now > shown_) {
            // The last row is inclusive: with 3 rows shown and 5 lines in the list, rows 3 to 4
            // are inserted. shown_ has to change between begin and end.
            beginInsertRows({}, shown_, now - 1);
            shown_ = now;
            endInsertRows();
        }
    }

  private:
    // Held by reference, so the list must outlive the model.
    const LapList& laps_;
    int shown_ = 0;
};

namespace {

// The line's number, display and lap time in columns, at tab stops.
class LapDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The style draws the cell first and the text follows by hand, because the columns depend on
    // the tab stops set here.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        // With the text left in, the style would draw it too, under the line drawn below.
        item.text.clear();
        item.widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
        layout.setWrapMode(QTextOption::NoWrap);
        // A column is nine digits wide in the cell's own font, so the columns grow with it.
        layout.setTabStopDistance(
            option.fontMetrics.horizontalAdvance(QStringLiteral("000000000")));
        painter->save();
        painter->setPen(item.palette.color(
            option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRectF(option.rect).adjusted(3, 0, 0, 0), text, layout);
        painter->restore();
    }
};

}  // namespace

namespace {

// The filter as the dialog offers it: captions, patterns and order fixed.
const QStringList kFilters = {QStringLiteral("Exceldateien (*.csv)"),
                              QStringLiteral("Textdateien (*.txt)"),
                              QStringLiteral("Alle Dateien (*.*)")};

// filterIndex counts from 1, while kFilters counts from 0. A cancelled dialog returns a Choice
// with an empty name.
LapWindow::Choice AskForFile(QWidget* parent, const QString& initialName, int filterIndex) {
    QFileDialog dialog(parent, QString::fromLatin1(kLapFileTitle), QString(),
                       kFilters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before overwriting
    dialog.setFileMode(QFileDialog::AnyFile);
    // The filter first, then the name: a filter selected after the name
    // rewrites its suffix (Run.TXT became Run.txt, a.csv.txt a.csv.csv).
    dialog.selectNameFilter(kFilters.value(filterIndex - 1));
    const QFileInfo initial(initialName);
    // A bare file name has no directory to offer, so the dialog then keeps its own.
    if (initial.isAbsolute()) dialog.setDirectory(initial.absolutePath());
    dialog.selectFile(initialName);
    LapWindow::Choice choice;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return choice;
    choice.name = dialog.selectedFiles().first();
    choice.filterIndex = static_cast<int>(kFilters.indexOf(dialog.selectedNameFilter())) + 1;
    // A filter not found gives -1 + 1 = 0, which is taken as 3, all files.
    if (choice.filterIndex < 1) choice.filterIndex = 3;
    return choice;
}

LapWindow::Chooser& CurrentChooser() {
    // Made at the first call and shared by all lap windows.
    static LapWindow::Chooser chooser = AskForFile;
    return chooser;
}

}  // namespace

void LapWindow::SetChooser(Chooser chooser) {
    // An empty chooser brings the file dialog back.
    CurrentChooser() = chooser ? std::move(chooser) : Chooser(AskForFile);
}

// Both references are kept, so the list and the file name must outlive the window.
LapWindow::LapWindow(const LapList& laps, std::string& lastFileName, QWidget* owner)
    : QWidget(owner, Qt::Window), laps_(laps), lastFileName_(lastFileName) {
    setObjectName(QStringLiteral("Form4"));
    model_ = new LapModel(laps, this);
    // A table of one column whose rows all have one height: a lap appended
    // is one more row, with no layout of the rows before it (a list view
    // lays out every row again at each one).
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("suiMemo1"));
    list_->setModel(model_);
    list_->setItemDelegate(new LapDelegate(list_));
    list_->horizontalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Measured once, here: the text height plus 2 pixels for every row.
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 2);
    list_->setShowGrid(false);
    list_->setWordWrap(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    closeButton_ = new QPushButton(this);
    closeButton_->setObjectName(QStringLiteral("suiButton1"));
    saveButton_ = new QPushButton(this);
    saveButton_->setObjectName(QStringLiteral("suiButton2"));
    clearButton_ = new QPushButton(this);
    clearButton_->setObjectName(QStringLiteral("suiButton3"));
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::hide);
    connect(saveButton_, &QPushButton::clicked, this, &LapWindow::Save);
    // onClear is looked up at the click, so the owner can set it after construction.
    connect(clearButton_, &QPushButton::clicked, this, [this] {
        if (onClear) onClear();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(closeButton_);
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    buttons->addWidget(clearButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(380, 240);
    Retranslate();
}

void LapWindow::Retranslate() {
    setWindowTitle(tr("Zwischenzeiten"));
    closeButton_->setText(tr("Schließen"));
    saveButton_->setText(tr("Speichern"));
    clearButton_->setText(tr("Zeiten löschen"));
}

void LapWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

void LapWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    closeButton_->setFocus();
}

void LapWindow::Refresh() {
    // The model goes first, so that the new rows exist when the view scrolls to the last one.
    model_->Follow();
    list_->scrollToBottom();
}

// Built from the list itself, so it also holds lines that Refresh has not yet shown. No line break
// follows the last line.
QString LapWindow::text() const {
    QStringList lines;
    for (const LapList::Line& line : laps_.lines())
        lines << QString::fromStdString(LapList::Text(line));
    return lines.join(QLatin1Char('\n'));
}

void LapWindow::Save() {
    const Choice choice =
        CurrentChooser()(this, QString::fromStdString(LapFileInitialName(lastFileName_)),
                         LapFileFilterIndex(lastFileName_));
    // An empty name means cancelled, and nothing is written.
    if (!choice.name.isEmpty()) {
        if (auto error =
                SaveLapList(laps_, choice.name.toStdString(), choice.filterIndex, lastFileName_);
            error && onError)
            onError(QString::fromStdString(*error));
    }
    // The focus goes back to the clock after a cancel or an error as well.
    if (onFocusClock) onFocusClock();
}

}  // namespace temparix
