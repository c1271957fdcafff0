/*
 * Order-choice dialog. The constructor lays out the ready-only checkbox, a multi-selection list
 * and the OK and Cancel buttons at a fixed size, and SetOrdNrs stores the caller's kept numbers
 * and shows the window. fill rebuilds the list from LoadOrdersForExport on every toggle of the
 * checkbox and selects the rows whose Nr is kept, so hand-made picks are lost on a toggle. ok
 * collects the selected rows in list order and passes their Nr values and their Num texts, joined
 * by ", ", to the handler before accepting. Cancel, Enter while Cancel has the focus, and losing
 * activation all reject without calling the handler.
 */
#include "flistorders2export.h"

#include "button.h"
#include "export1c.h"
#include "utilities.h"
#include "workspace.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace exchange
{

namespace
{
// The order's Num text is kept in this role beside its Nr in Qt::UserRole, so ok can hand both
// back without a second query.
constexpr int NumRole = Qt::UserRole + 1;

Button *makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new Button(parent);
    b->setObjectName(QLatin1String(name));
    b->setCaption(caption);
    b->setStyle(3);
    b->setMinimumSize(90, 26);
    return b;
}
} // namespace

fListOrders2Export::fListOrders2Export(scene::Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("fListOrders2Export"));
    setWindowTitle(QStringLiteral("Список заказов для экспорта"));
    // A fixed tool window: no minimise or maximise box, not in the task bar.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto *top = new QVBoxLayout(this);
    m_cbOnlyReady = new QCheckBox(QStringLiteral("Только со статусом \"Окончательный, к оплате\""), this);
    m_cbOnlyReady->setObjectName(QStringLiteral("cbOnlyReady"));
    m_cbOnlyReady->setChecked(true);
    top->addWidget(m_cbOnlyReady);
    m_lstOrders = new QListWidget(this);
    m_lstOrders->setObjectName(QStringLiteral("lstOrders"));
    m_lstOrders->setSelectionMode(QAbstractItemView::MultiSelection);
    m_lstOrders->setMinimumSize(360, 260);
    top->addWidget(m_lstOrders, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cOK = makeButton(this, "cOK", QStringLiteral(" OK"));
    m_cCancel = makeButton(this, "cCancel", QStringLiteral("Отмена"));
    buttons->addWidget(m_cOK);
    buttons->addWidget(m_cCancel);
    top->addLayout(buttons);
    // Fixed to the size the laid-out widgets ask for, taken after all of them are added.
    setFixedSize(sizeHint());

    // Ticking or unticking fills the list again from the kept numbers.
    connect(m_cbOnlyReady, &QCheckBox::toggled, this, [this] { fill(); });
    // A double click confirms the current choice, as OK does.
    connect(m_lstOrders, &QListWidget::itemDoubleClicked, this, [this] { ok(); });
    connect(m_cOK, &Button::clicked, this, &fListOrders2Export::ok);
    connect(m_cCancel, &Button::clicked, this, &QDialog::reject);
}

void fListOrders2Export::SetOrdNrs(const std::vector<qint32> &numbers, int count)
{
    m_kept.clear();
    // A negative count keeps nothing; otherwise at most count numbers are kept from the front,
    // e.g. count 5 with two numbers keeps both, and count 1 keeps the first only.
    if (count >= 0)
        m_kept.assign(numbers.begin(), numbers.begin() + std::min<size_t>(size_t(count), numbers.size()));
    // The list is complete before show, so showEvent can focus it at once.
    fill();
    show();
    activateWindow();
}

void fListOrders2Export::fill()
{
    m_lstOrders->clear();
    std::vector<ExportOrderEntry> entries;
    try {
        // A failed load is reported and leaves the list empty; the dialog still opens.
        entries = LoadOrdersForExport(m_workspace.database(), m_cbOnlyReady->isChecked());
    } catch (const std::exception &e) {
        app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk, windowTitle());
    }
    for (const ExportOrderEntry &e : entries) {
        auto *item = new QListWidgetItem(e.text, m_lstOrders);
        item->setData(Qt::UserRole, e.nr);
        item->setData(NumRole, e.num);
        // Picking never changes m_kept, so each fill restores this same kept choice.
        if (std::find(m_kept.begin(), m_kept.end(), e.nr) != m_kept.end()) item->setSelected(true);
    }
    // The last row becomes current without touching the selection, so the kept choice stays as it
    // was.
    if (m_lstOrders->count() > 0)
        m_lstOrders->setCurrentRow(m_lstOrders->count() - 1, QItemSelectionModel::NoUpdate);
}

void fListOrders2Export::ok()
{
    std::vector<qint32> chosen;
    QStringList nums;
    // Picked rows are collected in list order, not in the order they were clicked.
    for (int i = 0; i < m_lstOrders->count(); ++i) {
        const QListWidgetItem *item = m_lstOrders->item(i);
        if (!item->isSelected()) continue;
        chosen.push_back(item->data(Qt::UserRole).toInt());
        nums << item->data(NumRole).toString();
    }
    // With no handler set, OK still closes; with nothing picked, the handler gets an empty vector
    // and empty text.
    if (m_onChosen) m_onChosen(chosen, nums.join(QStringLiteral(", ")));
    accept();
}

void fListOrders2Export::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    // Centres the dialog over the parent's top-level window frame, else over the screen's
    // available area, else leaves the position as it is.
    const QRect area = over ? over->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid()) move(area.center() - rect().center());
    m_lstOrders->setFocus();
}

void fListOrders2Export::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Losing the focus closes the dialog without handing anything back, unless a message box took it.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && !app::MsgBoxActive())
        QTimer::singleShot(0, this, [this] {
            // Checked again on the next turn of the event loop, so the dialog stays open if
            // activation has come back or a message box has opened meanwhile.
            if (isVisible() && !isActiveWindow() && !app::MsgBoxActive()) reject();
        });
}

void fListOrders2Export::keyPressEvent(QKeyEvent *event)
{
    // The picture buttons are no default buttons: Enter is OK here, unless Cancel has the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (focusWidget() == m_cCancel)
            reject();
        else
            ok();
        // Returning here keeps QDialog's own Enter handling from running as well.
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace exchange
