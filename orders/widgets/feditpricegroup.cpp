/*
 * Edits one price list: its name, an invisible flag, an optional base list chosen in a combo box,
 * and four section percentages shown only while a base is chosen. SetEdit loads a stored record
 * into the controls; ok checks the name, stores the record through the joined DoneOfEditName or
 * StorePriceGroup, then stores the percentages and keeps the returned number. recalculate asks
 * first, turns the percentages into factors for CalcPrices and then runs ok. m_busy is raised
 * around message boxes, stores and the recalculation so the loss of activation they cause does not
 * reject the dialog.
 */
#include "feditpricegroup.h"

#include "button.h"
#include "digit.h"
#include "utilities.h"
#include "workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace orders
{

namespace
{

// Builds the style-3 button each action of this dialog uses, at least 90 by 26 pixels; the
// recalculation button is widened afterwards.
Button *dialogButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new Button(parent);
    b->setObjectName(name);
    b->setCaption(caption);
    b->setStyle(3);
    b->setMinimumSize(90, 26);
    return b;
}

} // namespace

fEditPriceGroup::fEditPriceGroup(scene::Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("fEditPriceGroup"));
    setWindowTitle(QStringLiteral("Новый прайс-лист"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto *main = new QVBoxLayout(this);

    auto *nameRow = new QHBoxLayout;
    auto *nameLabel = new QLabel(QStringLiteral("Наименование"), this);
    m_tName = new QLineEdit(this);
    m_tName->setObjectName(QStringLiteral("tName"));
    m_tName->setMaxLength(70);
    m_tName->setMinimumWidth(320);
    nameLabel->setBuddy(m_tName);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_tName, 1);
    main->addLayout(nameRow);

    m_cDeleted = new QCheckBox(QStringLiteral("Невидим в списке"), this);
    m_cDeleted->setObjectName(QStringLiteral("cDeleted"));
    main->addWidget(m_cDeleted);

    m_frBase = new QGroupBox(QStringLiteral(" На основании прайс-листа "), this);
    auto *baseBox = new QVBoxLayout(m_frBase);
    m_cbPGroup = new QComboBox(m_frBase);
    m_cbPGroup->setObjectName(QStringLiteral("cbPGroup"));
    baseBox->addWidget(m_cbPGroup);

    m_frProc = new QGroupBox(QStringLiteral(" Проценты по разделам "), m_frBase);
    m_frProc->setObjectName(QStringLiteral("frProc"));
    auto *grid = new QGridLayout(m_frProc);
    const char *labels[] = {"Мебель", "Техника", "Фурнитура", "Столешницы"};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(QString::fromUtf8(labels[i]), m_frProc);
        m_dProc[i] = new Digit(m_frProc);
        m_dProc[i]->setObjectName(QStringLiteral("dProc%1").arg(i));
        m_dProc[i]->setDecimalPart(0);
        m_dProc[i]->setMaxLength(3);
        m_dProc[i]->setCantMinus(true);
        // Each section starts at 100 percent, a factor of 1, with at most three digits and no
        // minus, so 0 to 999.
        m_dProc[i]->setValue(100);
        label->setBuddy(m_dProc[i]);
        grid->addWidget(label, 0, i);
        grid->addWidget(m_dProc[i], 1, i);
    }
    baseBox->addWidget(m_frProc);
    m_fbCalcPric = dialogButton(QStringLiteral("fbCalcPric"), QStringLiteral("Пересчитать цены"), m_frBase);
    m_fbCalcPric->setMinimumSize(150, 26);
    baseBox->addWidget(m_fbCalcPric, 0, Qt::AlignLeft);
    main->addWidget(m_frBase);

    m_cOK = dialogButton(QStringLiteral("cOK"), QStringLiteral(" OK"), this);
    m_cCancel = dialogButton(QStringLiteral("cCancel"), QStringLiteral("Отмена"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cOK);
    buttons->addWidget(m_cCancel);
    main->addLayout(buttons);

    fillBaseLists();
    baseChanged();
    connect(m_cbPGroup, &QComboBox::currentIndexChanged, this, &fEditPriceGroup::baseChanged);
    connect(m_cOK, &Button::clicked, this, &fEditPriceGroup::ok);
    connect(m_cCancel, &Button::clicked, this, &QDialog::reject);
    connect(m_fbCalcPric, &Button::clicked, this, &fEditPriceGroup::recalculate);
}

void fEditPriceGroup::fillBaseLists()
{
    // Blocked so that clearing and refilling does not call baseChanged midway; callers call it
    // themselves afterwards.
    QSignalBlocker block(m_cbPGroup);
    m_cbPGroup->clear();
    // The "-" entry carries 0, which record stores as BaseNr for a list with no base.
    m_cbPGroup->addItem(QStringLiteral("-"), 0);
    for (const ListItem &item : OtherPriceLists(m_workspace.database(), m_nr))
        m_cbPGroup->addItem(item.text, item.data);
    m_cbPGroup->setCurrentIndex(0);
}

void fEditPriceGroup::SetEdit(int nr)
{
    const std::optional<PriceGroupRec> rec = LoadPriceGroup(m_workspace.database(), nr);
    if (!rec) return;
    m_nr = nr;
    setWindowTitle(QStringLiteral("Редактирование прайс-листа: ") + rec->Name);
    m_tName->setText(rec->Name);
    m_cDeleted->setChecked(rec->Deleted);
    // A stored record without percentages shows 100 in every section.
    const std::array<int, 4> p = rec->Percents.value_or(std::array<int, 4>{100, 100, 100, 100});
    for (int i = 0; i < 4; ++i)
        m_dProc[i]->setValue(p[size_t(i)]);
    // Refilled only after m_nr is set, since the other price lists are queried with this list's
    // number; a BaseNr not found in the combo leaves "-" selected.
    fillBaseLists();
    if (rec->BaseNr != 0) {
        const int at = m_cbPGroup->findData(rec->BaseNr);
        if (at >= 0) m_cbPGroup->setCurrentIndex(at);
    }
    baseChanged();
}

void fEditPriceGroup::baseChanged()
{
    // Any entry after "-" is a base list, which shows the percentages and the recalculation
    // button.
    const bool derived = m_cbPGroup->currentIndex() > 0;
    m_frProc->setVisible(derived);
    m_fbCalcPric->setVisible(derived);
}

std::array<int, 4> fEditPriceGroup::percents() const
{
    std::array<int, 4> p{};
    for (int i = 0; i < 4; ++i)
        p[size_t(i)] = int(m_dProc[i]->value());
    return p;
}

PriceGroupRec fEditPriceGroup::record() const
{
    PriceGroupRec r;
    r.Nr = m_nr;
    r.Name = m_tName->text();
    r.Deleted = m_cDeleted->isChecked();
    r.BaseNr = m_cbPGroup->currentData().toInt();
    // Percentages go into the record only while their frame is shown, that is while a base list is
    // chosen; otherwise Percents stays unset.
    if (!m_frProc->isHidden()) r.Percents = percents();
    return r;
}

void fEditPriceGroup::ok()
{
    if (m_tName->text().trimmed().isEmpty()) {
        m_busy = true;
        app::ShowMsg(QStringLiteral("Необходимо ввести наименование"), app::IconCritical, app::ButtonsOk,
                     windowTitle());
        m_busy = false;
        m_tName->setFocus();
        return;
    }
    const PriceGroupRec rec = record();
    m_busy = true;
    // A returned number of 0 or less counts as failure: the percentages are not stored and the
    // dialog stays open.
    const int nr = m_done ? m_done(rec) : StorePriceGroup(m_workspace.database(), rec);
    const bool stored = nr > 0 && StorePriceGroupPercents(m_workspace.database(), nr, rec.Percents);
    m_busy = false;
    if (!stored) return;
    // Kept so that number(), and with it Edit, returns the stored list's number.
    m_nr = nr;
    accept();
}

void fEditPriceGroup::recalculate()
{
    const QString name = m_tName->text();
    m_busy = true;
    // A list that was never stored has no number for CalcPrices to write into, so the user is told
    // to save it first.
    if (m_nr == 0) {
        app::ShowMsg(QStringLiteral("Перед выполнением этой операции необходимо сохранить прайс-лист ") +
                         name,
                     app::IconInformation);
        m_busy = false;
        return;
    }
    const QChar quote = QLatin1Char('"');
    const QString text = QStringLiteral("Вы действительно хотите пересчитать цены в ") + quote + name +
                         quote + QStringLiteral(" на основании ") + quote + m_cbPGroup->currentText() +
                         quote + QStringLiteral("?") + QLatin1Char('\n') +
                         QStringLiteral("!!!   Введенные вручную в этом прайс-листе значения будут потеряны");
    // Only the first button, Yes, goes on; No and Cancel both return before any price is
    // recalculated.
    if (app::ShowMsg(text, app::IconQuestion, app::ButtonsYesNoCancel) != app::ResultFirst) {
        m_busy = false;
        return;
    }
    const std::array<int, 4> p = percents();
    // Each percent becomes a factor: 115 gives 1.15, 100 keeps the base price, 90 gives 0.9.
    const std::array<double, 4> factors{p[0] / 100.0, p[1] / 100.0, p[2] / 100.0, p[3] / 100.0};
    const CalcResult result = CalcPrices(m_workspace, m_cbPGroup->currentData().toInt(), m_nr, factors);
    m_busy = false;
    if (result == CalcResult::Failed) return;
    // After a recalculation that did not fail, ok stores name, flag, base and percentages and
    // closes the dialog.
    ok();
}

int fEditPriceGroup::Edit(scene::Workspace &workspace, QWidget *parent, int nr, DoneOfEditName done)
{
    fEditPriceGroup dialog(workspace, parent);
    dialog.JoinForm(std::move(done));
    dialog.SetEdit(nr);
    // JoinForm is set before SetEdit, and a number SetEdit cannot load opens the dialog as a new
    // list.
    return dialog.exec() == QDialog::Accepted ? dialog.number() : 0;
}

void fEditPriceGroup::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Losing the focus closes the dialog, unless a message box or the recalculation holds it.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() &&
        !app::MsgBoxActive() && !m_busy)
        QTimer::singleShot(0, this, [this] {
            // The same test is repeated after pending events run, so the dialog is rejected only
            // if it is still inactive and nothing holds it.
            if (isVisible() && !isActiveWindow() && !app::MsgBoxActive() && !m_busy) reject();
        });
}

void fEditPriceGroup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (focusWidget() == m_cCancel)
            reject();
        else if (focusWidget() == m_fbCalcPric)
            recalculate();
        else
            ok();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace orders
