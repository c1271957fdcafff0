/*
 * Lets the user tick palettes for a list box owned by another window. SetEdit records the target
 * list, a group number and a callback. It then fills its own checkable list from the palettes the
 * database offers, ticking those whose numbers the target already holds. Accept rebuilds the
 * target from the ticked rows and then invokes the callback. Cancel, or the window losing
 * activation, leaves the target untouched.
 */
#include "feditpalettelist.h"

#include "button.h"
#include "dberror.h"
#include "materials.h"
#include "utilities.h"
#include "workspace.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

using namespace catalogue;

fEditPaletteList::fEditPaletteList(scene::Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("fEditPaletteList"));
    setWindowTitle(QStringLiteral("Группы материалов"));
    Lst = new QListWidget(this);
    Lst->setObjectName(QStringLiteral("Lst"));
    cOK = new Button(QStringLiteral(" OK"), this);
    cOK->setObjectName(QStringLiteral("cOK"));
    cCancel = new Button(QStringLiteral("Отмена"), this);
    cCancel->setObjectName(QStringLiteral("cCancel"));
    for (Button *b : {cOK, cCancel})
        b->setMinimumSize(90, 28);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addWidget(Lst, 1);
    top->addLayout(buttons);
    resize(300, 360);
    connect(cOK, &Button::clicked, this, &fEditPaletteList::Accept);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

void fEditPaletteList::SetEdit(QListWidget *list, int cupGroup, Lst2Mem lst2mem)
{
    m_target = list;
    m_cupGroup = cupGroup;
    m_lst2mem = std::move(lst2mem);
    // Glass mode depends only on the target's object name, compared case-insensitively; a null
    // list is never in glass mode.
    m_glass = list && list->objectName().contains(QStringLiteral("ass"), Qt::CaseInsensitive);
    setWindowTitle(m_glass ? QStringLiteral("Стекло") : QStringLiteral("Группы материалов"));
    // Example: target items numbered 3 and 7 with offered palettes 1, 3 and 5 give only 3 ticked;
    // 7, not offered, is dropped when OK rebuilds the target.
    std::vector<int> ticked;
    if (list)
        for (int i = 0; i < list->count(); ++i)
            ticked.push_back(list->item(i)->data(Qt::UserRole).toInt());
    // The list is cleared before the query, so on a database error it keeps only the rows added
    // before the failure.
    Lst->clear();
    try {
        for (const PaletteRec &p : OfferedPalettes(m_workspace.database(), m_glass)) {
            auto *item = new QListWidgetItem(p.Name, Lst);
            item->setData(Qt::UserRole, p.Nr);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(
                std::find(ticked.begin(), ticked.end(), p.Nr) != ticked.end() ? Qt::Checked : Qt::Unchecked);
        }
    } catch (const db::DbError &e) {
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk, windowTitle());
    }
}

void fEditPaletteList::Accept()
{
    // With no target the dialog still closes as accepted, but nothing is written and the callback
    // is not called.
    if (m_target) {
        m_target->clear();
        for (int i = 0; i < Lst->count(); ++i) {
            const QListWidgetItem *item = Lst->item(i);
            if (item->checkState() != Qt::Checked) continue;
            auto *copy = new QListWidgetItem(item->text(), m_target);
            copy->setData(Qt::UserRole, item->data(Qt::UserRole));
        }
        // The callback runs after the target holds the new rows, so it sees the final selection
        // together with the group number from SetEdit.
        if (m_lst2mem) m_lst2mem(m_target, m_cupGroup);
    }
    accept();
}

bool fEditPaletteList::event(QEvent *e)
{
    // Losing the focus closes the dialog without changes, as Cancel does.
    if (e->type() == QEvent::WindowDeactivate && isVisible() && !app::MsgBoxActive()) reject();
    return QDialog::event(e);
}
