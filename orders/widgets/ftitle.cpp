/*
 * Shows and edits one order's title sheet: the header (number, dates, status, price list,
 * customer), the room size and colours before modelling, and, once lines exist, the order lines of
 * three sections in a grid with section rates and totals. Every value lives in m_sheet, built on
 * the scene; widgets show it and pass user edits back, and m_filling is set while code fills
 * widgets so their handlers write nothing back. Commands call the sheet first, then refresh
 * through showHeader, SetTDBVisible, showLines and ShowTotals. Two floating editors over the grid
 * edit a line's extra and quantity; Enter, Escape and leaving focus commit or discard them.
 */
#include "ftitle.h"

#include "button.h"
#include "digit.h"
#include "documents.h"
#include "faccess.h"
#include "fcurrency.h"
#include "feditpricegroup.h"
#include "fmakeroom.h"
#include "forder.h"
#include "fprintprices.h"
#include "preface.h"
#include "scene.h"
#include "settings.h"
#include "utilities.h"
#include "wincolor.h"
#include "workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orders
{

using scene::fromWinColor;
using scene::toWinColor;

namespace
{

// Grid columns by index: 0 article, 3 quantity, 6 line extra, eight in all, matching the header
// labels set in build().
constexpr int ColArt = 0, ColQty = 3, ColAdd = 6, ColumnCount = 8;

// Same look and minimum size for every button; a tool tip is set only when one is given.
Button *makeButton(QWidget *parent, const char *name, const QString &caption, const QString &tip = {})
{
    auto *b = new Button(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setStyle(3);
    b->setMinimumSize(90, 28);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

// A "*" button that comes and goes beside the fields it stores: its place is kept while it is
// hidden, so that the fields do not jump when it shows.
void keepPlaceWhenHidden(Button *b)
{
    b->setMinimumSize(22, 22);
    b->setMaximumWidth(28);
    QSizePolicy p = b->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    b->setSizePolicy(p);
}

Digit *makeDigit(QWidget *parent, const char *name, int decimals, int length)
{
    auto *d = new Digit(parent);
    d->setObjectName(QLatin1String(name));
    d->setDecimalPart(decimals);
    d->setMaxLength(length);
    d->setCantMinus(true);
    return d;
}

QLineEdit *makeText(QWidget *parent, const char *name)
{
    auto *t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setMaxLength(50);
    return t;
}

// dd.MM.yyyy with a calendar popup, used for both the order date and the delivery date.
QDateEdit *makeDate(QWidget *parent, const char *name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return d;
}

// Picks a row's background by section and line. In section 1 the checks run in order, so a type-3
// line gets its colour even when Special, and a Special line of type above 15 gets the Special
// colour. Section 2 colours only Special lines; any other section colours Special lines with
// section 1's colour for types above 15. Everything else is white.
QColor rowColor(int section, const OrderLine &l)
{
    if (section == 1) {
        if (l.LineType == 3) return fromWinColor(15461886);
        if (l.Special) return fromWinColor(16773887);
        if (l.LineType > 15) return fromWinColor(16774634);
    } else if (section == 2) {
        if (l.Special) return fromWinColor(16773887);
    } else if (l.Special) {
        return fromWinColor(16774634);
    }
    return Qt::white;
}

} // namespace

// The price-list fill runs under m_filling so no handler reads the new index back. Extra-note
// choices carry their rate as a double in the item data and start with none current. The window
// starts in header mode, lines hidden.
fTitle::fTitle(scene::Scene &scene, QWidget *parent) : QWidget(parent), m_sheet(scene)
{
    setObjectName(QStringLiteral("fTitle"));
    setWindowTitle(QStringLiteral("Титульный лист"));
    build();
    connectControls();
    m_filling = true;
    fillPriceLists();
    m_filling = false;
    cbAddNote->clear();
    for (const RateChoice &c : LoadExtraNotes(m_sheet.database()))
        cbAddNote->addItem(c.Text, double(c.Rate));
    cbAddNote->setCurrentIndex(-1);
    SetCurrency();
    showHeader();
    SetTDBVisible(false);
    // The timer runs for the window's life and is stopped in closeEvent.
    m_autosave = new QTimer(this);
    m_autosave->setInterval(5000);
    connect(m_autosave, &QTimer::timeout, this, &fTitle::autosaveTick);
    m_autosave->start();
    // Application-wide focus changes let focusChanged commit a floating editor when focus leaves
    // it; the destructor drops this connection.
    connect(qApp, &QApplication::focusChanged, this, &fTitle::focusChanged);
}

fTitle::~fTitle()
{
    // The children go after this destructor and move the focus as they go: the sheet is no
    // longer there to hear of it.
    disconnect(qApp, nullptr, this, nullptr);
}

// ==================================================================== building the window

void fTitle::build()
{
    // " Проект "
    auto *project = new QGroupBox(QStringLiteral(" Проект "), this);
    // tNum ("Новый") and dNum share one grid cell; showHeader shows one or the other, depending on
    // whether the order is stored.
    tNum = new QLineEdit(QStringLiteral("Новый"), project);
    tNum->setObjectName(QStringLiteral("tNum"));
    tNum->setReadOnly(true);
    dNum = makeDigit(project, "dNum", 0, 7);
    dtpDat = makeDate(project, "dtpDat");
    auto *pg = new QGridLayout(project);
    pg->addWidget(new QLabel(QStringLiteral("№"), project), 0, 0);
    pg->addWidget(tNum, 0, 1);
    pg->addWidget(dNum, 0, 1);
    pg->addWidget(new QLabel(QStringLiteral("Дата"), project), 0, 2);
    pg->addWidget(dtpDat, 0, 3);
    cbStatus = new QComboBox(project);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    cbStatus->addItems({QStringLiteral("Предварительный"), QStringLiteral("Окончательный")});
    pg->addWidget(new QLabel(QStringLiteral("Статус"), project), 1, 0);
    pg->addWidget(cbStatus, 1, 1, 1, 3);
    cPrice = new QComboBox(project);
    cPrice->setObjectName(QStringLiteral("cPrice"));
    fbEditPrice = makeButton(project, "fbEditPrice", QStringLiteral("…"), QStringLiteral("Прайс-листы"));
    fbEditPrice->setMinimumSize(28, 26);
    fbEditPrice->setFixedSize(30, 26);
    pg->addWidget(new QLabel(QStringLiteral("Прайс-лист"), project), 2, 0);
    auto *priceRow = new QHBoxLayout;
    priceRow->addWidget(cPrice, 1);
    priceRow->addWidget(fbEditPrice);
    pg->addLayout(priceRow, 2, 1, 1, 3);
    fbCurr = makeButton(project, "fbCurr", QString(), QStringLiteral("Ставки у.е."));
    fbCurr->setFixedHeight(28);
    pg->addWidget(fbCurr, 3, 1, 1, 3);

    // " Заказчик "
    auto *customer = new QGroupBox(QStringLiteral(" Заказчик "), this);
    tName = makeText(customer, "tName");
    tAddr = makeText(customer, "tAddr");
    tPhone = makeText(customer, "tPhone");
    auto *cg = new QGridLayout(customer);
    cg->addWidget(new QLabel(QStringLiteral("Ф.И.О."), customer), 0, 0);
    cg->addWidget(tName, 0, 1);
    cg->addWidget(new QLabel(QStringLiteral("Адрес"), customer), 1, 0);
    cg->addWidget(tAddr, 1, 1);
    cg->addWidget(new QLabel(QStringLiteral("Телефон"), customer), 2, 0);
    cg->addWidget(tPhone, 2, 1);

    // " комната "
    frRoom = new QGroupBox(QStringLiteral(" комната "), this);
    // The room group is edited only before modelling: SetTDBVisible hides it once lines show.
    cMakeRoom = new QCheckBox(QStringLiteral("Создать комнату, см "), frRoom);
    cMakeRoom->setObjectName(QStringLiteral("cMakeRoom"));
    dLen = makeDigit(frRoom, "dLen", 1, 6);
    dWid = makeDigit(frRoom, "dWid", 1, 6);
    dHei = makeDigit(frRoom, "dHei", 1, 6);
    fbDefaRoomDim = makeButton(frRoom, "fbDefaRoomDim", QStringLiteral("*"),
                               QStringLiteral("Сделать размером по умолчанию"));
    keepPlaceWhenHidden(fbDefaRoomDim);
    auto *rg = new QGridLayout(frRoom);
    rg->addWidget(cMakeRoom, 0, 0, 1, 3);
    rg->addWidget(new QLabel(QStringLiteral("Длина"), frRoom), 1, 0);
    rg->addWidget(new QLabel(QStringLiteral("Ширина"), frRoom), 1, 1);
    rg->addWidget(new QLabel(QStringLiteral("Высота"), frRoom), 1, 2);
    rg->addWidget(dLen, 2, 0);
    rg->addWidget(dWid, 2, 1);
    rg->addWidget(dHei, 2, 2);
    rg->addWidget(fbDefaRoomDim, 2, 3);

    // " Цвета "
    frColors = new QGroupBox(QStringLiteral(" Цвета "), this);
    fbWallColor =
        makeButton(frColors, "fbWallColor", QStringLiteral("Стены"), QStringLiteral("Выбор цвета стен"));
    fbFloorColor = makeButton(frColors, "fbFloorColor", QStringLiteral("Пол"),
                              QStringLiteral("Выбор цвета пола, подиумов"));
    fbDefaRoomColor = makeButton(frColors, "fbDefaRoomColor", QStringLiteral("*"),
                                 QStringLiteral("Сделать цветами по умолчанию"));
    keepPlaceWhenHidden(fbDefaRoomColor);
    // Unlike the other buttons here these two use style 0; showRoom and chooseColor paint them
    // with the room's colours.
    for (Button *b : {fbWallColor, fbFloorColor})
        b->setStyle(0);
    auto *colg = new QHBoxLayout(frColors);
    colg->addWidget(fbWallColor);
    colg->addWidget(fbFloorColor);
    colg->addWidget(fbDefaRoomColor);

    cModelling = makeButton(this, "cModelling", QStringLiteral("Моделирование сцены  "));
    cModelling->setMinimumHeight(40);

    // Order buttons
    fbNewOrder = makeButton(this, "fbNewOrder", QStringLiteral("Создать новый заказ"));
    // The menu is popped below the button by its drop-down part, which SetTDBVisible enables only
    // in lines mode.
    mNewOrder = new QMenu(fbNewOrder);
    QAction *derive = mNewOrder->addAction(QStringLiteral("Сформировать новый на основании текущего"));
    connect(derive, &QAction::triggered, this, &fTitle::deriveOrder);
    fbOpenOrder = makeButton(this, "fbOpenOrder", QStringLiteral("Открыть заказ"));
    fbSaveOrder = makeButton(this, "fbSaveOrder", QStringLiteral("Сохранить"));
    fbReport = makeButton(this, "fbReport", QStringLiteral("Cпецификация"));
    // report() pops this menu only when a specification already exists; otherwise it makes one at
    // once.
    mReport = new QMenu(fbReport);
    connect(mReport->addAction(QStringLiteral("Открыть уже сформированный документ")), &QAction::triggered,
            this, &fTitle::openSpecification);
    mReport->addSeparator();
    connect(mReport->addAction(QStringLiteral("Сформировать спецификацию заново")), &QAction::triggered, this,
            [this] { makeSpecification(true); });
    // Popped below fbEditPrice when that button is clicked.
    mPrices = new QMenu(this);
    connect(mPrices->addAction(QStringLiteral("Прайс-листы…")), &QAction::triggered, this,
            &fTitle::editPriceList);
    connect(mPrices->addAction(QStringLiteral("Печать прайс-листов…")), &QAction::triggered, this,
            &fTitle::printPrices);
    fbDesign = makeButton(this, "fbDesign", QStringLiteral("Перейти в режим моделирования сцены"));
    auto *orderButtons = new QHBoxLayout;
    fbNewOrder->setMinimumWidth(190);
    for (Button *b : {fbNewOrder, fbOpenOrder, fbSaveOrder, fbReport, fbDesign}) {
        b->setFixedHeight(30);
        orderButtons->addWidget(b);
    }
    orderButtons->addStretch();

    // Sections
    Ts = new QTabBar(this);
    Ts->setObjectName(QStringLiteral("Ts"));
    Ts->addTab(QStringLiteral("1. Мебель"));
    Ts->addTab(QStringLiteral("2. Техника"));
    Ts->addTab(QStringLiteral("3. Фурнитура"));
    Ts->setExpanding(false);
    TDB = new QTableWidget(this);
    TDB->setObjectName(QStringLiteral("TDB"));
    TDB->setColumnCount(ColumnCount);
    TDB->setHorizontalHeaderLabels({QStringLiteral("Артикул"), QStringLiteral("Наименование"),
                                    QStringLiteral("Ед."), QStringLiteral("Кол-во"), QStringLiteral("Вал."),
                                    QStringLiteral("Цена"), QStringLiteral("Надбавка"),
                                    QStringLiteral("Сумма")});
    // No in-place editing: a click in the quantity or extra column opens a floating editor instead
    // (see connectControls).
    TDB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDB->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDB->setSelectionMode(QAbstractItemView::SingleSelection);
    TDB->verticalHeader()->setVisible(false);
    TDB->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    TDB->setWordWrap(false);
    TDB->setColumnWidth(0, 190);
    for (int c = 2; c < ColumnCount; ++c)
        TDB->setColumnWidth(c, c == 2 || c == 4 ? 50 : 90);
    TDB->installEventFilter(this);

    lTxt = new QLabel(QStringLiteral("Прим."), this);
    Txt = new QLineEdit(this);
    Txt->setObjectName(QStringLiteral("Txt"));
    Txt->installEventFilter(this);
    fbNew = makeButton(this, "fbNew", QStringLiteral("Добавить объект"));
    fbDel = makeButton(this, "fbDel", QStringLiteral("Удалить объект"));
    auto *under = new QHBoxLayout;
    under->addWidget(lTxt);
    under->addWidget(Txt, 1);
    under->addWidget(fbNew);
    under->addWidget(fbDel);

    frItS = new QFrame(this);
    frItS->setObjectName(QStringLiteral("frItS"));
    cbAdd = new QComboBox(frItS);
    cbAdd->setObjectName(QStringLiteral("cbAdd"));
    cbDis = new QComboBox(frItS);
    cbDis->setObjectName(QStringLiteral("cbDis"));
    for (QComboBox *c : {cbAdd, cbDis})
        c->setMinimumWidth(200);
    lAdd = new QLabel(frItS);
    lDis = new QLabel(frItS);
    lSum = new QLabel(frItS);
    for (QLabel *l : {lAdd, lDis, lSum}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(100);
        l->setFrameShape(QFrame::StyledPanel);
    }
    auto *tl = new QHBoxLayout(frItS);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(new QLabel(QStringLiteral("Надбавка"), frItS));
    tl->addWidget(cbAdd);
    tl->addWidget(lAdd);
    tl->addSpacing(12);
    tl->addWidget(new QLabel(QStringLiteral("Скидка"), frItS));
    tl->addWidget(cbDis);
    tl->addWidget(lDis);
    tl->addSpacing(12);
    tl->addWidget(new QLabel(QStringLiteral("Итого по разделу"), frItS));
    tl->addWidget(lSum);
    tl->addStretch();

    lTrader = new QLabel(this);
    lTrader->setObjectName(QStringLiteral("lTrader"));
    dDat = makeDate(this, "dDat");
    lOplCaption = new QLabel(QStringLiteral("К оплате, руб.:"), this);
    lOpl = new QLabel(this);
    lOpl->setObjectName(QStringLiteral("lOpl"));
    QFont bold = lOpl->font();
    bold.setBold(true);
    lOpl->setFont(bold);
    lOplCaption->setFont(bold);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lTrader);
    bottom->addSpacing(24);
    bottom->addWidget(new QLabel(QStringLiteral("Дата поставки"), this));
    bottom->addWidget(dDat);
    bottom->addStretch();
    bottom->addWidget(lOplCaption);
    bottom->addWidget(lOpl);

    // The line-extra editor and the quantity editor float over the grid.
    frDis = new QFrame(TDB->viewport());
    frDis->setObjectName(QStringLiteral("frDis"));
    frDis->setFrameShape(QFrame::Box);
    // Filled background so the grid does not show through; openExtraEditor places it in viewport
    // coordinates from a cell's visualRect.
    frDis->setAutoFillBackground(true);
    cbAddNote = new QComboBox(frDis);
    cbAddNote->setObjectName(QStringLiteral("cbAddNote"));
    cbAddNote->setEditable(true);
    cbAddNote->setMinimumWidth(220);
    dAddPr = new Digit(frDis);
    dAddPr->setObjectName(QStringLiteral("dAddPr"));
    dAddPr->setDecimalPart(1);
    dAddPr->setMaxLength(5);
    dAddSum = new Digit(frDis);
    dAddSum->setObjectName(QStringLiteral("dAddSum"));
    dAddSum->setDecimalPart(2);
    dAddSum->setMaxLength(10);
    auto *dl = new QGridLayout(frDis);
    auto *noteLabel = new QLabel(QStringLiteral("Осн."), frDis);
    // Named so openExtraEditor can find it and hide it with the base combo outside section 1.
    noteLabel->setObjectName(QStringLiteral("lAddNote"));
    dl->addWidget(noteLabel, 0, 0);
    dl->addWidget(cbAddNote, 0, 1, 1, 3);
    dl->addWidget(new QLabel(QStringLiteral("Ставка, %"), frDis), 1, 0);
    dl->addWidget(dAddPr, 1, 1);
    dl->addWidget(new QLabel(QStringLiteral("Сумма"), frDis), 1, 2);
    dl->addWidget(dAddSum, 1, 3);
    frDis->hide();
    // The filters sit on the Digits' inner line edits (T()), where the keys arrive, so eventFilter
    // can take Enter and Escape.
    for (QObject *o : {static_cast<QObject *>(dAddSum->T()), static_cast<QObject *>(dAddPr->T()),
                       static_cast<QObject *>(cbAddNote)})
        o->installEventFilter(this);
    // Quantity editor with three decimals, laid over the cell itself by openQtyEditor; its keys
    // pass through eventFilter too.
    dKol = new Digit(TDB->viewport());
    dKol->setObjectName(QStringLiteral("dKol"));
    dKol->setDecimalPart(3);
    dKol->setMaxLength(10);
    dKol->setCantMinus(true);
    dKol->setTabWhenEntered(false);
    dKol->T()->installEventFilter(this);
    dKol->hide();

    // Layout: the title frames on top, the lines below.
    auto *top = new QHBoxLayout;
    top->addWidget(project);
    top->addWidget(customer, 1);
    auto *roomCol = new QVBoxLayout;
    roomCol->addWidget(frRoom);
    roomCol->addWidget(frColors);
    roomCol->addWidget(cModelling);
    top->addLayout(roomCol);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(orderButtons);
    main->addWidget(Ts);
    main->addWidget(TDB, 1);
    main->addLayout(under);
    main->addWidget(frItS);
    main->addStretch(0);
    main->addLayout(bottom);
    resize(1100, 720);
}

void fTitle::connectControls()
{
    // The main part makes a new order; the drop-down part pops the derive menu right under the
    // button.
    connect(fbNewOrder, &Button::clicked, this, [this] { newOrder(); });
    fbNewOrder->setDropDown(true);
    connect(fbNewOrder, &Button::dropDownClicked, this,
            [this] { mNewOrder->popup(fbNewOrder->mapToGlobal(QPoint(0, fbNewOrder->height()))); });
    connect(fbOpenOrder, &Button::clicked, this, &fTitle::openOrder);
    connect(fbSaveOrder, &Button::clicked, this, [this] { storeOrder(); });
    connect(fbReport, &Button::clicked, this, &fTitle::report);
    connect(fbDesign, &Button::clicked, this, &fTitle::toDesign);
    connect(cModelling, &Button::clicked, this, &fTitle::modelling);
    connect(fbCurr, &Button::clicked, this, &fTitle::editRates);
    connect(fbEditPrice, &Button::clicked, this,
            [this] { mPrices->popup(fbEditPrice->mapToGlobal(QPoint(0, fbEditPrice->height()))); });
    connect(fbNew, &Button::clicked, this, &fTitle::addAccessory);
    connect(fbDel, &Button::clicked, this, &fTitle::deleteLine);
    connect(fbWallColor, &Button::clicked, this, [this] { chooseColor(true); });
    connect(fbFloorColor, &Button::clicked, this, [this] { chooseColor(false); });
    // Storing the current colours or sizes as defaults hides the "*" button until the next change.
    connect(fbDefaRoomColor, &Button::clicked, this, [this] {
        m_sheet.StoreRoomColorDefaults();
        fbWallColor->setFocus();
        fbDefaRoomColor->hide();
    });
    connect(fbDefaRoomDim, &Button::clicked, this, [this] {
        m_sheet.StoreRoomSizeDefaults(dLen->value(), dWid->value(), dHei->value());
        dLen->setFocus();
        fbDefaRoomDim->hide();
    });
    for (Digit *d : {dLen, dWid, dHei}) {
        d->T()->installEventFilter(this);
        // Each room field writes its own Room member (length, width or height, picked by
        // reference) while the user edits; the focus filter on its line edit shows "*" when the
        // text changed between focus in and out.
        connect(d, &Digit::changed, this, [this, d] {
            if (m_filling) return;
            (d == dLen   ? m_sheet.Room.length
             : d == dWid ? m_sheet.Room.width
                         : m_sheet.Room.height) = d->value();
        });
    }
    connect(cMakeRoom, &QCheckBox::toggled, this, [this](bool on) { m_sheet.Room.makeRoom = on; });

    // textEdited, not textChanged, so setText in showHeader never reaches readHeaderField; the
    // dates, number and status rely on m_filling instead.
    for (QLineEdit *t : {tName, tAddr, tPhone})
        connect(t, &QLineEdit::textEdited, this, [this, t] { readHeaderField(t); });
    connect(dtpDat, &QDateEdit::dateChanged, this, [this] { readHeaderField(dtpDat); });
    connect(dDat, &QDateEdit::dateChanged, this, [this] { readHeaderField(dDat); });
    connect(dNum, &Digit::changed, this, [this] { readHeaderField(dNum); });
    connect(cbStatus, &QComboBox::currentIndexChanged, this, [this] { readHeaderField(cbStatus); });
    // activated, so only a user's choice changes the order's price list; index changes made in
    // code do nothing.
    connect(cPrice, &QComboBox::activated, this, &fTitle::priceChosen);
    connect(cbAdd, &QComboBox::currentIndexChanged, this, [this](int i) { chooseRate(true, i); });
    connect(cbDis, &QComboBox::currentIndexChanged, this, [this](int i) { chooseRate(false, i); });
    // Tab changes made under m_filling (SetTDBVisible, DoneOfSelectingAccess) are followed there
    // by an explicit TsClick.
    connect(Ts, &QTabBar::currentChanged, this, [this] {
        if (!m_filling) TsClick(true);
    });
    connect(TDB, &QTableWidget::currentCellChanged, this, [this] { showNote(); });
    // A click on the open editor's own cell closes it without committing; a click elsewhere opens
    // the editor there, and opening first commits the one already open. The quantity editor opens
    // only for rows the sheet calls editable.
    connect(TDB, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == ColAdd)
            m_extraRow == row && frDis->isVisible() ? closeExtraEditor(false) : openExtraEditor(row);
        else if (column == ColQty && m_sheet.QtyEditable(row))
            m_qtyRow == row && dKol->isVisible() ? closeQtyEditor(false) : openQtyEditor(row);
    });
    connect(Txt, &QLineEdit::editingFinished, this, [this] {
        if (!m_filling && Txt->isEnabled()) m_sheet.SetNote(currentRow(), Txt->text());
    });
    // Choosing a base takes its rate into the percentage and recomputes the sum as Qty × Price ×
    // rate / 100, e.g. 2 × 150 at 10% gives 30.
    connect(cbAddNote, &QComboBox::activated, this, [this](int i) {
        dAddPr->setValue(cbAddNote->itemData(i).toDouble());
        const OrderLine &l = m_sheet.current().Lines[size_t(m_extraRow)];
        dAddSum->setValue(double(l.Qty) * l.Price * dAddPr->value() / 100.0);
    });
    // Clearing the base text while the editor is open resets the rate to 0; dAddPr's handler then
    // recomputes the sum only if a field of the editor has focus.
    connect(cbAddNote, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (text.isEmpty() && frDis->isVisible()) dAddPr->setValue(0);
    });
    // The sum follows the rate only while the user is in the rate or base field, so
    // openExtraEditor's setValue of the stored rate keeps the stored sum; rows outside the section
    // are ignored.
    connect(dAddPr, &Digit::changed, this, [this] {
        if (m_filling || m_extraRow < 0 || m_extraRow >= m_sheet.lineCount()) return;
        if (!dAddPr->T()->hasFocus() && !cbAddNote->hasFocus()) return;
        const OrderLine &l = m_sheet.current().Lines[size_t(m_extraRow)];
        dAddSum->setValue(double(l.Qty) * l.Price * dAddPr->value() / 100.0);
    });

    // WindowShortcut: the keys work anywhere in this window, not only in a focused child.
    auto shortcut = [this](QKeySequence keys, auto fn) {
        auto *s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, fn);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_N), [this] { newOrder(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { openOrder(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { storeOrder(); });
    // Ctrl+P makes a specification only in lines mode, with resave false.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), [this] {
        if (m_sheet.LinesShown) makeSpecification(false);
    });
}

// findData gives -1 when the header's list is not among those loaded, and cPrice then has no
// current item.
void fTitle::fillPriceLists()
{
    cPrice->clear();
    for (const ListItem &i : LoadPriceLists(m_sheet.database()))
        cPrice->addItem(i.text, i.data);
    cPrice->setCurrentIndex(cPrice->findData(m_sheet.Header.priceListNr));
}

// ==================================================================== showing the order

void fTitle::showHeader()
{
    // Fills every header widget under m_filling, so none of their handlers marks the order
    // changed; designCaption runs after, outside it. An order is stored when nr > 0: then the
    // number field shows its number, otherwise "Новый" shows and the number is -1. A missing order
    // date shows today, a missing delivery date the order date plus DeliveryDays.
    const OrderHeader &h = m_sheet.Header;
    m_filling = true;
    const bool stored = h.nr > 0;
    dNum->setVisible(stored);
    tNum->setVisible(!stored);
    dNum->setValue(stored ? double(h.num) : -1);
    dtpDat->setDate(h.dat.isValid() ? h.dat : QDate::currentDate());
    dDat->setDate(h.deliveryDate.isValid() ? h.deliveryDate : dtpDat->date().addDays(DeliveryDays));
    tName->setText(h.name);
    tAddr->setText(h.addr);
    tPhone->setText(h.phone);
    cbStatus->setCurrentIndex(h.ready ? 1 : 0);
    showStatusColor();
    cPrice->setCurrentIndex(cPrice->findData(h.priceListNr));
    lTrader->setText(m_sheet.TraderCaption);
    showRoom();
    m_filling = false;
    designCaption();
}

// Saves and restores m_filling rather than clearing it, because showHeader calls this while
// already filling. Both "*" buttons hide because the fields now match the order.
void fTitle::showRoom()
{
    const RoomFields &r = m_sheet.Room;
    const bool was = m_filling;
    m_filling = true;
    cMakeRoom->setChecked(r.makeRoom);
    dLen->setValue(r.length);
    dWid->setValue(r.width);
    dHei->setValue(r.height);
    fbWallColor->setBackColor(fromWinColor(m_sheet.scene().WallColor));
    fbFloorColor->setBackColor(fromWinColor(m_sheet.scene().FloorColor));
    fbDefaRoomDim->hide();
    fbDefaRoomColor->hide();
    m_filling = was;
}

// "Окончательный" shows on its own background colour.
void fTitle::showStatusColor()
{
    cbStatus->setStyleSheet(
        m_sheet.Header.ready
            ? QStringLiteral("QComboBox { background: %1; }").arg(fromWinColor(16773887).name())
            : QString());
}

// Writes one edited widget back into the header and marks the sheet changed. A typed number is
// taken only for a stored order and only above 0; otherwise it returns before SetChanged. The name
// also renews the window title, the status the combo colour.
void fTitle::readHeaderField(QObject *sender)
{
    if (m_filling) return;
    OrderHeader &h = m_sheet.Header;
    if (sender == tName) {
        h.name = tName->text();
        designCaption();
    } else if (sender == tAddr)
        h.addr = tAddr->text();
    else if (sender == tPhone)
        h.phone = tPhone->text();
    else if (sender == dtpDat)
        h.dat = dtpDat->date();
    else if (sender == dDat)
        h.deliveryDate = dDat->date();
    else if (sender == dNum) {
        if (h.nr <= 0 || dNum->value() <= 0) return;
        h.num = qint64(dNum->value());
    } else if (sender == cbStatus) {
        h.ready = cbStatus->currentIndex() == 1;
        showStatusColor();
    }
    m_sheet.SetChanged();
}

// Switches between header mode (room, colours, modelling) and lines mode (grid, sections, totals,
// order buttons); each set shows only while the other is hidden. In lines mode the tab is set
// under m_filling so currentChanged does nothing, then one TsClick(true) loads rates, lines and
// totals for CurSection.
void fTitle::SetTDBVisible(bool lines)
{
    for (QWidget *w : std::initializer_list<QWidget *>{TDB, Txt, lTxt, lOpl, lOplCaption, Ts, frItS, fbDesign,
                                                       fbSaveOrder, fbReport})
        w->setVisible(lines);
    fbNewOrder->setDropDown(lines);
    frRoom->setVisible(!lines);
    frColors->setVisible(!lines);
    cModelling->setVisible(!lines);
    if (lines) {
        m_filling = true;
        Ts->setCurrentIndex(m_sheet.CurSection - 1);
        m_filling = false;
        TsClick(true);
    } else {
        // In header mode the section-3 buttons hide here; in lines mode TsClick decides them.
        fbNew->hide();
        fbDel->hide();
    }
}

// Open floating editors close without committing. Sections are 1-based: tab 0 is section 1.
// Section 3 has add and delete buttons and no note field, sections 1 and 2 the reverse, and all of
// them only while LinesShown.
void fTitle::TsClick(bool changed)
{
    closeExtraEditor(false);
    closeQtyEditor(false);
    m_sheet.CurSection = Ts->currentIndex() + 1;
    const bool third = m_sheet.CurSection == 3;
    fbNew->setVisible(third && m_sheet.LinesShown);
    fbDel->setVisible(third && m_sheet.LinesShown);
    Txt->setVisible(!third && m_sheet.LinesShown);
    lTxt->setVisible(!third && m_sheet.LinesShown);
    if (changed) fillRates(true);
    showLines();
    ShowTotals();
}

// Refills both rate combos for the current section; each item's data is [Nr, Rate], which
// chooseRate reads back. LoadRateChoices reports the index to select through selected, which
// starts at 0. m_filling is held so these index changes do not reach chooseRate.
void fTitle::fillRates(bool)
{
    const bool was = m_filling;
    m_filling = true;
    const SectionLines &s = m_sheet.current();
    for (const auto &[combo, kind] :
         {std::pair{cbAdd, RateKind::Addition}, std::pair{cbDis, RateKind::Discount}}) {
        combo->clear();
        int selected = 0;
        for (const RateChoice &c :
             LoadRateChoices(m_sheet.database(), kind, s, m_sheet.CurSection, &selected))
            combo->addItem(c.Text, QVariantList{c.Nr, double(c.Rate)});
        combo->setCurrentIndex(selected);
    }
    m_filling = was;
}

void fTitle::chooseRate(bool addition, int index)
{
    // A negative index (a cleared combo) or data with fewer than two entries is ignored.
    if (m_filling || index < 0) return;
    QComboBox *combo = addition ? cbAdd : cbDis;
    const QVariantList v = combo->itemData(index).toList();
    if (v.size() < 2) return;
    m_sheet.ChooseSectionRate(addition ? RateKind::Addition : RateKind::Discount,
                              RateChoice{combo->itemText(index), v[0].toInt(), float(v[1].toDouble())});
    ShowTotals();
}

// Rewrites the grid from the current section, reusing existing items and creating missing ones.
// The current row is kept and clamped to the new size: row 7 with 5 lines becomes 4, and no
// current row (-1) becomes 0. Cells right-align from the quantity column on, except the currency
// column 4.
void fTitle::showLines()
{
    const int keep = currentRow();
    const SectionLines &s = m_sheet.current();
    const int n = int(s.Lines.size());
    const bool was = m_filling;
    m_filling = true;
    TDB->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        const OrderLine &l = s.Lines[size_t(r)];
        const QColor back = rowColor(m_sheet.CurSection, l);
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = TDB->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                TDB->setItem(r, c, item);
            }
            item->setText(LineScreenText(l, c));
            item->setBackground(back);
            item->setTextAlignment(c >= ColQty && c != 4 ? (Qt::AlignRight | Qt::AlignVCenter)
                                                         : (Qt::AlignLeft | Qt::AlignVCenter));
            if (c == ColAdd) item->setToolTip(QStringLiteral("Надбавка к строке: щелчок открывает редактор"));
            if (c == ColQty)
                item->setToolTip(m_sheet.QtyEditable(r)
                                     ? QStringLiteral("Количество: щелчок открывает редактор")
                                     : QString());
        }
    }
    if (n > 0) TDB->setCurrentCell(std::clamp(keep, 0, n - 1), std::max(TDB->currentColumn(), 0));
    m_filling = was;
    showNote();
}

// With no valid row, or in section 3, the note field is cleared and disabled, so Txt's
// editingFinished handler stores nothing.
void fTitle::showNote()
{
    const int row = currentRow();
    const SectionLines &s = m_sheet.current();
    const bool was = m_filling;
    m_filling = true;
    if (row < 0 || row >= int(s.Lines.size()) || m_sheet.CurSection == 3) {
        Txt->clear();
        Txt->setEnabled(false);
    } else {
        Txt->setEnabled(true);
        Txt->setText(LineNote(m_sheet.scene(), s.Lines[size_t(row)]));
    }
    m_filling = was;
}

void fTitle::ShowTotals()
{
    // In the section's own currency (roubles for a mixed one): amounts of different currencies
    // are never added as plain numbers.
    const SectionCost c = CostOfSection(m_sheet.current(), m_sheet.Lines.Rates);
    lAdd->setText(TotalText(c.Addition, c.Currency));
    lDis->setText(TotalText(c.Discount, c.Currency));
    lSum->setText(TotalText(c.Total(), c.Currency));
    // The sections above show their own totals; the amount to pay is the sheet's whole-order
    // ToPay.
    lOpl->setText(TotalText(m_sheet.Lines.ToPay));
}

// Renews the rates caption, the sheet's recalculation and the totals together; commands that can
// change rates end here.
void fTitle::SetCurrency()
{
    fbCurr->setCaption(CurrencyCaption(m_sheet.scene().session()));
    m_sheet.RatesChanged();
    ShowTotals();
}

int fTitle::currentRow() const
{
    return TDB->currentRow();
}

void fTitle::selectRow(int row)
{
    // Out-of-range rows, including -1 from an empty section, select nothing.
    if (row >= 0 && row < TDB->rowCount()) TDB->setCurrentCell(row, ColArt);
}

void fTitle::designCaption()
{
    // The customer's trimmed name, when there is one, goes into the title.
    const QString name = m_sheet.Header.name.trimmed();
    setWindowTitle(name.isEmpty() ? QStringLiteral("Титульный лист")
                                  : QStringLiteral("Титульный лист: ") + name);
}

// ==================================================================== order commands

bool fTitle::newOrder()
{
    // An open extra editor is committed to the old order first. When NewOrder returns false
    // nothing on screen changes; otherwise the window returns to header mode with fresh rates and
    // price lists.
    closeExtraEditor(true);
    if (!m_sheet.NewOrder()) return false;
    SetCurrency();
    m_filling = true;
    fillPriceLists();
    m_filling = false;
    showHeader();
    SetTDBVisible(false);
    showLines();
    ShowTotals();
    if (isVisible()) tName->setFocus();
    return true;
}

void fTitle::deriveOrder()
{
    // Only the header is reshown after DeriveOrder.
    closeExtraEditor(true);
    m_sheet.DeriveOrder();
    showHeader();
}

void fTitle::openOrder()
{
    // The order list window is made once and reused. Before it leaves for another order it asks
    // the sheet to save changes first, and a chosen number comes back through openOrderNr.
    closeExtraEditor(true);
    if (!m_orders) {
        m_orders = new fOrder(m_sheet.database(), this);
        m_orders->setLeaveCheck([this] { return m_sheet.SaveChangesFirst(); });
        connect(m_orders, &fOrder::orderChosen, this, [this](qint64 nr) { openOrderNr(nr); });
    }
    m_orders->show();
    m_orders->raise();
    m_orders->activateWindow();
}

// Refreshes the whole window whether or not OpenOrder succeeded, and returns its result.
bool fTitle::openOrderNr(qint64 nr)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_sheet.OpenOrder(nr);
    QApplication::restoreOverrideCursor();
    SetCurrency();
    showHeader();
    SetTDBVisible(m_sheet.LinesShown);
    showLines();
    ShowTotals();
    return ok;
}

// Commits both floating editors and the current line's note before storing, since Txt's
// editingFinished has not necessarily fired yet. The header is reshown after Store, whatever its
// result.
bool fTitle::storeOrder()
{
    closeExtraEditor(true);
    closeQtyEditor(true);
    if (TDB->isVisible()) TDB->setFocus();
    if (Txt->isVisible() && Txt->isEnabled() && !m_filling) m_sheet.SetNote(currentRow(), Txt->text());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_sheet.Store();
    QApplication::restoreOverrideCursor();
    showHeader();
    return ok;
}

// Copies the room fields from the widgets again, since their handlers skip writes under m_filling,
// then prepares the scene and switches to lines mode before asking for the design view.
void fTitle::modelling()
{
    m_sheet.Room.makeRoom = cMakeRoom->isChecked();
    m_sheet.Room.length = dLen->value();
    m_sheet.Room.width = dWid->value();
    m_sheet.Room.height = dHei->value();
    m_sheet.PrepareScene();
    SetTDBVisible(true);
    toDesign();
}

void fTitle::toDesign()
{
    // Only emits designRequested with a title built from the customer's name.
    closeExtraEditor(true);
    const QString name = m_sheet.Header.name.trimmed();
    emit designRequested(name.isEmpty()
                             ? QStringLiteral("Моделирование сцены")
                             : name + QStringLiteral(": ") + QStringLiteral("Моделирование сцены"));
}

// On the first return LinesShown turns on and SetTDBVisible shows the lines through TsClick; later
// returns only refresh lines and totals. An autosave with the current UTC time follows every
// refill.
void fTitle::returnFromDesign()
{
    m_sheet.RefillLines();
    m_sheet.Autosave(QDateTime::currentDateTimeUtc(), true);
    if (!m_sheet.LinesShown) {
        m_sheet.LinesShown = true;
        SetTDBVisible(true);
    } else {
        showLines();
        ShowTotals();
    }
}

// Nothing outside lines mode. If a specification exists the menu offers opening it or making it
// again; otherwise one is made at once without resaving.
void fTitle::report()
{
    closeExtraEditor(true);
    if (!m_sheet.LinesShown) return;
    if (TDB->isVisible()) TDB->setFocus();
    if (m_sheet.SpecificationExists())
        mReport->popup(fbReport->mapToGlobal(QPoint(0, fbReport->height())));
    else
        makeSpecification(false);
}

// An empty path from the sheet means no document was made, and the result is false. The injected
// m_opener is used when set, otherwise OpenDocument; a failed open shows the message, yet the
// result stays true.
bool fTitle::makeSpecification(bool resave, bool drawingsOnly)
{
    closeExtraEditor(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString path = m_sheet.MakeSpecification(resave, drawingsOnly, m_colorPicture);
    QApplication::restoreOverrideCursor();
    if (path.isEmpty()) return false;
    QString message;
    if (!(m_opener ? m_opener(path, &message) : OpenDocument(path, &message)))
        app::ShowMsg(message, app::IconInformation, app::ButtonsOk,
                     QStringLiteral("Формирование спецификации"));
    return true;
}

// Needs a stored order (CurOrderNr > 0) and the file on disk; either one missing gives the same
// message.
void fTitle::openSpecification()
{
    const QString path = m_sheet.SpecificationFile();
    if (m_sheet.CurOrderNr() <= 0 || !QFileInfo::exists(path)) {
        app::ShowMsg(QStringLiteral("Сформированного документа по этому заказу не существует"),
                     app::IconInformation, app::ButtonsOk, QStringLiteral("Открытие документа"));
        return;
    }
    QString message;
    if (!(m_opener ? m_opener(path, &message) : OpenDocument(path, &message)))
        app::ShowMsg(message, app::IconInformation, app::ButtonsOk, QStringLiteral("Открытие документа"));
}

void fTitle::printPrices()
{
    fPrintPrices::Run(m_sheet.scene().workspace(), this);
}

// After the rates dialog the order is marked changed when its dollar or euro rate differs from the
// session's first two rates; then caption and totals are renewed.
void fTitle::editRates()
{
    fCurrency dialog(m_sheet.scene().session(), this);
    dialog.SetJoinForm([this] { SetCurrency(); });
    dialog.exec();
    if (m_sheet.Header.dollar != m_sheet.scene().session().CurrRate[0] ||
        m_sheet.Header.euro != m_sheet.scene().session().CurrRate[1])
        m_sheet.SetChanged();
    SetCurrency();
}

// A result of 0 or less leaves everything as it is. Otherwise the lists reload and the header's
// own price list is reselected, not the one just edited, so the order's list does not change here.
void fTitle::editPriceList()
{
    const int nr = fEditPriceGroup::Edit(m_sheet.scene().workspace(), this, cPrice->currentData().toInt());
    if (nr <= 0) return;
    m_filling = true;
    fillPriceLists();
    cPrice->setCurrentIndex(cPrice->findData(m_sheet.Header.priceListNr));
    m_filling = false;
}

// Only user choices arrive here; the sheet takes the new list, then lines and totals are shown
// again.
void fTitle::priceChosen(int index)
{
    if (m_filling || index < 0) return;
    m_sheet.ChangePriceList(cPrice->itemData(index).toInt(), cPrice->itemText(index));
    showLines();
    ShowTotals();
}

// color is a reference into the room's wall or floor colour. A cancelled picker gives an invalid
// colour and changes nothing; otherwise the converted value goes to both the room and the scene,
// the button shows it, and "*" offers storing it as a default.
void fTitle::chooseColor(bool wall)
{
    qint32 &color = wall ? m_sheet.Room.wallColor : m_sheet.Room.floorColor;
    const QColor c = scene::PickColor(fromWinColor(color), this);
    if (!c.isValid()) return;
    color = toWinColor(c);
    (wall ? m_sheet.scene().WallColor : m_sheet.scene().FloorColor) = color;
    (wall ? fbWallColor : fbFloorColor)->setBackColor(c);
    fbDefaRoomColor->show();
}

// ==================================================================== section 3

void fTitle::addAccessory()
{
    // The accessory window is made and loaded once, and kept when closed rather than deleted.
    if (!m_access) {
        m_access = new fAccess(m_sheet.scene().workspace(), this);
        m_access->setAttribute(Qt::WA_DeleteOnClose, false);
        connect(m_access, &fAccess::DoneOfSelectingAccess, this, &fTitle::DoneOfSelectingAccess);
        m_access->Load();
    }
    m_access->show();
    m_access->raise();
    m_access->activateWindow();
}

// An accessory always lands in section 3: the tab switches there first under m_filling and
// TsClick(true) reloads it. The row AddAccessory returns is selected after the grid is refilled.
void fTitle::DoneOfSelectingAccess(int nr, const QString &, const QString &, int, const QString &group)
{
    if (m_sheet.CurSection != 3) {
        m_filling = true;
        Ts->setCurrentIndex(2);
        m_filling = false;
        TsClick(true);
    }
    const int row = m_sheet.AddAccessory(nr, group);
    showLines();
    selectRow(row);
    ShowTotals();
}

// When DeleteLine returns false nothing is refreshed. Afterwards the same index stays selected, or
// the last row: deleting row 4 of 5 leaves 4 lines and selects row 3.
void fTitle::deleteLine()
{
    const int row = currentRow();
    if (!m_sheet.DeleteLine(row)) return;
    showLines();
    selectRow(std::min(row, m_sheet.lineCount() - 1));
    ShowTotals();
}

// ==================================================================== editors over the grid

void fTitle::openExtraEditor(int row)
{
    // Any open editor is committed first, including the extra editor on another row. Values are
    // filled under m_filling so dAddPr's handler keeps the stored sum. The base field shows only
    // in section 1, and section 3 starts with an empty base.
    closeQtyEditor(true);
    closeExtraEditor(true);
    if (row < 0 || row >= m_sheet.lineCount()) return;
    const OrderLine &l = m_sheet.current().Lines[size_t(row)];
    m_extraRow = row;
    m_filling = true;
    dAddPr->setValue(LineExtraPercent(l));
    dAddSum->setValue(l.AddSum);
    const bool first = m_sheet.CurSection == 1;
    cbAddNote->setVisible(first);
    if (QWidget *label = frDis->findChild<QWidget *>(QStringLiteral("lAddNote"))) label->setVisible(first);
    cbAddNote->setEditText(m_sheet.CurSection != 3 ? LineAddNote(m_sheet.scene(), l) : QString());
    m_filling = false;
    frDis->adjustSize();
    // The frame sits right-aligned under the extra cell, or above it when it would pass the
    // viewport's bottom: with a 400-pixel viewport, a cell bottom of 380 and a 60-pixel frame, 381
    // + 60 > 400, so y becomes the cell's top minus 60, never below 0.
    const QRect cell = TDB->visualRect(TDB->model()->index(row, ColAdd));
    int x = std::max(0, cell.right() - frDis->width());
    int y = cell.bottom() + 1;
    if (y + frDis->height() > TDB->viewport()->height()) y = std::max(0, cell.top() - frDis->height());
    frDis->move(x, y);
    frDis->show();
    frDis->raise();
    // Focus starts in the sum with its text selected, so typing replaces it.
    dAddSum->T()->setFocus();
    dAddSum->T()->selectAll();
}

// m_extraRow is cleared before the frame hides, so a focus change raised by hiding finds no open
// editor. A commit writes only when the sum changed or, in section 1, the base text changed; other
// sections keep the line's own base.
void fTitle::closeExtraEditor(bool commit)
{
    if (m_extraRow < 0 || !frDis->isVisible()) {
        m_extraRow = -1;
        return;
    }
    const int row = m_extraRow;
    m_extraRow = -1;
    frDis->hide();
    if (commit && row < m_sheet.lineCount()) {
        const OrderLine &l = m_sheet.current().Lines[size_t(row)];
        const QString note =
            m_sheet.CurSection == 1 ? cbAddNote->currentText() : LineAddNote(m_sheet.scene(), l);
        // AddSum is a float, so the typed sum is compared as a float.
        if (float(dAddSum->value()) != l.AddSum ||
            (m_sheet.CurSection == 1 && note != LineAddNote(m_sheet.scene(), l)))
            m_sheet.CommitExtra(row, dAddSum->value(), note);
        showLines();
        ShowTotals();
    }
    // Focus returns to the grid only while this window is active, so a close caused by another
    // window does not pull focus back.
    if (isActiveWindow()) TDB->setFocus();
}

// The editor covers the quantity cell, two pixels taller on each side, with its value selected.
void fTitle::openQtyEditor(int row)
{
    closeExtraEditor(true);
    if (!m_sheet.QtyEditable(row)) return;
    m_qtyRow = row;
    dKol->setValue(m_sheet.current().Lines[size_t(row)].Qty);
    const QRect cell = TDB->visualRect(TDB->model()->index(row, ColQty));
    dKol->setGeometry(cell.adjusted(0, -2, 0, 2));
    dKol->show();
    dKol->raise();
    dKol->T()->setFocus();
    dKol->T()->selectAll();
}

// Same clearing order as the extra editor; a commit hands the typed value to SetQty.
void fTitle::closeQtyEditor(bool commit)
{
    if (m_qtyRow < 0 || !dKol->isVisible()) {
        m_qtyRow = -1;
        return;
    }
    const int row = m_qtyRow;
    m_qtyRow = -1;
    dKol->hide();
    if (commit) {
        m_sheet.SetQty(row, dKol->value());
        showLines();
        ShowTotals();
    }
    if (isActiveWindow()) TDB->setFocus();
}

// Only a move to another widget of this same window commits; focus going to another window, such
// as a dialog, leaves the editors open.
void fTitle::focusChanged(QWidget *, QWidget *now)
{
    if (!now) return;
    // Leaving the line-extra editor commits it; leaving the quantity editor counts as Enter.
    if (m_extraRow >= 0 && frDis->isVisible() && !frDis->isAncestorOf(now) && now->window() == window())
        closeExtraEditor(true);
    if (m_qtyRow >= 0 && dKol->isVisible() && !dKol->isAncestorOf(now) && now->window() == window())
        closeQtyEditor(true);
}

// The "*" shows only when the text at focus-out differs from the text that eventFilter saved at
// focus-in.
void fTitle::roomSizeLeft(Digit *field)
{
    if (field->text() != m_roomText) fbDefaRoomDim->show();
}

// In the quantity editor Enter commits and Escape discards. In the extra editor Escape discards
// anywhere; Enter in the sum moves on to the base when it shows (section 1) and commits otherwise,
// and Enter in the rate or base commits. Escape in the note field restores the stored note.
// Handled keys are consumed.
bool fTitle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (watched == dKol->T()) {
            if (enter) {
                closeQtyEditor(true);
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                closeQtyEditor(false);
                return true;
            }
        } else if (watched == dAddSum->T() || watched == dAddPr->T() || watched == cbAddNote) {
            if (k->key() == Qt::Key_Escape) {
                closeExtraEditor(false);
                return true;
            }
            if (enter && watched == dAddSum->T()) {
                if (cbAddNote->isVisible())
                    cbAddNote->setFocus();
                else
                    closeExtraEditor(true);
                return true;
            }
            if (enter) {
                closeExtraEditor(true);
                return true;
            }
        } else if (watched == Txt && k->key() == Qt::Key_Escape) {
            showNote();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        for (Digit *d : {dLen, dWid, dHei})
            if (watched == d->T()) m_roomText = d->text();
    } else if (event->type() == QEvent::FocusOut) {
        for (Digit *d : {dLen, dWid, dHei})
            if (watched == d->T()) roomSizeLeft(d);
    }
    return QWidget::eventFilter(watched, event);
}

// ==================================================================== life of the window

bool fTitle::offerRecovery()
{
    // An empty question means nothing to recover. Any answer but the first button declines. After
    // Recover the whole window is refilled as for an opened order, and Recover's result is
    // returned.
    const QString question = m_sheet.RecoveryQuestion();
    if (question.isEmpty()) return false;
    if (app::ShowMsg(question, app::IconQuestion, app::ButtonsYesNo,
                     QStringLiteral("Восстановление заказа")) != app::ResultFirst) {
        m_sheet.DeclineRecovery();
        return false;
    }
    const bool ok = m_sheet.Recover();
    SetCurrency();
    m_filling = true;
    fillPriceLists();
    m_filling = false;
    showHeader();
    SetTDBVisible(m_sheet.LinesShown);
    showLines();
    ShowTotals();
    return ok;
}

void fTitle::autosaveTick()
{
    m_sheet.Autosave();
}

// The first show defers the recovery offer to a zero-delay timer, so it runs after the show has
// returned; the name field gets focus only in header mode. Later shows refill lines and totals
// when the sheet marks them stale.
void fTitle::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_firstShow) {
        m_firstShow = false;
        QTimer::singleShot(0, this, [this] {
            offerRecovery();
            if (!m_sheet.LinesShown) tName->setFocus();
        });
    } else if (m_sheet.LinesStale) {
        m_sheet.RefillLines();
        showLines();
        ShowTotals();
    }
}

// The extra editor is committed before the sheet is asked. When CanClose refuses, the close is
// ignored and autosave keeps running; otherwise autosave stops and closed is emitted.
void fTitle::closeEvent(QCloseEvent *event)
{
    closeExtraEditor(true);
    if (!m_sheet.CanClose()) {
        event->ignore();
        return;
    }
    event->accept();
    m_autosave->stop();
    emit closed();
}

} // namespace orders
