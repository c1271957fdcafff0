/*
 * Lets the user choose a price list, the suites side with one product group or the free side, and
 * the object types to print, then writes a price-list document and opens it. The PriceListPrinter
 * supplies the price lists, the groups and, through rebuildTypes, the types of the chosen side and
 * group; changing either combo rebuilds the type list. print() gathers the types into a
 * PricePrintRequest, writes under the session's documents folder with a progress wait, and hands
 * the path to the injected opener. m_busy keeps the dialog from cancelling itself on deactivation
 * while the write pumps events.
 */
#include "fprintprices.h"

#include "button.h"
#include "progress.h"
#include "settings.h"
#include "utilities.h"
#include "workspace.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orders
{

namespace
{

Button *dialogButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new Button(parent);
    b->setObjectName(name);
    b->setCaption(caption);
    b->setStyle(3);
    b->setMinimumSize(90, 26);
    return b;
}

const QString kTitle = QStringLiteral("Печать прайс-листов");

} // namespace

fPrintPrices::fPrintPrices(scene::Workspace &workspace, QWidget *parent, DocumentOpener opener)
    : QDialog(parent), m_workspace(workspace), m_printer(PriceListPrinter(workspace.database())),
      m_opener(std::move(opener))
{
    setObjectName(QStringLiteral("fPrintPrices"));
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *main = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_cPrice = new QComboBox(this);
    m_cPrice->setObjectName(QStringLiteral("cPrice"));
    m_cPrice->setMinimumWidth(320);
    form->addRow(QStringLiteral("Прайс-лист"), m_cPrice);
    m_cbSide = new QComboBox(this);
    m_cbSide->setObjectName(QStringLiteral("cbSide"));
    m_cbSide->addItems(PriceSideNames());
    form->addRow(QStringLiteral("Раздел"), m_cbSide);
    m_cbSuite = new QComboBox(this);
    m_cbSuite->setObjectName(QStringLiteral("cbSuite"));
    m_suiteLabel = new QLabel(QStringLiteral("Гарнитур"), this);
    form->addRow(m_suiteLabel, m_cbSuite);
    main->addLayout(form);
    main->addWidget(new QLabel(QStringLiteral("Типы объектов"), this));
    m_lstType = new QListWidget(this);
    m_lstType->setObjectName(QStringLiteral("lstType"));
    m_lstType->setMinimumHeight(240);
    main->addWidget(m_lstType, 1);
    m_cOK = dialogButton(QStringLiteral("cOK"), QStringLiteral(" OK"), this);
    m_cCancel = dialogButton(QStringLiteral("cCancel"), QStringLiteral("Отмена"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cOK);
    buttons->addWidget(m_cCancel);
    main->addLayout(buttons);

    if (m_printer) {
        const std::vector<ListItem> lists = m_printer->priceLists();
        for (const ListItem &l : lists)
            m_cPrice->addItem(l.text, l.data);
        // max(0, …) falls back to the first price list when IndexOfData gives a negative index for
        // the default.
        m_cPrice->setCurrentIndex(std::max(0, IndexOfData(lists, m_printer->defaultPriceList())));
        for (const ListItem &g : m_printer->groups())
            m_cbSuite->addItem(g.text, g.data);
        // With no groups the suite combo has no current item, so rebuildTypes reads group 0 from
        // its empty data.
        m_cbSuite->setCurrentIndex(m_cbSuite->count() > 0 ? 0 : -1);
    }
    // Filled by hand before the connections, so the index changes above trigger no extra rebuilds.
    rebuildTypes();
    connect(m_cbSide, &QComboBox::currentIndexChanged, this, &fPrintPrices::rebuildTypes);
    connect(m_cbSuite, &QComboBox::currentIndexChanged, this, &fPrintPrices::rebuildTypes);
    connect(m_cOK, &Button::clicked, this, &fPrintPrices::ok);
    connect(m_cCancel, &Button::clicked, this, &QDialog::reject);
}

// Modal: returns once the dialog, which lives on the stack, has closed.
void fPrintPrices::Run(scene::Workspace &workspace, QWidget *parent)
{
    fPrintPrices dialog(workspace, parent);
    dialog.exec();
}

// currentIndexChanged fires, and rebuildTypes runs, only when the side was not already Suites.
void fPrintPrices::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every showing starts on the suites' objects.
    m_cbSide->setCurrentIndex(int(PriceSide::Suites));
}

// The check is repeated in a zero-delay timer, after pending events have run; if a message box or
// the write holds activation by then, or the dialog is active again, nothing happens.
void fPrintPrices::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Losing the focus cancels, unless a message box or the printing holds it.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() &&
        !app::MsgBoxActive() && !m_busy)
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !isActiveWindow() && !app::MsgBoxActive() && !m_busy) reject();
        });
}

void fPrintPrices::rebuildTypes()
{
    // Only the suites side uses a group; the free side always asks for group 0.
    const bool suites = m_cbSide->currentIndex() == int(PriceSide::Suites);
    m_cbSuite->setVisible(suites);
    m_suiteLabel->setVisible(suites);
    // Repaints stay off while the list is cleared and refilled, and come back on at the end.
    m_lstType->setUpdatesEnabled(false);
    m_lstType->clear();
    if (m_printer) {
        const int group = suites ? m_cbSuite->currentData().toInt() : 0;
        for (const PriceTypeItem &t :
             m_printer->typeList(suites ? PriceSide::Suites : PriceSide::Free, group)) {
            auto *item = new QListWidgetItem(t.text, m_lstType);
            item->setData(Qt::UserRole, t.type);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(t.checked ? Qt::Checked : Qt::Unchecked);
        }
    }
    if (m_lstType->count() > 0) m_lstType->setCurrentRow(0);
    m_lstType->setUpdatesEnabled(true);
}

// Reads back each row's text, the type id from UserRole and the check state, in list order.
std::vector<PriceTypeItem> fPrintPrices::items() const
{
    std::vector<PriceTypeItem> out;
    for (int i = 0; i < m_lstType->count(); ++i) {
        const QListWidgetItem *item = m_lstType->item(i);
        out.push_back({item->text(), item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked});
    }
    return out;
}

void fPrintPrices::print()
{
    PricePrintRequest request;
    request.items = items();
    // Without a checked type nothing is written and no message shows; ok() still closes the
    // dialog.
    if (!m_printer || std::none_of(request.items.begin(), request.items.end(),
                                   [](const PriceTypeItem &i) { return i.checked; }))
        return;
    request.priceList = m_cPrice->currentData().toInt();
    // For the free side group keeps the request's own default.
    if (m_cbSide->currentIndex() == int(PriceSide::Suites)) request.group = m_cbSuite->currentData().toInt();
    const QString path = QDir(DocumentsFolder(m_workspace.session().BasePath))
                             .filePath(PriceListFileName(m_cPrice->currentText()));

    // The dialog is re-enabled after the write, but m_busy stays set until after the opener,
    // which, like the error message, can take activation.
    m_busy = true;
    setEnabled(false);
    QString error;
    bool written = false;
    {
        app::WaitScope wait(m_workspace.reporter(), QStringLiteral("Выполняется формирование документа..."));
        // The callback gets the written share for setProc and pumps events so the wait display
        // repaints; the WaitScope ends at the closing brace, before the result is checked.
        written = m_printer->write(request, path, &error, [&wait](double share) {
            wait.setProc(share);
            app::processEvents();
        });
    }
    setEnabled(true);
    if (!written) {
        app::ShowMsg(error, app::IconCritical, app::ButtonsOk, kTitle);
        m_busy = false;
        return;
    }
    // lastDocument is set on every successful write, even if opening then fails.
    m_lastDocument = path;
    QString message;
    if (!m_opener(path, &message)) app::ShowMsg(message, app::IconInformation, app::ButtonsOk, kTitle);
    m_busy = false;
}

// The dialog is accepted whether or not print() wrote a document.
void fPrintPrices::ok()
{
    print();
    accept();
}

} // namespace orders
