/*
 * Edits copies of the wall and floor colours. Unlike fMakeRoom, a pick touches only the copies,
 * and the scene changes only on OK through SetRoomColors. The "*" button shows while no defaults
 * are stored or the copies differ from the remembered defaults. Storing the defaults updates that
 * memory, which hides the button. Cancel or losing activation to another window of the application
 * discards the picks.
 */
#include "fwallfloorcolor.h"

#include "button.h"
#include "fmakeroom.h"
#include "room.h"
#include "roomdefaults.h"
#include "scene.h"
#include "utilities.h"
#include "wincolor.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace scene
{

fWallFloorColor::fWallFloorColor(Scene &scene, QWidget *parent) : QDialog(parent), m_scene(scene)
{
    setObjectName(QStringLiteral("fWallFloorColor"));
    setWindowTitle(QStringLiteral(" Цвета стен и пола"));
    setModal(true);
    fbWallColor = new Button(QStringLiteral("Стены"), this);
    fbWallColor->setObjectName(QStringLiteral("fbWallColor"));
    fbWallColor->setToolTip(QStringLiteral("Выбор цвета стен"));
    fbFloorColor = new Button(QStringLiteral("Пол"), this);
    fbFloorColor->setObjectName(QStringLiteral("fbFloorColor"));
    fbFloorColor->setToolTip(QStringLiteral("Выбрать цвет пола, подиумов"));
    fbDefaRoomColor = new Button(QStringLiteral("*"), this);
    fbDefaRoomColor->setObjectName(QStringLiteral("fbDefaRoomColor"));
    fbDefaRoomColor->setToolTip(QStringLiteral("Сохранить как значения по умолчанию"));
    fbDefaRoomColor->setFixedSize(22, 22);
    for (Button *b : {fbWallColor, fbFloorColor})
        b->setMinimumSize(90, 30);
    cOK = new Button(QStringLiteral(" OK"), this);
    cCancel = new Button(QStringLiteral("Отмена"), this);
    for (Button *b : {cOK, cCancel})
        b->setMinimumSize(90, 28);
    auto *row = new QHBoxLayout;
    row->addWidget(fbWallColor);
    row->addWidget(fbFloorColor);
    row->addWidget(fbDefaRoomColor);
    auto *bl = new QHBoxLayout;
    bl->addStretch();
    bl->addWidget(cOK);
    bl->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(row);
    top->addLayout(bl);

    m_wall = m_scene.WallColor;
    m_floor = m_scene.FloorColor;
    // The defaults are read once. While haveColors is false, "*" shows even when the colours
    // match.
    const RoomDefaults d = ReadRoomDefaults(m_scene);
    m_haveDefaults = d.haveColors;
    m_defWall = d.wallColor;
    m_defFloor = d.floorColor;
    showColors();

    connect(fbWallColor, &Button::clicked, this, [this] { pick(true); });
    connect(fbFloorColor, &Button::clicked, this, [this] { pick(false); });
    connect(fbDefaRoomColor, &Button::clicked, this, [this] {
        // Only after a successful store do the remembered defaults follow the copies, so
        // showColors hides the button.
        if (StoreRoomColorDefaults(m_scene, m_wall, m_floor)) {
            m_haveDefaults = true;
            m_defWall = m_wall;
            m_defFloor = m_floor;
            showColors();
        }
    });
    connect(cOK, &Button::clicked, this, [this] {
        // The dialog closes either way. OrderChanged is set and colorsChanged emitted only when
        // SetRoomColors returns true.
        if (SetRoomColors(m_scene, m_wall, m_floor)) {
            m_scene.OrderChanged = true;
            emit colorsChanged();
        }
        accept();
    });
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

void fWallFloorColor::showColors()
{
    fbWallColor->setBackColor(fromWinColor(m_wall));
    fbFloorColor->setBackColor(fromWinColor(m_floor));
    // With stored defaults, picking a different wall colour shows the button, and picking the
    // default again hides it.
    fbDefaRoomColor->setVisible(!m_haveDefaults || m_wall != m_defWall || m_floor != m_defFloor);
}

void fWallFloorColor::pick(bool wall)
{
    // The flag stops changeEvent from rejecting while the colour dialog holds activation.
    m_picking = true;
    const QColor c = m_pickColor(fromWinColor(wall ? m_wall : m_floor), this);
    m_picking = false;
    if (!c.isValid()) return;
    (wall ? m_wall : m_floor) = toWinColor(c);
    showColors();
}

void fWallFloorColor::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // A null active window or an open message box keeps the dialog. Activating another window of
    // the application cancels it.
    if (e->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && !m_picking &&
        !app::MsgBoxActive() && QApplication::activeWindow() != nullptr)
        reject();
}

} // namespace scene
