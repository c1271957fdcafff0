/*
 * Tool window listing models from a list model over the workspace. LoadTree fills the list and
 * selects a row, and every change of current row updates a preview picture and a size caption. OK,
 * a double-click or Enter hide the window and emit modelChosen with the model number; the delete
 * button removes the current model. The window is hidden rather than closed. It also hides itself
 * when it loses activation, unless m_keepOpen is set or a message box is active.
 */
#include "fmodelstree.h"

#include "button.h"
#include "tilepainter.h"
#include "utilities.h"
#include "workspace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

fModelsTree::fModelsTree(scene::Workspace &workspace, QWidget *parent)
    : QWidget(parent, Qt::Window), m_workspace(workspace), m_models(workspace)
{
    setObjectName(QStringLiteral("fModelsTree"));
    setWindowTitle(QStringLiteral("Список макетов"));

    Lst = new QListView(this);
    Lst->setObjectName(QStringLiteral("Lst"));
    Lst->setModel(&m_models);
    Lst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lst->setSelectionMode(QAbstractItemView::SingleSelection);
    Pic = new QLabel(this);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setFixedSize(120, 120);
    Pic->setAlignment(Qt::AlignCenter);
    Pic->setFrameShape(QFrame::StyledPanel);
    lSize = new QLabel(this);
    lSize->setObjectName(QStringLiteral("lSize"));
    lSize->setAlignment(Qt::AlignHCenter);
    cOK = new Button(QStringLiteral(" OK"), this);
    cOK->setObjectName(QStringLiteral("cOK"));
    cCancel = new Button(QStringLiteral("Отмена"), this);
    cCancel->setObjectName(QStringLiteral("cCancel"));
    fbDelObject = new Button(QStringLiteral("Удалить макет"), this);
    fbDelObject->setObjectName(QStringLiteral("fbDelObject"));
    for (Button *b : {cOK, cCancel, fbDelObject})
        b->setMinimumSize(110, 28);

    auto *side = new QVBoxLayout;
    side->addWidget(Pic);
    side->addWidget(lSize);
    side->addStretch();
    side->addWidget(fbDelObject);
    side->addWidget(cOK);
    side->addWidget(cCancel);
    auto *top = new QHBoxLayout(this);
    top->addWidget(Lst, 1);
    top->addLayout(side);
    resize(420, 380);

    // The preview follows the current row, so moves by keyboard and by mouse both refresh it.
    connect(Lst->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &fModelsTree::showCurrent);
    connect(Lst, &QListView::doubleClicked, this, &fModelsTree::OpenCurrent);
    connect(cOK, &Button::clicked, this, &fModelsTree::OpenCurrent);
    connect(cCancel, &Button::clicked, this, &fModelsTree::onCancel);
    connect(fbDelObject, &Button::clicked, this, &fModelsTree::DeleteCurrent);
}

void fModelsTree::LoadTree(int number)
{
    Pic->clear();
    lSize->clear();
    // The list model's LoadTree returns the row to select; a row outside the list clears the
    // selection and the preview.
    const int row = m_models.LoadTree(number);
    setCurrentRow(row);
}

int fModelsTree::currentModel() const
{
    const auto *e = m_models.entry(Lst->currentIndex().row());
    // 0 means no model is current, and OpenCurrent treats it as nothing to open.
    return e ? e->nr : 0;
}

void fModelsTree::setCurrentRow(int row)
{
    if (row >= 0 && row < m_models.count())
        Lst->setCurrentIndex(m_models.index(row));
    else
        Lst->setCurrentIndex({});
    showCurrent();
}

void fModelsTree::showCurrent()
{
    const int row = Lst->currentIndex().row();
    const auto *e = m_models.entry(row);
    if (!e) {
        Pic->clear();
        lSize->clear();
        return;
    }
    const QString path = m_models.PicturePath(row);
    QPixmap pm;
    if (QFileInfo::exists(path)) pm.load(path);
    if (pm.isNull()) {
        // Without a loadable picture, a placeholder 8 pixels smaller than the label is drawn, for
        // example 112 by 112 for the 120 by 120 label, leaving room for the frame.
        QPixmap none(Pic->size() - QSize(8, 8));
        none.fill(Qt::white);
        QPainter p(&none);
        catalogue::PaintMissingPicture(p, none.rect());
        p.end();
        Pic->setPixmap(none);
    } else
        Pic->setPixmap(pm.width() > Pic->width() || pm.height() > Pic->height()
                           ? pm.scaled(Pic->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                           : pm);
    lSize->setText(e->sizeText);
}

void fModelsTree::OpenCurrent()
{
    const int nr = currentModel();
    if (nr == 0) return;
    // m_keepOpen stops the deactivation handler from acting while the window hides and the
    // receivers of modelChosen run.
    m_keepOpen = true;
    hide();
    // Processing events lets the hide take effect before the receivers open the model.
    QApplication::processEvents();
    emit modelChosen(nr);
    m_keepOpen = false;
}

void fModelsTree::DeleteCurrent()
{
    const int row = Lst->currentIndex().row();
    if (!m_models.entry(row)) return;
    m_keepOpen = true;
    // Marking a message box as active for the whole deletion keeps Cancel, Escape and deactivation
    // from hiding the window meanwhile.
    app::setMsgBoxActive(true);
    m_models.DeleteModel(row);
    app::setMsgBoxActive(false);
    m_keepOpen = false;
    // The current row may differ after the deletion, so the preview is redrawn.
    showCurrent();
}

void fModelsTree::onCancel()
{
    if (!app::MsgBoxActive()) hide();
}

bool fModelsTree::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::WindowActivate:
        // On each activation, focus returns to the list and the preview is refreshed, picking up
        // any picture changed while the window was inactive.
        Lst->setFocus();
        showCurrent();
        break;
    case QEvent::WindowDeactivate:
        if (isVisible() && !m_keepOpen && !app::MsgBoxActive()) hide();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void fModelsTree::closeEvent(QCloseEvent *e)
{
    // Closing only hides the window, so it and its list keep their state for the next showing.
    e->ignore();
    hide();
}

void fModelsTree::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        onCancel();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        OpenCurrent();
        return;
    }
    QWidget::keyPressEvent(e);
}
