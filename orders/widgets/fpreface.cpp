/*
 * Builds the start screen and turns the user's choice into entering a section or running an
 * exchange action. The section combo drives the screen: its index switches a stacked layout
 * between the design frame (designer list, price list, rates button) and the exchange frame, and
 * sideChanged shows the matching controls and moves focus. The action combo decides, through
 * actionChanged, whether the order list and the file field show. ok() stores changed rates, then
 * applies the designer and price list for the design section, hands off to the injected runners
 * for the exchange section and stays open, and otherwise applies the section flags, hides, calls
 * the enter-section callback and closes. The workspace reference supplies the database and session
 * to every load and store.
 */
#include "fpreface.h"

#include "button.h"
#include "fcurrency.h"
#include "settings.h"
#include "utilities.h"
#include "workspace.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orders
{

namespace
{
// Every button made here shares the same look and a 90×26 minimum size.
Button *makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new Button(parent);
    b->setObjectName(QLatin1String(name));
    b->setCaption(caption);
    b->setStyle(3); // gradient: reads as a button on the plain dialog face
    b->setMinimumSize(90, 26);
    return b;
}
} // namespace

// Builds three rows (section combo, the two stacked frames, OK/Cancel), wires the signals, then
// loads designers, price lists and the default action. Each load step sets indexes in code and
// calls its handler by hand, because activated fires only on user input.
fPreFace::fPreFace(scene::Workspace &workspace, QWidget *parent) : QWidget(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("fPreFace"));
    setWindowTitle(app::appTitle());

    auto *top = new QVBoxLayout(this);
    auto *sideRow = new QHBoxLayout;
    sideRow->addWidget(new QLabel(QStringLiteral("Раздел"), this));
    m_cSide = new QComboBox(this);
    m_cSide->setObjectName(QStringLiteral("cSide"));
    m_cSide->addItems(SectionNames());
    sideRow->addWidget(m_cSide, 1);
    top->addLayout(sideRow);

    // The design frame and the exchange frame share one place.
    auto *frames = new QStackedLayout;
    // Frame1 is added first, so the stacked layout shows it (index 0) until the section index
    // changes.
    auto *frame1 = new QWidget(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *g = new QGridLayout(frame1);
    g->setContentsMargins(0, 0, 0, 0);
    m_lDesigner = new QLabel(QStringLiteral("Дизайнер"), frame1);
    m_lst = new QListWidget(frame1);
    m_lst->setObjectName(QStringLiteral("Lst"));
    m_lst->setMinimumHeight(150);
    m_lPrice = new QLabel(QStringLiteral("Прайс-лист"), frame1);
    m_cPrice = new QComboBox(frame1);
    m_cPrice->setObjectName(QStringLiteral("cPrice"));
    // The caption starts empty; SetCurrency fills it with the current rates later in the
    // constructor.
    m_fbCurr = makeButton(frame1, "fbCurr", QString());
    m_fbCurr->setToolTip(QStringLiteral("Ставки валют"));
    g->addWidget(m_lDesigner, 0, 0, 1, 2);
    g->addWidget(m_lst, 1, 0, 1, 2);
    g->addWidget(m_lPrice, 2, 0);
    g->addWidget(m_cPrice, 2, 1);
    g->addWidget(m_fbCurr, 3, 0, 1, 2);
    frames->addWidget(frame1);

    m_frImpExp = new QGroupBox(this);
    m_frImpExp->setObjectName(QStringLiteral("frImpExp"));
    auto *ie = new QVBoxLayout(m_frImpExp);
    auto *actionRow = new QHBoxLayout;
    actionRow->addWidget(new QLabel(QStringLiteral("Действие"), m_frImpExp));
    m_cbImpExp = new QComboBox(m_frImpExp);
    m_cbImpExp->setObjectName(QStringLiteral("cbImpExp"));
    m_cbImpExp->addItems(ExchangeActionNames());
    actionRow->addWidget(m_cbImpExp, 1);
    ie->addLayout(actionRow);
    // Its line edit is read-only, so the order list can only come from chooseOrders (the "..."
    // button, Enter on it, or a double click on the field).
    m_frOrderList = new QGroupBox(QStringLiteral(" Список заказов для экспорта "), m_frImpExp);
    auto *ol = new QHBoxLayout(m_frOrderList);
    m_tOrderList = new QLineEdit(m_frOrderList);
    m_tOrderList->setObjectName(QStringLiteral("tOrderList"));
    m_tOrderList->setReadOnly(true);
    m_cOrderList = makeButton(m_frOrderList, "cOrderList", QStringLiteral("..."));
    ol->addWidget(m_tOrderList, 1);
    ol->addWidget(m_cOrderList);
    ie->addWidget(m_frOrderList);
    m_frFile = new QGroupBox(QStringLiteral(" Выходной файл "), m_frImpExp);
    auto *fl = new QHBoxLayout(m_frFile);
    m_tFileName = new QLineEdit(m_frFile);
    m_tFileName->setObjectName(QStringLiteral("tFileName"));
    // The filter turns a double click in the file name into the file dialog (see eventFilter).
    m_tFileName->installEventFilter(this);
    m_cDir = makeButton(m_frFile, "cDir", QStringLiteral("..."));
    fl->addWidget(m_tFileName, 1);
    fl->addWidget(m_cDir);
    ie->addWidget(m_frFile);
    ie->addStretch();
    frames->addWidget(m_frImpExp);
    top->addLayout(frames, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cOK = makeButton(this, "cOK", QStringLiteral(" OK"));
    m_cCancel = makeButton(this, "cCancel", QStringLiteral("Отмена"));
    buttons->addWidget(m_cOK);
    buttons->addWidget(m_cCancel);
    top->addLayout(buttons);

    // activated fires only on a user choice, so sideChanged runs for the user; currentIndexChanged
    // also fires on changes made in code and keeps the stacked frame in step either way.
    connect(m_cSide, &QComboBox::activated, this, &fPreFace::sideChanged);
    // SectionExchange shows the exchange frame (index 1); every other section shows Frame1, whose
    // widgets sideChanged then hides for sections other than design.
    connect(m_cSide, &QComboBox::currentIndexChanged, this,
            [this, frames](int s) { frames->setCurrentIndex(s == SectionExchange ? 1 : 0); });
    connect(m_cbImpExp, &QComboBox::activated, this, &fPreFace::actionChanged);
    connect(m_fbCurr, &Button::clicked, this, &fPreFace::editRates);
    connect(m_cDir, &Button::clicked, this, &fPreFace::chooseFile);
    connect(m_cOrderList, &Button::clicked, this, &fPreFace::chooseOrders);
    m_tOrderList->installEventFilter(this);
    // A click picks a designer; a double click on one enters the section with him, as OK does.
    connect(m_lst, &QListWidget::itemDoubleClicked, this, [this] { ok(); });
    connect(m_cOK, &Button::clicked, this, &fPreFace::ok);
    connect(m_cCancel, &Button::clicked, this, &QWidget::close);

    // Load
    SetCurrency();
    // A negative count starts with no orders chosen and m_orderCount at -1.
    SetOrdNrs({}, -1);
    m_designers = LoadDesigners(m_workspace.database());
    // Each designer's data goes into Qt::UserRole, where ok() reads it back as an int.
    for (const ListItem &d : m_designers) {
        auto *item = new QListWidgetItem(d.text, m_lst);
        item->setData(Qt::UserRole, d.data);
    }
    // With designers loaded the first one is preselected so OK works at once; with none, ok() in
    // the design section stops at the "choose a designer" message.
    if (!m_designers.empty()) m_lst->setCurrentRow(0);
    // The window is not yet visible, so sideChanged only sets visibility here and skips its focus
    // steps.
    m_cSide->setCurrentIndex(0);
    sideChanged(0);
    m_proposed = ProposedPriceList(m_workspace.database());
    m_priceLists = LoadPriceLists(m_workspace.database());
    for (const ListItem &p : m_priceLists)
        m_cPrice->addItem(p.text, p.data);
    // If this index is negative, cPrice has no current item and ok() then passes no price to
    // ApplyDesignChoice; m_proposed is passed there as well.
    m_cPrice->setCurrentIndex(IndexOfData(m_priceLists, m_proposed));
    // Action 2 hides both the order list and the file frame, since only actions 0 and 5 show them;
    // actionChanged falls back to 0 if item 2 has no text.
    m_cbImpExp->setCurrentIndex(2);
    actionChanged(2);
    resize(430, 380);
}

// rect().center() is in the widget's own coordinates, so subtracting it from the screen's centre
// gives the top-left that puts the two centres together.
void fPreFace::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The start screen stands in the middle of the screen.
    if (const QScreen *screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void fPreFace::SetCurrency()
{
    m_fbCurr->setCaption(CurrencyCaption(m_workspace.session()));
}

// A negative count means none chosen: the list empties and m_orderCount is -1. Otherwise at most
// count numbers are kept from the front; with five numbers, count 3 keeps the first three and
// count 10 keeps all five. m_orderCount is the kept size, so it can be below count.
void fPreFace::SetOrdNrs(const std::vector<qint32> &numbers, int count)
{
    if (count < 0) {
        m_orderNrs.clear();
        m_orderCount = -1;
        return;
    }
    m_orderNrs.assign(numbers.begin(), numbers.begin() + std::min<size_t>(size_t(count), numbers.size()));
    m_orderCount = int(m_orderNrs.size());
}

// The design widgets show only for SectionDesign and the exchange group only for SectionExchange;
// any other section leaves both hidden. Focus moves and action resets run only when the window is
// visible, so the constructor's call changes visibility alone.
void fPreFace::sideChanged(int section)
{
    const bool design = section == SectionDesign;
    for (QWidget *w : {static_cast<QWidget *>(m_lst), static_cast<QWidget *>(m_lDesigner),
                       static_cast<QWidget *>(m_cPrice), static_cast<QWidget *>(m_lPrice),
                       static_cast<QWidget *>(m_fbCurr)})
        w->setVisible(design);
    m_frImpExp->setVisible(section == SectionExchange);
    if (!isVisible()) return;
    if (design) {
        m_lst->setFocus();
    } else if (section == SectionExchange) {
        // Entering the exchange section always restarts on action 0, whose stored file name
        // actionChanged reloads.
        m_cbImpExp->setCurrentIndex(0);
        actionChanged(0);
        m_cbImpExp->setFocus();
    } else {
        // Other sections re-apply the current action (reloading its stored file name) and move
        // focus to OK.
        actionChanged(m_cbImpExp->currentIndex());
        m_cOK->setFocus();
    }
}

// An action whose combo text is empty, including an index past the end where itemText returns an
// empty string, is treated as action 0 and the combo moves there. Action 0 shows the order list
// and an output file; action 5 only an input file; any other action neither. The file field is
// reloaded from the stored name on each change, replacing typed text.
void fPreFace::actionChanged(int action)
{
    if (m_cbImpExp->itemText(action).isEmpty()) {
        action = 0;
        m_cbImpExp->setCurrentIndex(0);
    }
    m_frOrderList->setVisible(action == 0);
    m_frFile->setVisible(action == 0 || action == 5);
    if (action == 0) {
        m_frFile->setTitle(QStringLiteral(" Выходной файл "));
        m_tFileName->setText(StoredFileName(m_workspace.database(), 0));
    } else if (action == 5) {
        m_frFile->setTitle(QStringLiteral(" Входной файл "));
        m_tFileName->setText(StoredFileName(m_workspace.database(), 5));
    }
}

// Any action other than 0 is handled as an import: an existing *.db file to open. Action 0 asks
// for a *.txt file to save, adding "txt" when no suffix is typed. The dialog starts from the
// field's text, and a cancel leaves the field unchanged.
void fPreFace::chooseFile()
{
    const int action = m_cbImpExp->currentIndex();
    const QString title = QStringLiteral("Выбор файла для ") +
                          (action == 0 ? QStringLiteral("экспорта в 1С") : QStringLiteral("импорта"));
    const QString filter =
        action == 0 ? QStringLiteral("Текстовые файлы (*.txt)") : QStringLiteral("База данных (*.db)");
    QFileDialog dialog(this, title, m_tFileName->text(), filter);
    dialog.setDefaultSuffix(action == 0 ? QStringLiteral("txt") : QStringLiteral("db"));
    if (action == 0) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_tFileName->setText(dialog.selectedFiles().first());
    m_tFileName->setFocus();
}

// Without an injected chooser only an information message shows and the order list stays as it is.
void fPreFace::chooseOrders()
{
    if (m_chooseOrders) {
        m_chooseOrders(this);
        return;
    }
    app::ShowMsg(QStringLiteral("Выбор заказов для экспорта в 1С пока недоступен в этой версии программы."),
                 app::IconInformation, app::ButtonsOk, QString());
}

// SetJoinForm hands the dialog a callback that renews this window's rates caption.
void fPreFace::editRates()
{
    fCurrency dialog(m_workspace.session(), this);
    dialog.SetJoinForm([this] { SetCurrency(); });
    dialog.exec();
}

void fPreFace::keyPressEvent(QKeyEvent *event)
{
    // Enter is OK wherever the focus is, except on the buttons that do something else.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Focus on OK falls to the last branch, so Enter there also runs ok().
        QWidget *f = focusWidget();
        if (f == m_cCancel)
            close();
        else if (f == m_cDir)
            chooseFile();
        else if (f == m_cOrderList)
            chooseOrders();
        else
            ok();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Double clicks on the two line edits are consumed (true), so the edit does not also handle them;
// every other event passes on.
bool fPreFace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tFileName && event->type() == QEvent::MouseButtonDblClick) {
        chooseFile();
        return true;
    }
    if (watched == m_tOrderList && event->type() == QEvent::MouseButtonDblClick) {
        chooseOrders();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// StoreRatesIfChanged runs first for every section, so rates are stored even when the designer
// check then stops. A std::exception from any step shows its text and leaves the window open. The
// design section continues into ApplySectionFlags like the other non-exchange sections; the
// exchange section returns early and the window stays.
void fPreFace::ok()
{
    try {
        StoreRatesIfChanged(m_workspace.database(), m_workspace.session());
        const int section = m_cSide->currentIndex();
        if (section == SectionDesign) {
            const int row = m_lst->currentRow();
            if (row < 0) {
                m_lst->setFocus();
                app::ShowMsg(QStringLiteral("Необходимо выбрать дизайнера"), app::IconExclamation,
                             app::ButtonsOk, windowTitle());
                return;
            }
            // Both values are read back from the widgets: the row's text and its UserRole int.
            const ListItem designer{m_lst->item(row)->text(), m_lst->item(row)->data(Qt::UserRole).toInt()};
            const int p = m_cPrice->currentIndex();
            const ListItem price{m_cPrice->itemText(p), m_cPrice->itemData(p).toInt()};
            // p is -1 when cPrice has no current item, and then no price is passed.
            ApplyDesignChoice(m_workspace.database(), m_workspace.session(), &designer,
                              p >= 0 ? &price : nullptr, m_proposed);
        }
        if (section == SectionExchange) {
            const int action = m_cbImpExp->currentIndex();
            // Action 0 with an export runner gets the kept order numbers and the typed file name;
            // any other action, or action 0 without that runner, goes to the general runner, and
            // with neither a message names the action.
            if (action == 0 && m_export1C) {
                m_export1C(m_orderNrs, m_tFileName->text());
            } else if (m_runAction) {
                m_runAction(action, this);
            } else {
                app::ShowMsg(QStringLiteral("Действие «%1» пока недоступно в этой версии программы.")
                                 .arg(m_cbImpExp->currentText()),
                             app::IconInformation, app::ButtonsOk, windowTitle());
            }
            return;
        }
        ApplySectionFlags(m_workspace.session(), section);
    } catch (const std::exception &e) {
        app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk, windowTitle());
        return;
    }
    // The window is hidden before the callback runs and closed only after it returns.
    hide();
    if (m_enterSection) m_enterSection();
    close();
}

} // namespace orders
