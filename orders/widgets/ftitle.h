#pragma once
// " Титульный лист": the main window of the design section. It shows the order open in the
// TitleSheet - its number, dates, customer, status, designer, price list and rates, the room frames
// of a new order, and once the scene exists the three sections of priced lines with their
// additions, discounts and totals - and forwards the user's edits and commands to it.

#include "titlesheet.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabBar;
class QTableWidget;
class QTimer;
class Button;
class Digit;

class fAccess;

namespace orders
{

class fOrder;

class fTitle : public QWidget
{
    Q_OBJECT
public:
    explicit fTitle(scene::Scene &scene, QWidget *parent = nullptr);
    ~fTitle() override;

    TitleSheet &sheet() { return m_sheet; }
    // How documents are opened (the desktop's application) and how the coloured 3D picture is
    // drawn (OpenGL, provided by the program); tests put their own in place.
    void setDocumentOpener(std::function<bool(const QString &, QString *)> opener)
    {
        m_opener = std::move(opener);
    }
    void setColorPicture(std::function<QImage(scene::Scene &, QString *)> maker)
    {
        m_colorPicture = std::move(maker);
    }

    // ---- commands (buttons, keys, menus)
    bool newOrder();
    void deriveOrder();
    void openOrder(); // shows the orders list
    bool openOrderNr(qint64 nr);
    bool storeOrder();
    void modelling(); // "Моделирование сцены"
    void toDesign();  // "Перейти в режим моделирования сцены"
    void report();
    // "Сформировать спецификацию заново" / Ctrl+P, and the drawings of the design window.
    bool makeSpecification(bool resave, bool drawingsOnly = false);
    // "Открыть уже сформированный документ".
    void openSpecification();
    void printPrices();
    void editPriceList();
    void editRates();
    void addAccessory();
    void deleteLine();
    // The design window was left: the lines follow the scene, and the sheet shows again.
    void returnFromDesign();
    // The offer of an earlier run's unsaved changes; true when they were restored.
    bool offerRecovery();
    // A copy of the unsaved changes, when one is due.
    void autosaveTick();

    // ---- what the grid shows
    void SetTDBVisible(bool lines);
    void TsClick(bool changed);
    void SetCurrency();
    void ShowTotals();
    void showHeader();
    int currentRow() const;
    void selectRow(int row);

    // ---- editors over the grid
    void openExtraEditor(int row);
    void closeExtraEditor(bool commit);
    void openQtyEditor(int row);
    void closeQtyEditor(bool commit);
    // DoneOfSelectingAccess of the accessory chooser.
    void DoneOfSelectingAccess(int nr, const QString &art, const QString &name, int unit,
                               const QString &group);

    // The controls, by the names the forms use.
    QLineEdit *tNum = nullptr, *tName = nullptr, *tAddr = nullptr, *tPhone = nullptr, *Txt = nullptr;
    Digit *dNum = nullptr, *dLen = nullptr, *dWid = nullptr, *dHei = nullptr;
    Digit *dAddPr = nullptr, *dAddSum = nullptr, *dKol = nullptr;
    QDateEdit *dtpDat = nullptr, *dDat = nullptr;
    QComboBox *cbStatus = nullptr, *cPrice = nullptr, *cbAdd = nullptr, *cbDis = nullptr,
              *cbAddNote = nullptr;
    QCheckBox *cMakeRoom = nullptr;
    Button *fbCurr = nullptr, *fbEditPrice = nullptr, *fbDefaRoomDim = nullptr, *fbWallColor = nullptr,
           *fbFloorColor = nullptr, *fbDefaRoomColor = nullptr, *cModelling = nullptr, *fbNewOrder = nullptr,
           *fbOpenOrder = nullptr, *fbSaveOrder = nullptr, *fbReport = nullptr, *fbDesign = nullptr,
           *fbNew = nullptr, *fbDel = nullptr;
    QMenu *mNewOrder = nullptr, *mReport = nullptr, *mPrices = nullptr;
    QTabBar *Ts = nullptr;
    QTableWidget *TDB = nullptr;
    QLabel *lTrader = nullptr, *lAdd = nullptr, *lDis = nullptr, *lSum = nullptr, *lOpl = nullptr;
    QLabel *lTxt = nullptr, *lOplCaption = nullptr;
    QFrame *frDis = nullptr, *frItS = nullptr;
    QGroupBox *frRoom = nullptr, *frColors = nullptr;

signals:
    // The design window is to be shown with this caption, and the sheet hidden.
    void designRequested(const QString &caption);
    // The sheet closed: the section ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void connectControls();
    void fillPriceLists();
    void fillRates(bool changed);
    void showLines();
    void showNote();
    void showRoom();
    void readHeaderField(QObject *sender);
    void showStatusColor();
    void chooseRate(bool addition, int index);
    void priceChosen(int index);
    void chooseColor(bool wall);
    void roomSizeLeft(Digit *field);
    void focusChanged(QWidget *old, QWidget *now);
    void designCaption();

    TitleSheet m_sheet;
    bool m_filling = false; // controls are being set, not edited
    bool m_firstShow = true;
    int m_extraRow = -1, m_qtyRow = -1;
    QString m_roomText; // a room field's text when it got the focus
    QPointer<fOrder> m_orders;
    QPointer<fAccess> m_access;
    QTimer *m_autosave = nullptr;
    std::function<bool(const QString &, QString *)> m_opener;
    std::function<QImage(scene::Scene &, QString *)> m_colorPicture;
};

} // namespace orders
