/*
 * Builds a rectangular room from three Digit fields in centimetres and chooses the wall and floor
 * colours. Sizes are kept in tenths of a centimetre, so the fields show the stored defaults
 * divided by 10 and onOK multiplies by 10 again. A picked colour goes into both the dialog's copy
 * and the scene at once, and it shows the "*" button that stores the pair as defaults. onOK lets
 * ValidRoomSizes replace sizes out of range, reports them, sets the room height, calls
 * MakeRectRoom and emits roomMade. Cancel builds nothing, but picked colours already stand in the
 * scene.
 */
#include "fmakeroom.h"

#include "button.h"
#include "digit.h"
#include "room.h"
#include "roomdefaults.h"
#include "scene.h"
#include "utilities.h"
#include "wincolor.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace scene
{

QColor PickColor(const QColor &initial, QWidget *parent)
{
    // QColorDialog::getColor returns an invalid colour when the user cancels, and pick() takes
    // that as no change.
    return QColorDialog::getColor(initial, parent, QString(), QColorDialog::DontUseNativeDialog);
}

fMakeRoom::fMakeRoom(Scene &scene, QWidget *parent) : QDialog(parent), m_scene(scene)
{
    setObjectName(QStringLiteral("fMakeRoom"));
    setWindowTitle(QStringLiteral("Создание комнаты"));
    setModal(true);
    // Each field shows one decimal and refuses a minus sign.
    auto digit = [this](const char *name) {
        auto *d = new Digit(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setDecimalPart(1);
        d->setCantMinus(true);
        d->setMinimumWidth(90);
        return d;
    };
    dLen = digit("dLen");
    dWid = digit("dWid");
    dHei = digit("dHei");
    auto *sizes = new QGroupBox(QStringLiteral(" Габариты, см "), this);
    auto *g = new QGridLayout(sizes);
    g->addWidget(new QLabel(QStringLiteral("Длина"), sizes), 0, 0);
    g->addWidget(dLen, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Ширина"), sizes), 1, 0);
    g->addWidget(dWid, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Высота"), sizes), 2, 0);
    g->addWidget(dHei, 2, 1);

    auto *colors = new QGroupBox(QStringLiteral(" Цвета "), this);
    fbWallColor = new Button(QStringLiteral("Стены"), colors);
    fbWallColor->setObjectName(QStringLiteral("fbWallColor"));
    fbWallColor->setToolTip(QStringLiteral("Выбор цвета стен"));
    fbFloorColor = new Button(QStringLiteral("Пол"), colors);
    fbFloorColor->setObjectName(QStringLiteral("fbFloorColor"));
    fbFloorColor->setToolTip(QStringLiteral("Выбор цвета пола, подиумов"));
    fbDefaRoomColor = new Button(QStringLiteral("*"), colors);
    fbDefaRoomColor->setObjectName(QStringLiteral("fbDefaRoomColor"));
    fbDefaRoomColor->setToolTip(QStringLiteral("Сделать цветами по умолчанию"));
    fbDefaRoomColor->setFixedSize(22, 22);
    // The "*" button stays hidden until a colour is picked.
    fbDefaRoomColor->hide();
    for (Button *b : {fbWallColor, fbFloorColor})
        b->setMinimumSize(80, 28);
    auto *cl = new QHBoxLayout(colors);
    cl->addWidget(fbWallColor);
    cl->addWidget(fbFloorColor);
    cl->addWidget(fbDefaRoomColor);

    cOK = new Button(QStringLiteral(" OK"), this);
    cOK->setObjectName(QStringLiteral("cOK"));
    cCancel = new Button(QStringLiteral("Отмена"), this);
    cCancel->setObjectName(QStringLiteral("cCancel"));
    for (Button *b : {cOK, cCancel})
        b->setMinimumSize(90, 28);
    auto *bl = new QHBoxLayout;
    bl->addStretch();
    bl->addWidget(cOK);
    bl->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addWidget(sizes);
    top->addWidget(colors);
    top->addLayout(bl);

    // A stored length of 4000 shows as 400.0 cm.
    const RoomDefaults d = ReadRoomDefaults(m_scene);
    dLen->setValue(d.length / 10.0);
    dWid->setValue(d.width / 10.0);
    dHei->setValue(d.height / 10.0);
    m_wall = m_scene.WallColor;
    m_floor = m_scene.FloorColor;
    showColors();

    connect(fbWallColor, &Button::clicked, this, [this] { pick(true); });
    connect(fbFloorColor, &Button::clicked, this, [this] { pick(false); });
    connect(fbDefaRoomColor, &Button::clicked, this, [this] {
        // The button hides only when storing succeeded, so a failed store can be tried again.
        if (StoreRoomColorDefaults(m_scene, m_wall, m_floor)) fbDefaRoomColor->hide();
    });
    connect(cOK, &Button::clicked, this, &fMakeRoom::onOK);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

void fMakeRoom::showColors()
{
    fbWallColor->setBackColor(fromWinColor(m_wall));
    fbFloorColor->setBackColor(fromWinColor(m_floor));
}

void fMakeRoom::pick(bool wall)
{
    // While the colour dialog is up, this dialog is not the active window, and the flag keeps
    // changeEvent from rejecting it.
    m_picking = true;
    const QColor c = m_pickColor(fromWinColor(wall ? m_wall : m_floor), this);
    m_picking = false;
    // A cancelled pick changes nothing. Otherwise the colour is written to the scene as well, so a
    // later Cancel does not take it back.
    if (!c.isValid()) return;
    (wall ? m_wall : m_floor) = toWinColor(c);
    (wall ? m_scene.WallColor : m_scene.FloorColor) = toWinColor(c);
    showColors();
    fbDefaRoomColor->show();
}

void fMakeRoom::onOK()
{
    m_scene.WallColor = m_wall;
    m_scene.FloorColor = m_floor;
    // Centimetres become tenths and are rounded: 350.04 cm gives 3500.4, which becomes 3500. The
    // height stays a float.
    const int len = int(std::lround(dLen->value() * 10)), wid = int(std::lround(dWid->value() * 10));
    const float hei = float(dHei->value() * 10);
    // A height of 0 stands for the scene's current room height, as the comparison below shows.
    const RoomSizes s = ValidRoomSizes(len, wid, hei, m_scene.RoomHeight);
    // A size out of range is replaced rather than refused; the user is told what was used.
    QStringList replaced;
    auto cm = [](double mm) { return QString::number(mm / 10.0, 'f', 1); };
    // Entering 50 cm gives len 500. If ValidRoomSizes returns another length, the message names
    // 50.0 cm and the length it took.
    if (s.length != len)
        replaced
            << QStringLiteral("длина %1 см вне пределов 100–1500 см, взята %2 см").arg(cm(len), cm(s.length));
    if (s.width != wid)
        replaced
            << QStringLiteral("ширина %1 см вне пределов 100–1500 см, взята %2 см").arg(cm(wid), cm(s.width));
    // The height is compared with the value actually asked for, so a 0 that took the scene's
    // height is not reported unless that height was replaced.
    if (s.height != (hei == 0 ? m_scene.RoomHeight : hei))
        replaced << QStringLiteral("высота %1 см вне пределов 100–500 см, взята %2 см")
                        .arg(cm(hei == 0 ? m_scene.RoomHeight : hei), cm(s.height));
    // All replacements go into one message, shown before the room is built. MsgBoxActive keeps the
    // box from closing this dialog.
    if (!replaced.isEmpty())
        app::ShowMsg(QStringLiteral("Размеры комнаты исправлены: ") + replaced.join(QStringLiteral("; ")) +
                         QLatin1Char('.'),
                     app::IconInformation, app::ButtonsOk, windowTitle());
    // MakeRectRoom gets only length and width, so the height is put into the scene first.
    m_scene.RoomHeight = s.height;
    MakeRectRoom(m_scene, s.length, s.width);
    m_scene.OrderChanged = true;
    // roomMade is emitted before accept(), so its receivers run while the dialog is still open.
    emit roomMade();
    accept();
}

void fMakeRoom::keyPressEvent(QKeyEvent *e)
{
    // The picture buttons are no default buttons: Enter builds the room unless another button has
    // the focus.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter on Cancel rejects, Enter on a colour or "*" button clicks that button, and
        // anything else builds the room.
        if (focusWidget() == cCancel)
            reject();
        else if (auto *b = qobject_cast<Button *>(focusWidget()); b && b != cOK)
            emit b->clicked();
        else
            onOK();
        return;
    }
    QDialog::keyPressEvent(e);
}

void fMakeRoom::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // Losing the focus closes the dialog without change, but not while the colour dialog or a
    // message box is up.
    if (e->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && !m_picking &&
        !app::MsgBoxActive() && QApplication::activeWindow() != nullptr)
        reject();
}

} // namespace scene
