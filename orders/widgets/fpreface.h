#pragma once
// The start screen: the section, the designer and price list for interior design, the rates, and
// the exchange actions' choices.

#include <QWidget>
#include <functional>
#include <vector>

#include "preface.h"

class QComboBox;
class QListWidget;
class QLabel;
class QLineEdit;
class QGroupBox;
class Button;

namespace scene
{
class Workspace;
}

namespace orders
{

class fPreFace : public QWidget
{
    Q_OBJECT
public:
    // The start screen of the program's workspace (its base and session).
    explicit fPreFace(scene::Workspace &workspace, QWidget *parent = nullptr);

    scene::Workspace &workspace() const { return m_workspace; }

    // Called by OK for sections 0 to 3 after the window is closed.
    void setEnterSection(std::function<void()> enter) { m_enterSection = std::move(enter); }
    // Runs an exchange action (section 4); returns false when it is not available.
    using ActionRunner = std::function<void(int action, fPreFace *self)>;
    void setActionRunner(ActionRunner runner) { m_runAction = std::move(runner); }

    // Opens the order-choice dialog of the accounting export ("..." of the order list); the
    // dialog hands its choice back through SetOrdNrs and tOrderList.
    using OrdersChooser = std::function<void(fPreFace *self)>;
    void setOrdersChooser(OrdersChooser chooser) { m_chooseOrders = std::move(chooser); }
    // Action 0: the accounting export of the chosen orders into the named file (the runner tells
    // the user the result and stores the file name).
    using Export1CRunner = std::function<void(const std::vector<qint32> &numbers, const QString &fileName)>;
    void setExport1CRunner(Export1CRunner runner) { m_export1C = std::move(runner); }

    void SetCurrency();
    void SetOrdNrs(const std::vector<qint32> &numbers, int count);
    const std::vector<qint32> &orderNumbers() const { return m_orderNrs; }

    QComboBox *cSide() const { return m_cSide; }
    QListWidget *Lst() const { return m_lst; }
    QComboBox *cPrice() const { return m_cPrice; }
    QComboBox *cbImpExp() const { return m_cbImpExp; }
    QLineEdit *tFileName() const { return m_tFileName; }
    QLineEdit *tOrderList() const { return m_tOrderList; }
    Button *fbCurr() const { return m_fbCurr; }
    Button *cOK() const { return m_cOK; }
    Button *cCancel() const { return m_cCancel; }

    void ok();
    void chooseOrders();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void sideChanged(int section);
    void actionChanged(int action);
    void chooseFile();
    void editRates();

    scene::Workspace &m_workspace;
    QComboBox *m_cSide;
    QLabel *m_lDesigner, *m_lPrice;
    QListWidget *m_lst;
    QComboBox *m_cPrice;
    Button *m_fbCurr;
    QGroupBox *m_frImpExp;
    QComboBox *m_cbImpExp;
    QGroupBox *m_frOrderList, *m_frFile;
    QLineEdit *m_tOrderList, *m_tFileName;
    Button *m_cOrderList, *m_cDir;
    Button *m_cOK, *m_cCancel;
    std::vector<ListItem> m_designers, m_priceLists;
    std::vector<qint32> m_orderNrs;
    int m_orderCount = -1;
    short m_proposed = 0;
    std::function<void()> m_enterSection;
    ActionRunner m_runAction;
    OrdersChooser m_chooseOrders;
    Export1CRunner m_export1C;
};

} // namespace orders
