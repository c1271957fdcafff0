#pragma once
// The order-choice dialog of the accounting export "Список заказов для экспорта": the orders (only
// the ready ones when so ticked), several may be chosen; OK hands the chosen numbers and their
// text for the start screen's order-list box back.

#include <QDialog>
#include <QList>
#include <functional>
#include <vector>

class QCheckBox;
class QListWidget;
class Button;

namespace scene
{
class Workspace;
}

namespace exchange
{

class fListOrders2Export : public QDialog
{
    Q_OBJECT
public:
    // Lists the orders of the workspace's base.
    explicit fListOrders2Export(scene::Workspace &workspace, QWidget *parent = nullptr);

    // Receives the chosen order numbers and the text for the order-list box ("12, 15").
    using ChosenHandler = std::function<void(const std::vector<qint32> &numbers, const QString &text)>;
    void setOnChosen(ChosenHandler handler) { m_onChosen = std::move(handler); }

    // Keeps a copy of the numbers (none when count is negative), fills the list and shows the dialog.
    void SetOrdNrs(const std::vector<qint32> &numbers, int count);

    QCheckBox *cbOnlyReady() const { return m_cbOnlyReady; }
    QListWidget *lstOrders() const { return m_lstOrders; }
    Button *cOK() const { return m_cOK; }
    Button *cCancel() const { return m_cCancel; }

    void ok();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill();

    scene::Workspace &m_workspace;
    QCheckBox *m_cbOnlyReady;
    QListWidget *m_lstOrders;
    Button *m_cOK, *m_cCancel;
    std::vector<qint32> m_kept;
    ChosenHandler m_onChosen;
};

} // namespace exchange
