/*
 * Asks for the height of a podium with a slider from 5 to 100 cm that starts at 30, and a label
 * shows the current value. However the dialog ends (OK, Cancel, Enter or losing activation), the
 * overridden done() runs. It passes the slider value to PodiumDrawer::EndMakePodium for the podium
 * given by setPodium and emits heightDone with that call's result. Cancel therefore still applies
 * the height.
 */
#include "fedithheight.h"

#include "button.h"
#include "room.h"
#include "utilities.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace scene
{

fEditHeight::fEditHeight(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fEditHeight"));
    setWindowTitle(QStringLiteral("высота подиума, см"));
    Sl = new QSlider(Qt::Horizontal, this);
    Sl->setObjectName(QStringLiteral("Sl"));
    Sl->setRange(MinCm, MaxCm);
    Sl->setValue(InitialCm);
    Sl->setMinimumWidth(200);
    // The slider gets its value before the valueChanged connection exists, so this text must match
    // InitialCm by hand.
    L = new QLabel(QStringLiteral("30"), this);
    L->setObjectName(QStringLiteral("L"));
    L->setMinimumWidth(30);
    cOK = new Button(QStringLiteral("OK"), this);
    cCancel = new Button(QStringLiteral("Отмена"), this);
    for (Button *b : {cOK, cCancel})
        b->setMinimumSize(80, 26);
    auto *row = new QHBoxLayout;
    row->addWidget(Sl);
    row->addWidget(L);
    auto *bl = new QHBoxLayout;
    bl->addStretch();
    bl->addWidget(cOK);
    bl->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(row);
    top->addLayout(bl);
    connect(Sl, &QSlider::valueChanged, this, [this](int v) { L->setText(QString::number(v)); });
    connect(cOK, &Button::clicked, this, &QDialog::accept);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

int fEditHeight::heightCm() const
{
    return Sl->value();
}

void fEditHeight::done(int r)
{
    // The flag lets the podium be finished and the signal be emitted once, even if done() is
    // reached again.
    if (!m_finished) {
        m_finished = true;
        // Without a scene, or with podium -1, EndMakePodium is not called and kept is false.
        const bool kept =
            m_scene && m_podium >= 0 && PodiumDrawer::EndMakePodium(*m_scene, m_podium, heightCm());
        emit heightDone(m_podium, kept);
    }
    QDialog::done(r);
}

void fEditHeight::keyPressEvent(QKeyEvent *e)
{
    // Enter takes the height on the slider, as OK does.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (focusWidget() == cCancel)
            reject();
        else
            accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void fEditHeight::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // Activating another window of the application rejects the dialog. A null active window means
    // the whole application lost focus, and a message box of its own is excluded, so in those
    // cases the dialog stays.
    if (e->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && !app::MsgBoxActive() &&
        QApplication::activeWindow() != nullptr)
        reject();
}

} // namespace scene
