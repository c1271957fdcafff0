/*
 * Implements the window that moves one catalogue object to another group and type. ShowFor records
 * the object and builds the tree once, on first use. Each click goes through ClickNode, which asks
 * the GroupChooser what the click means, expands or toggles the node to match, and enables OK as
 * the chooser allows. Accept turns the current node into a group and type, moves the object in the
 * database, hides the window, and emits objectMoved only when the move succeeded.
 */
#include "fsetupcgroup.h"

#include "button.h"
#include "dberror.h"
#include "utilities.h"
#include "workspace.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTreeView>
#include <QVBoxLayout>

fSetupCGroup::fSetupCGroup(scene::Workspace &workspace, QWidget *parent)
    : QWidget(parent, Qt::Window), m_workspace(workspace), m_chooser(workspace.database())
{
    setObjectName(QStringLiteral("fSetupCGroup"));
    setWindowTitle(QStringLiteral("Перемещение в группу"));
    Tv = new QTreeView(this);
    Tv->setObjectName(QStringLiteral("Tv"));
    Tv->setModel(m_chooser.model());
    Tv->setHeaderHidden(true);
    Tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tv->setExpandsOnDoubleClick(false);
    cOK = new Button(QStringLiteral(" OK"), this);
    cOK->setObjectName(QStringLiteral("cOK"));
    cCancel = new Button(QStringLiteral("Отмена"), this);
    cCancel->setObjectName(QStringLiteral("cCancel"));
    for (Button *b : {cOK, cCancel})
        b->setMinimumSize(90, 28);
    cOK->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addWidget(Tv, 1);
    top->addLayout(buttons);
    resize(340, 420);

    connect(Tv, &QTreeView::clicked, this,
            [this](const QModelIndex &i) { ClickNode(m_chooser.model()->keyOf(i)); });
    connect(Tv, &QTreeView::doubleClicked, this, [this](const QModelIndex &i) {
        // A double click accepts only on keys starting with 't', and only while OK is enabled.
        if (m_chooser.model()->keyOf(i).startsWith(QLatin1Char('t')) && cOK->isEnabled()) Accept();
    });
    connect(cOK, &Button::clicked, this, &fSetupCGroup::Accept);
    connect(cCancel, &Button::clicked, this, &QWidget::hide);
}

// OK stays disabled until a click gives the chooser a selection; the types parent is opened at
// once.
void fSetupCGroup::LoadTree()
{
    m_loaded = true;
    setUpdatesEnabled(false);
    m_chooser.LoadTree();
    Tv->expand(m_chooser.model()->indexOfKey(m_chooser.typesParent()));
    setUpdatesEnabled(true);
    cOK->setEnabled(false);
}

void fSetupCGroup::ShowFor(std::int32_t objectNr)
{
    m_objectNr = objectNr;
    if (!m_loaded) LoadTree();
    show();
    raise();
    activateWindow();
}

void fSetupCGroup::ClickNode(const QString &key)
{
    const QModelIndex i = m_chooser.model()->indexOfKey(key);
    switch (m_chooser.ClickNode(key)) {
    case catalogue::GroupChooser::Click::MovedTypes:
        Tv->expand(i);
        break;
    case catalogue::GroupChooser::Click::Toggle:
        Tv->setExpanded(i, !Tv->isExpanded(i));
        break;
    default:
        break;
    }
    // The clicked node becomes current because Accept reads the selection from the current index.
    if (i.isValid()) Tv->setCurrentIndex(i);
    cOK->setEnabled(m_chooser.okEnabled());
}

void fSetupCGroup::Accept()
{
    // Nothing happens when the chooser refuses the current node.
    int group = 0, type = 0;
    if (!m_chooser.okEnabled() ||
        !m_chooser.Selection(m_chooser.model()->keyOf(Tv->currentIndex()), group, type))
        return;
    bool moved = false;
    try {
        moved = catalogue::GroupChooser::MoveObjectToGroup(m_workspace.database(), m_objectNr, group, type);
    } catch (const db::DbError &e) {
        // On a database error the message is shown, the window still hides, and no signal is sent.
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk,
                     QStringLiteral("Ошибка UpdateTable object"));
    }
    hide();
    if (moved) emit objectMoved(int(m_objectNr), group, type);
}

bool fSetupCGroup::event(QEvent *e)
{
    // While a message box is up, losing the focus to it does not hide the window.
    if (e->type() == QEvent::WindowDeactivate && isVisible() && !app::MsgBoxActive()) hide();
    return QWidget::event(e);
}

void fSetupCGroup::closeEvent(QCloseEvent *e)
{
    e->ignore();
    hide();
}

void fSetupCGroup::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(e);
}
