/*
 * Edits one front design: its name, a cutter path of points held in a CutterPathModel, the ranges
 * of fixed point numbers, and the groove and insert parameters. SetNew or SetEdit fill the fields
 * through showFields. Points are added or changed through one reused fEditCutterPathCoord, whose
 * SetCts signal feeds the model, and model or field changes redraw the preview. onOK hands the
 * fields and points to AcceptFrontDesign, which either reports which part is wrong or succeeds,
 * after which DoneOfEditTableMaket is emitted with the resulting number.
 */
#include "feditfronthnd.h"

#include "button.h"
#include "cmakefront.h"
#include "digit.h"
#include "feditcutterpathcoord.h"
#include "frontdesignstore.h"
#include "modelheader.h"
#include "utilities.h"
#include "workspace.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace
{

// The front the preview shows the design on, mm.
constexpr double PreviewH = 700, PreviewW = 450;

} // namespace

fEditFrontHnd::fEditFrontHnd(scene::Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("fEditFrontHnd"));
    setWindowTitle(QStringLiteral("Новый дизайн фасадов"));
    setModal(true);

    // Each numeric field made here refuses a minus sign and has one decimal unless told otherwise;
    // the four point-number range fields pass 0.
    auto digit = [this](const QString &name, int decimals = 1) {
        auto *d = new Digit(this);
        d->setObjectName(name);
        d->setDecimalPart(decimals);
        d->setCantMinus(true);
        return d;
    };

    tName = new QLineEdit(this);
    tName->setObjectName(QStringLiteral("tName"));
    tName->setMaxLength(geometry::FrontDesignNameMaxLength);

    // The tab bar holds no pages of its own: onTab shows FrPath or frProp by index, so both group
    // boxes sit in the same layout with only one visible.
    tabs = new QTabBar(this);
    tabs->addTab(QStringLiteral("Путь фрезы"));
    tabs->addTab(QStringLiteral("Дополнительные параметры"));

    // ---- the cutter path
    FrPath = new QGroupBox(
        QStringLiteral(
            " Точки \"пути фрезы\" в левой верхней четверти поверхности фасада. порядок обхода - по часовой "
            "стрелке "),
        this);
    FrPath->setObjectName(QStringLiteral("FrPath"));
    m_model = new geometry::CutterPathModel(this);
    TDB = new QTableView(FrPath);
    TDB->setObjectName(QStringLiteral("TDB"));
    TDB->setModel(m_model);
    TDB->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDB->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place; points change only through the point dialog.
    TDB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDB->verticalHeader()->hide();
    TDB->horizontalHeader()->setStretchLastSection(true);
    fbNew = new Button(QStringLiteral("Новая точка"), FrPath);
    fbEdit = new Button(QStringLiteral("Редактировать"), FrPath);
    fbDel = new Button(QStringLiteral("Удалить"), FrPath);
    for (Button *b : {fbNew, fbEdit, fbDel})
        b->setMinimumSize(110, 26);
    Pic = new QLabel(FrPath);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setFixedSize(180, 260);
    Pic->setFrameShape(QFrame::Box);

    dFixHorVxsStart = digit(QStringLiteral("dFixHorVxsStart"), 0);
    dFixHorVxsEnd = digit(QStringLiteral("dFixHorVxsEnd"), 0);
    dFixVerVxsStart = digit(QStringLiteral("dFixVerVxsStart"), 0);
    dFixVerVxsEnd = digit(QStringLiteral("dFixVerVxsEnd"), 0);
    // These two range ends are not typed: the horizontal range starts at 1 (set in showFields) and
    // the vertical range ends at the last point (set in pathChanged).
    dFixHorVxsStart->setEnabled(false);
    dFixVerVxsEnd->setEnabled(false);
    auto *ranges = new QGroupBox(
        QStringLiteral(" Области номеров точек, неподвижных при изменении габаритов... "), FrPath);
    auto *hor = new QGroupBox(QStringLiteral(" По горизонтали "), ranges);
    auto *horL = new QHBoxLayout(hor);
    horL->addWidget(dFixHorVxsStart);
    horL->addWidget(new QLabel(QStringLiteral("..."), hor));
    horL->addWidget(dFixHorVxsEnd);
    auto *ver = new QGroupBox(QStringLiteral(" По вертикали "), ranges);
    auto *verL = new QHBoxLayout(ver);
    verL->addWidget(dFixVerVxsStart);
    verL->addWidget(new QLabel(QStringLiteral("..."), ver));
    verL->addWidget(dFixVerVxsEnd);
    auto *rangesL = new QHBoxLayout(ranges);
    rangesL->addWidget(hor);
    rangesL->addWidget(ver);

    auto *pointButtons = new QVBoxLayout;
    pointButtons->addWidget(fbNew);
    pointButtons->addWidget(fbEdit);
    pointButtons->addWidget(fbDel);
    pointButtons->addStretch();
    auto *pathTop = new QHBoxLayout;
    pathTop->addWidget(TDB, 1);
    pathTop->addLayout(pointButtons);
    pathTop->addWidget(Pic);
    auto *pathL = new QVBoxLayout(FrPath);
    pathL->addLayout(pathTop);
    pathL->addWidget(ranges);

    // ---- further parameters
    frProp = new QGroupBox(QStringLiteral(" Дополнительные параметры "), this);
    frProp->setObjectName(QStringLiteral("frProp"));
    cHaveFil = new QCheckBox(QStringLiteral("Наличие фигурной вставки"), frProp);
    cHaveFil->setObjectName(QStringLiteral("cHaveFil"));
    dTop = digit(QStringLiteral("dTop"));
    dLeft = digit(QStringLiteral("dLeft"));
    dHeightFil = digit(QStringLiteral("dHeightFil"));
    dCenterFil = digit(QStringLiteral("dCenterFil"));
    dHeightCenterFil = digit(QStringLiteral("dHeightCenterFil"));
    dDepthFil = digit(QStringLiteral("dDepthFil"));
    auto *dist = new QGroupBox(QStringLiteral(" Расстояния "), frProp);
    auto *distL = new QFormLayout(dist);
    distL->addRow(QStringLiteral("От верхнего края"), dTop);
    distL->addRow(QStringLiteral("От бокового края"), dLeft);
    distL->addRow(QStringLiteral("Ширина канавки"), dHeightFil);
    // The labels are kept so that onHaveFil can hide them together with their fields.
    m_centreLabels[0] = new QLabel(QStringLiteral("От канавки до вставки"), dist);
    m_centreLabels[1] = new QLabel(QStringLiteral("Ширина скоса вставки"), dist);
    distL->addRow(m_centreLabels[0], dCenterFil);
    distL->addRow(m_centreLabels[1], dHeightCenterFil);
    auto *depth = new QGroupBox(QStringLiteral(" Глубина "), frProp);
    auto *depthL = new QHBoxLayout(depth);
    depthL->addWidget(dDepthFil);
    auto *propL = new QVBoxLayout(frProp);
    propL->addWidget(cHaveFil);
    propL->addWidget(dist);
    propL->addWidget(depth);
    propL->addStretch();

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

    auto *nameL = new QFormLayout;
    nameL->addRow(QStringLiteral("Наименование"), tName);
    auto *top = new QVBoxLayout(this);
    top->addLayout(nameL);
    top->addWidget(tabs);
    top->addWidget(FrPath);
    top->addWidget(frProp);
    top->addLayout(buttons);

    // One point dialog serves every new or edited point, and its SetCts is routed to this dialog's
    // SetCts below.
    m_pointDialog = new fEditCutterPathCoord(this);

    connect(tabs, &QTabBar::currentChanged, this, &fEditFrontHnd::onTab);
    connect(cHaveFil, &QCheckBox::toggled, this, &fEditFrontHnd::onHaveFil);
    connect(fbNew, &Button::clicked, this, &fEditFrontHnd::onNew);
    connect(fbEdit, &Button::clicked, this, &fEditFrontHnd::onEdit);
    connect(fbDel, &Button::clicked, this, &fEditFrontHnd::onDel);
    connect(TDB, &QTableView::doubleClicked, this, &fEditFrontHnd::onEdit);
    connect(dDepthFil, &Digit::validate, this, &fEditFrontHnd::onDepthValidate);
    connect(m_model, &geometry::CutterPathModel::pathChanged, this, &fEditFrontHnd::pathChanged);
    // The two disabled range ends are left out: one stays at 1, and the other follows the path,
    // whose change already redraws.
    for (Digit *d :
         {dFixHorVxsEnd, dFixVerVxsStart, dTop, dLeft, dHeightFil, dCenterFil, dHeightCenterFil, dDepthFil})
        connect(d, &Digit::changed, this, &fEditFrontHnd::redrawPreview);
    connect(m_pointDialog, &fEditCutterPathCoord::SetCts, this, &fEditFrontHnd::SetCts);
    connect(cOK, &Button::clicked, this, &fEditFrontHnd::onOK);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);

    // Starts on the path tab with an empty design; SetEdit may replace it afterwards.
    onTab(0);
    SetNew();
}

void fEditFrontHnd::SetNew()
{
    // Number 0 marks a design not yet stored; onOK passes it on and keeps the number from the
    // result.
    m_nr = 0;
    showFields(geometry::FrontDesignFields{}, {});
}

bool fEditFrontHnd::SetEdit(int nr)
{
    std::optional<geometry::FrontDesign> d;
    // On a store exception or a missing record, the message is shown, false is returned, and the
    // fields stay as they were.
    try {
        d = geometry::FrontDesignStore::load(m_workspace.database(), nr);
    } catch (const std::exception &e) {
        app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk, windowTitle());
        return false;
    }
    if (!d) {
        app::ShowMsg(QStringLiteral("Не найдена обработка фасада #") + QString::number(nr), app::IconCritical,
                     app::ButtonsOk, windowTitle());
        return false;
    }
    // m_nr is set before showFields, so the redraw it triggers builds the design under this
    // number.
    m_nr = nr;
    showFields(geometry::FieldsFromDesign(*d), d->Path);
    return true;
}

void fEditFrontHnd::showFields(const geometry::FrontDesignFields &f,
                               const std::vector<geometry::PathPoint> &points)
{
    tName->setText(f.name);
    // Fields are written as text so that fields() reads them back unchanged; the horizontal start
    // is always 1.
    dFixHorVxsStart->setValue(1);
    dFixHorVxsEnd->setText(f.fixHorEnd);
    dFixVerVxsStart->setText(f.fixVerStart);
    cHaveFil->setChecked(f.haveFil);
    dTop->setText(f.dTop);
    dLeft->setText(f.dLeft);
    dHeightFil->setText(f.heightFil);
    dCenterFil->setText(f.centerFil);
    dHeightCenterFil->setText(f.heightCenterFil);
    dDepthFil->setText(f.depthFil);
    // Called directly because setChecked emits toggled only when the state changes; it sets the
    // insert rows' visibility and redraws.
    onHaveFil();
    m_model->setPoints(points);
    tabs->setCurrentIndex(0);
}

geometry::FrontDesignFields fEditFrontHnd::fields() const
{
    // Every field is taken as raw text, and parsing and checking are left to DesignFromFields and
    // AcceptFrontDesign.
    geometry::FrontDesignFields f;
    f.name = tName->text();
    f.fixHorEnd = dFixHorVxsEnd->text();
    f.fixVerStart = dFixVerVxsStart->text();
    f.haveFil = cHaveFil->isChecked();
    f.dTop = dTop->text();
    f.dLeft = dLeft->text();
    f.heightFil = dHeightFil->text();
    f.centerFil = dCenterFil->text();
    f.heightCenterFil = dHeightCenterFil->text();
    f.depthFil = dDepthFil->text();
    return f;
}

void fEditFrontHnd::onTab(int index)
{
    FrPath->setVisible(index == 0);
    frProp->setVisible(index == 1);
}

void fEditFrontHnd::onHaveFil()
{
    const bool on = cHaveFil->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(dCenterFil), static_cast<QWidget *>(dHeightCenterFil),
                       static_cast<QWidget *>(m_centreLabels[0]), static_cast<QWidget *>(m_centreLabels[1])})
        w->setVisible(on);
    redrawPreview();
}

int fEditFrontHnd::currentRow() const
{
    const QModelIndex i = TDB->currentIndex();
    // -1 when no row is current, which onNew treats as appending and onEdit and onDel as nothing
    // to do.
    return i.isValid() ? i.row() : -1;
}

void fEditFrontHnd::onNew()
{
    const int row = currentRow();
    // The proposed number follows the current row: with row 2 (shown as point 3) current it
    // proposes 4, and with none current and five points it proposes 6.
    m_pointDialog->SetNew(row >= 0 ? row + 2 : m_model->rowCount() + 1);
    m_pointDialog->open();
}

void fEditFrontHnd::onEdit()
{
    const int row = currentRow();
    if (row < 0 || row >= int(m_model->points().size())) return;
    const geometry::PathPoint &p = m_model->points()[size_t(row)];
    // Stored coordinates are divided by 10 for the dialog's cm, so an X of -125 is shown as -12.5.
    m_pointDialog->SetEdit(row, p.X / 10, p.Y / 10);
    m_pointDialog->open();
}

void fEditFrontHnd::onDel()
{
    const int row = currentRow();
    if (row < 0) return;
    // Only the first answer deletes the point.
    if (app::ShowMsg(QStringLiteral("Удалить точку № ") + QString::number(row + 1) + QStringLiteral("?"),
                     app::IconQuestion, app::ButtonsYesNo, windowTitle()) != app::ResultFirst)
        return;
    m_model->removePoint(row);
}

void fEditFrontHnd::SetCts(int number, double xCm, double yCm, bool edit, int row)
{
    // setPoint returns the row the point ended in; a negative result leaves the selection as it
    // was.
    const int at = m_model->setPoint(number, xCm, yCm, edit, row);
    if (at >= 0) TDB->setCurrentIndex(m_model->index(at, 0));
}

void fEditFrontHnd::onDepthValidate()
{
    // Runs on the field's validate signal: an empty message means the depth is acceptable,
    // otherwise the message is shown and the default depth restored.
    const QString msg = geometry::DepthFilMessage(geometry::ReadTypedNumber(dDepthFil->text()));
    if (msg.isEmpty()) return;
    app::ShowMsg(msg, app::IconCritical, app::ButtonsOk, windowTitle());
    dDepthFil->setValue(geometry::DefaultDepthFilCm);
}

void fEditFrontHnd::pathChanged()
{
    // The vertical range always ends at the last point, so its end follows the row count.
    dFixVerVxsEnd->setValue(m_model->rowCount());
    redrawPreview();
}

void fEditFrontHnd::redrawPreview()
{
    if (!Pic) return;
    // The picture is rebuilt at the label's current size on each call.
    m_preview = QImage(Pic->size(), QImage::Format_RGB32);
    m_preview.fill(Qt::white);
    geometry::FrontDesign d = geometry::DesignFromFields(fields(), m_model->points(), m_nr);
    d.Name = QStringLiteral("-"); // the preview does not wait for a name
    bool drawn = false;
    // Only a design that passes validation is drawn in full by cMakeFront, at scale 1 on the 700 ×
    // 450 front; otherwise, or when Draw returns false, the raw points are drawn below.
    if (geometry::ValidateFrontDesign(d).isEmpty()) {
        // The maker is given the design on screen instead of the stored one.
        geometry::cMakeFront maker([d](int) { return std::optional<geometry::FrontDesign>(d); });
        drawn = maker.Draw(m_preview, 1, false, PreviewH, PreviewW);
    }
    if (!drawn && !m_model->points().empty()) {
        // An unfinished path: the points as they stand, the quarter's corner at the upper left.
        const auto &pts = m_model->points();
        // Both bounds start at 0 so the origin stays in the frame. For example, points (-200,0),
        // (-200,300) and (0,300) give minX -200, maxY 300 and span 300; on the 180×260 label k =
        // 170/300 ≈ 0.567, so (-200,300) maps to (5,5) and (0,0) to about (118,175).
        double minX = 0, maxY = 0;
        for (const geometry::PathPoint &p : pts) {
            minX = std::min(minX, p.X);
            maxY = std::max(maxY, p.Y);
        }
        // A floor of 1 keeps k finite when every point sits at the origin, and one scale for both
        // axes keeps the shape's proportions.
        const double span = std::max({-minX, maxY, 1.0});
        const double k = (std::min(m_preview.width(), m_preview.height()) - 10) / span;
        QPainter painter(&m_preview);
        painter.setPen(QPen(Qt::black, 1));
        auto map = [&](const geometry::PathPoint &p) {
            return QPointF(5 + (p.X - minX) * k, 5 + (maxY - p.Y) * k);
        };
        // Only consecutive points are joined; the drawn path is not closed back to the first
        // point.
        for (size_t j = 0; j + 1 < pts.size(); ++j)
            painter.drawLine(map(pts[j]), map(pts[j + 1]));
        for (const geometry::PathPoint &p : pts)
            painter.drawEllipse(map(p), 2, 2);
    }
    Pic->setPixmap(QPixmap::fromImage(m_preview));
}

void fEditFrontHnd::onOK()
{
    // AcceptFrontDesign checks the design against the database; on failure its flags tell where to
    // send the user.
    const geometry::FrontDesignAccept r =
        geometry::AcceptFrontDesign(m_workspace.database(), fields(), m_model->points(), m_nr);
    if (!r.ok) {
        app::ShowMsg(r.message, r.nameFault ? app::IconInformation : app::IconCritical, app::ButtonsOk,
                     windowTitle());
        // A name fault is shown as information and focuses the name. A depth fault switches to the
        // second tab and restores the default depth. Any other fault returns to the path table.
        if (r.nameFault) {
            tName->setFocus();
        } else if (r.depthFault) {
            tabs->setCurrentIndex(1);
            dDepthFil->setValue(geometry::DefaultDepthFilCm);
            dDepthFil->setFocus();
        } else {
            tabs->setCurrentIndex(0);
            TDB->setFocus();
        }
        return;
    }
    // The number from the result is kept and sent to the listener before the dialog closes.
    m_nr = r.nr;
    emit DoneOfEditTableMaket(r.nr);
    accept();
}
