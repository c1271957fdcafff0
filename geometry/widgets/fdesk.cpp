/*
 * Provides the dialogs for choosing and editing a worktop board, plus a small widget that draws
 * its outline. DeskPreview scales the corner shape to fit its area, either on screen or as a
 * pixmap for list icons. fHandleLib lists the library processings that match four corner kinds.
 * fHandleAny lets the user enter corners freely and save them to the library. Both send the chosen
 * shape through their picked signal, which fDesk connects to SetPict. fDesk and fMakeDesk keep
 * every value in their editor objects: user input is written into the editor, and showState then
 * copies the editor's values back into all the widgets.
 */
#include "fdesk.h"

#include "boardmaker.h"
#include "button.h"
#include "codes.h"
#include "digit.h"
#include "utilities.h"
#include "workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace
{

QString cmText(double v)
{
    return QString::number(std::nearbyint(v * 10) / 10, 'f', 1);
}

// Each Digit built here refuses minus values, and its object name lets it be found by name.
Digit *digitField(QWidget *parent, const QString &name, int decimals = 1)
{
    auto *d = new Digit(parent);
    d->setObjectName(name);
    d->setDecimalPart(decimals);
    d->setCantMinus(true);
    return d;
}

Button *button(QWidget *parent, const QString &name, const QString &caption, int width = 90)
{
    auto *b = new Button(caption, parent);
    b->setObjectName(name);
    b->setMinimumSize(width, 26);
    return b;
}

// Calls back when the field's text box loses the focus (sizes are clamped on leaving a field).
class LeaveFilter : public QObject
{
public:
    // Parented to the Digit, so the filter is destroyed with it.
    LeaveFilter(QObject *parent, std::function<void()> fn) : QObject(parent), m_fn(std::move(fn)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut) m_fn();
        // Returns false so the focus event still reaches the text box.
        return false;
    }

private:
    std::function<void()> m_fn;
};

// fn runs when the Digit reports a completed entry and also when its inner text box loses focus,
// so one edit can trigger it twice. Without an inner QLineEdit, only entryCompleted triggers it.
void onLeave(Digit *d, std::function<void()> fn)
{
    QObject::connect(d, &Digit::entryCompleted, d, fn);
    if (QLineEdit *t = d->findChild<QLineEdit *>()) t->installEventFilter(new LeaveFilter(d, fn));
}

// Indexed by corner kind. Every reader in this file takes the kind modulo 3 first, so the index
// stays within 0 to 2.
const QString kKindNames[3] = {QStringLiteral("Прямой"), QStringLiteral("Радиус"), QStringLiteral("Срез")};

} // namespace

// ====================================================================== preview

DeskPreview::DeskPreview(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(200, 90);
}

void DeskPreview::setBoard(const scene::BoardShape &corners, double lengthCm, double widthCm)
{
    m_corners = corners;
    m_length = lengthCm;
    m_width = widthCm;
    // Only stores the values; paintEvent draws them.
    update();
}

// Scales the board from cm so it fits the area less a 20 px margin on each side, keeping its
// proportions, and centres it. For example, area 200x90 and board 100x60 give k = min(160/100,
// 50/60) ≈ 0.83, so the board is drawn 83x50 px starting at (58.3, 20).
static void drawOutline(QPainter &p, const scene::BoardShape &corners, double L, double W, const QRect &area)
{
    // Written as !(x > 0) so that NaN sizes are also rejected, as well as zero and negative ones.
    if (!(L > 0) || !(W > 0)) return;
    const int margin = 20;
    const double k = std::min((area.width() - 2 * margin) / L, (area.height() - 2 * margin) / W);
    // An area no larger than the margins gives k ≤ 0, and nothing is drawn.
    if (!(k > 0)) return;
    const double ox = area.left() + (area.width() - L * k) / 2, oy = area.top() + (area.height() - W * k) / 2;
    QPolygonF poly;
    // The outline is drawn from the corners after AcceptedCorners, the same shape the dialogs hand
    // back.
    for (const QPointF &pt : geometry::BoardOutlineCm(geometry::AcceptedCorners(corners), L, W))
        poly << QPointF(ox + pt.x() * k, oy + pt.y() * k);
    p.setPen(QPen(Qt::black, 1));
    p.drawPolygon(poly);
}

QPixmap DeskPreview::picture(const scene::BoardShape &corners, double L, double W, QSize size)
{
    // Draws off screen for list icons: a white pixmap of the given size with the outline on it.
    QPixmap pix(size);
    pix.fill(Qt::white);
    QPainter p(&pix);
    drawOutline(p, corners, L, W, QRect(QPoint(0, 0), size));
    return pix;
}

void DeskPreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    drawOutline(p, m_corners, m_length, m_width, rect());
}

// ====================================================================== fHandleLib

fHandleLib::fHandleLib(scene::Workspace &workspace, QWidget *parent) : QDialog(parent), m_ws(workspace)
{
    setObjectName(QStringLiteral("fHandleLib"));
    setWindowTitle(QStringLiteral("Библиотека обработок торцов"));
    setModal(true);
    auto *kinds = new QHBoxLayout;
    // Four corner buttons. Each click cycles its corner's kind 0→1→2→0 and reloads the list
    // filtered by all four kinds.
    for (int c = 0; c < 4; ++c) {
        Fb[size_t(c)] = button(this, QStringLiteral("Fb%1").arg(c), QString(), 70);
        kinds->addWidget(Fb[size_t(c)]);
        connect(Fb[size_t(c)], &Button::clicked, this, [this, c] {
            m_kinds[size_t(c)] = std::uint8_t((m_kinds[size_t(c)] + 1) % 3);
            reload();
        });
    }
    lst = new QListWidget(this);
    lst->setObjectName(QStringLiteral("lst"));
    lst->setViewMode(QListView::IconMode);
    lst->setIconSize(QSize(120, 70));
    lst->setGridSize(QSize(132, 100));
    // Sized for three columns and four rows of the 132x100 grid cells.
    lst->setMinimumSize(3 * 132 + 24, 4 * 100 + 4);
    lst->setMovement(QListView::Static);
    lst->setResizeMode(QListView::Adjust);
    fbAny = button(this, QStringLiteral("fbAny"), QStringLiteral("Произв."));
    cOK = button(this, QStringLiteral("cOK"), QStringLiteral(" OK"));
    cCancel = button(this, QStringLiteral("cCancel"), QStringLiteral("Отмена"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(fbAny);
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(kinds);
    top->addWidget(lst);
    top->addLayout(buttons);
    connect(fbAny, &Button::clicked, this, &fHandleLib::onAny);
    connect(cOK, &Button::clicked, this, &fHandleLib::onOK);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
    // A double-click confirms like OK; onOK reads the current row.
    connect(lst, &QListWidget::itemDoubleClicked, this, [this] { onOK(); });
}

// Call before exec. It gives the starting kinds and the board size used for the icons, and fills
// the list.
void fHandleLib::SetHand(const std::array<std::uint8_t, 4> &kinds, double lengthCm, double widthCm)
{
    m_kinds = kinds;
    m_length = lengthCm;
    m_width = widthCm;
    reload();
}

void fHandleLib::reload()
{
    // Buttons are captioned from 4 down to 1: index c shows corner number 4 - c.
    for (int c = 0; c < 4; ++c)
        Fb[size_t(c)]->setCaption(
            QStringLiteral("%1: %2").arg(4 - c).arg(kKindNames[m_kinds[size_t(c)] % 3]));
    try {
        // The library query may throw. The list is then left empty and the error is shown.
        m_entries = geometry::LibraryProcessings(m_ws.database(), m_kinds, m_length, m_width);
    } catch (const std::exception &e) {
        m_entries.clear();
        app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk, windowTitle());
    }
    lst->clear();
    // Missing sizes fall back to 100x60 cm for the icons, the same fallback fHandleAny::SetStates
    // uses.
    const double L = m_length > 0 ? m_length : 100, W = m_width > 0 ? m_width : 60;
    for (const geometry::LibraryProcessing &p : m_entries)
        lst->addItem(new QListWidgetItem(QIcon(DeskPreview::picture(p.corners, L, W, lst->iconSize())),
                                         geometry::ProcessingLabel(p.corners)));
}

// Replaces the whole list with one processing that is not in the library, and selects it so OK
// returns it.
void fHandleLib::AddSpecial(const scene::BoardShape &corners)
{
    geometry::LibraryProcessing p;
    p.corners = geometry::AcceptedCorners(corners);
    // m_entries and the list rows are always refilled together and in the same order, which onOK
    // relies on.
    m_entries = {p};
    lst->clear();
    lst->addItem(new QListWidgetItem(QIcon(DeskPreview::picture(p.corners, m_length > 0 ? m_length : 100,
                                                                m_width > 0 ? m_width : 60, lst->iconSize())),
                                     geometry::ProcessingLabel(p.corners)));
    choose(0);
}

void fHandleLib::choose(int row)
{
    lst->setCurrentRow(row);
}

void fHandleLib::onAny()
{
    fHandleAny any(m_ws, this);
    scene::BoardShape start;
    // Only the kinds are copied; sizes and angles keep whatever a default BoardShape holds.
    start.s = m_kinds;
    any.SetStates(start, m_length, m_width);
    connect(&any, &fHandleAny::picked, this, [this](const scene::BoardShape &c) {
        // The processing entered freely: its library entry, or the processing on its own.
        std::optional<int> nr;
        // Lookup errors are swallowed: nr stays empty and the shape is offered on its own.
        try {
            nr = geometry::FindLibraryProcessing(m_ws.database(), c);
        } catch (const std::exception &) {
        }
        // On a library match, the kind buttons take its kinds, the list is reloaded, and the row
        // with that nr is selected. If several rows match, the last one wins; if none does,
        // nothing is selected.
        if (nr) {
            m_kinds = geometry::AcceptedCorners(c).s;
            reload();
            for (size_t k = 0; k < m_entries.size(); ++k)
                if (m_entries[k].nr == *nr) choose(int(k));
        } else {
            AddSpecial(c);
        }
    });
    // exec blocks. The picked handler above runs from the free dialog's onOK, before exec returns.
    any.exec();
}

void fHandleLib::onOK()
{
    const int row = lst->currentRow();
    // Nothing selected, or a row outside m_entries, is refused with a message and the dialog stays
    // open.
    if (row < 0 || row >= int(m_entries.size())) {
        app::ShowMsg(QStringLiteral("Вид обработки не выбран"), app::IconExclamation, app::ButtonsOk,
                     windowTitle());
        return;
    }
    emit picked(m_entries[size_t(row)].corners);
    accept();
}

// ====================================================================== fHandleAny

fHandleAny::fHandleAny(scene::Workspace &workspace, QWidget *parent) : QDialog(parent), m_ws(workspace)
{
    setObjectName(QStringLiteral("fHandleAny"));
    setWindowTitle(QStringLiteral("Произвольная обработка торцов"));
    setModal(true);
    pic = new DeskPreview(this);
    pic->setObjectName(QStringLiteral("pic"));
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Угол"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Размер, см"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Угол среза, °"), this), 0, 2);
    // Corner index c goes on grid row 4 - c, under the header row. So index 0, captioned 4, sits
    // on the bottom row, and index 3, captioned 1, sits just under the header.
    for (int c = 0; c < 4; ++c) {
        const size_t i = size_t(c);
        Fb[i] = button(this, QStringLiteral("Fb%1").arg(c), QString(), 110);
        lRW[i] = digitField(this, QStringLiteral("lRW%1").arg(c));
        lA[i] = digitField(this, QStringLiteral("lA%1").arg(c));
        grid->addWidget(Fb[i], 4 - c, 0);
        grid->addWidget(lRW[i], 4 - c, 1);
        grid->addWidget(lA[i], 4 - c, 2);
        connect(Fb[i], &Button::clicked, this, [this, i] {
            m_kinds[i] = std::uint8_t((m_kinds[i] + 1) % 3);
            refresh();
        });
        // Any change in a size or angle field redraws the preview straight away.
        connect(lRW[i], &Digit::changed, this, &fHandleAny::refresh);
        connect(lA[i], &Digit::changed, this, &fHandleAny::refresh);
    }
    fbSaveArt = button(this, QStringLiteral("fbSaveArt"),
                       QStringLiteral("Сохранить вид обработки в библиотеке"), 260);
    cOK = button(this, QStringLiteral("cOK"), QStringLiteral(" OK"));
    cCancel = button(this, QStringLiteral("cCancel"), QStringLiteral("Отмена"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(fbSaveArt);
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addWidget(pic, 1);
    top->addLayout(grid);
    top->addLayout(buttons);
    connect(fbSaveArt, &Button::clicked, this, &fHandleAny::onSave);
    connect(cOK, &Button::clicked, this, &fHandleAny::onOK);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

// Call before exec. It fills the fields from the given corners; sizes of zero or below become
// 100x60, used only for the preview.
void fHandleAny::SetStates(const scene::BoardShape &corners, double lengthCm, double widthCm)
{
    m_kinds = corners.s;
    m_length = lengthCm > 0 ? lengthCm : 100;
    m_width = widthCm > 0 ? widthCm : 60;
    for (size_t i = 0; i < 4; ++i) {
        lRW[i]->setValue(corners.r[i]);
        lA[i]->setValue(corners.a[i]);
    }
    refresh();
}

// Reads the kind buttons and the field values, then normalises them with AcceptedCorners. The
// result is what is previewed, picked and saved.
scene::BoardShape fHandleAny::corners() const
{
    scene::BoardShape c;
    for (size_t i = 0; i < 4; ++i) {
        c.s[i] = m_kinds[i];
        c.r[i] = float(lRW[i]->value());
        c.a[i] = float(lA[i]->value());
    }
    return geometry::AcceptedCorners(c);
}

void fHandleAny::refresh()
{
    for (size_t i = 0; i < 4; ++i) {
        Fb[i]->setCaption(QStringLiteral("%1: %2").arg(4 - int(i)).arg(kKindNames[m_kinds[i] % 3]));
        // The size field is used only for processed corners (kind not 0), and the angle field only
        // for kind CornerCut.
        lRW[i]->setEnabled(m_kinds[i] != 0);
        lA[i]->setEnabled(m_kinds[i] == scene::CornerCut);
    }
    pic->setBoard(corners(), m_length, m_width);
}

void fHandleAny::onOK()
{
    emit picked(corners());
    accept();
}

void fHandleAny::onSave()
{
    try {
        // Returns false when the shape is already in the library, which is reported as
        // information. Thrown errors are shown as critical.
        if (!geometry::SaveLibraryProcessing(m_ws.database(), corners()))
            app::ShowMsg(QStringLiteral("Данный вид обработки уже существует в справочнике"),
                         app::IconInformation, app::ButtonsOk, QStringLiteral("Запись"));
    } catch (const std::exception &e) {
        app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk,
                     QStringLiteral("Запись"));
    }
}

// ====================================================================== fDesk

fDesk::fDesk(scene::Scene &scene, QWidget *parent) : QDialog(parent), m_scene(scene), m_editor(scene)
{
    setObjectName(QStringLiteral("fDesk"));
    setWindowTitle(QStringLiteral("Выбор столешницы"));
    setModal(true);

    pic = new DeskPreview(this);
    pic->setObjectName(QStringLiteral("pic"));
    pic->setMinimumSize(360, 150);

    auto *sizes = new QGroupBox(QStringLiteral(" Размеры, см "), this);
    dLength = digitField(sizes, QStringLiteral("dLength"));
    dWidth = digitField(sizes, QStringLiteral("dWidth"));
    lDepth = new QLabel(sizes);
    lDepth->setObjectName(QStringLiteral("lDepth"));
    dPlaceHeight = digitField(sizes, QStringLiteral("dPlaceHeight"));
    auto *form = new QFormLayout(sizes);
    form->addRow(QStringLiteral("Длина"), dLength);
    form->addRow(QStringLiteral("Ширина"), dWidth);
    form->addRow(QStringLiteral("Толщина"), lDepth);
    form->addRow(QStringLiteral("Высота установки"), dPlaceHeight);

    auto *proc = new QGroupBox(QStringLiteral(" Обработка торцов "), this);
    lArt = new QLabel(proc);
    lArt->setObjectName(QStringLiteral("lArt"));
    fbLib = button(proc, QStringLiteral("fbLib"), QStringLiteral("Библиотека"), 110);
    fbAny = button(proc, QStringLiteral("fbAny"), QStringLiteral("Произв."), 90);
    auto *pl = new QHBoxLayout(proc);
    pl->addWidget(lArt, 1);
    pl->addWidget(fbLib);
    pl->addWidget(fbAny);

    auto *edging = new QGroupBox(QStringLiteral(" Кромка "), this);
    // Eight edge pieces in the editor's order: even k are the corners 4, 3, 2, 1, and odd k are
    // the sides. The grid places k in row k % 2 and column k / 2, so corners fill row 0 and sides
    // fill row 1.
    const QString names[8] = {QStringLiteral("Угол 4"), QStringLiteral("Задняя сторона"),
                              QStringLiteral("Угол 3"), QStringLiteral("Правый торец"),
                              QStringLiteral("Угол 2"), QStringLiteral("Передняя сторона"),
                              QStringLiteral("Угол 1"), QStringLiteral("Левый торец")};
    auto *eg = new QGridLayout(edging);
    for (int k = 0; k < 8; ++k) {
        cEdge[size_t(k)] = new QCheckBox(names[k], edging);
        cEdge[size_t(k)]->setObjectName(QStringLiteral("cEdge%1").arg(k));
        eg->addWidget(cEdge[size_t(k)], k % 2, k / 2);
        connect(cEdge[size_t(k)], &QCheckBox::toggled, this, [this, k](bool on) {
            // m_showing is set while showState writes the widgets, so those writes are not fed
            // back into the editor.
            if (m_showing) return;
            m_editor.setEdge(k, on);
            showState();
        });
    }
    cbBorder = new QComboBox(edging);
    cbBorder->setObjectName(QStringLiteral("cbBorder"));
    lBorder = new QLabel(edging);
    lBorder->setObjectName(QStringLiteral("lBorder"));
    eg->addWidget(cbBorder, 2, 0, 1, 2);
    eg->addWidget(lBorder, 2, 2, 1, 2);
    connect(cbBorder, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Only stores the border; the widgets are not reshown.
        if (!m_showing) m_editor.setBorder(i);
    });

    fbColor = button(this, QStringLiteral("fbColor"), QStringLiteral("Материал"), 110);
    lColor = new QLabel(this);
    lColor->setObjectName(QStringLiteral("lColor"));
    lColor->setMinimumSize(60, 22);
    cOK = button(this, QStringLiteral("cOK"), QStringLiteral(" OK"));
    cCancel = button(this, QStringLiteral("cCancel"), QStringLiteral("Отмена"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(fbColor);
    buttons->addWidget(lColor);
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);

    auto *top = new QVBoxLayout(this);
    top->addWidget(pic, 1);
    top->addWidget(sizes);
    top->addWidget(proc);
    top->addWidget(edging);
    top->addLayout(buttons);

    // Length and width reach the editor when the field is left or its entry is completed.
    // showState then rewrites every widget from the editor's values.
    onLeave(dLength, [this] {
        if (m_showing) return;
        m_editor.setLength(dLength->value());
        showState();
    });
    onLeave(dWidth, [this] {
        if (m_showing) return;
        m_editor.setWidth(dWidth->value());
        showState();
    });
    onLeave(dPlaceHeight, [this] {
        // Changes no other widget, so nothing is reshown.
        if (!m_showing) m_editor.setPlaceHeight(dPlaceHeight->value());
    });
    connect(fbLib, &Button::clicked, this, &fDesk::openLibrary);
    connect(fbAny, &Button::clicked, this, &fDesk::openFree);
    connect(fbColor, &Button::clicked, this, &fDesk::onColor);
    connect(cOK, &Button::clicked, this, &fDesk::onOK);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

bool fDesk::NewObject(int objectNr, double x0, double z0, double x1, double z1)
{
    geometry::DeskRefusal why;
    bool ok = false;
    try {
        // The editor either refuses and fills why, or throws. A thrown error is turned into a
        // refusal titled "Создание объекта". A refusal with empty text returns false silently, and
        // the widgets are filled only on success.
        ok = m_editor.NewObject(objectNr, x0, z0, x1, z1, &why);
    } catch (const std::exception &e) {
        why = {QString::fromUtf8(e.what()), QStringLiteral("Создание объекта")};
    }
    if (!ok) {
        if (!why.text.isEmpty()) app::ShowMsg(why.text, app::IconCritical, app::ButtonsOk, why.title);
        return false;
    }
    showState();
    return true;
}

bool fDesk::SetEdit(int record)
{
    geometry::DeskRefusal why;
    bool ok = false;
    try {
        // On refusal this returns false; only a thrown error is shown to the user.
        ok = m_editor.SetEdit(record, &why);
    } catch (const std::exception &e) {
        app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk, windowTitle());
        return false;
    }
    if (!ok) return false;
    showState();
    return true;
}

void fDesk::SetPict(const scene::BoardShape &corners)
{
    // Receives picked from both the library and the free processing dialogs.
    m_editor.SetPict(corners);
    showState();
}

void fDesk::showState()
{
    // Guards the widget signals for the whole of the refresh; it must be cleared at the end.
    m_showing = true;
    setWindowTitle(m_editor.caption().isEmpty() ? QStringLiteral("Выбор столешницы") : m_editor.caption());
    dLength->setValue(m_editor.length());
    dWidth->setValue(m_editor.width());
    lDepth->setText(cmText(m_editor.thickness()));
    dPlaceHeight->setValue(m_editor.placeHeight());
    for (size_t k = 0; k < 8; ++k) {
        cEdge[k]->setChecked(m_editor.edges()[k]);
        // A corner piece takes edging only when the corner is processed.
        if (k % 2 == 0) cEdge[k]->setEnabled(m_editor.corners().s[k / 2] != 0);
    }
    // The combo is refilled only when the editor's list has a different number of rows. Each item
    // carries its row's nr as data.
    if (cbBorder->count() != int(m_editor.borders().size())) {
        cbBorder->clear();
        for (const geometry::BorderRow &b : m_editor.borders())
            cbBorder->addItem(b.name, b.nr);
    }
    cbBorder->setCurrentIndex(m_editor.border());
    lBorder->setText(QStringLiteral("Длина кромки: %1 см").arg(cmText(m_editor.edgingLength())));
    lArt->setText(m_editor.label());
    fbColor->setEnabled(!m_editor.materialLocked());
    const scene::RgbLong c = m_editor.color();
    // Colours keep red in the low byte, so 0x102030 shows as rgb(48,32,16). A negative colour
    // shows the fixed rgb(0,127,172).
    lColor->setStyleSheet(c < 0 ? QStringLiteral("background: rgb(0,127,172)")
                                : QStringLiteral("background: rgb(%1,%2,%3)")
                                      .arg(c & 0xFF)
                                      .arg((c >> 8) & 0xFF)
                                      .arg((c >> 16) & 0xFF));
    pic->setBoard(m_editor.corners(), m_editor.length(), m_editor.width());
    m_showing = false;
}

void fDesk::onColor()
{
    // m_picker is set by the code that owns the dialog; without it the button does nothing. An
    // empty result leaves the editor as it was.
    if (!m_picker) return;
    const scene::RgbLong c = m_editor.color();
    if (const std::optional<PickedMaterial> m = m_picker(this, c, 0)) {
        m_editor.setMaterial(m->color, m->colorNr, m->glass);
        showState();
    }
}

void fDesk::openLibrary()
{
    // Modal. The chosen shape reaches the editor through SetPict before exec returns.
    fHandleLib lib(m_scene.workspace(), this);
    lib.SetHand(m_editor.corners().s, m_editor.length(), m_editor.width());
    connect(&lib, &fHandleLib::picked, this, &fDesk::SetPict);
    lib.exec();
}

void fDesk::openFree()
{
    fHandleAny any(m_scene.workspace(), this);
    any.SetStates(m_editor.corners(), m_editor.length(), m_editor.width());
    connect(&any, &fHandleAny::picked, this, &fDesk::SetPict);
    any.exec();
}

void fDesk::onOK()
{
    // Fields still being typed count as left.
    m_editor.setLength(dLength->value());
    m_editor.setWidth(dWidth->value());
    m_editor.setPlaceHeight(dPlaceHeight->value());
    try {
        // Ok may throw; the dialog then stays open with its values for the user to correct.
        // m_built keeps what Ok returned.
        m_built = m_editor.Ok();
    } catch (const std::exception &e) {
        app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk, windowTitle());
        return;
    }
    accept();
}

// ====================================================================== fMakeDesk

fMakeDesk::fMakeDesk(scene::Scene &scene, QWidget *parent) : QDialog(parent), m_scene(scene), m_editor(scene)
{
    setObjectName(QStringLiteral("fMakeDesk"));
    setModal(true);
    pic = new DeskPreview(this);
    pic->setObjectName(QStringLiteral("pic"));
    auto *sizes = new QGroupBox(QStringLiteral(" Размеры, см "), this);
    lLen = digitField(sizes, QStringLiteral("lLen"));
    lWidth = digitField(sizes, QStringLiteral("lWidth"));
    lDepth = digitField(sizes, QStringLiteral("lDepth"));
    auto *form = new QFormLayout(sizes);
    form->addRow(QStringLiteral("Длина"), lLen);
    form->addRow(QStringLiteral("Ширина"), lWidth);
    form->addRow(QStringLiteral("Толщина"), lDepth);
    auto *grid = new QGridLayout;
    for (int c = 0; c < 4; ++c) {
        const size_t i = size_t(c);
        Fb[i] = button(this, QStringLiteral("Fb%1").arg(c), QString(), 110);
        lRW[i] = digitField(this, QStringLiteral("lRW%1").arg(c));
        lA[i] = digitField(this, QStringLiteral("lA%1").arg(c));
        grid->addWidget(Fb[i], 4 - c, 0);
        grid->addWidget(lRW[i], 4 - c, 1);
        grid->addWidget(lA[i], 4 - c, 2);
        // Fields are read first, so values typed but not yet left survive the showState that
        // rewrites every field from the editor.
        connect(Fb[i], &Button::clicked, this, [this, i] {
            readFields();
            m_editor.corners.s[i] = std::uint8_t((m_editor.corners.s[i] + 1) % 3);
            showState();
        });
    }
    cbRound = new QCheckBox(QStringLiteral("Закругленный "), this);
    cbRound->setObjectName(QStringLiteral("cbRound"));
    dRadius = digitField(this, QStringLiteral("dRadius"));
    fbCalcWidth = button(this, QStringLiteral("fbCalcWidth"), QStringLiteral("Рассчитать ширину"), 130);
    auto *bend = new QHBoxLayout;
    bend->addWidget(cbRound);
    bend->addWidget(new QLabel(QStringLiteral("R, см"), this));
    bend->addWidget(dRadius);
    bend->addWidget(fbCalcWidth);
    bend->addStretch();
    frMaterial = new QWidget(this);
    frMaterial->setObjectName(QStringLiteral("frMaterial"));
    fbColor = button(frMaterial, QStringLiteral("fbColor"), QStringLiteral("Материал"), 110);
    lColor = new QLabel(frMaterial);
    lColor->setMinimumSize(60, 22);
    auto *material = new QHBoxLayout(frMaterial);
    material->setContentsMargins(0, 0, 0, 0);
    material->addWidget(fbColor);
    material->addWidget(lColor);
    cbColorAs = new QComboBox(this);
    cbColorAs->setObjectName(QStringLiteral("cbColorAs"));
    cbColorAs->addItems(
        {QStringLiteral("Цвет каркаса"), QStringLiteral("Цвет фасада"), QStringLiteral("Цвет вставки")});
    cOK = button(this, QStringLiteral("cOK"), QStringLiteral(" OK"));
    cCancel = button(this, QStringLiteral("cCancel"), QStringLiteral("Отмена"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(frMaterial);
    buttons->addWidget(cbColorAs);
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addWidget(pic, 1);
    top->addWidget(sizes);
    top->addLayout(grid);
    top->addLayout(bend);
    top->addLayout(buttons);
    // Only enables the radius controls. readFields gives a radius of 0 while the box is unchecked.
    connect(cbRound, &QCheckBox::toggled, this, [this](bool on) {
        dRadius->setEnabled(on);
        fbCalcWidth->setEnabled(on);
    });
    connect(fbCalcWidth, &Button::clicked, this, [this] {
        readFields();
        // The bend runs along the board's length: a quarter circle of the radius.
        if (m_editor.radius > 0) m_editor.length = geometry::QuarterArcCm(m_editor.radius);
        showState();
    });
    // Leaving any size or corner field reads all fields and redraws only the preview; the fields
    // themselves are not rewritten.
    for (Digit *d : {lLen, lWidth, lDepth, lRW[0], lRW[1], lRW[2], lRW[3], lA[0], lA[1], lA[2], lA[3]})
        onLeave(d, [this] {
            readFields();
            pic->setBoard(m_editor.corners, m_editor.length, m_editor.width);
        });
    connect(fbColor, &Button::clicked, this, [this] {
        if (!m_picker) return;
        readFields();
        // The picker gets the current colour and its number; an empty result changes nothing.
        if (const std::optional<PickedMaterial> m = m_picker(this, m_editor.color, m_editor.colorNr)) {
            m_editor.color = m->color;
            m_editor.colorNr = m->colorNr;
            showState();
        }
    });
    connect(cOK, &Button::clicked, this, &fMakeDesk::onOK);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

bool fMakeDesk::NewObject(int objectNr)
{
    geometry::DeskRefusal why;
    bool ok = false;
    try {
        ok = m_editor.NewObject(objectNr, &why);
    } catch (const std::exception &e) {
        why = {QString::fromUtf8(e.what()), QStringLiteral("Создание объекта")};
    }
    if (!ok) {
        if (!why.text.isEmpty()) app::ShowMsg(why.text, app::IconCritical, app::ButtonsOk, why.title);
        return false;
    }
    showState();
    return true;
}

bool fMakeDesk::SetEdit(int record)
{
    if (!m_editor.SetEdit(record)) return false;
    showState();
    return true;
}

void fMakeDesk::readFields()
{
    m_editor.length = lLen->value();
    m_editor.width = lWidth->value();
    m_editor.thickness = lDepth->value();
    // An unchecked box stores radius 0, while the radius field keeps its last value.
    m_editor.radius = cbRound->isChecked() ? dRadius->value() : 0;
    // colorAs is taken only while its combo is shown; otherwise the editor keeps its own value.
    if (m_editor.showsColorAs()) m_editor.colorAs = cbColorAs->currentIndex();
    for (size_t i = 0; i < 4; ++i) {
        m_editor.corners.r[i] = float(lRW[i]->value());
        m_editor.corners.a[i] = float(lA[i]->value());
    }
}

void fMakeDesk::showState()
{
    setWindowTitle(m_editor.caption());
    lLen->setValue(m_editor.length);
    lWidth->setValue(m_editor.width);
    lDepth->setValue(m_editor.thickness);
    for (size_t i = 0; i < 4; ++i) {
        const int k = m_editor.corners.s[i] % 3;
        Fb[i]->setCaption(QStringLiteral("%1: %2").arg(4 - int(i)).arg(kKindNames[k]));
        lRW[i]->setValue(m_editor.corners.r[i]);
        lA[i]->setValue(m_editor.corners.a[i]);
        lRW[i]->setEnabled(k != 0);
        lA[i]->setEnabled(k == scene::CornerCut);
    }
    const scene::RgbLong c = m_editor.color;
    // Same byte order as fDesk: red is the low byte.
    lColor->setStyleSheet(
        QStringLiteral("background: rgb(%1,%2,%3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF));
    fbColor->setEnabled(!m_editor.object().aloneColor);
    frMaterial->setVisible(m_editor.showsMaterial());
    cbColorAs->setVisible(m_editor.showsColorAs());
    // Clamped to the combo's three rows, so an out-of-range colorAs still selects a valid row.
    cbColorAs->setCurrentIndex(std::clamp(m_editor.colorAs, 0, 2));
    cbRound->setChecked(m_editor.radius > 0);
    // With no radius, the field keeps what was last typed.
    if (m_editor.radius > 0) dRadius->setValue(m_editor.radius);
    dRadius->setEnabled(cbRound->isChecked());
    fbCalcWidth->setEnabled(cbRound->isChecked());
    pic->setBoard(m_editor.corners, m_editor.length, m_editor.width);
}

void fMakeDesk::onOK()
{
    readFields();
    // Length and width of zero or below are refused before anything is built.
    if (m_editor.length <= 0 || m_editor.width <= 0) {
        app::ShowMsg(QStringLiteral("Недопустимые размеры"), app::IconExclamation, app::ButtonsOk,
                     windowTitle());
        return;
    }
    // When clampToModel reports a change, the clamped values are shown and a warning given, and
    // building goes on with them.
    if (m_editor.clampToModel()) {
        showState();
        app::ShowMsg(geometry::PanelTooLargeText(), app::IconExclamation, app::ButtonsOk, windowTitle());
    }
    try {
        m_built = m_editor.Ok();
    } catch (const std::exception &e) {
        app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk, windowTitle());
        return;
    }
    accept();
}
