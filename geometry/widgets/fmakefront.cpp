/*
 * Builds the front dialog's widgets and carries a geometry::FrontDialogFields value between them
 * and the geometry core. SetNew or SetEdit fill the widgets through showFields, which also drops
 * the last result. The three checkboxes switch their groups on and off through enableParts. On OK,
 * fields() is passed to MakeFrontFromDialog together with the record, the insertion point, the
 * handle kinds and the suite parameters. On success the dialog emits frontDone, and also
 * placeNewFront when the result asks for placing, then accepts; on failure it stays open.
 */
#include "fmakefront.h"

#include "button.h"
#include "digit.h"
#include "modelheader.h"
#include "utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

fMakeFront::fMakeFront(scene::Scene &scene, QWidget *parent) : QDialog(parent), m_scene(scene)
{
    setObjectName(QStringLiteral("fMakeFront"));
    setWindowTitle(QStringLiteral("Фасад"));
    setModal(true);

    // Every size field takes one decimal and refuses a minus sign.
    auto digit = [this](const QString &name) {
        auto *d = new Digit(this);
        d->setObjectName(name);
        d->setDecimalPart(1);
        d->setCantMinus(true);
        return d;
    };
    auto combo = [this](const QString &name, const QStringList &items) {
        auto *c = new QComboBox(this);
        c->setObjectName(name);
        c->addItems(items);
        return c;
    };

    frSizes = new QGroupBox(QStringLiteral(" Габариты "), this);
    dHeight = digit(QStringLiteral("dHeight"));
    dWidth = digit(QStringLiteral("dWidth"));
    dDepth = digit(QStringLiteral("dDepth"));
    auto *sizes = new QFormLayout(frSizes);
    sizes->addRow(QStringLiteral("Высота"), dHeight);
    sizes->addRow(QStringLiteral("Ширина"), dWidth);
    sizes->addRow(QStringLiteral("Толщина"), dDepth);

    cbRounded = new QCheckBox(QStringLiteral("Закругленный "), this);
    cbRounded->setObjectName(QStringLiteral("cbRounded"));
    frRounded = new QGroupBox(this);
    frRounded->setObjectName(QStringLiteral("frRounded"));
    dRadius = digit(QStringLiteral("dRadius"));
    fb2PiR = new Button(QStringLiteral("Рассчитать ширину"), frRounded);
    fb2PiR->setObjectName(QStringLiteral("fb2PiR"));
    fb2PiR->setToolTip(QStringLiteral("Рассчитать ширину фасада по формуле 2*pi*r/4 (четверть окружности)"));
    fb2PiR->setMinimumSize(140, 24);
    auto *rounded = new QHBoxLayout(frRounded);
    rounded->addWidget(new QLabel(QStringLiteral("Радиус кривизны"), frRounded));
    rounded->addWidget(dRadius);
    rounded->addWidget(fb2PiR);

    cInsert = new QCheckBox(QStringLiteral("Вставка"), this);
    cInsert->setObjectName(QStringLiteral("cInsert"));
    cbInsert = combo(QStringLiteral("cbInsert"), geometry::FrontInsertNames());
    cbUnsizableByWidth =
        new QCheckBox(QStringLiteral("Ширина меняется на ту же величину, что и у всего шкафа"), this);
    cbUnsizableByWidth->setObjectName(QStringLiteral("cbUnsizableByWidth"));

    cDHand = new QCheckBox(QStringLiteral("Ручка"), this);
    cDHand->setObjectName(QStringLiteral("cDHand"));
    // The list starts empty and is filled from the scene's handle kinds at the end of the
    // constructor, each row carrying its kind's Nr as data.
    cbDHType = combo(QStringLiteral("cbDHType"), {});
    cpH = combo(QStringLiteral("cpH"), geometry::HandlePosHNames());
    cpV = combo(QStringLiteral("cpV"), geometry::HandlePosVNames());
    cbO = combo(QStringLiteral("cbO"), geometry::HandleOrientationNames());
    auto *handle = new QFormLayout;
    handle->addRow(QStringLiteral("Тип:"), cbDHType);
    handle->addRow(QString(), cpH);
    handle->addRow(QString(), cpV);
    handle->addRow(QStringLiteral("Ориентация:"), cbO);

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

    auto *insert = new QHBoxLayout;
    insert->addWidget(cInsert);
    insert->addWidget(cbInsert, 1);
    auto *top = new QVBoxLayout(this);
    top->addWidget(frSizes);
    top->addWidget(cbRounded);
    top->addWidget(frRounded);
    top->addLayout(insert);
    top->addWidget(cbUnsizableByWidth);
    top->addWidget(cDHand);
    top->addLayout(handle);
    top->addLayout(buttons);

    // All three toggles go to one slot that rereads every checkbox, so the enabling never depends
    // on which box changed.
    connect(cbRounded, &QCheckBox::toggled, this, &fMakeFront::enableParts);
    connect(cInsert, &QCheckBox::toggled, this, &fMakeFront::enableParts);
    connect(cDHand, &QCheckBox::toggled, this, &fMakeFront::enableParts);
    connect(fb2PiR, &Button::clicked, this, &fMakeFront::on2PiR);
    connect(cOK, &Button::clicked, this, &fMakeFront::onOK);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);

    // The combo's rows follow this vector's order, so a handle index in the fields names the same
    // kind in the combo and in m_kinds, which SetEdit and onOK pass to the core.
    m_kinds = geometry::LoadHandleKinds(m_scene);
    for (const geometry::HandleKind &k : m_kinds)
        cbDHType->addItem(k.Name, k.Nr);
    // Shows the defaults for a new front at point (0, 0), so the window is filled even before the
    // caller's own SetNew or SetEdit.
    SetNew(0, 0);
}

void fMakeFront::SetNew(double pointX, double pointY)
{
    // A record of -1 marks a new front; onOK hands it to the core as the record.
    m_record = -1;
    m_pointX = pointX;
    m_pointY = pointY;
    showFields(geometry::FrontDialogFields{});
}

void fMakeFront::SetEdit(int record)
{
    m_record = record;
    showFields(geometry::FieldsFromFront(m_scene, record, m_kinds));
}

void fMakeFront::showFields(const geometry::FrontDialogFields &f)
{
    // A result from an earlier OK is dropped, so result() never describes fields that are no
    // longer shown.
    m_result = {};
    dHeight->setText(f.height);
    dWidth->setText(f.width);
    dDepth->setText(f.depth);
    cbRounded->setChecked(f.rounded);
    dRadius->setText(f.radius);
    cInsert->setChecked(f.insert);
    cbInsert->setCurrentIndex(f.insertIndex);
    cbUnsizableByWidth->setChecked(f.unsizableByWidth);
    cDHand->setChecked(f.handle);
    // The index is clamped into the list: with 3 kinds a stored index of 5 selects row 2; with no
    // kinds the combo gets -1 and shows nothing.
    cbDHType->setCurrentIndex(cbDHType->count() > 0 ? std::clamp(f.handleKindIndex, 0, cbDHType->count() - 1)
                                                    : -1);
    cpH->setCurrentIndex(f.posH);
    cpV->setCurrentIndex(f.posV);
    cbO->setCurrentIndex(f.vertical ? 1 : 0);
    // Called directly because setChecked emits toggled only when the state actually changes.
    enableParts();
}

void fMakeFront::enableParts()
{
    frRounded->setEnabled(cbRounded->isChecked());
    cbInsert->setEnabled(cInsert->isChecked());
    for (QWidget *w : {static_cast<QWidget *>(cbDHType), static_cast<QWidget *>(cpH),
                       static_cast<QWidget *>(cpV), static_cast<QWidget *>(cbO)})
        w->setEnabled(cDHand->isChecked());
}

geometry::FrontDialogFields fMakeFront::fields() const
{
    geometry::FrontDialogFields f;
    f.height = dHeight->text();
    f.width = dWidth->text();
    f.depth = dDepth->text();
    f.rounded = cbRounded->isChecked();
    f.radius = dRadius->text();
    f.insert = cInsert->isChecked();
    // currentIndex is -1 on an empty combo; the fields never carry a negative index, so an empty
    // list reads as index 0.
    f.insertIndex = std::max(cbInsert->currentIndex(), 0);
    f.unsizableByWidth = cbUnsizableByWidth->isChecked();
    f.handle = cDHand->isChecked();
    f.handleKindIndex = std::max(cbDHType->currentIndex(), 0);
    f.posH = std::max(cpH->currentIndex(), 0);
    f.posV = std::max(cpV->currentIndex(), 0);
    // Row 1 means vertical and any other row horizontal, the same mapping showFields uses.
    f.vertical = cbO->currentIndex() == 1;
    return f;
}

void fMakeFront::on2PiR()
{
    // The width becomes a quarter circle of the typed radius, 2*pi*r/4; for example, a radius of
    // 40 gives about 62.8.
    dWidth->setValue(geometry::QuarterCircleWidthCm(geometry::ReadTypedNumber(dRadius->text())));
}

void fMakeFront::onOK()
{
    geometry::FrontDialogInput in;
    in.record = m_record;
    in.pointX = m_pointX;
    in.pointY = m_pointY;
    in.kinds = m_kinds;
    in.suite = m_scene.session().SuiteParams;
    m_result = geometry::MakeFrontFromDialog(m_scene, fields(), in);
    // A failure with an empty message shows nothing, and the dialog simply stays open.
    if (!m_result.ok) {
        if (!m_result.message.isEmpty()) {
            app::ShowMsg(m_result.message, app::IconCritical, app::ButtonsOk, windowTitle());
            // Focus goes back to the first size field so the user can correct the input.
            dHeight->setFocus();
        }
        return;
    }
    emit frontDone(m_result.front, m_result.handle);
    // The design window is asked to place the front only when the result says it is new.
    if (m_result.placeNew) emit placeNewFront(m_result.front);
    accept();
}
