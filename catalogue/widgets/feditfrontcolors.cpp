/*
 * Builds a window that draws one cabinet's facades on the Pic widget, lets a click pick a facade,
 * and edits that facade's front and insert materials through two material buttons that share one
 * palette picker. SetEdit collects the drawing from the scene and limits each button to the
 * suite's palettes. Select loads the chosen entry's materials into the buttons, and their
 * materialChanged signals write back into the selected entry and mark it changed. Accept passes
 * all entries to ApplyFrontColors and emits applied. Painting and clicks on Pic arrive through the
 * event filter, and the window closes itself when it loses activation while no palette or message
 * box is up.
 */
#include "feditfrontcolors.h"

#include "button.h"
#include "dberror.h"
#include "fpalette.h"
#include "materialbutton.h"
#include "scene.h"
#include "utilities.h"
#include "workspace.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace catalogue;

fEditFrontColors::fEditFrontColors(scene::Workspace &workspace, QWidget *parent)
    : QWidget(parent, Qt::Window), m_workspace(workspace)
{
    setObjectName(QStringLiteral("fEditFrontColors"));
    setWindowTitle(QStringLiteral("Редактирование цветов фасадов"));
    Pic = new QWidget(this);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setFixedSize(260, 260);
    // Pic has no paint or mouse handlers of its own, so installing this window as its filter
    // routes both into paintPicture and ClickAt.
    Pic->installEventFilter(this);
    frColors = new QGroupBox(QStringLiteral("Цвета"), this);
    frColors->setObjectName(QStringLiteral("frColors"));
    lFront = new QLabel(QStringLiteral("Фасад"), frColors);
    lInsert = new QLabel(QStringLiteral("Вставка"), frColors);
    // One picker serves both material buttons, so event() only has to ask this single object
    // whether a loss of activation came from picking a colour.
    m_picker = new fPalette(m_workspace, this);
    fbColor1 = new MaterialButton(m_workspace, frColors);
    fbColor1->setObjectName(QStringLiteral("fbColor1"));
    fbColor2 = new MaterialButton(m_workspace, frColors);
    fbColor2->setObjectName(QStringLiteral("fbColor2"));
    for (MaterialButton *b : {fbColor1, fbColor2})
        b->setPicker(m_picker);
    auto *grid = new QGridLayout(frColors);
    grid->addWidget(lFront, 0, 0);
    grid->addWidget(fbColor1, 0, 1);
    grid->addWidget(lInsert, 1, 0);
    grid->addWidget(fbColor2, 1, 1);
    grid->setRowStretch(2, 1);
    cOK = new Button(QStringLiteral(" OK"), this);
    cOK->setObjectName(QStringLiteral("cOK"));
    cCancel = new Button(QStringLiteral("Отмена"), this);
    cCancel->setObjectName(QStringLiteral("cCancel"));
    for (Button *b : {cOK, cCancel})
        b->setMinimumSize(90, 28);
    auto *body = new QHBoxLayout;
    body->addWidget(Pic);
    body->addWidget(frColors, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(body);
    top->addLayout(buttons);
    resize(600, 320);

    connect(fbColor1, &MaterialButton::materialChanged, this, [this](const MaterialColor &m) {
        // With no facade selected there is no entry to write into, since m_selected indexes
        // m_drawing.fronts directly.
        if (m_selected < 0) return;
        FrontColorEntry &e = m_drawing.fronts[size_t(m_selected)];
        e.front = m;
        // The flag records that the user changed this facade's material; Pic repaints here, while
        // the insert handler below does not repaint.
        e.frontChanged = true;
        Pic->update();
    });
    connect(fbColor2, &MaterialButton::materialChanged, this, [this](const MaterialColor &m) {
        if (m_selected < 0) return;
        FrontColorEntry &e = m_drawing.fronts[size_t(m_selected)];
        e.insert = m;
        e.insertChanged = true;
    });
    connect(cOK, &Button::clicked, this, &fEditFrontColors::Accept);
    connect(cCancel, &Button::clicked, this, &QWidget::close);
}

void fEditFrontColors::SetEdit(scene::Scene &scene, int nObj)
{
    m_scene = &scene;
    // The drawing is collected for Pic's size, and its corners are then hit-tested by ClickAt and
    // painted by paintPicture in Pic's own coordinates.
    m_drawing = CollectFrontColors(scene, nObj, Pic->size());
    // An nObj outside the scene's range falls back to suite 0 instead of indexing SceneObjs.
    const int suite = nObj >= 0 && nObj < scene.SceneCount() ? scene.SceneObjs[size_t(nObj)].Suite : 0;
    // A database error only shows a message, and the facades still load with whatever palettes the
    // buttons already had.
    try {
        fbColor1->setAllowedPalettes(SuitePalettes(m_workspace.database(), suite, QStringLiteral("f")));
        fbColor2->setAllowedPalettes(SuitePalettes(m_workspace.database(), suite, QStringLiteral("e")));
    } catch (const db::DbError &e) {
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk, windowTitle());
    }
    m_selected = -1;
    // The first facade is selected at once; an empty drawing selects -1, which hides both material
    // rows.
    Select(m_drawing.fronts.empty() ? -1 : 0);
}

void fEditFrontColors::ClickAt(QPoint pos)
{
    // A click that lands outside every facade gives an entry below 0 and leaves the current
    // selection as it is.
    const int entry = m_drawing.frontAt(pos);
    if (entry >= 0) Select(entry);
}

void fEditFrontColors::Select(int entry)
{
    // m_selected is updated before the buttons are filled, so any materialChanged they raise is
    // written to the new entry, not the previous one.
    m_selected = entry;
    const bool any = entry >= 0;
    const FrontColorEntry *e = any ? &m_drawing.fronts[size_t(entry)] : nullptr;
    fbColor1->setVisible(any);
    lFront->setVisible(any);
    // The insert row is shown only for a facade that has an insert; with nothing selected, both
    // rows are hidden.
    const bool insert = e && e->hasInsert;
    fbColor2->setVisible(insert);
    lInsert->setVisible(insert);
    if (e) {
        fbColor1->setMaterial(e->front);
        if (insert) fbColor2->setMaterial(e->insert);
    }
    Pic->update();
}

void fEditFrontColors::Accept()
{
    // Without an earlier SetEdit there is no scene to change, yet applied is still emitted and the
    // window still closes.
    if (m_scene) ApplyFrontColors(*m_scene, m_drawing.fronts);
    emit applied();
    close();
}

void fEditFrontColors::paintPicture()
{
    QPainter p(Pic);
    const QColor face = palette().color(QPalette::Button);
    p.fillRect(Pic->rect(), face);
    // The selected facade's bounding rectangle is filled with the button face lightened by 20,
    // before the lines and outlines are drawn over it.
    if (m_selected >= 0)
        p.fillRect(m_drawing.fronts[size_t(m_selected)].corners.boundingRect(),
                   ToQColor(LightenColor(FromQColor(face), 20)));
    p.setPen(palette().color(QPalette::WindowText));
    for (const QLineF &l : m_drawing.lines)
        p.drawLine(l);
    for (const FrontColorEntry &e : m_drawing.fronts)
        p.drawPolygon(e.corners);
}

bool fEditFrontColors::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == Pic) {
        if (e->type() == QEvent::Paint) {
            paintPicture();
            // Returning true keeps Pic from also handling the paint or press itself.
            return true;
        }
        if (e->type() == QEvent::MouseButtonPress) {
            ClickAt(static_cast<QMouseEvent *>(e)->position().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

bool fEditFrontColors::event(QEvent *e)
{
    // Loss of activation closes the window, except when it went to the palette picker or to a
    // message box.
    if (e->type() == QEvent::WindowDeactivate && isVisible() && !m_picker->paletteActive() &&
        !m_picker->isVisible() && !app::MsgBoxActive())
        close();
    return QWidget::event(e);
}
